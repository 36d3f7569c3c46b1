// The filter-layer calls: each runs its manager worker inside an exception frame and, when the
// worker fails with a layer code, puts the code's message into the request.
#include "io/filter/filter_api.h"

#include <cstring>

#include "foundation/res_module.h"
#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "io/filter/filter_calls.h"
#include "io/filter/filter_state.h"
#include "io/filter/filter_text.h"
#include "platform/base/paths.h"
#include "platform/resource/resource.h"

namespace {

constexpr int ERROR_TEXT_BYTES = 1024;
constexpr UINT STR_INSTALL_FILE = 24980;
constexpr char NO_INSTALL_FILE_TEXT[] = "The name of the installation program is missing.";

// Runs a worker on a request: its result, the error text of a layer code on failure, and 0
// with an exception code when it raised.
template <typename Worker>
int32_t Run(FilterRequest* request, Worker worker) {
  if (request == nullptr) return 0;
  int result = 0;
  try {
    result = worker(request);
  } catch (...) {
    request->errorCode = FltCaughtCode();
    return 0;
  }
  if (result == 0 && request->errorCode >= 1 && request->errorCode <= FLT_ERR_LAYER_LAST) {
    MemFree(request->errorText);
    request->errorText = FltLoadErrorText(request->errorCode);
  }
  return result;
}

// The same for the calls without a request.
template <typename Call>
int32_t Guarded(Call call) {
  try {
    return call();
  } catch (...) {
    return 0;
  }
}

}  // namespace

char* FltLoadErrorText(uint32_t code) {
  if (code == 0 || code > FLT_ERR_LAYER_LAST || code == FLT_ERR_CANCEL ||
      code == FLT_ERR_EXCEPTION || code == FLT_ERR_EXCEPTION_KIND)
    return nullptr;
  char* text = static_cast<char*>(MemAlloc(ERROR_TEXT_BYTES));
  if (text == nullptr) return nullptr;
  const int length = LoadStringA(g_resModule, code, text, ERROR_TEXT_BYTES);
  if (length <= 0) {
    MemFree(text);
    return nullptr;
  }
  char* shrunk = static_cast<char*>(MemRealloc(text, size_t(length) + 1));
  return shrunk ? shrunk : text;
}

int32_t FltStartup(FilterStartRecord* start) {
  return Guarded([&] { return g_filterManager.Startup(start); });
}

int32_t FltShutdown() {
  return Guarded([] { return g_filterManager.Shutdown(); });
}

int32_t FltBegin(FilterRequest* request) {
  return Run(request, [](FilterRequest* r) { return g_filterManager.Begin(r); });
}

int32_t FltBeginWithFormat(FilterRequest* request) {
  return Run(request, [](FilterRequest* r) { return g_filterManager.BeginWithFormat(r); });
}

int32_t FltImport(FilterRequest* request) {
  return Run(request, [](FilterRequest* r) { return g_filterManager.Import(r); });
}

int32_t FltEnd(FilterRequest* request) {
  return Run(request, [](FilterRequest* r) { return g_filterManager.End(r); });
}

int32_t FltImportOptions(FilterRequest* request) {
  return Run(request, [](FilterRequest* r) { return g_filterManager.ImportOptions(r); });
}

int32_t FltWriteBegin(FilterRequest* request) {
  return Run(request, [](FilterRequest* r) { return g_filterManager.WriteBegin(r); });
}

int32_t FltExport(FilterRequest* request) {
  return Run(request, [](FilterRequest* r) { return g_filterManager.Export(r); });
}

int32_t FltWriteEnd(FilterRequest* request) {
  return Run(request, [](FilterRequest* r) { return g_filterManager.WriteEnd(r); });
}

void FltWriteFail(FilterRequest* request) {
  if (FilterStateRecord* record = request ? FltStateRecord(request) : nullptr) record->exportFailed = 1;
}

int32_t FltExportOptions(FilterRequest* request) {
  return Run(request, [](FilterRequest* r) { return g_filterManager.ExportOptions(r); });
}

int32_t FltLookupFormat(const char* pattern, const char* name, int32_t* idOut, uint32_t mask) {
  return Guarded([&] { return g_filterManager.LookupFormat(pattern, name, idOut, mask); });
}

int32_t FltGetFormatInfo(int32_t formatId, FormatEntry* out) {
  return Guarded([&] { return g_filterManager.GetFormatInfo(formatId, out); });
}

char* FltCopyFormatName(int32_t formatId) {
  FormatEntry entry = {};
  if (!g_filterManager.GetFormatInfoAny(formatId, &entry) || entry.openName == nullptr)
    return nullptr;
  return FltCopyText(entry.openName);
}

int32_t FltGetFormatLists(FormatDialogList* openOut, FormatDialogList* saveOut, uint32_t mask,
                          int32_t option) {
  return Guarded([&] { return g_filterManager.GetFormatLists(openOut, saveOut, mask, option); });
}

int32_t FltInstallPath(char* buffer, int32_t size) {
  return Guarded([&] {
    char folder[MAX_PATH], name[MAX_PATH];
    const int found = InstGetProgramDir(folder, MAX_PATH);
    if (LoadStringA(g_resModule, STR_INSTALL_FILE, name, MAX_PATH) <= 0) {
      ReportMessageBox(0, NO_INSTALL_FILE_TEXT, "", MB_OK | MB_ICONEXCLAMATION);
      return 0;
    }
    if (found <= 0 || buffer == nullptr || !PathJoin(buffer, size, folder, name)) return 0;
    return int32_t(std::strlen(buffer));
  });
}

FilterManager* FltGetManager() { return &g_filterManager; }

void FltShowFormatPage(int32_t value) { g_filterManager.formatPageSwitch = value; }

void FltShowExtraPage(int32_t value) { g_filterManager.extraPageSwitch = value; }
