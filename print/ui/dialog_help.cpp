#include "print/ui/dialog_help.h"

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "print/print_strings.h"
#include "ui/controls/help_dlg.h"

namespace {

constexpr UINT_PTR SYS_HELP = 2;

}  // namespace

void PrnAddHelpToSystemMenu(HWND dialog) {
  const HMENU menu = GetSystemMenu(dialog, FALSE);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, SYS_HELP, ResLoadString(PRN_STR_HELP_ITEM));
}

bool PrnDialogHelpMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                          LPCSTR helpFile, int templateId, INT_PTR* answer) {
  switch (message) {
    case WM_SYSCOMMAND:
      *answer = FALSE;
      if (wParam == SYS_HELP) {
        SendMessageA(dialog, WM_COMMAND, ID_HELP_BUTTON, 0);
        *answer = TRUE;
      }
      return true;
    case WM_HELP:
      *answer = HelpWhatsThis(AppGetResourceModule(), helpFile, wParam,
                              reinterpret_cast<const HELPINFO*>(lParam), templateId);
      return true;
    case WM_CONTEXTMENU:
      *answer = HelpContextMenu(AppGetResourceModule(), helpFile, HWND(wParam), lParam, templateId);
      return true;
    default: return false;
  }
}
