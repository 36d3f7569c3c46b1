#include "io/export/print_document.h"

#include "foundation/report.h"
#include "print/print_job.h"
#include "print/ui/print_setup_dialog.h"

namespace {

PrintRequest* g_printRequest = nullptr;

}  // namespace

PrintRequest* PrintDocumentRequest() {
  if (g_printRequest == nullptr) g_printRequest = PrnRequestCreate();
  if (g_printRequest == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return g_printRequest;
}

int PrintPageSetup(HWND owner) {
  PrintRequest* request = PrintDocumentRequest();
  return request ? PrnSetupDialogRun(request, owner) : 0;
}

void PrintDocumentExit() {
  PrnRequestFree(g_printRequest);
  g_printRequest = nullptr;
}
