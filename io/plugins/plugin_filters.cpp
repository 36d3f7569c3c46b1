#include "io/plugins/plugin_filters.h"

#include <cstring>
#include <new>
#include <vector>

#include "document/doc_types.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "io/plugins/plugin_pixels.h"
#include "raster/image_rec.h"

int g_filterRunning = 0;

namespace {

// The most filters the menu's command range holds.
constexpr int MAX_FILTERS = 249;

std::vector<PlugInFilterEntry>& Filters() {
  static std::vector<PlugInFilterEntry> filters;
  return filters;
}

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

}  // namespace

int PlugInFilterCount() { return int(Filters().size()); }

const PlugInFilterEntry* PlugInFilter(int index) {
  return index >= 0 && index < PlugInFilterCount() ? &Filters()[size_t(index)] : nullptr;
}

int PlugInRegisterFilter(const PlugInFilterEntry& entry) {
  if (PlugInFilterCount() >= MAX_FILTERS) return -1;
  Filters().push_back(entry);
  return PlugInFilterCount() - 1;
}

void PlugInClearFilters() {
  for (PlugInFilterEntry& entry : Filters()) PlugInFreeHandle(entry.parameters);
  Filters().clear();
}

bool PlugInFilterSupports(int commandId, const DocRecord* record) {
  const PlugInFilterEntry* entry = PlugInFilter(commandId - PLUGIN_FIRST_COMMAND);
  if (!entry || !record) return false;
  // The current bitmap: the floating object's, the active object's, else the base image's.
  const ObjectNode* node = record->floating ? record->floating : DocActiveObjectNode(record);
  if (!node) node = record->objects;
  const ImageHeader* bitmap = NodeGetBitmap(record, node);
  if (!bitmap) return false;
  const int mode = PsModeFromImageType(bitmap->type);
  return mode >= 0 && (entry->modes & (1u << mode)) != 0;
}

void PlugInSetFilterParameters(int index, PlugInHandle handle) {
  if (index < 0 || index >= PlugInFilterCount()) return;
  PlugInFilterEntry& entry = Filters()[size_t(index)];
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
