// The cache of loaded format modules: a module is loaded on a format's first use and stays in
// its slot until the slot is taken for another format or the layer shuts down. Calls running
// in a module keep it loaded: a slot with calls in flight is never emptied.
#include <cstdio>
#include <cstring>

#include "foundation/memory/memory.h"
#include "io/filter/filter_manager.h"
#include "platform/kernel/modules.h"

namespace {

constexpr char ENTRY_STEM[] = "FltModEntry";
constexpr char ENTRY_FILLER = '_';
static_assert(sizeof ENTRY_STEM - 1 == 11, "the stem has 11 characters");

// Empties a slot, releasing its module.
void EmptySlot(FormatModuleSlot* slot) {
  if (slot->inUse) FreeLibrary(slot->module);
  if (slot->owner && slot->owner->entry == slot->entry) slot->owner->entry = nullptr;
  *slot = FormatModuleSlot{};
}

// The slot to load into: the first free one, else the first with no call in flight, else a new
// one at the end; -1 when memory runs out.
int ChooseSlot(FormatModuleCache* cache) {
  for (int i = 0; i < cache->slotCount; ++i)
    if (!cache->slots[i].inUse) return i;
  for (int i = 0; i < cache->slotCount; ++i)
    if (cache->slots[i].calls == 0) return i;
  auto* grown = static_cast<FormatModuleSlot*>(
      MemRealloc(cache->slots, sizeof(FormatModuleSlot) * size_t(cache->slotCount + 1)));
  if (grown == nullptr) return -1;
  cache->slots = grown;
  cache->slots[cache->slotCount] = FormatModuleSlot{};
  return cache->slotCount++;
}

}  // namespace

void FltEntryName(int index, char* out) {
  if (index <= 0) {
    std::snprintf(out, FLT_ENTRY_NAME_BYTES, "%s", ENTRY_STEM);
  } else if (index < 10) {
    std::snprintf(out, FLT_ENTRY_NAME_BYTES, "%s%c%d", ENTRY_STEM, ENTRY_FILLER, index);
  } else {
    std::snprintf(out, FLT_ENTRY_NAME_BYTES, "%s%02d", ENTRY_STEM, index % 100);
  }
}

int FilterManager::LoadFormatModule(int32_t formatId, int index, int isPrimary, ModuleCall* call,
                                    uint32_t* error) {
  FormatEntry* entry = EntryAt(isPrimary, index);
  if (entry == nullptr || *entry->modulePath == 0 || cache.slots == nullptr) {
    *error = FLT_ERR_MODULE;
    return 0;
  }
  EnterCriticalSection(&loaderLock);
  int result = 0;
  for (int i = 0; i < cache.slotCount; ++i) {
    FormatModuleSlot& slot = cache.slots[i];
    if (slot.inUse && slot.formatId == formatId) {
      ++slot.calls;
      call->slot = i;
      call->entry = slot.entry;
      result = 1;
      break;
    }
  }
  const int chosen = result ? -1 : ChooseSlot(&cache);
  if (chosen >= 0) {
    FormatModuleSlot* slot = &cache.slots[chosen];
    EmptySlot(slot);
    const HMODULE module = LoadLibraryA(entry->modulePath);
    char name[FLT_ENTRY_NAME_BYTES];
    FltEntryName(entry->index, name);
    const auto proc = module ? reinterpret_cast<FltEntryProc>(GetProcAddress(module, name)) : nullptr;
    if (proc != nullptr) {
      *slot = FormatModuleSlot{module, 1, formatId, proc, 1, entry};
      entry->entry = proc;
      call->slot = chosen;
      call->entry = proc;
      result = 1;
    } else if (module) {
      FreeLibrary(module);
    }
  }
  LeaveCriticalSection(&loaderLock);
  if (!result) *error = FLT_ERR_MODULE;
  return result;
}

void FilterManager::ReleaseModule(ModuleCall* call) {
  if (call->slot < 0) return;
  EnterCriticalSection(&loaderLock);
  if (call->slot < cache.slotCount && cache.slots[call->slot].calls > 0) --cache.slots[call->slot].calls;
  LeaveCriticalSection(&loaderLock);
  call->slot = -1;
  call->entry = nullptr;
}

void FilterManager::FreeModuleCache() {
  EnterCriticalSection(&loaderLock);
  for (int i = 0; i < cache.slotCount; ++i) EmptySlot(&cache.slots[i]);
  LeaveCriticalSection(&loaderLock);
}
