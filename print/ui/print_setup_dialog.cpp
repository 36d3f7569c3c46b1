/*
 * Lets the user pick a printer and edit its settings on a copy of the request's job, and writes
 * the copy back only on OK. PrnSetupDialogRun makes the copy and hands it to the modal dialog,
 * which keeps the pointer in DWLP_USER, where every later message finds it. Commands change the
 * copy and then refresh the capabilities and the status shown. The copy outlives the window,
 * because the runner still reads it after the dialog has closed and frees it itself.
 */
#include "print/ui/print_setup_dialog.h"

#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "print/print_job.h"
#include "print/print_strings.h"
#include "print/printer_caps.h"
#include "print/printer_list.h"
#include "print/ui/printer_info_dialog.h"

namespace {

constexpr UINT_PTR STATUS_TIMER = 1;
// Milliseconds: the status is refreshed every five seconds, besides once when the dialog opens and
// once after each change of printer.
constexpr UINT STATUS_INTERVAL = 5000;
constexpr int ID_HELP_BUTTON = 9;
// DialogBoxParamA itself returns 0 or -1 when no dialog could be run, so the runner tests for
// RESULT_OK and takes any other value as a cancel.
constexpr INT_PTR RESULT_OK = 1, RESULT_CANCEL = 2;
constexpr UINT STR_PROGRAM_TITLE = 10100;

char g_helpFile[MAX_PATH];

// Null until OnInit has stored the job; a dialog gets messages such as WM_SETFONT before
// WM_INITDIALOG.
PrintJob* JobOf(HWND dialog) {
  return reinterpret_cast<PrintJob*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Context 0 clears what an earlier call set.
void TellOwner(HWND dialog, LPARAM context) {
  SendMessageA(GetParent(dialog), UI_MSG_HELP_CONTEXT, WPARAM(dialog), context);
}

void NoMemory() { ReportMessageBox(0, ResLoadString(PRN_STR_NO_MEMORY), nullptr, MB_TASKMODAL); }

// The job is stored before anything else, so that messages sent while the controls are being
// filled already find it. The job must have a dialogState, since the timer id is kept there;
// PrnSetupDialogRun opens no dialog without one.
BOOL OnInit(HWND dialog, PrintJob* job) {
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(job));
  job->dialogState->statusTimer = SetTimer(dialog, STATUS_TIMER, STATUS_INTERVAL, nullptr);
  UiSetFontAll(dialog);
  DlgRestorePlacement(AppGetInstance(), dialog, PRN_SETUP_DIALOG);
  PrnReadPrinterCaps(job, 0);
  if (!PrintDlgStartPrinters(dialog, job)) return FALSE;
  TellOwner(dialog, PRN_HELP_SETUP);
  PrintDlgUpdateStatus(job, dialog);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  return TRUE;
}

// A selection made with the list closed, or the list closing, moves the job to the entry.
void OnPrinterCombo(HWND dialog, PrintJob* job, HWND combo, UINT code) {
  // With the list open, the arrow keys send a CBN_SELCHANGE for each entry passed; waiting for
  // CBN_CLOSEUP spares reading the capabilities of printers the user only moves over.
  const bool dropped = SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (!(code == CBN_CLOSEUP || (code == CBN_SELCHANGE && !dropped))) return;
  const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return;
  PrnSetDeviceFromEntry(combo, int(selected), job);
  // Read after the device is set, because the capabilities belong to the printer the job now
  // names.
  PrnReadPrinterCaps(job, 0);
  PrintDlgUpdateStatus(job, dialog);
}

// The printer's own settings, then its resolution read again.
void OnProperties(HWND dialog, PrintJob* job) {
  TellOwner(dialog, PRN_HELP_SETUP);
  PrnEditDeviceMode(dialog, job);
  PrnReadPrinterCaps(job, 1);
  TellOwner(dialog, 0);
}

BOOL OnCommand(HWND dialog, PrintJob* job, WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDOK: EndDialog(dialog, RESULT_OK); return TRUE;
    case IDCANCEL: EndDialog(dialog, RESULT_CANCEL); return TRUE;
    case ID_HELP_BUTTON: HelpShowTopic(g_helpFile, dialog, PRN_SETUP_DIALOG); return TRUE;
    case PRN_ID_PRINTER_COMBO: OnPrinterCombo(dialog, job, HWND(lParam), HIWORD(wParam)); return TRUE;
    case PRN_ID_PROPERTIES: OnProperties(dialog, job); return TRUE;
    case PRN_ID_PRINTER_INFO: PrintDlgShowPrinterInfo(dialog, job); return TRUE;
    default: return FALSE;
  }
}

// Runs on OK and cancel alike, while the window still exists and its placement can be read.
void OnDestroy(HWND dialog, PrintJob* job) {
  DlgSavePlacement(AppGetInstance(), dialog, PRN_SETUP_DIALOG);
  TellOwner(dialog, 0);
  if (job->dialogState->statusTimer) KillTimer(dialog, job->dialogState->statusTimer);
  job->dialogState->statusTimer = 0;
}

}  // namespace

INT_PTR PrnSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled ahead of the lookup, as the job still travels in lParam here.
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<PrintJob*>(lParam));
  PrintJob* job = JobOf(dialog);
  if (job == nullptr) return FALSE;
  switch (message) {
    case WM_TIMER: PrintDlgUpdateStatus(job, dialog); return TRUE;
    case WM_COMMAND: return OnCommand(dialog, job, wParam, lParam);
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), PRN_SETUP_DIALOG);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_helpFile, HWND(wParam), lParam,
                             PRN_SETUP_DIALOG);
    case WM_DESTROY: OnDestroy(dialog, job); return FALSE;
    default: return FALSE;
  }
}

int PrnSetupDialogRun(PrintRequest* request, HWND parent) {
  PrintJob* job = request->job;
  // The copy the dialog works on, with a dialog state of its own.
  PrintJob* copy = PrnJobCreate();
  if (copy && PrnJobCopy(copy, job)) {
    // The dialog state that came with the copy is freed, its inner block first, and a zeroed one
    // takes its place, so the timer id starts at 0.
    if (copy->dialogState) MemFree(copy->dialogState->inner);
    MemFree(copy->dialogState);
    copy->dialogState = static_cast<PrintUiState*>(MemCalloc(1, sizeof(PrintUiState)));
  }
  if (copy == nullptr || copy->dialogState == nullptr) {
    PrnJobFree(copy);
    NoMemory();
    return 0;
  }
  // A job that has not printed yet has no title: its messages carry the program's, as those
  // of every print job do.
  if (copy->title[0] == 0) lstrcpynA(copy->title, ResLoadString(STR_PROGRAM_TITLE), PRN_TITLE_BYTES);
  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_SETUP_DIALOG),
                                         parent, PrnSetupDlgProc, LPARAM(copy));
  if (result != RESULT_OK) {
    PrnJobFree(copy);
    return 0;
  }
  // Every value of the copy reaches the job except the job's own dialog and output state: they
  // stay out of the copy while it is copied back, and go with it when it is freed.
  PrintUiState* dialogState = job->dialogState;
  PrintOutputState* outputState = job->outputState;
  uint8_t* targetData = job->targetData;
  // With these pointers null on both sides, PrnJobCopy meets no state to release or duplicate.
  job->dialogState = nullptr;
  job->outputState = nullptr;
  PrintUiState* copyDialogState = copy->dialogState;
  PrintOutputState* copyOutputState = copy->outputState;
  uint8_t* copyTargetData = copy->targetData;
  copy->dialogState = nullptr;
  copy->outputState = nullptr;
  copy->targetData = nullptr;
  const int copied = PrnJobCopy(job, copy);
  // Put back whether or not the copy succeeded, so the job has its own state again on either path.
  job->dialogState = dialogState;
  job->outputState = outputState;
  job->targetData = targetData;
  // The copy needs its own pointers back before PrnJobFree, or what they point to would be lost.
  copy->dialogState = copyDialogState;
  copy->outputState = copyOutputState;
  copy->targetData = copyTargetData;
  PrnJobFree(copy);
  if (!copied) NoMemory();
  return copied;
}
