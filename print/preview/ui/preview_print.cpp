// Printing from the open preview, with or without the print dialog, on a copy of the job, and
// the printer set-up.
#include <cstring>

#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "platform/print/dev_mode.h"
#include "print/print_job.h"
#include "print/printer_caps.h"
#include "print/printer_list.h"
#include "print/ui/print_dialog.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/print_output_file.h"
#include "print/ui/print_run.h"
#include "print/ui/print_setup_dialog.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/preview_status_bar.h"
#include "print/preview/ui/print_preview.h"

namespace {

// A copy of the job with the dialog bar's pages stored into it and a request of its own that
// points at it; freed with PrintCopyFree.
struct PrintCopy {
  PrintJob* job;
  PrintRequest* request;
};

void PrintCopyFree(PrintCopy* copy) {
  if (copy->request) {
    copy->request->job = nullptr;
    PrnRequestFree(copy->request);
  }
  PrnJobFree(copy->job);
  *copy = {};
}

bool PrintCopyMake(CPrintPreview* preview, PrintCopy* copy) {
  *copy = {};
  copy->job = PrnJobClone(preview->job);
  if (!copy->job) return false;
  const HWND bar = preview->DialogBar();
  for (int kind : {PRN_PAGE_LAYOUT, PRN_PAGE_SEPARATIONS, PRN_PAGE_OPTIONS}) {
    if (kind == PRN_PAGE_SEPARATIONS && !preview->HasSeparations()) continue;
    ValidatePage(bar, TabIndexOfKind(bar, kind), copy->job);
  }
  copy->request = PrnRequestAlloc();
  if (!copy->request) {
    PrintCopyFree(copy);
    return false;
  }
  if (preview->request) std::memcpy(copy->request, preview->request, sizeof(PrintRequest));
  copy->request->job = copy->job;
  copy->job->request = copy->request;
  return true;
}

// The printed copy's print file and the output it went to are the job's from now on.
void TakePrinted(PrintJob* job, const PrintJob* printed) {
  std::memcpy(job->outputName, printed->outputName, sizeof job->outputName);
  std::memcpy(job->outputFolder, printed->outputFolder, sizeof job->outputFolder);
  PrnSetBits(&job->outputFlags, OUT_TO_FILE, printed->outputFlags & OUT_TO_FILE);
}

}  // namespace

void CPrintPreview::PrintWithDialog() {
  EnableDialogBar(false);
  PrintCopy copy;
  if (PrintCopyMake(this, &copy)) {
    // The print dialog asks when the job says so; else only the print file's name is asked.
    INT_PTR answer = 1;
    if (copy.job->markFlags & PRV_MARK_PRINT_DIALOG)
      answer = PrnPrintDialogRun(copy.job, ClientWindow());
    else if (copy.job->outputFlags & OUT_TO_FILE)
      answer = PrnAskOutputFile(ClientWindow(), copy.job, 1) ? 1 : 2;
    if (answer == 1) {
      copy.job->colorFlags |= PRV_COLOR_FROM_PREVIEW;
      PrnJobToRequest(copy.request, copy.job);
      PrnRun(copy.request);
      TakePrinted(job, copy.job);
      PrnOptionsDialogRefresh(DialogBar(), job);
      statusBar->Update(PRV_STATUS_OUTPUT);
      UpdateAllCommands();
      PrnUpdateColorOutput(job);
      RepaintClient();
    }
    PrintCopyFree(&copy);
  }
  EnableDialogBar(true);
}

void CPrintPreview::PrintNow() {
  PrintCopy copy;
  if (!PrintCopyMake(this, &copy)) return;
  // The copy prints the sheet the preview shows.
  copy.job->deviceFlags |= DEV_KEEP_OPEN;
  copy.job->markFlags &= ~(1u << 6);
  if (PrnAskOutputFile(ClientWindow(), copy.job, 1)) {
    PrnJobToRequest(copy.request, copy.job);
    PrnRun(copy.request);
  }
  PrintCopyFree(&copy);
}

void CPrintPreview::PrinterSetup() {
  EnableDialogBar(false);
  DEVMODEA before = {};
  const bool hadMode = job->deviceMode && MemBlockSize(job->deviceMode) >= sizeof before;
  if (hadMode) {
    std::memcpy(&before, MemBlockLock(job->deviceMode), sizeof before);
    MemBlockUnlock(job->deviceMode);
  }
  if (request && PrnSetupDialogRun(request, ClientWindow())) {
    PrnOptionsDialogRefresh(DialogBar(), job);
    if (!(job->markFlags & PRV_MARK_PRINT_DIALOG) && !(job->deviceFlags & DEV_POSTSCRIPT))
      job->outputFlags &= ~OUT_FILE_SPACES;
    // New paper lays the sheets out again.
    bool changed = !hadMode || !job->deviceMode;
    if (!changed && MemBlockSize(job->deviceMode) >= sizeof before) {
      changed = DevModeLayoutChanged(&before, static_cast<const DEVMODEA*>(MemBlockLock(job->deviceMode)));
      MemBlockUnlock(job->deviceMode);
    }
    if (changed) InvalidateView();
    RepaintClient();
    UpdateAllCommands();
    statusBar->Update(PRV_STATUS_OUTPUT);
  }
  EnableDialogBar(true);
}
