/*
 * Keeps the option values that the UI shares and wraps a few dialog and help calls. UiStateInit
 * sets the start values and reads the object option along with a second copy of it; UiStateSave
 * later hands both to the settings code. The active document is asked for through a hook, so this
 * code needs no knowledge of the shell.
 */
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
DWORD g_uiFlags2 = 0;
RectL g_uiViewRects[2];
int g_uiViewIndexes[2];

namespace {

constexpr UINT STR_SECTION = 2604;
constexpr UINT STR_OBJECT_OPTION = 4;
constexpr UINT PALETTE_KIND_COMMAND = 33388;
constexpr int SECTION_BYTES = 80;
int g_loadedObjectOption = 1;  // as read, so that the save writes only a change
DocRecord* (*g_activeRecord)() = nullptr;

}  // namespace

void UiStateInit() {
  g_uiFlags = g_uiFlags2 = 0;
  g_paletteKindCommand = PALETTE_KIND_COMMAND;
  for (RectL& r : g_uiViewRects) r = RectL{-1, -1, -1, -1};
  for (int& index : g_uiViewIndexes) index = -1;
  char section[SECTION_BYTES];
  // The section name is copied out before the key's text is loaded, so it does not depend on the
  // first resource pointer outlasting the second load. Names over 79 characters are cut.
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  // Both variables take the value read, so an option left alone matches its loaded copy at the
  // save.
  g_objectOption = g_loadedObjectOption = IniGetInt(section, ResLoadString(STR_OBJECT_OPTION), 1);
}

void UiStateSave() {
  char section[SECTION_BYTES];
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  IniSetIntChanged(section, ResLoadString(STR_OBJECT_OPTION), g_objectOption,
                   &g_loadedObjectOption);
}

void UiSetFlags(DWORD bits, int on) {
  if (on)
    g_uiFlags |= bits;
  else
    g_uiFlags &= ~bits;
}

DocRecord* CurrentDocRecord() { return g_activeRecord ? g_activeRecord() : nullptr; }
void UiSetCurrentDocHook(DocRecord* (*activeRecord)()) { g_activeRecord = activeRecord; }

INT_PTR RunDialog(int templateId, HWND parent, DLGPROC proc, LPARAM param) {
  if (!proc) return 0;
  const INT_PTR answer = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(templateId),
                                         parent, proc, param);
  // DialogBoxParamA reports failure with -1; a dialog that itself ends with -1 therefore also
  // reads as 0.
  return answer == -1 ? 0 : answer;
}

int UiMakeHelpPath(char* helpFile) { return AppGetHelpPath(helpFile, MAX_PATH) > 0; }

void UiHelpQuit(HWND frame, const char* helpFile) { WinHelpA(frame, helpFile, HELP_QUIT, 0); }

void PreviewImageFree() {}
