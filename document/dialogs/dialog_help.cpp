/*
 * Answers the messages that the dialog procedures have in common. A procedure calls
 * DialogCommonMessage first, returns its answer when `handled` is set and otherwise goes on with
 * its own switch. The template id serves as the key of both the saved placement and the help.
 */
#include "document/dialogs/dialog_help.h"

#include "foundation/app_handles.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "platform/base/msgbox_codes.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"

namespace {

constexpr int ID_HELP_BUTTON = 9;

}  // namespace

INT_PTR DialogCommonMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int templateId,
                            bool* handled) {
  char helpFile[MAX_PATH];
  *handled = true;
  switch (message) {
    case WM_INITDIALOG:
      UiSetFontAll(dialog);
      DlgRestorePlacement(AppGetInstance(), dialog, templateId);
      *handled = false;
      return TRUE;
    case WM_DESTROY:
      DlgSavePlacement(AppGetInstance(), dialog, templateId);
      return TRUE;
    case WM_HELP:
      AppGetHelpPath(helpFile, sizeof helpFile);
      return HelpWhatsThis(AppGetResourceModule(), helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), templateId);
    case WM_CONTEXTMENU:
      AppGetHelpPath(helpFile, sizeof helpFile);
      return HelpContextMenu(AppGetResourceModule(), helpFile, (HWND)wParam, lParam, templateId);
    case WM_COMMAND:
      // Other commands leave the switch, so `handled` is cleared below and the procedure sees
      // them.
      if (LOWORD(wParam) != ID_HELP_BUTTON) break;
      AppGetHelpPath(helpFile, sizeof helpFile);
      HelpShowTopic(helpFile, dialog, DWORD(templateId));
      return TRUE;
    default:
      // The control colour messages have consecutive numbers, so two comparisons cover the whole
      // group.
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return UiNoHandler(dialog, message, wParam, lParam);
      break;
  }
  *handled = false;
  return FALSE;
}

// `onOk` cannot refuse: the dialog ends after it whatever it did, so a dialog that checks its
// input needs an OK branch of its own.
bool DialogEndOnOkCancel(HWND dialog, WPARAM wParam, const std::function<void()>& onOk) {
  if (LOWORD(wParam) == IDOK) {
    onOk();
    EndDialog(dialog, 1);
    return true;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, 0);
    return true;
  }
  return false;
}
