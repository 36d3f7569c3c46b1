#include "io/plugins/plugin_filters.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "document/doc_types.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "io/plugins/plugin_pixels.h"
#include "raster/image_rec.h"

int g_filterRunning = 0;
PlugInFilterList* g_plugInFilters = nullptr;
int g_plugInLastCommand = 0;

namespace {

// The list's count is a 16-bit number.
constexpr int MAX_FILTERS = 0x7FFF;

// The handle table: slot n - 1 holds handle n; a freed slot is empty and reused.
struct HandleSlot {
  bool used = false;
  std::vector<uint8_t> data;
};
std::vector<HandleSlot>& Handles() {
  static std::vector<HandleSlot> handles;
  return handles;
}

HandleSlot* SlotOf(PlugInHandle handle) {
  std::vector<HandleSlot>& table = Handles();
  if (handle == 0 || handle > table.size() || !table[handle - 1].used) return nullptr;
  return &table[handle - 1];
}

// Category first, then name, in byte order.
bool SortsBefore(const PlugInFilterEntry& a, const PlugInFilterEntry& b) {
  const int category = std::strcmp(a.category, b.category);
  return category != 0 ? category < 0 : std::strcmp(a.title, b.title) < 0;
}

// The entry of a filter command, or null.
const PlugInFilterEntry* EntryOfCommand(int commandId) {
  return PlugInIsFilterCommand(commandId)
             ? &g_plugInFilters->entries[size_t(commandId - g_plugInFilters->firstCommand)]
             : nullptr;
}

}  // namespace

int PlugInFilterCount() { return g_plugInFilters ? int(g_plugInFilters->entries.size()) : 0; }

const PlugInFilterEntry* PlugInFilter(int index) {
  return index >= 0 && index < PlugInFilterCount() ? &g_plugInFilters->entries[size_t(index)]
                                                   : nullptr;
}

int PlugInRegisterFilter(const PlugInFilterEntry& entry) {
  if (PlugInFilterCount() >= MAX_FILTERS) return -1;
  try {
    if (!g_plugInFilters) g_plugInFilters = new PlugInFilterList;
    std::vector<PlugInFilterEntry>& entries = g_plugInFilters->entries;
    const auto index = std::upper_bound(entries.begin(), entries.end(), entry, SortsBefore) -
                       entries.begin();
    entries.insert(entries.begin() + index, entry);
    return int(index);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

void PlugInFreeFilters() {
  if (!g_plugInFilters) return;
  for (PlugInFilterEntry& entry : g_plugInFilters->entries) PlugInFreeHandle(entry.parameters);
  delete g_plugInFilters;
  g_plugInFilters = nullptr;
}

bool PlugInIsFilterCommand(int commandId) {
  if (!g_plugInFilters) return false;
  const int first = g_plugInFilters->firstCommand;
  const int count = std::min(PlugInFilterCount(), PLUGIN_LAST_COMMAND - PLUGIN_FIRST_COMMAND + 1);
  return commandId >= first && commandId < first + count;
}

bool PlugInModeSupported(int commandId, uint32_t modeMask) {
  const PlugInFilterEntry* entry = EntryOfCommand(commandId);
  return entry && (entry->modes & modeMask) != 0;
}

bool PlugInFilterSupports(int commandId, const DocRecord* record) {
  if (!record || !EntryOfCommand(commandId)) return false;
  // The current bitmap: the floating object's, the active object's, else the base image's.
  const ObjectNode* node = record->floating ? record->floating : DocActiveObjectNode(record);
  if (!node) node = record->objects;
  const ImageHeader* bitmap = NodeGetBitmap(record, node);
  return bitmap && PlugInCommandSupportsType(commandId, bitmap->type);
}

bool PlugInCommandSupportsType(int commandId, int imageType) {
  const int mode = PsModeFromImageType(imageType);
  return mode >= 0 && PlugInModeSupported(commandId, 1u << mode);
}

const char* PlugInFilterName(int commandId) {
  const PlugInFilterEntry* entry = EntryOfCommand(commandId);
  if (!entry) return nullptr;
  return entry->alternative[0] ? entry->alternative : entry->title;
}

int PlugInAbout(int index, HWND parent) {
  const PlugInFilterEntry* entry = PlugInFilter(index);
  if (!entry) return -30100;
  if (!entry->run) return 0;
  PlugInFilterRequest request = {};
  request.filterIndex = index;
  request.parent = parent;
  return entry->run(&request, entry, PLUGIN_ABOUT);
}

void PlugInSetFilterParameters(int index, PlugInHandle handle) {
  if (index < 0 || index >= PlugInFilterCount()) return;
  PlugInFilterEntry& entry = g_plugInFilters->entries[size_t(index)];
  if (entry.parameters != handle) PlugInFreeHandle(entry.parameters);
  entry.parameters = handle;
}

PlugInHandle PlugInNewHandle(size_t bytes) {
  std::vector<HandleSlot>& table = Handles();
  size_t slot = 0;
  while (slot < table.size() && table[slot].used) ++slot;
  try {
    if (slot == table.size()) table.emplace_back();
    table[slot].data.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  table[slot].used = true;
  return PlugInHandle(slot + 1);
}

bool PlugInIsHostHandle(PlugInHandle handle) { return SlotOf(handle) != nullptr; }

uint8_t* PlugInHandleData(PlugInHandle handle) {
  HandleSlot* slot = SlotOf(handle);
  return slot ? slot->data.data() : nullptr;
}

size_t PlugInHandleSize(PlugInHandle handle) {
  HandleSlot* slot = SlotOf(handle);
  return slot ? slot->data.size() : 0;
}

void PlugInFreeHandle(PlugInHandle handle) {
  if (HandleSlot* slot = SlotOf(handle)) {
    slot->used = false;
    std::vector<uint8_t>().swap(slot->data);
  }
}

int PlugInRunFilter(PlugInFilterRequest* request, const PlugInFilterEntry* filter,
                    PlugInHostRecord** hostRecord) {
  *hostRecord = nullptr;
  // Loaded modules wait for the module host; only in-process filters run.
  if (!filter || !filter->run) return -1;
  auto* host = new (std::nothrow) PlugInHostRecord{request->filterIndex};
  if (!host) return -108;
  if (const int error = filter->run(request, filter, PLUGIN_START)) {
    delete host;
    return error;
  }
  *hostRecord = host;
  return 0;
}

int PlugInFinishFilter(PlugInHostRecord* host, PlugInFilterRequest* request,
                       const PlugInFilterEntry* filter, PlugInHostRecord** hostRecord) {
  int error = host && filter && filter->run ? 0 : -1;
  request->continueFlag = 0;
  if (!error) error = filter->run(request, filter, PLUGIN_CONTINUE);
  if (!error) error = filter->run(request, filter, PLUGIN_FINISH);
  delete host;
  if (hostRecord) *hostRecord = nullptr;
  return error;
}

void PlugInFreeHostRecord(PlugInHostRecord** hostRecord) {
  delete *hostRecord;
  *hostRecord = nullptr;
}

void PlugInRectToFilter(RectL* out, const RectL* rect, int32_t height) {
  *out = {rect->x0, height - 1 - rect->top, rect->x1 + 1, height - rect->bottom};
}
