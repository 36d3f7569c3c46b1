/*
 * Runs the preview as a modal message loop on the calling thread. PrnPreviewLoop lays out the
 * sheets, creates the preview object, pumps messages until the end message or a quit arrives, and
 * destroys the object again. It is reached with the caller's job through PrnPreviewFromDialog, or
 * with a prepared working job through PrnRunPreview, which copies the result back. Both point the
 * request at the previewed job for the run and restore its own job afterwards.
 */
#include "print/preview/ui/preview_run.h"

#include "foundation/app_handles.h"
#include "framework/thread/thread.h"
#include "platform/user/accel.h"
#include "platform/user/dialog.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "print/ui/options_page.h"
#include "print/ui/print_run.h"
#include "print/preview/ui/marks_dlg.h"
#include "print/preview/ui/print_preview.h"

namespace {

// The end of the preview counts only when it comes to one of the preview's own windows: other
// windows use the same message number for their own purposes.
bool IsPreviewEnd(const MSG& msg, const PrintJob* job) {
  return msg.message == PRV_MSG_END && msg.hwnd && (msg.hwnd == job->previewDialogBar || msg.hwnd == job->previewFrame);
}

// The options page's marks button opens the preview's marks and sheet dialog.
INT_PTR RunMarksDialog(HWND owner, PrintJob* job) { return PrnRunMarksDialog(CWnd::FromHandle(owner), job); }

}  // namespace

void PrvInstallPreview() {
  PrnSetPreviewRunner(PrnPreviewFromDialog);
  PrnSetMarksDialogRunner(RunMarksDialog);
}

bool PrnPreviewCreate(PrintJob* job) {
  auto* preview = new CPrintPreview(job);
  // Stored before Open, because PrnPreviewDestroy finds the object through the job when opening
  // fails.
  job->preview = preview;
  if (preview->Open()) return true;
  PrnPreviewDestroy(job);
  return false;
}

void PrnPreviewDestroy(PrintJob* job) {
  auto* preview = static_cast<CPrintPreview*>(job->preview);
  if (!preview) return;
  preview->Close();
  delete preview;
  // Cleared so that a second call finds no preview and returns.
  job->preview = nullptr;
}

void PrnPreviewHide(PrintJob* job) {
  if (job->previewFrame) ShowWindow(job->previewFrame, SW_HIDE);
}

int32_t PrnPreviewLoop(PrintRequest* request, PrintJob* job) {
  // The sheets, starting at the current page's on the first showing.
  if (!PrnLayoutBuild(job)) return PRV_RESULT_CLOSED;
  if (job->markFlags & MARK_PREVIEW_26) PrnGoToPageSheet(job, request->currentIndex);
  // A negative index means no sheet is current yet, so the cursor is moved on to one.
  if (job->sheetLayout->currentSheet < 0) PrnSheetNext(job->sheetLayout, job->sheetCursor);
  if (!PrnPrepareLayout(job, 0, request->ownerWindow, 0)) return PRV_RESULT_CLOSED;
  if (!PrnPreviewCreate(job)) {
    job->markFlags &= ~MARK_PREVIEW_RUNNING;
    return PRV_RESULT_CLOSED;
  }

  const HACCEL accelerators = LoadAcceleratorsA(AppGetResourceModule(), MAKEINTRESOURCEA(PRV_ACCELERATORS));
  CWinThread* thread = AfxGetThread();
  int32_t answer = PRV_RESULT_CLOSED;
  LONG idleCount = 0;
  bool idle = true;
  for (;;) {
    MSG msg;
    // While the queue is empty, OnIdle runs with a rising count until it returns zero; GetMessageA
    // then waits.
    while (idle && !PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE))
      if (!thread || !thread->OnIdle(idleCount++)) idle = false;
    if (!GetMessageA(&msg, 0, 0, 0)) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    // Tested before dispatch, so the end message stops the loop and is not handed to a window.
    if (IsPreviewEnd(msg, job)) {
      answer = msg.wParam == WPARAM(PRV_RESULT_PRINT) ? PRV_RESULT_PRINT : PRV_RESULT_CLOSED;
      break;
    }
    const HWND bar = job->previewDialogBar;
    // The dialog bar gets the first chance at a message, then the accelerators; what either takes
    // is not dispatched again.
    if (!(bar && IsDialogMessageA(bar, &msg)) &&
        !(accelerators && job->previewFrame && TranslateAcceleratorA(job->previewFrame, accelerators, &msg))) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (FwIsIdleMessage(&msg)) {
      idle = true;
      idleCount = 0;
    }
  }
  PrnPreviewDestroy(job);
  job->markFlags &= ~MARK_PREVIEW_RUNNING;
  return answer;
}

int32_t PrnPreviewFromDialog(PrintRequest* request, PrintJob* job) {
  PrintJob* requestJob = request->job;
  request->job = job;
  job->markFlags |= MARK_PREVIEW_RUNNING;
  const int32_t answer = PrnPreviewLoop(request, job);
  job->markFlags &= ~MARK_PREVIEW_RUNNING;
  request->job = requestJob;
  return answer;
}

void PrnRunPreview(PrintRequest* request) {
  PrintJob* working = PrnPrepareJob(request);
  if (!working) return;
  PrintJob* requestJob = request->job;
  request->job = working;
  working->markFlags |= MARK_PREVIEW_RUNNING;
  PrnJobBuildPageList(working);
  PrnPreviewLoop(request, working);
  // The order matters: settings go into the request while it still points at the working job, the
  // request's own job is then put back to receive the copy, and the working job is freed last.
  // This happens whatever the loop answered.
  PrnJobToRequest(request, working);
  request->job = requestJob;
  PrnJobCopy(request->job, working);
  PrnJobFree(working);
  PrnReleaseLayout(request->job);
  PrnJobEnd(request->job);
}
