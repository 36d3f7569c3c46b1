/*
 * Shows a modal warning whose state lives in the caller's PsWarning, passed in as the dialog's
 * creation parameter and kept in DWLP_USER. The handlers write the user's choices straight into
 * that object, so it must outlive the dialog. The button id given to EndDialog travels back
 * through PrnPsWarningRun as the answer.
 */
#include "print/ui/ps_warning_dlg.h"

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "print/postscript/ps_limit_check.h"
#include "print/print_job.h"
#include "print/ui/dialog_items.h"

namespace {

char g_helpFile[MAX_PATH];

PsWarning* WarningOf(HWND dialog) { return reinterpret_cast<PsWarning*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

BOOL OnInit(HWND dialog, PsWarning* warning) {
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(warning));
  // Each control takes the next string of the warning's run: for code 2 the base is 12320 + 16 =
  // 12336, so i = 3 puts string 12339 into control 5909.
  for (int i = 0; i < PSW_LINES; ++i)
    SetDlgItemTextA(dialog, PSW_ID_FIRST_LINE + i, ResLoadString(PsWarningTextBase(warning->code) + UINT(i)));
  UiSetFontAll(dialog);
  EnableItem(dialog, PS_WARN_SKIP, warning->skipAllowed != 0);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  DlgRestorePlacement(AppGetInstance(), dialog, PRN_PS_WARNING_DIALOG);
  return TRUE;
}

BOOL OnCommand(HWND dialog, PsWarning* warning, int id) {
  switch (id) {
    case PS_WARN_SKIP:
    case PS_WARN_PRINT: EndDialog(dialog, id); return TRUE;
    case PS_WARN_STOP:
      if (warning->job) warning->job->cancelled = 1;
      EndDialog(dialog, id);
      return TRUE;
    // Stored at each click, so the last state of the box stands whichever button then ends the
    // dialog.
    case PSW_ID_DO_NOT_ASK: warning->doNotAsk = ItemChecked(dialog, id); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK PrnPsWarningDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<PsWarning*>(lParam));
  PsWarning* warning = WarningOf(dialog);
  // Messages that arrive before WM_INITDIALOG find no stored warning and get the default handling.
  if (!warning) return FALSE;
  switch (message) {
    case WM_COMMAND: return OnCommand(dialog, warning, LOWORD(wParam));
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam, reinterpret_cast<const HELPINFO*>(lParam),
                           PRN_PS_WARNING_DIALOG);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_helpFile, HWND(wParam), lParam, PRN_PS_WARNING_DIALOG);
    case WM_DESTROY: DlgSavePlacement(AppGetInstance(), dialog, PRN_PS_WARNING_DIALOG); return FALSE;
    default: return FALSE;
  }
}

int32_t PrnPsWarningRun(PsWarning* warning) {
  const INT_PTR answer = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_PS_WARNING_DIALOG),
                                         GetActiveWindow(), PrnPsWarningDlgProc, LPARAM(warning));
  // A failure value of DialogBoxParamA, such as -1, turns into PS_WARN_PRINT here.
  return answer == PS_WARN_SKIP || answer == PS_WARN_STOP ? int32_t(answer) : PS_WARN_PRINT;
}
