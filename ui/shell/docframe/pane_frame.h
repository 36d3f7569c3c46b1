// The one-view frame between a document window and its drawing view: it makes the view (child
// 0xE900), the vertical and horizontal scroll bars (0xEA10, 0xEA00) and, while both show, the
// corner box (0xEA20), lays them out, and sends the bars' scroll messages on to the view. With
// `useBottomBar` the horizontal bar is a bottom bar (the page navigator, a splitter box and the
// scroll bar), which the frame owns and to which it forwards its owner's panes; without it those
// panes are deleted. A frame whose MakeRulerHost gives a host has rulers: docked at its edges
// they take room from the view and the bars, moved inside they float over the view; without a
// host the rulers' forwards do nothing and answer 0. The frame's window owns its children; the
// bars, the rulers and the view are destroyed with it.
#pragma once
#include "framework/wnd/wnd.h"
#include "ui/controls/ruler.h"

class CBottomBarWnd;
class CFramePane;
class CImagePane;
class CPointPane;
class CRulerHost;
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
  // The frame's ruler host, owned by the frame; null (the base) for a frame without rulers.
  virtual CRulerHost* MakeRulerHost() { return nullptr; }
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

  // The rulers' forwards. Showing and hiding lay the frame out again; a refresh lays it out
  // and repaints the rulers. The origin (the view's device position of the value 0) is taken
  // only while the rulers show.
  void ShowRulers();
  void HideRulers();
  void RefreshRulers();
  int RulersShown() const;
  SIZE GetRulerThickness() const;
  void TrackRulerPoint(POINT point);
  void SetRulerResolutionX(double value);
  void SetRulerResolutionY(double value);
  void SetRulerScaleX(double value);
  void SetRulerScaleY(double value);
  int SetRulerUnitX(int unit);
  int SetRulerUnitY(int unit);
  void SetRulerOrigin(double x, double y);
  void SetRulerOrigin(POINT origin);
  POINT GetRulerOrigin() const;
  int GetRulerLabelStyle() const;
  void SetRulerLabelStyle(int style);
  int GetRulerSubdivisions() const;
  void SetRulerSubdivisions(int count);
  // The panes go to the host (deleted without one): the drops of lines from the horizontal
  // and the vertical ruler, a further pane, and the three windows' menu panes.
  void SetRulerDropHandlers(CPointPane* horizontal, CPointPane* vertical, CFramePane* extra,
                            CFramePane* vertMenu, CFramePane* horzMenu, CFramePane* cornerMenu);
  void SetRulerOriginHandler(CPointPane* pane, RulerPointFilter pointFilter);

  int borderX = 0;
  int borderY = 0;
  int hasHScroll = 0;
  int hasVScroll = 0;
  int useBottomBar = 1;  // the horizontal bar is a bottom bar
  CBottomBarWnd* bottomBar = nullptr;
  CRulerHost* rulerHost = nullptr;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CWnd* bar);
  void OnVScroll(UINT code, UINT pos, CWnd* bar);
  DECLARE_MESSAGE_MAP()

 private:
  // Sizes and places the shown rulers; the room they take at the left and the top goes out.
  void LayoutRulers(const RECT& client, int vw, int hh, int* xs, int* ys);
};
