/*
 * Registers a window class for a module and counts a class the module already holds under that
 * name as done when its window procedure is the same.
 */
#include "foundation/ui/ui_classes.h"

#include "foundation/res_module.h"
#include "platform/user/cursor.h"
#include "platform/user/metrics.h"

BOOL UiRegisterClassFor(WNDCLASSA wc, HINSTANCE module) {
  wc.hInstance = module;
  WNDCLASSA existing;
  // GetClassInfoA can also find classes the module didn't register, such as system ones, so
  // hInstance is compared too.
  if (GetClassInfoA(module, wc.lpszClassName, &existing) && existing.hInstance == module)
    return existing.lpfnWndProc == wc.lpfnWndProc;
  return RegisterClassA(&wc) != 0;
}

BOOL UiRegisterControlClass(HINSTANCE module, LPCSTR className, UINT style, WNDPROC proc) {
  WNDCLASSA wc = {};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = 4;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  wc.lpszClassName = className;
  BOOL ok = UiRegisterClassFor(wc, g_resModule);
  // The call stands before ok so that it runs even when the first registration failed.
  if (module != g_resModule) ok = UiRegisterClassFor(wc, module) && ok;
  return ok;
}

void UiUnregisterClassTwice(LPCSTR className, HINSTANCE module) {
  UnregisterClassA(className, g_resModule);
  if (module != g_resModule) UnregisterClassA(className, module);
}
