// Reads any bytes as the installation's filter list file: the layer starts over it, then every
// entry it registered is looked up by id, by name and by extension, and the open and save lists
// are built from them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "io/filter/filter_list.h"
#include "tests/io/io_fixture.h"

namespace {

int SilentBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

void LookUp(const FormatEntry* e) {
  FormatEntry copy{};
  FltGetFormatInfo(e->formatId, &copy);
  g_filterManager.GetFormatInfoAny(e->formatId, &copy);
  g_filterManager.IsKnownFormat(e->formatId);
  int32_t id = 0;
  FltLookupFormat(e->openPatterns ? e->openPatterns : "", e->openName ? e->openName : "", &id,
                  e->flags);
  if (e->openPatterns != nullptr) {
    // The first pattern's extension, as a file name.
    std::string name = e->openPatterns;
    name = "file" + name.substr(std::min(name.find('.'), name.size()));
    name = name.substr(0, name.find(';'));
    g_filterManager.FormatFromExtension(name.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ReportSetMessageBox(SilentBox);
  if (!IoFixtureStart()) std::abort();
  std::atexit(IoFixtureStop);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(IoInstallFolder() + FLT_LIST_FILE, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  FltShutdown();
  FilterStartRecord start{};
  start.size = sizeof start;
  start.startFlags = FLT_START_APPLICATION;
  start.applicationName = "Limner";
  if (FltStartup(&start) == 1) {
    for (const FormatList* list : {&g_filterManager.primary, &g_filterManager.secondary})
      for (int32_t i = 0; i < list->count; ++i) LookUp(list->entries[i]);
    for (uint32_t mask : {0u, 0x1000u, 0x2000u, 0xffffffffu}) {
      FormatDialogList open{}, save{};
      FltGetFormatLists(&open, &save, mask, 0);
      FltGetFormatLists(nullptr, &save, mask, 1);
    }
  }
  MemFree(start.folderList);
  MemFree(start.moduleList);
  return 0;
}
