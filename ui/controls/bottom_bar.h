// The bar under a document's view in the place of the horizontal scroll bar: the page
// navigator at the left, the scroll bar at the right and a 5-pixel splitter box between them
// that shares the width out. The bar hands its owner's panes on to the navigator, collapses
// the navigator while it has few tabs and sends the scroll bar's messages on to its parent.
// Owned by the window it serves (a document's pane frame, the print preview's client window);
// it owns its three children.
#pragma once
#include "framework/wnd/controls.h"
#include "framework/wnd/wnd.h"

class CBottomBarWnd;
class CFramePane;
class CImagePane;
class PageNavigator;

inline constexpr UINT BAR_ID_SPLITTER = 0xEA01;
inline constexpr UINT BAR_ID_NAVIGATOR = 0xEA02;
inline constexpr UINT BAR_ID_SCROLL = 0xEA00;

// The navigator's share of the bar's width, at least and at most.
inline constexpr double BAR_RATIO_MIN = 0.05;
inline constexpr double BAR_RATIO_MAX = 0.95;

class CBarSplitterBox : public CWnd {
  DECLARE_DYNAMIC(CBarSplitterBox)
 public:
  BOOL Create(const RECT& rect, CBottomBarWnd* owner, UINT id);

  CBottomBarWnd* bar = nullptr;
  int position = 0;
  int lastX = 0, lastY = 0;

 protected:
  void OnPaint();
  BOOL OnSetCursor(CWnd* window, UINT hit, UINT message);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void FollowPointer(CPoint point);
};

class CBottomBarWnd : public CWnd {
  DECLARE_DYNAMIC(CBottomBarWnd)
 public:
  CBottomBarWnd();
  ~CBottomBarWnd() override;

  // The bar and its three children; FALSE when one of them cannot be made.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The navigator's least width (its buttons and counter) and the scroll bar's.
  virtual int GetMinWidths(int* navMin, int* barMin);
  // The navigator's share, held to the bounds; lays out when it changed.
  int SetRatio(double x);
  int SetHideCount(int n);
  void ShowTabs();
  void HideTabs();
  void ShowSplitterBox();
  void HideSplitterBox();
  void SetTabHandler(CImagePane* pane);
  void SetCounterHandler(CFramePane* pane);
  void SetInsertHandlers(CFramePane* before, CFramePane* after);
  HWND GetScrollBarCtrl(int bar) const;
  void RecalcLayout();
  // The idle step: the layout follows the navigator's tabs across the collapse limit.
  void IdleUpdate();

  int borderX = 0, borderY = 0;
  PageNavigator* navigator = nullptr;
  CScrollBar* scrollBar = nullptr;
  CBarSplitterBox* splitterBox = nullptr;
  double ratio = 0.5;
  int hideCount = -1;
  int tabCount = 0;
  int navShown = 1;
  int boxShown = 1;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CWnd* bar);
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Bounds(int width, double* lo, double* hi);
};
