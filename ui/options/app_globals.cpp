#include "ui/options/app_globals.h"

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "foundation/ui/context_help.h"
#include "platform/help/help.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"

int g_objectOption = 1;
UINT g_paletteKindCommand = 0;
DWORD g_uiFlags = 0;

namespace {

constexpr UINT STR_SECTION = 2604;
constexpr UINT STR_OBJECT_OPTION = 4;
constexpr UINT PALETTE_KIND_COMMAND = 33388;
int g_loadedObjectOption = 1;  // as read, so that the save writes only a change

}  // namespace

void AppGlobalsReset() {
  g_paletteKindCommand = PALETTE_KIND_COMMAND;
  char section[64];
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  g_objectOption = g_loadedObjectOption = IniGetInt(section, ResLoadString(STR_OBJECT_OPTION), 1);
}

void AppGlobalsSave() {
  char section[64];
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  IniSetIntChanged(section, ResLoadString(STR_OBJECT_OPTION), g_objectOption,
                   &g_loadedObjectOption);
}

void UiFlagsSet(DWORD bits) { g_uiFlags |= bits; }

INT_PTR RunDialog(int templateId, HWND parent, DLGPROC proc, LPARAM param) {
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(templateId), parent, proc,
                         param);
}

int HelpPathInit(char* helpFile) { return AppGetHelpPath(helpFile, MAX_PATH) > 0; }

void HelpQuit(HWND frame, const char* helpFile) { WinHelpA(frame, helpFile, HELP_QUIT, 0); }

void PreviewImageFree() {}
void FreeToolPageImages() {}
