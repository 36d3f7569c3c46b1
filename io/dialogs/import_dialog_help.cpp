/*
 * Routes a dialog's help messages to the help layer. A dialog procedure offers its messages to
 * ImportHelpMessage first and, on true, returns what was put in *result; a property page offers
 * its notifications to FltPageHelpNotify.
 */
#include "io/dialogs/import_dialog_help.h"

#include "foundation/app_handles.h"
#include "foundation/ui/context_help.h"
#include "platform/comctl/property_sheet.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"

void ImportHelpInit(HWND dialog) {
  // The call replaces the whole extended style, so the old bits are read and kept.
  SetWindowLongA(dialog, GWL_EXSTYLE, GetWindowLongA(dialog, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
}

bool ImportHelpMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int templateId,
                       INT_PTR* result) {
  char helpFile[MAX_PATH];
  switch (message) {
    case WM_HELP:
      AppGetHelpPath(helpFile, sizeof helpFile);
      HelpWhatsThis(AppGetResourceModule(), helpFile, wParam,
                    reinterpret_cast<const HELPINFO*>(lParam), templateId);
      *result = 0;
      return true;
    case WM_CONTEXTMENU:
      AppGetHelpPath(helpFile, sizeof helpFile);
      HelpContextMenu(AppGetResourceModule(), helpFile, HWND(wParam), lParam, templateId);
      *result = 0;
      return true;
    case WM_COMMAND:
      // Other commands leave *result untouched and go on to the dialog's own handler.
      if (LOWORD(wParam) != ID_IMPORT_HELP) return false;
      AppGetHelpPath(helpFile, sizeof helpFile);
      HelpShowTopic(helpFile, dialog, FLT_HELP_TOPIC);
      *result = TRUE;
      return true;
    default: return false;
  }
}

bool FltPageHelpNotify(HWND page, LPARAM lParam) {
  // The cast matches the notification code's unsigned field.
  if (reinterpret_cast<const NMHDR*>(lParam)->code != UINT(PSN_HELP)) return false;
  AppShowHelpTopic(page, FLT_HELP_TOPIC);
  return true;
}
