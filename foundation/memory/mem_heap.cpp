// Heaps of the default arena: making and adopting them, frees from other threads, orphans, and
// the hold over an arena and all its heaps.
#include "foundation/memory/mem_heap.h"

#include "foundation/memory/mem_thread_cache.h"

namespace {

constinit std::atomic<uint32_t> g_heapSerial{0};

// A new heap of arena `a`, its record region counted in a's committed total; under a's lock.
MemArena* MakeHeap(MemArena* a) {
  if (!MemCommitAdd(a, MEM_ARENA_REGION)) return nullptr;
  uint8_t* base = MemRegionGet(MEM_ARENA_REGION, true, false);
  if (!base) {
    MemCommitSub(a, MEM_ARENA_REGION, false);
    return nullptr;
  }
  MemArena* h = MemArenaInit(base, MEM_HEAP_TAG, a->flags | ARENA_LOCKED, a);
  h->pageBytes = a->pageBytes;
  h->largeThreshold = a->largeThreshold;
  h->fixedBytes = a->fixedBytes;
  h->stash.limit = MEM_HEAP_STASH;
  uint32_t serial = g_heapSerial.fetch_add(1, std::memory_order_relaxed) + 1;
  h->heapSerial = serial < MEM_TABLE_HEAP_LIMIT ? serial : 0;
  h->heapLock.forced = MemHeapLockForcedBarrier();
  h->heapLock.resident.store(SyncThreadSelf(), std::memory_order_relaxed);
  h->nextHeap = a->nextHeap;
  a->nextHeap = h;
  return h;
}

void PushRemote(MemArena* h, void* p) {
  void* head = h->remote.load(std::memory_order_relaxed);
  do {
    MemLink(p, 0) = static_cast<uint8_t*>(head);
  } while (!h->remote.compare_exchange_weak(head, p, std::memory_order_release,
                                            std::memory_order_relaxed));
}

}  // namespace

MemArena* MemHeapTake(MemArena* a) {
  MemArenaHold hold(a);
  for (MemArena* h = a->nextHeap; h; h = h->nextHeap) {
    bool orphan = true;
    if (h->orphan.load(std::memory_order_relaxed) && h->orphan.compare_exchange_strong(orphan, false)) {
      MemArenaHold adopt(h);
      h->heapLock.resident.store(SyncThreadSelf(), std::memory_order_release);
      MemHeapTakeRemote(h);
      return h;
    }
  }
  return MakeHeap(a);
}

void MemHeapOrphan(MemArena* h) {
  MemArenaHold hold(h);
  MemHeapTakeRemote(h);
  h->orphan.store(true, std::memory_order_release);
  // Frees that saw the heap still owned may have pushed meanwhile.
  MemHeapTakeRemote(h);
  MemTrimLocked(h);
  h->heapLock.resident.store(0, std::memory_order_release);
}

void MemHeapRelease(MemArena* h, MemRegionHead* r, void* p) {
  // A large block goes back at once, under its heap's lock: its region should not wait for the
  // heap's thread to come back.
  if (h != MemOwnHeap() && MemRegionKind(r) != MEMPAGE_LARGE &&
      !h->orphan.load(std::memory_order_acquire)) {
    PushRemote(h, p);
    return;
  }
  MemArenaHold hold(h);
  MemReleaseLocked(r, p);
}

void MemHeapTakeRemoteSlow(MemArena* h) {
  void* p = h->remote.exchange(nullptr, std::memory_order_acquire);
  while (p) {
    void* next = MemLink(p, 0);
    MemReleaseLocked(MemRegionOf(p), p);
    p = next;
  }
}

MemArenaHoldAll::MemArenaHoldAll(MemArena* arena) : a(arena) {
  MemArenaLock(a);
  for (MemArena* h = a->nextHeap; h; h = h->nextHeap) {
    MemArenaLock(h);
    MemHeapTakeRemote(h);
  }
}

MemArenaHoldAll::~MemArenaHoldAll() {
  for (MemArena* h = a->nextHeap; h; h = h->nextHeap) MemArenaUnlock(h);
  MemArenaUnlock(a);
}
