/*
 * Forwards the image view's class registration through two stored function pointers, and loads the
 * view preferences from the settings file into g_viewPrefs.
 */
#include "ui/shell/shell_classes.h"

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "ui/menus/ui_record.h"

ViewPrefs g_viewPrefs = {100, 1};

namespace {

BOOL (*g_imageViewRegister)() = nullptr;
BOOL (*g_imageViewUnregister)() = nullptr;

constexpr UINT STR_SECTION = 2604;
constexpr UINT STR_VIEW_ZOOM = 2613;
constexpr UINT STR_VIEW_FLAG = 23;

}  // namespace

void ShellSetImageViewClass(BOOL (*registerClass)(), BOOL (*unregisterClass)()) {
  g_imageViewRegister = registerClass;
  g_imageViewUnregister = unregisterClass;
}
BOOL ShellRegisterImageView() { return g_imageViewRegister && g_imageViewRegister(); }
// ExitInstance calls this even when no registration was handed over, hence the test.
void ShellUnregisterImageView() {
  if (g_imageViewUnregister) g_imageViewUnregister();
}

int ViewPrefsLoad() {
  char section[64];
  // The copy keeps the section name, cut to 63 bytes, independent of the later ResLoadString
  // calls.
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  g_viewPrefs.zoomPercent = IniGetInt(section, ResLoadString(STR_VIEW_ZOOM), 100);
  g_viewPrefs.flag23 = IniGetInt(section, ResLoadString(STR_VIEW_FLAG), 1);
  // The same key holds whether the toolbars show tool tips.
  UiSetToolTipsOn(g_viewPrefs.flag23);
  // The result is 1 whatever was read, so this start-up step does not fail on the settings.
  return 1;
}
