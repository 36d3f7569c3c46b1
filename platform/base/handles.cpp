#include "platform/base/handles.h"

#include <deque>
#include <mutex>
#include <vector>

#include "platform/base/lasterror.h"

namespace {

// Bits of a handle: kind (31..26), generation (25..20), slot index (19..0).
constexpr uint32_t KIND_SHIFT = 26;
constexpr uint32_t GEN_SHIFT = 20;
constexpr uint32_t GEN_MASK = 0x3F;
constexpr uint32_t INDEX_MASK = 0xFFFFF;
constexpr uint32_t MAX_SLOTS = INDEX_MASK + 1;
// A freed slot waits until this many others are free too, so a stale handle comes back only
// after generations x this many frees of its kind.
constexpr size_t REUSE_DELAY = 256;

struct Slot {
  void* object = nullptr;
  uint8_t generation = 0;  // 0 only before first use; issued handles use 1..63
  bool live = false;
};

struct Table {
  std::mutex lock;
  std::vector<Slot> slots;
  std::deque<uint32_t> freeSlots;  // oldest first
  int live = 0;
  HandleCloseProc close = nullptr;
};

// Never destroyed: threads may still close handles while the process exits.
Table* const g_tables = new Table[HK_KIND_COUNT];

Table* TableOf(HandleKind kind) {
  if (kind == HK_NONE || kind >= HK_KIND_COUNT) return nullptr;
  return &g_tables[kind];
}

// The slot of a live handle of the table's kind, or null; the table must be locked.
Slot* LiveSlot(Table& table, HANDLE handle) {
  uint32_t index = handle & INDEX_MASK;
  uint32_t generation = (handle >> GEN_SHIFT) & GEN_MASK;
  if (index >= table.slots.size()) return nullptr;
  Slot& slot = table.slots[index];
  if (!slot.live || slot.generation != generation) return nullptr;
  return &slot;
}

Table* TableOfHandle(HANDLE handle, HandleKind kind) {
  if (handle == 0 || (handle >> KIND_SHIFT) != kind) return nullptr;
  return TableOf(kind);
}

}  // namespace

HANDLE HandleAlloc(HandleKind kind, void* object) {
  Table* table = TableOf(kind);
  if (!table) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> guard(table->lock);
  uint32_t index;
  if (table->freeSlots.size() > REUSE_DELAY || (!table->freeSlots.empty() && table->slots.size() >= MAX_SLOTS)) {
    index = table->freeSlots.front();
    table->freeSlots.pop_front();
  } else if (table->slots.size() < MAX_SLOTS) {
    index = (uint32_t)table->slots.size();
    table->slots.emplace_back();
  } else {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  Slot& slot = table->slots[index];
  slot.generation = (uint8_t)(slot.generation % GEN_MASK + 1);
  slot.object = object;
  slot.live = true;
  table->live++;
  return ((uint32_t)kind << KIND_SHIFT) | ((uint32_t)slot.generation << GEN_SHIFT) | index;
}

void* HandleGet(HANDLE handle, HandleKind kind, void (*retain)(void*)) {
  Table* table = TableOfHandle(handle, kind);
  if (table) {
    std::lock_guard<std::mutex> guard(table->lock);
    if (Slot* slot = LiveSlot(*table, handle)) {
      if (retain) retain(slot->object);
      return slot->object;
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

void* HandleFree(HANDLE handle, HandleKind kind) {
  Table* table = TableOfHandle(handle, kind);
  if (table) {
    std::lock_guard<std::mutex> guard(table->lock);
    if (Slot* slot = LiveSlot(*table, handle)) {
      void* object = slot->object;
      slot->object = nullptr;
      slot->live = false;
      table->freeSlots.push_back(handle & INDEX_MASK);
      table->live--;
      return object;
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

HandleKind HandleKindOf(HANDLE handle) {
  HandleKind kind = (HandleKind)(handle >> KIND_SHIFT);
  Table* table = TableOfHandle(handle, kind);
  if (!table) return HK_NONE;
  std::lock_guard<std::mutex> guard(table->lock);
  return LiveSlot(*table, handle) ? kind : HK_NONE;
}

int HandleCount(HandleKind kind) {
  Table* table = TableOf(kind);
  if (!table) return 0;
  std::lock_guard<std::mutex> guard(table->lock);
  return table->live;
}

void HandleSetCloser(HandleKind kind, HandleCloseProc close) {
  if (Table* table = TableOf(kind)) {
    std::lock_guard<std::mutex> guard(table->lock);
    table->close = close;
  }
}

BOOL CloseHandle(HANDLE handle) {
  HandleKind kind = (HandleKind)(handle >> KIND_SHIFT);
  Table* table = TableOfHandle(handle, kind);
  HandleCloseProc close = nullptr;
  void* object = nullptr;
  if (table) {
    std::lock_guard<std::mutex> guard(table->lock);
    Slot* slot = table->close ? LiveSlot(*table, handle) : nullptr;
    if (slot) {
      close = table->close;
      object = slot->object;
      slot->object = nullptr;
      slot->live = false;
      table->freeSlots.push_back(handle & INDEX_MASK);
      table->live--;
    }
  }
  if (!close) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return close(object);
}
