/*
 * Asks for a brush name in a modal dialog that works directly on the caller's buffer. The buffer's
 * address travels as the dialog parameter, is kept in the dialog's user data, and is written only
 * when OK accepts a name, so a cancelled dialog leaves the proposal untouched. Both ways out save
 * the window's placement.
 */
#include "tools/settings/pages/brush_name_dialog.h"

#include <cstdio>
#include <cstring>

#include "foundation/app_handles.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "ui/options/app_globals.h"

namespace {

constexpr int HELP_BUTTON = 9;
constexpr int EDIT_BYTES = 256;

void Close(HWND dialog, INT_PTR result) {
  DlgSavePlacement(AppGetInstance(), dialog, DLG_BRUSH_NAME);
  EndDialog(dialog, result);
}

// OK: the edit cut to a name's length; a longer text asks whether the cut name will do.
void Ok(HWND dialog) {
  char text[EDIT_BYTES] = "";
  GetDlgItemTextA(dialog, BRUSH_NAME_EDIT, text, sizeof text);
  // A text of 30 characters is kept as its first 24 and a terminator; the length test then looks
  // at the full text, so the question appears only when something was cut.
  char kept[BRUSH_NAME_CHARS + 1];
  std::snprintf(kept, sizeof kept, "%s", text);
  if (std::strlen(text) > BRUSH_NAME_CHARS) {
    switch (BrushNameBox(dialog, STR_BRUSH_NAME_CUT, kept, MB_YESNOCANCEL | MB_ICONQUESTION)) {
      case IDCANCEL: Close(dialog, 0); return;
      // No goes back to the open dialog with the long text still in the edit, while Cancel closes
      // the dialog as well.
      case IDNO: return;
      default: break;
    }
  }
  // OK on an empty edit does nothing and the dialog stays open, which is why result 1 implies a
  // non-empty name.
  if (kept[0] == '\0') return;
  auto* name = reinterpret_cast<char*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Copies all BRUSH_NAME_CHARS + 1 bytes whatever the name's length, so the caller's buffer must
  // be at least that large.
  std::memcpy(name, kept, sizeof kept);
  Close(dialog, 1);
}

}  // namespace

int BrushNameBox(HWND owner, UINT textId, const char* name, UINT style) {
  char text[EDIT_BYTES + 256];
  std::snprintf(text, sizeof text, ResLoadString(textId), name ? name : "");
  const CWinApp* app = AfxGetApp();
  return ReportMessageBox(owner, text, app && app->m_pszAppName ? app->m_pszAppName : "", style);
}

INT_PTR BrushNameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      UiSetFontAll(dialog);
      DlgRestorePlacement(AppGetInstance(), dialog, DLG_BRUSH_NAME);
      const HWND edit = GetDlgItem(dialog, BRUSH_NAME_EDIT);
      SetWindowTextA(edit, reinterpret_cast<const char*>(lParam));
      SetFocus(edit);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: Ok(dialog); return TRUE;
        case IDCANCEL: Close(dialog, 0); return TRUE;
        case HELP_BUTTON: {
          AppShowHelpTopic(dialog, DLG_BRUSH_NAME);
          return TRUE;
        }
        default: return FALSE;
      }
    default:
      return FALSE;
  }
}

int BrushNameDialog(HWND parent, char* name) {
  return int(RunDialog(DLG_BRUSH_NAME, parent, BrushNameDialogProc, LPARAM(name)));
}
