#include "platform/base/handles.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <new>

#include "platform/base/lasterror.h"

namespace {

// Bits of a handle: kind (31..26), generation (25..20), slot index (19..0).
constexpr uint32_t KIND_SHIFT = 26;
static_assert(HandleKindBits(HANDLE(HK_PEN) << KIND_SHIFT) == HK_PEN);
constexpr uint32_t GEN_SHIFT = 20;
constexpr uint32_t GEN_MASK = 0x3F;
constexpr uint32_t INDEX_MASK = 0xFFFFF;
constexpr uint32_t MAX_SLOTS = INDEX_MASK + 1;
// Slots come in pages that are never moved or freed, so a lookup reads them without the lock.
constexpr uint32_t PAGE_BITS = 11;
constexpr uint32_t PAGE_SLOTS = 1u << PAGE_BITS;
constexpr uint32_t PAGE_COUNT = MAX_SLOTS / PAGE_SLOTS;
// A freed slot waits until this many others are free too, so a stale handle comes back only
// after generations x this many frees of its kind.
constexpr size_t REUSE_DELAY = 256;
constexpr uint32_t LIVE = 0x100;  // in a slot's tag, beside the generation

struct Slot {
  std::atomic<void*> object{nullptr};
  // The generation (0 only before first use; issued handles use 1..63), with LIVE while the
  // handle is issued. Changed only under the table's lock, after the object on issue and
  // before it on free, so a reader that sees the same live tag before and after reading the
  // object has read the object of that handle.
  std::atomic<uint32_t> tag{0};
};

struct Table {
  std::mutex lock;  // held by every change
  std::atomic<Slot*> pages[PAGE_COUNT] = {};
  uint32_t size = 0;               // slots in use so far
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

Slot* SlotAt(Table& table, uint32_t index) {
  Slot* page = table.pages[index >> PAGE_BITS].load(std::memory_order_acquire);
  return page ? &page[index & (PAGE_SLOTS - 1)] : nullptr;
}

uint32_t LiveTag(HANDLE handle) { return ((handle >> GEN_SHIFT) & GEN_MASK) | LIVE; }

// The slot of a live handle of the table's kind, or null; the table must be locked.
Slot* LiveSlot(Table& table, HANDLE handle) {
  const uint32_t index = handle & INDEX_MASK;
  if (index >= table.size) return nullptr;
  Slot* slot = SlotAt(table, index);
  return slot->tag.load(std::memory_order_relaxed) == LiveTag(handle) ? slot : nullptr;
}

// Whether the handle is live, read without the lock; its object in `object`.
bool ReadLive(Table& table, HANDLE handle, void** object) {
  Slot* slot = SlotAt(table, handle & INDEX_MASK);
  if (slot == nullptr) return false;
  const uint32_t want = LiveTag(handle);
  if (slot->tag.load(std::memory_order_acquire) != want) return false;
  *object = slot->object.load(std::memory_order_acquire);
  return slot->tag.load(std::memory_order_acquire) == want;
}

void Release(Table& table, Slot* slot, HANDLE handle) {
  slot->tag.store(slot->tag.load(std::memory_order_relaxed) & GEN_MASK, std::memory_order_release);
  slot->object.store(nullptr, std::memory_order_release);
  table.freeSlots.push_back(handle & INDEX_MASK);
  table.live--;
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
  if (table->freeSlots.size() > REUSE_DELAY || (!table->freeSlots.empty() && table->size >= MAX_SLOTS)) {
    index = table->freeSlots.front();
    table->freeSlots.pop_front();
  } else if (table->size < MAX_SLOTS) {
    index = table->size;
    std::atomic<Slot*>& page = table->pages[index >> PAGE_BITS];
    if (page.load(std::memory_order_relaxed) == nullptr) {
      Slot* fresh = new (std::nothrow) Slot[PAGE_SLOTS];
      if (fresh == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
      }
      page.store(fresh, std::memory_order_release);
    }
    table->size++;
  } else {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  Slot& slot = *SlotAt(*table, index);
  const uint32_t generation = slot.tag.load(std::memory_order_relaxed) % GEN_MASK + 1;
  slot.object.store(object, std::memory_order_release);
  slot.tag.store(generation | LIVE, std::memory_order_release);
  table->live++;
  return ((uint32_t)kind << KIND_SHIFT) | (generation << GEN_SHIFT) | index;
}

void* HandleGet(HANDLE handle, HandleKind kind, void (*retain)(void*)) {
  Table* table = TableOfHandle(handle, kind);
  void* object = nullptr;
  if (table && !retain) {
    if (ReadLive(*table, handle, &object)) return object;
  } else if (table) {
    std::lock_guard<std::mutex> guard(table->lock);
    if (Slot* slot = LiveSlot(*table, handle)) {
      object = slot->object.load(std::memory_order_relaxed);
      retain(object);
      return object;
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
      void* object = slot->object.load(std::memory_order_relaxed);
      Release(*table, slot, handle);
      return object;
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

HandleKind HandleKindOf(HANDLE handle) {
  HandleKind kind = (HandleKind)(handle >> KIND_SHIFT);
  Table* table = TableOfHandle(handle, kind);
  void* object;
  return table && ReadLive(*table, handle, &object) ? kind : HK_NONE;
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
      object = slot->object.load(std::memory_order_relaxed);
      Release(*table, slot, handle);
    }
  }
  if (!close) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return close(object);
}
