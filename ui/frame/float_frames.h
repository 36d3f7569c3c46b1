// The program's floating frames for control bars: the resizable one the framework makes when
// it floats a bar itself, and the one a toolbar floated by the program gets. Both are mini
// dock frames so far.
#pragma once
#include "framework/bars/mini_frame.h"

class CBarFloatFrame : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CBarFloatFrame)
};

class CToolbarFloatFrame : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CToolbarFloatFrame)
};
