// The one-view frame between a document window and its drawing view: it makes the view (child
// 0xE900), the vertical and horizontal scroll bars (0xEA10, 0xEA00) and, while both show, the
// corner box (0xEA20), lays them out, and sends the bars' scroll messages on to the view. With
// `useBottomBar` the horizontal bar is a bottom bar (the page navigator, a splitter box and the
// scroll bar), which the frame owns and to which it forwards its owner's panes; without it those
// panes are deleted. The rulers' forwards do nothing and answer neutrally until the rulers come.
// The frame's window owns its children; the bars and the view are destroyed with it.
#pragma once
#include "framework/wnd/wnd.h"

class CBottomBarWnd;
class CFramePane;
class CImagePane;
class CView;
struct CCreateContext;
struct CRuntimeClass;

inline constexpr UINT PANE_ID_VIEW = 0xE900;
inline constexpr UINT PANE_ID_HSCROLL = 0xEA00;
inline constexpr UINT PANE_ID_VSCROLL = 0xEA10;
inline constexpr UINT PANE_ID_CORNER = 0xEA20;

class CPaneFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CPaneFrameWnd)
 public:
  CPaneFrameWnd() = default;
  ~CPaneFrameWnd() override;

  // The window over the parent's whole client area with both bars, and the context's view in
  // it; FALSE (the window destroyed) when a part cannot be made.
  BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, CCreateContext* context);
  BOOL CreateCommon(CWnd* parent, DWORD style, UINT id);
  // The view of the context's class as child 0xE900, made the enclosing frame's active view.
  CView* CreateView(const CRuntimeClass* viewClass, CCreateContext* context);
  // Only WS_HSCROLL and WS_VSCROLL count: the bars shown as they say, each made on first use;
  // the corner box while both show. FALSE when a control cannot be made.
  BOOL SetScrollStyle(DWORD style);
  virtual BOOL CreateScrollBarCtrl(DWORD style, UINT id);
  // SB_VERT or SB_HORZ: the bar's window; 0 for another kind or a bar not made.
  HWND GetScrollBarCtrl(int bar) const;
  virtual void RecalcLayout();
  // The client rect less the borders and the shown bars.
  void GetInsideRect(RECT* rect) const;
  // The window whose sizing border ends at this frame's bottom right corner; null for none.
  CWnd* GetSizingParent() const;
  // A view's scroll request back to that view, when it is this frame's: false otherwise.
  BOOL DoScroll(CView* view, UINT code, BOOL doScroll);
  BOOL DoScrollBy(CView* view, SIZE size, BOOL doScroll);
  CView* GetView() const;

  // The bottom bar's forwards.
  void ShowTabs();
  void HideTabs();
  void ShowSplitterBox();
  void HideSplitterBox();
  void SetTabHandler(CImagePane* pane);
  void SetCounterHandler(CFramePane* pane);
  void SetInsertHandlers(CFramePane* before, CFramePane* after);
  int SetTabHideCount(int count);

  // The rulers' forwards.
  void ShowRulers() {}
  void HideRulers() {}
  void RefreshRulers() {}
  int RulersShown() const { return 0; }
  SIZE GetRulerThickness() const { return {0, 0}; }
  void TrackRulerPoint(POINT) {}
  void SetRulerResolutionX(double) {}
  void SetRulerResolutionY(double) {}
  void SetRulerScaleX(double) {}
  void SetRulerScaleY(double) {}
  int SetRulerUnitX(int) { return 0; }
  int SetRulerUnitY(int) { return 0; }
  void SetRulerOrigin(double, double) {}
  void SetRulerOrigin(POINT) {}
  POINT GetRulerOrigin() const { return {0, 0}; }
  int GetRulerLabelStyle() const { return 0; }
  void SetRulerLabelStyle(int) {}
  int GetRulerSubdivisions() const { return 0; }
  void SetRulerSubdivisions(int) {}
  void SetRulerDropHandlers(CFramePane* horizontal, CFramePane* vertical, CFramePane* third,
                            CFramePane* fourth, CFramePane* fifth, CFramePane* sixth);
  void SetRulerOriginHandler(CFramePane* pane, int pointFilter);

  int borderX = 0;
  int borderY = 0;
  int hasHScroll = 0;
  int hasVScroll = 0;
  int useBottomBar = 1;  // the horizontal bar is a bottom bar
  CBottomBarWnd* bottomBar = nullptr;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CWnd* bar);
  void OnVScroll(UINT code, UINT pos, CWnd* bar);
  DECLARE_MESSAGE_MAP()
};

// One batch of child moves: a child is queued only when its rectangle changes; Apply moves them.
class CDeferredMoves {
 public:
  // With `scrollBar` a child narrower or lower than 2 pixels gets the thin border and any
  // other loses it; a child with the sunken client edge grows by the doubled border.
  void Move(HWND child, int x, int y, int width, int height, bool scrollBar);
  void Apply();

 private:
  struct Entry {
    HWND window;
    RECT rect;
  };
  Entry m_entries[10];
  int m_count = 0;
};
