// The filter manager: the one object behind the filter-layer calls, with the recogniser table,
// the format table, the cache of loaded format modules and the host service tables. Its
// workers take a request and answer 1 or 0 with the reason in the request's error code. The
// format table is built at start-up and only read afterwards; the module cache changes only
// under the loader's lock.
#pragma once
#include <cstdint>

#include "io/filter/filter_request.h"
#include "io/filter/format_entry.h"
#include "io/filter/host_slots.h"
#include "io/filter/recogniser.h"
#include "platform/kernel/sync.h"

struct ColorContext;

// Start flags of FilterStartRecord.
inline constexpr uint32_t FLT_START_CAT_80000 = 0x1;
inline constexpr uint32_t FLT_START_CAT_RASTER = 0x2;
inline constexpr uint32_t FLT_START_CAT_DRAWING = 0x4;
inline constexpr uint32_t FLT_START_CAT_20000 = 0x8;
inline constexpr uint32_t FLT_START_CAT_40000 = 0x10;
inline constexpr uint32_t FLT_START_CAT_10000 = 0x20;
inline constexpr uint32_t FLT_START_TABLES_ONLY = 0x800;
inline constexpr uint32_t FLT_START_QUERY = 0x1000;
inline constexpr uint32_t FLT_START_SINGLE_FAMILY = 0x2000;
inline constexpr uint32_t FLT_START_PLUGINS = 0x4000;
// What the application starts the layer with.
inline constexpr uint32_t FLT_START_APPLICATION = 0x400E;
inline constexpr uint32_t FLT_QUERY_RESULT = 96;

struct FilterStartRecord {
  uint32_t size;  // sizeof(FilterStartRecord)
  uint32_t startFlags;
  char* folderList;  // out, query starts: texts ended by an empty text; the caller frees it
  char* moduleList;  // out, query starts: the same form
  uint32_t reserved1;
  uint32_t listOption;
  uint32_t queryResult;  // out, query starts
  uint32_t reserved2[2];
  const char* applicationName;  // the main section of the filter list file
  const char* settingsPath;
  ColorContext* colorContext;
};

// The format list a file dialog offers.
struct FormatDialogList {
  int32_t firstNumber;
  char* lastFolder;
  int32_t lastFilter;  // counted from 1
  int32_t number2;
  int32_t reserved16;
  char* filterString;  // name and pattern of each filter, each ended by a zero; then a zero
  uint8_t* optionBlob;  // save lists: per filter a count byte, then {16-bit code, text, 0}
  int32_t* formatIds;   // one a filter
  int32_t openNumbers[5];
  int32_t reserved52;
  int32_t filterCount;
};

// A loaded module in the cache: the format whose load put it there, its entry point and the
// calls running in it, which keep it loaded.
struct FormatModuleSlot {
  HMODULE module;
  int32_t inUse;
  int32_t formatId;
  FltEntryProc entry;
  int32_t calls;
  FormatEntry* owner;  // the table entry whose entry point it set
};

inline constexpr int FLT_CACHE_SLOTS = 93;

struct FormatModuleCache {
  int32_t slotCount;
  FormatModuleSlot* slots;
};

// A module call being made: the slot it keeps loaded (-1 for none).
struct ModuleCall {
  int slot = -1;
  FltEntryProc entry = nullptr;
};

// The entry-point name of the format at `index` (0 to 99) of its module, into `out` (at least
// FLT_ENTRY_NAME_BYTES).
inline constexpr int FLT_ENTRY_NAME_BYTES = 16;
void FltEntryName(int index, char* out);

// The entry being read from the list file.
struct ScratchEntry {
  char family[16];
  char* texts[8];  // open name, save name, info texts 1 to 4, open patterns, save pattern
  int32_t index;
  int32_t formatId;
  uint32_t flags;
  int32_t extra;
  int32_t optionCount;
  char** options;
  char* moduleText;
  int32_t listed;
};

class FilterManager {
 public:
  FilterManager();
  ~FilterManager();
  FilterManager(const FilterManager&) = delete;
  FilterManager& operator=(const FilterManager&) = delete;

  // Start-up and shut-down.
  int Startup(FilterStartRecord* start);
  int Shutdown();

  // Reading.
  int Begin(FilterRequest* request);
  int BeginWithFormat(FilterRequest* request);
  int IdentifyFormat(FilterRequest* request);
  int TestFormat(const FormatProbe* probe, int32_t formatId);
  int32_t ScanFormats(const FormatProbe* probe);
  int32_t FormatFromExtension(const char* fileName);
  int Import(FilterRequest* request);
  int PrepareImportTarget(FilterRequest* request, int isPrimary, int index);
  int64_t ImageStoreSize(const FilterRequest* request);
  int End(FilterRequest* request);
  int ImportOptions(FilterRequest* request);

  // Writing.
  int WriteBegin(FilterRequest* request);
  int Export(FilterRequest* request);
  int PrepareOutputs(FilterRequest* request);
  int WriteEnd(FilterRequest* request);
  int ExportOptions(FilterRequest* request);
  // The rendering pipeline's raster target for the request into `drawing`; 0 when the host
  // makes none (FLT_ERR_MODULE in the request when it has no rendering service).
  int MakeRasterTarget(FilterRequest* request, int grey, int dither, int smoothing);
  int GetFormatLists(FormatDialogList* openOut, FormatDialogList* saveOut, uint32_t mask,
                     int option);

  // The format table.
  int ReadFilterList(const char* sectionName, uint32_t startFlags);
  int AddFormat(const char* modulePath);
  bool FindFormatByModule(const char* modulePath, int markListed, int32_t index);
  int LookupFormat(const char* pattern, const char* name, int32_t* idOut, uint32_t mask);
  int GetFormatInfo(int32_t formatId, FormatEntry* out);
  int GetFormatInfoAny(int32_t formatId, FormatEntry* out);
  bool LocateFormat(int32_t formatId, int* isPrimaryOut, int* indexOut);
  bool IsKnownFormat(int32_t formatId);
  bool IsCategory(int isPrimary, int index, uint32_t bit);
  void SetFormatListed(const char* modulePath, int32_t index, int value);
  FormatEntry* EntryAt(int isPrimary, int index);
  void FreeFormatLists();

  // Format lists of the file dialogs.
  int BuildDialogList(FormatDialogList* list, uint32_t mask, int exact, int forSave);
  void FreeDialogList(FormatDialogList* list);
  // Every entry of the table, listed or not, the primary list first: its open name alone as
  // its filter text, its options and its id. 0 (the list empty) when memory runs out.
  int BuildFullList(FormatDialogList* list);
  // The format a typed file name asks for by its extension, among every entry, listed or
  // hidden: the first whose save patterns hold the extension and whose flags have every bit of
  // `mask` (as the save list takes them); else 0, with *unfit the first entry whose save
  // patterns hold it (null when none does).
  int32_t FormatForTypedName(const char* name, uint32_t mask, const FormatEntry** unfit);
  // The numbers and folder a list remembers, read from or written to the settings file (the
  // open list's or the save list's keys); nothing without a path. 0 when memory or the file
  // fails.
  int ReadDialogSettings(const char* path, FormatDialogList* list, int isOpen);
  int WriteDialogSettings(const char* path, const FormatDialogList* list, int isOpen);

  // Modules and host tables. LoadFormatModule keeps the module loaded for the call until
  // ReleaseModule; 0 with *error FLT_ERR_MODULE when it cannot be loaded.
  int LoadFormatModule(int32_t formatId, int index, int isPrimary, ModuleCall* call,
                       uint32_t* error);
  void ReleaseModule(ModuleCall* call);
  void FreeModuleCache();
  int BuildServiceTables();
  void FreeServiceTables();

  int32_t recogniserCount;
  FltRecogniserRow* recogniserCopy;
  FltRecogniserRow FltRecogniserTable[FLT_RECOGNISER_COUNT];
  FormatModuleCache cache;
  FormatList primary;
  FormatList secondary;
  ScratchEntry scratch;
  DrawingTable* drawingTable;
  int32_t notStarted;
  char* sectionName;
  char* settingsPath;
  FormatDialogList openList;
  HostServiceTable* hostServices;
  void* displayContext;
  FormatDialogList saveList;
  ColorContext* colorContext;
  uint32_t categoryMask;
  int32_t singleFamily;
  int32_t tableChanged;
  int32_t extraPageSwitch;
  int32_t formatPageSwitch;
  CRITICAL_SECTION loaderLock;
};

extern FilterManager g_filterManager;
