// The base of the program's MDI main frame: four dock bars of the program's own class, bars
// docked on a side or floated in a toolbar floating frame, the toolbars' visibility kept
// across print preview and restored when the frame first shows, and system notifications
// passed on to the toolbars. FrameDockBar and FrameFloatBar are how the rest of the program
// docks and floats bars on whichever frame carries them.
#pragma once
#include "framework/bars/control_bar.h"
#include "framework/doc/mdi.h"

class CToolbarFloatFrame;

class CAppDockBar : public CDockBar {
  DECLARE_DYNAMIC(CAppDockBar)
};

class CMDIFrameBase : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameBase)
 public:
  // Makes the dock bars of the sides in `style` the frame does not have yet; bars the
  // framework floats itself then get a CBarFloatFrame.
  void EnableDocking(DWORD style);
  CDockBar* NewDockBar() override;
  // Docks the bar into dock bar `id` at `rect` (screen; null: a new row).
  void DockBar(CControlBar* bar, UINT id, LPCRECT rect);
  // Floats the bar with its top left at (x, y); a bar already floating alone in a frame
  // aligned like `style` only moves with its frame. A hidden bar's frame stays hidden.
  void FloatBar(CControlBar* bar, int x, int y, DWORD style);
  CToolbarFloatFrame* CreateToolbarFloatFrame(CControlBar* bar, DWORD style);
  // The toolbars show after preview as they showed before it.
  BOOL OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) override;

  int firstShowPending = 1;

 protected:
  void OnWindowPosChanged(WINDOWPOS* pos);
  void OnDestroy();
  LRESULT OnSystemNotice(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// The frame's DockBar, or 0 and nothing done when the frame is of no class that docks bars.
int FrameDockBar(CFrameWnd* frame, CControlBar* bar, UINT id, LPCRECT rect);
int FrameFloatBar(CFrameWnd* frame, CControlBar* bar, int x, int y, DWORD style);
// The frame the program's toolbars dock in: the application's main window.
CFrameWnd* GetActiveDockFrame();
