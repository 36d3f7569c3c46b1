#include "ui/frame/float_frames.h"

IMPLEMENT_DYNCREATE(CBarFloatFrame, CMiniDockFrameWnd)
IMPLEMENT_DYNCREATE(CToolbarFloatFrame, CMiniDockFrameWnd)
