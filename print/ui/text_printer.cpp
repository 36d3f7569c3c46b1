#include "print/ui/text_printer.h"

#include <cstring>

#include "foundation/memory/mem_block.h"
#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/gdi/dc.h"
#include "platform/print/dev_mode.h"
#include "print/page_table.h"
#include "print/printer_caps.h"
#include "print/printer_text.h"
#include "print/ui/print_dialog.h"
#include "print/ui/print_run.h"

namespace {

// The print dialog's source kind of a job that is not a document's: no options or profile.
constexpr uint8_t kTextSource = 10;

// The block's device mode when it holds a whole fixed part, locked; else null.
DEVMODEA* LockWhole(MemBlock* block) {
  if (!block || MemBlockSize(block) < sizeof(DEVMODEA)) return nullptr;
  auto* mode = static_cast<DEVMODEA*>(MemBlockLock(block));
  if (mode && mode->dmSize < sizeof(DEVMODEA)) {
    MemBlockUnlock(block);
    return nullptr;
  }
  return mode;
}

// Puts the job on the start's printer with its device mode; the job keeps the default printer
// when that printer cannot be reached.
void StartOn(PrintJob* job, const TextPrinterStart& start) {
  if (!start.device || !*start.device || !start.driver || !*start.driver) return;
  if (!PrnSetPrinterText(job, start.device, start.driver, nullptr)) return;
  MemBlock* mode = start.deviceMode ? MemBlockDup(start.deviceMode) : nullptr;
  if (LockWhole(mode)) {
    MemBlockUnlock(mode);
    MemBlockFree(job->deviceMode);
    job->deviceMode = mode;
  } else {
    MemBlockFree(mode);
  }
  if (!PrnReadPrinterCaps(job, 1)) {
    job->printerText[0] = 0;
    job->deviceName = job->driverName = job->portName = nullptr;
  }
}

}  // namespace

bool PrnChooseTextPrinter(HWND owner, const char* title, const TextPrinterStart& start, TextPrinterChoice* choice) {
  *choice = {};
  PrintRequest* request = PrnRequestCreate();
  if (!request) return false;
  char shown[PRN_TITLE_BYTES];
  lstrcpynA(shown, title, sizeof shown);
  request->ownerWindow = owner;
  request->titleText = shown;
  request->sourceCode = kTextSource;
  request->showProgress = 0;
  request->pageCount = request->firstPage = request->lastPage = 1;
  StartOn(request->job, start);
  PrnSetBits(&request->job->outputFlags, OUT_TO_FILE, start.toFile);
  // The dialog offers the printers, their properties, copies and the print file; the preview
  // shows documents only.
  const PrnPreviewRunner preview = PrnGetPreviewRunner();
  PrnSetPreviewRunner(nullptr);
  PrintJob* job = PrnPrepareJob(request);
  const INT_PTR result = job ? PrnPrintDialogRun(job, owner) : PRN_DIALOG_CANCEL;
  PrnSetPreviewRunner(preview);
  const bool chosen = result == PRN_DIALOG_PRINT;
  if (chosen) {
    PathCopy(choice->device, PRN_PATH_BYTES, job->deviceName ? job->deviceName : "");
    PathCopy(choice->driver, PRN_PATH_BYTES, job->driverName ? job->driverName : "");
    choice->deviceMode = job->deviceMode ? MemBlockDup(job->deviceMode) : nullptr;
    choice->toFile = job->outputFlags & OUT_TO_FILE;
    if (choice->toFile) {
      const bool named = job->outputFolder[0]
                             ? PathJoin(choice->printFile, PRN_PATH_BYTES, job->outputFolder, job->outputName)
                             : PathCopy(choice->printFile, PRN_PATH_BYTES, job->outputName);
      // A print file whose name does not fit prints nowhere rather than somewhere else.
      if (named) PathCopy(choice->printFolder, PRN_PATH_BYTES, job->outputFolder);
      else choice->printFile[0] = 0;
    }
  }
  if (job) {
    PrnReleaseLayout(job);
    PrnJobEnd(job);
    PrnJobFree(job);
  }
  PrnRequestFree(request);
  return chosen;
}

HDC PrnTextPrinterDC(const char* driver, const char* device, MemBlock* deviceMode) {
  DEVMODEA* mode = LockWhole(deviceMode);
  const HDC dc = CreateDCA(driver, device, nullptr, mode);
  if (mode) MemBlockUnlock(deviceMode);
  return dc;
}
