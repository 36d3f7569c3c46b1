#include "foundation/ui/ui_classes.h"

#include "foundation/res_module.h"

namespace {

BOOL RegisterFor(WNDCLASSA wc, HINSTANCE module) {
  wc.hInstance = module;
  WNDCLASSA existing;
  if (GetClassInfoA(module, wc.lpszClassName, &existing) && existing.hInstance == module)
    return existing.lpfnWndProc == wc.lpfnWndProc;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

BOOL UiRegisterClassTwice(WNDCLASSA wc, HINSTANCE module) {
  BOOL ok = RegisterFor(wc, g_resModule);
  if (module != g_resModule) ok = RegisterFor(wc, module) && ok;
  return ok;
}

void UiUnregisterClassTwice(LPCSTR className, HINSTANCE module) {
  UnregisterClassA(className, g_resModule);
  if (module != g_resModule) UnregisterClassA(className, module);
}
