#include "io/import/open_dialog.h"

#include <cstdio>
#include <cstring>

#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "io/filter/filter_request.h"
#include "io/filter/format_entry.h"
#include "io/import/import_run.h"

namespace {

constexpr UINT STR_MULTIPART_KIND = 2066;
constexpr uint32_t OPEN_MASK = 0x5000;
// What a dialog that reads the file itself lists: drawings too.
constexpr uint32_t IMPORT_MASK = OPEN_MASK | FMT_CAT_DRAWING;

FltOpenDialogProc g_openDialog = nullptr;

// The dialog's title, folder, options and lists from the caller's description; the formats of
// category 0x20000 join `mask` when the caller asks.
void FillSetup(const ImportDialogSpec* spec, uint32_t mask, OpenDialogSetup* setup) {
  std::snprintf(setup->title, sizeof setup->title, "%s", ResLoadString(UINT(spec->titleId)));
  std::snprintf(setup->path, sizeof setup->path, "%s", spec->initialPath);
  setup->optionFlags = spec->setupFlag400 ? OPEN_DLG_NO_KINDS
                       : spec->setupFlag1 ? OPEN_DLG_ONE_KIND
                                          : 0;
  if (spec->setupFlag2000) setup->optionFlags |= OPEN_DLG_KEEP_SIZE;
  setup->formatMask = mask | (spec->listCategory20000 ? FMT_CAT_20000 : 0);
}

// Owned by the main window, as the save dialog is.
HWND MainWindow() {
  const CWnd* main = AfxGetMainWnd();
  return main ? main->m_hWnd : 0;
}

}  // namespace

void ImportSetOpenDialog(FltOpenDialogProc dialog) { g_openDialog = dialog; }

int ImportRunOpenDialog(FilterRequest* request, HWND owner, OpenDialogSetup* setup) {
  return g_openDialog != nullptr && g_openDialog(request, owner, setup);
}

int ImportOpenModeOf(int32_t resultKind) {
  static constexpr int MODES[] = {0, 4, 2, 1};
  return resultKind >= 0 && resultKind < 4 ? MODES[resultKind] : 0;
}

int ImportOpenDialog(FilterRequest* given, const ImportDialogSpec* spec, char* pathOut,
                     int32_t* areaOut, int* modeOut) {
  FilterRequest local = {};
  local.size = sizeof local;
  FilterRequest* request = given ? given : &local;
  OpenDialogSetup setup = {};
  FillSetup(spec, OPEN_MASK | (spec->listCategory8000 ? FMT_CAT_DRAWING : 0), &setup);
  if (!ImportRunOpenDialog(request, MainWindow(), &setup)) return 0;
  const char* chosen = request->fileName ? request->fileName : "";
  // A path that does not fit is refused, never cut.
  const bool fits = std::strlen(chosen) < MAX_PATH;
  if (fits) std::memcpy(pathOut, chosen, std::strlen(chosen) + 1);
  std::memcpy(areaOut, request->area, sizeof request->area);
  *modeOut = ImportOpenModeOf(setup.resultKind);
  if (setup.resultKind == 3 && (request->flags & FRQ_MULTIPART)) {
    *modeOut = 0;
    FrameError(ResLoadString(STR_MULTIPART_KIND));
  }
  MemFree(request->fileName);
  request->fileName = nullptr;
  return fits ? 1 : 0;
}

DocRecord* ImportByDialog(const ImportDialogSpec* spec) {
  FilterRequest request = {};
  request.size = sizeof request;
  request.flags = FRQ_NO_DIALOG;
  OpenDialogSetup setup = {};
  FillSetup(spec, IMPORT_MASK, &setup);
  if (!ImportRunOpenDialog(&request, MainWindow(), &setup)) return nullptr;
  // The dialog's place is painted again before the file is read.
  if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
  DocRecord* record = ImportRun(nullptr, &request, 1, 0);
  MemFree(request.fileName);
  request.fileName = nullptr;
  FreeRequestBlocks(&request);
  return record;
}
