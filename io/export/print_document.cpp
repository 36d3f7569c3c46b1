/*
 * Fills one long-lived request for a document, runs the print job on it and clears the pointers to
 * this call's buffers afterwards. PrintDocument decides whether the open documents print as one
 * job, and the same answer governs which records have their print block reset before the run and
 * freed after it. While the job runs, progress comes back through PrintProgressCallback, which
 * finds the record in the request.
 */
#include "io/export/print_document.h"

#include <string>
#include <vector>

#include "color/cms_context.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/temp_storage.h"
#include "io/export/print_render_page.h"
#include "platform/base/codepage.h"
#include "print/preview/ui/preview_run.h"
#include "print/print_job.h"
#include "print/ui/print_run.h"
#include "print/ui/print_setup_dialog.h"

namespace {

constexpr UINT STR_PROGRAM_TITLE = 10100;
constexpr UINT STR_FOLDER_SECTION = 6301;
constexpr UINT STR_FOLDER_KEY = 6302;
constexpr int FOLDER_SECTION_CHARS = 29;
constexpr int32_t PREVIEW_MENU = 10100;
constexpr uint32_t PRINT_OPTIONS = 0x28068;
constexpr uint8_t SOURCE_DOCUMENT = 5;

PrintRequest* g_printRequest = nullptr;

// Every record the job may print: the record, and the open documents printed with it.
template <class Visit>
void ForPrintedRecords(DocRecord* record, bool together, Visit visit) {
  visit(record);
  if (!together) return;
  void* position = nullptr;
  // The walk over the open documents can meet the record again and skips it, so it is not visited
  // twice.
  for (DocRecord* open = DocHooksOf().firstOpenRecord(&position); open;
       open = DocHooksOf().nextOpenRecord(&position))
    if (open != record) visit(open);
}

// The file names of the open documents, when they print together: none of them busy or in
// frames, and the record among them; empty when the record prints alone.
std::vector<std::vector<char>> DocumentsTogether(const DocRecord* record, int32_t* index) {
  std::vector<std::vector<char>> names;
  void* position = nullptr;
  for (DocRecord* open = DocHooksOf().firstOpenRecord(&position); open;
       open = DocHooksOf().nextOpenRecord(&position)) {
    // One busy document or frame sequence is enough to drop the whole group, and the record then
    // prints alone.
    if (DocIsBusy(open) || open->frames) return {};
    if (open == record) *index = int32_t(names.size());
    names.emplace_back(open->fileName, open->fileName + PRN_PATH_BYTES);
    names.back().back() = 0;
  }
  // A lone document needs no group, and an index still at -1 means the record is not among the
  // open ones.
  if (names.size() < 2 || *index < 0) return {};
  return names;
}

}  // namespace

PrintRequest* PrintDocumentRequest() {
  // A failed creation leaves the pointer null, so the next call tries again.
  if (g_printRequest == nullptr) {
    g_printRequest = PrnRequestCreate();
    if (g_printRequest) g_printRequest->interactive = 0;
    PrvInstallPreview();
  }
  if (g_printRequest == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return g_printRequest;
}

int PrintDocument(HWND owner, DocRecord* record, int dialog) {
  PrintRequest* request = PrintDocumentRequest();
  if (request == nullptr || record == nullptr) return 0;
  char title[PRN_PATH_BYTES], path[PRN_PATH_BYTES], folder[PRN_PATH_BYTES];
  lstrcpynA(title, ResLoadString(STR_PROGRAM_TITLE), PRN_PATH_BYTES);
  lstrcpynA(path, record->fileName, PRN_PATH_BYTES);
  // Reading and saving the folder use the same shortened section name, so a name over 29
  // characters still finds its entry.
  const std::string section = std::string(ResLoadString(STR_FOLDER_SECTION)).substr(0, FOLDER_SECTION_CHARS);
  const std::string key = ResLoadString(STR_FOLDER_KEY);
  IniGetString(section.c_str(), key.c_str(), "", folder, PRN_PATH_BYTES);

  // The request for this document.
  request->ownerWindow = owner;
  request->titleText = title;
  request->documentPath = path;
  request->outputFolder = folder;
  request->colorContext = CmsCurrentContext();
  request->previewMenuId = PREVIEW_MENU;
  request->callerOptions = PRINT_OPTIONS;
  request->sourceCode = SOURCE_DOCUMENT;
  if (record->frames) {
    request->sourceKind = 3;
    request->pageCount = record->frames->frameCount;
    request->currentIndex = FrameSeqCurrentNumber(record->frames);
  } else {
    request->sourceKind = 0;
    request->pageCount = 1;
    request->currentIndex = 1;
  }
  request->firstPage = 1;
  request->lastPage = request->pageCount;
  // Half extents come from whole dots per inch: 600 pixels at 300 dpi give 600 * 500 / 300 * 254 =
  // 254000, so left is -254000 and right 254000. PrintRenderPage sets the rectangle anew for each
  // page.
  request->imageRect = PrintPageRect(record->width, record->height, uint32_t(record->xResolution),
                                     uint32_t(record->yResolution));
  request->document = record;
  request->drawPage = PrintRenderPage;
  request->cancelQuery = PrintProgressCallback;

  // Every open document prints with it when they can all print together.
  int32_t index = -1;
  std::vector<std::vector<char>> names = record->frames ? decltype(names){} : DocumentsTogether(record, &index);
  // The table points into the buffers of names, so names must stay unchanged until the run is
  // over.
  std::vector<char*> table;
  for (auto& name : names) table.push_back(name.data());
  request->documentCount = int32_t(table.size());
  request->documentNames = table.empty() ? nullptr : table.data();
  if (!table.empty()) {
    // PageRecord tests this bit to pick a document by page. The index counts from 0 in the order
    // of the open documents: with three open and the record second, currentIndex is 1 and
    // pageCount 3.
    request->callerOptions |= CALLER_DOCUMENTS;
    request->currentIndex = index;
    request->pageCount = request->documentCount;
    request->lastPage = request->pageCount;
  }

  // The pages cache the EPS bodies of multi-ink records for this job only.
  const bool together = !table.empty();
  // RecordEpsBody reuses a nonzero block, so a value left here would stand for this job's body.
  ForPrintedRecords(record, together, [](DocRecord* printed) { printed->printBlock = 0; });
  int result;
  if (dialog) {
    request->interactive = 1;
    result = PrnRunWithDialog(request);
  } else {
    DocSetProgressMode(record, 1);
    DocSetProgressBase(record, 0);
    DocSetProgressSpan(record, 100);
    result = PrnRunDirect(request);
  }
  request->interactive = 0;
  ForPrintedRecords(record, together, [](DocRecord* printed) {
    if (printed->printBlock) TempBlockFree(uint32_t(printed->printBlock));
    printed->printBlock = 0;
  });

  // The print file's folder is remembered; the request keeps nothing of this call.
  IniSetString(section.c_str(), key.c_str(), folder);
  // The request outlives this call, while these pointers lead to local buffers that end with it.
  request->titleText = request->documentPath = request->outputFolder = nullptr;
  request->documentNames = nullptr;
  request->documentCount = 0;
  request->document = nullptr;
  return result;
}

// The answer is turned round: a nonzero result of DocProgressCallback becomes 0, go on, and zero
// becomes 1, cancelled.
int32_t PrintProgressCallback(int32_t percent, PrintRequest* request) {
  DocRecord* record = request ? static_cast<DocRecord*>(request->document) : nullptr;
  return DocProgressCallback(percent, record) ? 0 : 1;
}

int PrintPageSetup(HWND owner) {
  PrintRequest* request = PrintDocumentRequest();
  return request ? PrnSetupDialogRun(request, owner) : 0;
}

void PrintDocumentExit() {
  PrnRequestFree(g_printRequest);
  g_printRequest = nullptr;
}
