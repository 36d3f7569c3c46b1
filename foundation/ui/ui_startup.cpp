/*
 * Counts starts of the user-interface library, so that only the first brings it up and only the
 * last stop takes it down. Shared resources come first, then the drawing kit, the control classes,
 * the wait cursor and the rest. UiInstallEngineHooks hands the same counted start and stop to the
 * engines, so their use and the program's share one count.
 */
#include "foundation/ui/ui_startup.h"

#include "foundation/app_folders.h"
#include "foundation/install.h"
#include "foundation/intl.h"
#include "foundation/intl_format.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "foundation/wait_steps.h"
#include "foundation/ui/dial.h"
#include "foundation/ui/menu_check.h"
#include "foundation/ui/push_button.h"
#include "foundation/ui/slider.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/ui/wait_cursor.h"
#include "foundation/ui/window_helpers.h"
#include "framework/core/module_state.h"
#include "platform/gdi/objects.h"

UiKit* g_uiKit = nullptr;

namespace {

int g_uiStartCount = 0;

void DeleteFont(HFONT font) { DeleteObject(font); }

// The engines' long reads show the wait cursor.
constexpr WaitStepHooks WAIT_STEPS = {[] { WaitCursorBegin(); }, WaitCursorAnimate,
                                      [] { WaitCursorEnd(); }};

}  // namespace

int UiStartup() {
  // Nested starts only count: after three starts, two UiShutdown calls answer 0 and the third
  // tears down.
  if (g_uiStartCount > 0) {
    ++g_uiStartCount;
    return 1;
  }
  if (!UiInitResources()) return 0;
  ReportErrorInit();
  g_uiKit = UiKitCreate(g_resModule);
  if (g_uiKit == nullptr || !UiStartupClasses()) {
    UiShutdownClasses();
    UiKitDestroy(g_uiKit);
    g_uiKit = nullptr;
    UiFreeResources();
    return 0;
  }
  WaitCursorInit();
  WaitStepsSet(&WAIT_STEPS);
  UnitLoadNames();
  // Without the check marks, owner-drawn menu items show none.
  MenuCheckInit();
  DbcsStartup();
  // Set only after everything succeeded, so a failed start leaves 0 and a later call tries again
  // from the beginning.
  g_uiStartCount = 1;
  return 1;
}

int UiShutdown() {
  if (g_uiStartCount <= 0 || --g_uiStartCount > 0) return 0;
  // The hooks go first, since they would show cursors that WaitCursorFree destroys.
  WaitStepsSet(nullptr);
  MenuCheckFree();
  WaitCursorFree();
  UiShutdownClasses();
  UiKitDestroy(g_uiKit);
  g_uiKit = nullptr;
  UiFreeResources();
  return 1;
}

int UiStartCount() { return g_uiStartCount; }

int UiStartupClasses() {
  const HINSTANCE module = AfxGetInstanceHandle();
  return PushButtonRegister(module) && SliderRegisterClass(module) && DialRegister(module);
}

void UiShutdownClasses() {
  const HINSTANCE module = AfxGetInstanceHandle();
  PushButtonUnregister(module);
  SliderUnregisterClass(module);
  DialUnregister(module);
}

void UiInstallEngineHooks() {
  IntlSetUiHooks(UiStartup, UiShutdown);
  InstSetScreenColorHook(ScreenColorCount);
  AppFoldersSetFontDeleter(DeleteFont);
}
