// The program's floating frames for control bars: the resizable one the framework makes when
// it floats a bar itself (its caption and borders drag and resize a floating palette bar), and
// the one a toolbar floated by the program gets, whose caption drags the toolbar as the toolbar's
// own background does (docking it over a side), whose edges resize the toolbar in whole steps of
// its rows, and which keeps in reach on the work area: it grows where it stands back onto the
// work area, and no move leaves less than 10 pixels of it there. The frames own nothing of their
// bars.
#pragma once
#include "framework/bars/mini_frame.h"

class CAppToolbar;
class CPaletteBar;

// A floating frame whose edges resize the bar it holds: a corner acts as the nearer of its two
// edges, and the dragged edge follows the mouse in the steps the bar takes, shown by a dithered
// frame on the desktop, until the release (applied) or Esc or the right button (nothing changed).
class CEdgeSizedFrame : public CMiniDockFrameWnd {
  DECLARE_DYNAMIC(CEdgeSizedFrame)
 public:
  // Follows the mouse from the screen point, moving `edge` (HTLEFT, HTRIGHT, HTTOP or
  // HTBOTTOM) of the client area, until the release (applied) or Esc or the right button.
  void ResizeLoop(UINT edge, POINT screen);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The bar the edges resize, or null.
  virtual CControlBar* SizedBar() const = 0;
  // The client rectangle (screen) dragged to `client` made one the bar takes; false when it
  // takes none.
  virtual bool FitClient(RECT& client) = 0;
  // Whether a step to a frame rectangle (screen) is taken.
  virtual bool TakesStep(const RECT&) const { return true; }
  // Whether the press already is a step, so that the rectangle shows at once.
  virtual bool StepsAtPress() const { return false; }
  // The bar and the frame at the rectangles of the last step taken.
  virtual void ApplyResize() = 0;

  // The resize state.
  POINT edgeOffset = {0, 0};
  RECT windowRect = {0, 0, 0, 0};
  RECT lastDrawn = {0, 0, 0, 0};
  RECT clientRect = {0, 0, 0, 0};
  UINT resizeEdge = 0;
  HDC desktopDC = 0;
  RECT savedCursorClip = {0, 0, 0, 0};

 private:
  void ResizeMove(POINT screen);
  void ResizeEnd(bool apply);
  // The dithered thick frame at `rect`, the last one erased; null only erases.
  void DrawResizeFrame(const RECT* rect);
};

class CBarFloatFrame : public CEdgeSizedFrame {
  DECLARE_DYNCREATE(CBarFloatFrame)
 public:
  // The palette bar the frame holds, or null.
  CPaletteBar* PaletteBar() const;

 protected:
  CControlBar* SizedBar() const override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool FitClient(RECT& client) override;
  void ApplyResize() override;
};

// Its edges resize the toolbar in whole steps of the toolbar's rows; a step that leaves no part
// of the frame 10 pixels or more inside the work area is not taken.
class CToolbarFloatFrame : public CEdgeSizedFrame {
  DECLARE_DYNCREATE(CToolbarFloatFrame)
 public:
  BOOL Create(CFrameWnd* owner, DWORD barStyle) override { return CreateFor(owner, barStyle, nullptr); }
  // The frame of `bar` (a flyout bar's has no caption and no system menu; another's follows
  // g_floatingCaptions) with its floating dock bar aligned by `style`; FALSE when either
  // window cannot be made.
  BOOL CreateFor(CFrameWnd* parent, DWORD style, CControlBar* bar);
  // The toolbar the frame holds alone, or null (none, or a frame that takes several).
  CAppToolbar* SoleToolbar() const;

  int creating = 0;

 protected:
  CControlBar* SizedBar() const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool FitClient(RECT& client) override;
  bool TakesStep(const RECT& window) const override;
  bool StepsAtPress() const override { return true; }
  void ApplyResize() override;
};
