// The program's floating frames for control bars: the resizable one the framework makes when
// it floats a bar itself (its caption and borders drag and resize a floating palette bar), and
// the one a toolbar floated by the program gets, whose caption drags the toolbar as the toolbar's
// own background does (docking it over a side), and which keeps in reach on the work area: it
// grows where it stands back onto the work area, and no move leaves less than 10 pixels of it
// there. The frames own nothing of their bars.
#pragma once
#include "framework/bars/mini_frame.h"

class CAppToolbar;
class CPaletteBar;

class CBarFloatFrame : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CBarFloatFrame)
 public:
  // The palette bar the frame holds, or null.
  CPaletteBar* PaletteBar() const;
  // Follows the mouse from the screen point, moving `edge` (HTLEFT, HTRIGHT, HTTOP or
  // HTBOTTOM) of the client area, until the release (applied) or Esc or the right button.
  void ResizeLoop(UINT edge, POINT screen);

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The resize state.
  POINT edgeOffset = {0, 0};
  RECT windowRect = {0, 0, 0, 0};
  RECT lastDrawn = {0, 0, 0, 0};
  RECT clientRect = {0, 0, 0, 0};
  POINT lastPoint = {0, 0};
  UINT resizeEdge = 0;
  HDC desktopDC = 0;
  RECT savedCursorClip = {0, 0, 0, 0};

 private:
  void ResizeMove(POINT screen);
  void ResizeEnd(bool apply);
  // The dithered thick frame at `rect`, the last one erased; null only erases.
  void DrawResizeFrame(const RECT* rect);
};

class CToolbarFloatFrame : public CMiniDockFrameWnd {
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
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
