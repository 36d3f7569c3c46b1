// The page navigator at the left of a bottom bar (a document window's, the print preview's):
// five owner-drawn buttons (first, previous, a counter of the current number and the count,
// next, last) and a strip of trapezoid tabs hanging down from the view, one a page. What a click means is left to the
// action panes its owner hands it (a tab pane, two insert panes at the strip's ends, a counter
// pane), which the navigator then owns; without a pane a click only notifies the parent.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/core/fw_string.h"
#include "framework/wnd/controls.h"
#include "framework/wnd/wnd.h"
#include "ui/controls/frame_pane.h"

class PageNavigator;

inline constexpr UINT NAV_ID_PREVIOUS = 0xE800;
inline constexpr UINT NAV_ID_NEXT = 0xE801;
inline constexpr UINT NAV_ID_COUNTER = 0xE802;
inline constexpr UINT NAV_ID_LAST = 0xE803;
inline constexpr UINT NAV_ID_FIRST = 0xE804;
inline constexpr UINT NAV_STR_COUNTER_OF = 21940;
inline constexpr UINT NAV_STR_TAB_LABEL = 45000;  // a tab's label before its number

// The click being handled: key flags, the point in the navigator, the double-click flag and
// the tab.
struct TabClickInfo {
  UINT flags;
  int x, y;
  int doubleClick;
  int tab;
};

// A pane that serves a navigator: it learns the navigator when it is handed over.
class CViewPaneBase : public CFramePane {
  DECLARE_DYNAMIC(CViewPaneBase)
 public:
  PageNavigator* navigator = nullptr;
};

// The tab pane: run at idle time; the panes run for a click on a tab (owned).
class CImagePane : public CViewPaneBase {
  DECLARE_DYNAMIC(CImagePane)
 public:
  ~CImagePane() override;
  CViewPaneBase* leftClickPane = nullptr;
  CViewPaneBase* doubleClickPane = nullptr;
  CViewPaneBase* rightClickPane = nullptr;
};

class CPageTabItem {
 public:
  CString text;
  int left = 0, right = 0;  // in strip coordinates, right inclusive
};

// The counter: "n of m", the pane it runs when clicked (owned).
class CPageCounter : public CButton {
  DECLARE_DYNAMIC(CPageCounter)
 public:
  ~CPageCounter() override;
  // Keeps the numbers, shows them and has the navigator lay its children out again.
  void SetCounter(int n, int m);
  // The width of the sample text plus 8.
  int GetIdealWidth();
  void UpdateFont();

  CFramePane* pane = nullptr;
  PageNavigator* navigator = nullptr;
  int n = -1, m = -1;
  HFONT font = 0;
  int fontMetric = 0;

 protected:
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class PageNavigator : public CWnd {
  DECLARE_DYNAMIC(PageNavigator)
 public:
  PageNavigator();
  ~PageNavigator() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Tab operations by index; an index outside the tabs is refused (0 or -1).
  int InsertTab(int index, const char* label);
  int SetTabText(int index, const char* label);
  int DeleteTab(int index);
  void DeleteAllTabs();
  int SetCurrentTab(int index);
  int HitTest(POINT point) const;
  int GetTabRect(int index, RECT* rect) const;
  void SetTabHandler(CImagePane* pane);
  void SetInsertHandlers(CFramePane* before, CFramePane* after);
  void SetCounterHandler(CFramePane* pane);
  void SetActiveLook(int flag) { activeLook = flag; }
  void LayoutChildren();
  int Count() const { return int(tabs.size()); }
  int Current() const { return current; }

  // The button commands (as their clicks send them).
  void OnFirst();
  void OnPrevious();
  void OnNext();
  void OnLast();
  void OnCounter();
  // The idle step: the tab pane runs, the counter follows, the end buttons are repainted when
  // the strip's ends change.
  void IdleUpdate();

  CButton firstButton, prevButton, nextButton, lastButton;
  CPageCounter counter;
  std::vector<CPageTabItem*> tabs;
  int current = -1;
  int firstVisible = 0;
  int scrollOffset = 0;
  int tabOrigin = 0;
  int tabHeight = 0;
  int slant = 0;
  int labelMargin = 8;
  int textY = 0;
  HFONT normalFont = 0, boldFont = 0;
  int activeLook = 0;
  int atFirstShown = 0, atLastShown = 0;
  UINT_PTR repeatTimer = 0;
  DWORD repeatStart = 0;
  TabClickInfo click = {0, 0, 0, 0, -1};
  CImagePane* tabPane = nullptr;
  CFramePane* insertBeforePane = nullptr;
  CFramePane* insertAfterPane = nullptr;

 protected:
  int OnCreate(CREATESTRUCTA* cs);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnWindowPosChanged(WINDOWPOS* position);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateFonts();
  void LayoutTabs(int from);
  void TabPolygon(int index, POINT out[4]) const;
  void SetFirstVisibleTab(int k);
  void ScrollTabs(int n);
  void EnsureTabVisible(int index);
  void InvalidateTab(int index);
  void ClickTab(int index, UINT flags, int doubleClick, POINT point, CViewPaneBase* pane);
  bool AtFirst() const { return current <= 0; }
  bool AtLast() const { return tabs.empty() || current == Count() - 1; }
  int StripRight() const;
};

// The strip's tabs follow the pages of their provider: tab i takes the name of page i (changed
// only when it differs, inserted when the strip is shorter), the tabs past `pageCount` go, and
// `currentPage` is selected.
void PageTabsRefresh(PageNavigator* strip, int pageCount, int currentPage,
                     const std::function<std::string(int page)>& pageName);
