/*
 * Asks for the name under which an entry is stored. The caller's StoreNameRequest travels through
 * the WM_INITDIALOG parameter into the window data, where OnOk finds the exists and save calls to
 * use. The dialog ends with 1 once a name is taken and 2 on Cancel.
 */
#include "print/ui/store_name_dialog.h"

#include <cstdio>

#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_resources.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/print_job.h"

namespace {

constexpr int ID_HELP_BUTTON = 9;
constexpr UINT STR_NAME_EMPTY = 13008;

char g_helpFile[MAX_PATH];

StoreNameRequest* RequestOf(HWND dialog) {
  return reinterpret_cast<StoreNameRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

BOOL OnInit(HWND dialog, StoreNameRequest* request) {
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(request));
  UiSetFontAll(dialog);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  SetDlgItemTextA(dialog, PRN_ID_STORE_NAME, request->start ? request->start : "");
  return TRUE;
}

void OnOk(HWND dialog, StoreNameRequest* request) {
  // Room for 18 characters and the terminator; GetDlgItemTextA cuts longer input to fit.
  char name[PRN_STORE_NAME_CHARS + 1] = "";
  GetDlgItemTextA(dialog, PRN_ID_STORE_NAME, name, sizeof name);
  if (!name[0]) {
    ReportMessageBox(dialog, ResLoadString(STR_NAME_EMPTY), nullptr, MB_OK | MB_ICONHAND);
    // The dialog stays open, so the user can type a name or cancel.
    return;
  }
  PrintJob* job = request->job;
  bool save = true;
  if (request->exists(job, name)) {
    // Sized for the loaded format plus the name put into it.
    char question[RES_STRING_MAX + sizeof name];
    std::snprintf(question, sizeof question, ResLoadString(request->replaceQuestion), name);
    // Answering No skips the save but does not go back to the dialog: the name is still copied and
    // the result is 1.
    save = ReportMessageBox(dialog, question, job->title, MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  if (save) request->save(job, name);
  // Copies at most nameBytes - 1 characters and terminates them. Cancel never gets here, so the
  // caller's buffer then keeps its text.
  lstrcpynA(request->name, name, request->nameBytes);
  EndDialog(dialog, 1);
}

INT_PTR CALLBACK StoreNameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<StoreNameRequest*>(lParam));
  StoreNameRequest* request = RequestOf(dialog);
  // Messages that arrive before WM_INITDIALOG find no request and get the default handling.
  if (!request) return FALSE;
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: OnOk(dialog, request); return TRUE;
        case IDCANCEL: EndDialog(dialog, 2); return TRUE;
        case ID_HELP_BUTTON: HelpShowTopic(g_helpFile, dialog, PRN_STORE_NAME_DIALOG); return TRUE;
        default: return FALSE;
      }
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), PRN_STORE_NAME_DIALOG);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_helpFile, HWND(wParam), lParam,
                             PRN_STORE_NAME_DIALOG);
    default: return FALSE;
  }
}

}  // namespace

// Modal, so the request is needed only until this returns and may live on the caller's stack.
INT_PTR PrnStoreNameDialogRun(HWND owner, StoreNameRequest* request) {
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_STORE_NAME_DIALOG), owner,
                         StoreNameDlgProc, LPARAM(request));
}
