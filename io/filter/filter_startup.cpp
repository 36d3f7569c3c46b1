// The filter manager's life: built by static construction, started by the application (or any
// part that needs the layer) and shut down at exit; a start after a shut-down builds it again.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "io/filter/filter_manager.h"
#include "io/filter/filter_text.h"

FilterManager g_filterManager;

namespace {

// The start flags have their own bits, so each is mapped to a category bit by hand; no category
// flag gives 0. Bit 0x80000 is not in FMT_CATEGORIES, so FormatCategoryOf never gives it as an
// entry's category.
uint32_t CategoryMaskOf(uint32_t startFlags) {
  uint32_t mask = 0;
  if (startFlags & FLT_START_CAT_80000) mask |= 0x80000;
  if (startFlags & FLT_START_CAT_RASTER) mask |= FMT_CAT_RASTER;
  if (startFlags & FLT_START_CAT_DRAWING) mask |= FMT_CAT_DRAWING;
  if (startFlags & FLT_START_CAT_20000) mask |= FMT_CAT_20000;
  if (startFlags & FLT_START_CAT_40000) mask |= FMT_CAT_40000;
  if (startFlags & FLT_START_CAT_10000) mask |= FMT_CAT_10000;
  return mask;
}

// Ignores case, so two spellings of a folder that differ only in case fill one place in the folder
// list.
bool SameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// Texts one after the other, each with its zero, the whole ended by an empty text.
char* TextList(const std::vector<std::string>& texts) {
  // Starts at 1 for the closing zero. "A" and "BC" take 1 + 2 + 3 = 6 bytes, and an empty list is
  // a single zero byte.
  size_t bytes = 1;
  for (const std::string& t : texts) bytes += t.size() + 1;
  char* block = static_cast<char*>(MemAlloc(bytes));
  if (block == nullptr) return nullptr;
  char* at = block;
  for (const std::string& t : texts) {
    std::memcpy(at, t.c_str(), t.size() + 1);
    at += t.size() + 1;
  }
  *at = 0;
  return block;
}

// The query start's lists: the distinct module folders and the listed modules of both lists.
bool FillQueryLists(FilterManager* m, FilterStartRecord* start) {
  std::vector<std::string> folders, modules;
  for (const FormatList* list : {&m->primary, &m->secondary}) {
    for (int i = 0; i < list->count; ++i) {
      const FormatEntry* e = list->entries[i];
      if (*e->modulePath == 0) continue;  // written by the program itself
      const std::string folder = e->folder ? e->folder : "";
      bool seen = false;
      for (const std::string& f : folders) seen = seen || SameText(f, folder);
      if (!seen) folders.push_back(folder);
      if (e->listed && *e->modulePath) modules.push_back(e->modulePath);
    }
  }
  start->folderList = TextList(folders);
  start->moduleList = TextList(modules);
  return start->folderList != nullptr && start->moduleList != nullptr;
}

}  // namespace

// Leaves notStarted at 1: no list file is read and no table built until Startup runs.
FilterManager::FilterManager()
    : recogniserCount(FLT_RECOGNISER_COUNT),
      recogniserCopy(nullptr),
      cache{FLT_CACHE_SLOTS, nullptr},
      primary{},
      secondary{},
      scratch{},
      drawingTable(nullptr),
      notStarted(1),
      sectionName(nullptr),
      settingsPath(nullptr),
      openList{},
      hostServices(nullptr),
      displayContext(nullptr),
      saveList{},
      colorContext(nullptr),
      categoryMask(0),
      singleFamily(0),
      tableChanged(0),
      extraPageSwitch(0),
      formatPageSwitch(0) {
  std::memcpy(FltRecogniserTable, FLT_RECOGNISER_ROWS, sizeof FltRecogniserTable);
  cache.slots = static_cast<FormatModuleSlot*>(MemCalloc(FLT_CACHE_SLOTS, sizeof(FormatModuleSlot)));
  // Keeps the count in step with the missing array; Startup sees the null pointer and tries the
  // allocation again.
  if (cache.slots == nullptr) cache.slotCount = 0;
  InitializeCriticalSection(&loaderLock);
}

FilterManager::~FilterManager() {
  MemFree(cache.slots);
  cache = FormatModuleCache{};
  DeleteCriticalSection(&loaderLock);
}

// The first start builds everything. A later one keeps the section name, settings path and colour
// context of the first and takes only its flags and list option from the new record. Unless it is
// a query or a tables-only start, it ends by rebuilding the open list.
int FilterManager::Startup(FilterStartRecord* start) {
  if (start == nullptr) return 0;
  if (notStarted) {
    // A start after a shut-down gets its full cache back.
    if (cache.slots == nullptr) {
      cache.slots = static_cast<FormatModuleSlot*>(MemCalloc(FLT_CACHE_SLOTS, sizeof(FormatModuleSlot)));
      if (cache.slots == nullptr) return 0;
      cache.slotCount = FLT_CACHE_SLOTS;
    }
    recogniserCopy = static_cast<FltRecogniserRow*>(MemAlloc(sizeof FltRecogniserTable));
    sectionName = FltCopyText(start->applicationName ? start->applicationName : "");
    settingsPath = FltCopyText(start->settingsPath);
    // A null settings path is allowed and copies to null, so it counts as a failure only when the
    // caller gave one.
    if (recogniserCopy == nullptr || sectionName == nullptr ||
        (start->settingsPath && settingsPath == nullptr)) {
      // Shutdown also undoes a partial start and leaves notStarted at 1, so the next call begins
      // from the top.
      Shutdown();
      return 0;
    }
    std::memcpy(recogniserCopy, FltRecogniserTable, sizeof FltRecogniserTable);
    ReadFilterList(sectionName, start->startFlags);
    if (!BuildServiceTables()) {
      Shutdown();
      return 0;
    }
    colorContext = start->colorContext;
    // Cleared only after every table is built, so a failed start is never taken for a finished
    // one.
    notStarted = 0;
  } else if (tableChanged) {
    // SetFormatListed asked for this reread. The old entries end here, and with them the texts
    // shared by copies from GetFormatInfo.
    FreeFormatLists();
    ReadFilterList(sectionName, start->startFlags);
    tableChanged = 0;
  }
  if (start->startFlags & FLT_START_QUERY) {
    start->queryResult = FLT_QUERY_RESULT;
    return FillQueryLists(this, start) ? 1 : 0;
  }
  // This 0 equals the answer of a failed start, although the tables are ready by now.
  if (start->startFlags & FLT_START_TABLES_ONLY) return 0;
  // The first start of a caller that asks for it takes the lists' remembered values.
  if (openList.filterCount == 0 && start->listOption &&
      (!ReadDialogSettings(settingsPath, &openList, 1) ||
       !ReadDialogSettings(settingsPath, &saveList, 0)))
    return 0;
  singleFamily = (start->startFlags & FLT_START_SINGLE_FAMILY) ? 1 : 0;
  categoryMask = CategoryMaskOf(start->startFlags);
  // A start with the raster flag alone gives 0x4000 | 0x1000 = 0x5000 as the mask.
  return BuildDialogList(&openList, categoryMask | FMT_READABLE, 0, 0);
}

int FilterManager::Shutdown() {
  FreeServiceTables();
  FreeModuleCache();
  FreeFormatLists();
  MemFree(recogniserCopy);
  recogniserCopy = nullptr;
  // Has to come before the lists and settingsPath are freed below, since it writes from both.
  WriteDialogSettings(settingsPath, &openList, 1);
  WriteDialogSettings(settingsPath, &saveList, 0);
  FreeDialogList(&openList);
  FreeDialogList(&saveList);
  MemFree(sectionName);
  MemFree(settingsPath);
  sectionName = nullptr;
  settingsPath = nullptr;
  colorContext = nullptr;
  displayContext = nullptr;
  notStarted = 1;
  return 1;
}

int FilterManager::GetFormatLists(FormatDialogList* openOut, FormatDialogList* saveOut,
                                  uint32_t mask, int option) {
  // The open list is handed out as it stands, and is already written when building the save list
  // fails; only the save list is rebuilt for `mask`.
  if (openOut) *openOut = openList;
  if (!BuildDialogList(&saveList, mask, option, 1)) return 0;
  if (saveOut) *saveOut = saveList;
  return 1;
}
