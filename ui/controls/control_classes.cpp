#include "ui/controls/control_classes.h"

#include "foundation/res_module.h"
#include "foundation/ui/ui_classes.h"
#include "framework/core/module_state.h"
#include "platform/user/cursor.h"

BOOL GridRegisterClass() {
  // A plain window until CGridWnd::SubclassItem takes it over; the grid paints all of it.
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.lpszClassName = GRID_CLASS;
  const HINSTANCE instance = AfxGetInstanceHandle();
  UiRegisterClassFor(wc, g_resModule);
  return instance == g_resModule || UiRegisterClassFor(wc, instance);
}
