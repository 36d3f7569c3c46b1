// The pane bar along the bottom edge of the main frame that the status bar is made of: a text
// pane that shows the bar's own text, or a menu or button prompt in its place, a window at its
// right end (the zoom box) and hosted pane windows packed from the right end leftwards. A pane
// window that fills the bar (the progress pane) hides the text, the right window and every
// other pane window while it is hosted; prompts are not shown meanwhile. The bar's layout is
// not stored. The bar's context menu hides it, moves it to the top or the bottom of the frame,
// makes it one or two rows high and passes Customize to the frame; the mouse drags the bar to
// either edge, or by its outer edge to one or two rows.
#pragma once
#include <vector>

#include "framework/bars/control_bar.h"
#include "ui/frame/pane_windows.h"

class CFrameWnd;

class CPaneBar : public CControlBar {
  DECLARE_DYNAMIC(CPaneBar)
 public:
  ~CPaneBar() override;
  // A visible bar at the bottom of `parent` with the framework's status bar id, so that the
  // frame's prompts come to it.
  BOOL Create(CWnd* parent);
  // A menu or button prompt instead of the bar's text; the idle prompt (or null) takes it back.
  // FALSE while a pane window is hosted: nothing is shown then.
  BOOL SetMessageText(LPCSTR text);
  // The layout is not stored: nothing is written.
  void SaveLayout(CFrameWnd*) {}
  // From the bottom to the top of the frame, or back.
  void TogglePosition();
  // One or two rows high.
  void SetRows(int rows);
  bool AtTop() const { return m_position == 3; }

  // Makes a pane window of `cls` (a CBarPaneWnd) and hosts it; null when it cannot be made.
  CBarPaneWnd* AddPaneWindow(const CRuntimeClass* cls, const PaneCreateParams* params);
  // Removes and deletes the window; FALSE when the bar does not host it.
  BOOL RemovePaneWindow(CBarPaneWnd* window);
  int PaneWindowCount() const { return (int)m_panes.size(); }
  // Whether a hosted window fills the bar.
  bool PaneFillsBar() const;
  // Where the pane windows go: the client area less 4 at the left, 2 above and below, and
  // from the right limit on (and the right window).
  void GetPaneArea(RECT* rect) const;
  // The size grip's rectangle; its width counts against the right limit.
  void GetGripRect(RECT* rect) const;
  // The client right edge less the grip and 4.
  int RightLimit() const;
  // The window kept at the right end (the bar does not own it), its width.
  void SetRightWindow(CWnd* window, int width);
  // Places the pane windows and the right window and shows or hides them.
  void LayoutWindows();

  // The bar's drag from the screen point, a modal loop while the bar holds the mouse: begun on
  // the outer edge it makes the bar one or two rows high, elsewhere it moves the bar to the
  // frame's top or bottom. The rectangle the bar would take is shown on the desktop; Esc or
  // the right button cancels.
  void StartTracking(POINT screen);
  void MoveTracking(POINT screen);
  void StopTracking(POINT screen);
  // Draws the drag rectangle where the last one was drawn; erasing leaves none.
  void DrawTrackRect(BOOL erase);
  bool IsTracking() const { return m_trackDC != 0; }

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void DoPaint(CDC* dc) override;
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

  int m_messageShown = 0;
  CString m_message;
  int m_position = 2;  // 2 the bottom, 3 the top of the frame
  int m_rows = 1;
  int m_edgeDrag = 0;  // the drag began on the outer edge
  CRect m_trackRect, m_windowRect;

 protected:
  // The text the bar shows while no prompt is shown.
  virtual CString IdleText() const { return m_message; }
  void OnSize(UINT type, int cx, int cy);
  void OnContextMenu(CWnd*, CPoint point);
  LRESULT OnSetText(WPARAM, LPARAM text);
  // The vertical-size cursor over the 3 rows along the edge towards the frame's middle.
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int RightWindowLeft() const;
  bool OnOuterEdge(int clientY) const;
  // Ends the drag: the capture, the rectangle shown and the desktop's lock go.
  void EndTracking();

  HDC m_trackDC = 0;
  HBRUSH m_trackBrush = 0;
  bool m_trackDrawn = false;
  CRect m_lastDrawn;

  std::vector<CBarPaneWnd*> m_panes;
  CWnd* m_right = nullptr;
  int m_rightWidth = 0;
};

// The pane bar's height: the text and a margin.
int PaneBarHeight();
// The font of the bar and of what it hosts.
HFONT PaneBarFont();
