// Requests on an arena by size: small, variable and large blocks, their release, resize and
// usable size, and the fixed-size interface.
#include "foundation/memory/mem_heap.h"
#include "foundation/memory/mem_internal.h"
#include "foundation/memory/mem_region_table.h"
#include "foundation/memory/mem_thread_cache.h"

namespace {

inline void* AllocLocked(MemArena* a, size_t n, uint32_t flags) {
  if (n < MEM_SMALL_LIMIT) {
    if (void* p = flags & MEMF_CLEAR ? nullptr : MemSmallPop(a, int(n / MEM_SMALL_STEP))) return p;
    return MemSmallAlloc(a, n, flags);
  }
  if (n <= a->largeThreshold) return MemVariableAlloc(a, n, flags);
  return MemLargeAlloc(a, n, flags);
}

size_t UsableLocked(MemRegionHead* r, const void* p) {
  switch (MemRegionKind(r)) {
    case MEMPAGE_VARIABLE:
      return MemVarSize(static_cast<uint8_t*>(const_cast<void*>(p))) - 2;
    case MEMPAGE_FIXED:
      return r->arena->fixedBytes;
    case MEMPAGE_SMALL:
      return MemSmallUsable(MemSmallClass(p));
    default:
      return MemRegionSize(r) - MEM_REGION_HEADER;
  }
}

void Zero(void* p, size_t from, size_t to) {
  if (to > from) memset(static_cast<uint8_t*>(p) + from, 0, to - from);
}

// Resizes a large block's region to hold n bytes; false when it must move but may not.
bool ResizeLarge(MemRegionHead*& r, size_t n, uint32_t flags) {
  MemArena* a = r->arena;
  uint32_t regionFlags = a->flags | ((flags & MEMF_CLEAR) ? ARENA_CLEAR_PAGES : 0);
  if (n > SIZE_MAX - 2 * MEM_GRANULE) return false;
  size_t need = n + MEM_REGION_HEADER;
  size_t old = MemRegionSize(r);
  size_t want = MemRoundUp(need, MEM_COMMIT_UNIT);
  // Growth is counted before it is made, so that the ceiling holds while it is made.
  if (want > old && !MemCommitAdd(a, want - old)) {
    MemReport(a, MEMERR_OVER_LIMIT);
    return false;
  }
  auto done = [&](bool resized) {
    if (want > old && !resized) MemCommitSub(a, want - old, false);
    if (want < old && resized) MemCommitSub(a, old - want, false);
    return resized;
  };
  if (MemRegionResizeInPlace(r, need, regionFlags, false)) return done(true);
  if (flags & MEMF_KEEP_PLACE) return done(false);
  for (;;) {
    if (uint8_t* moved = MemRegionMove(r, need, regionFlags, false)) {
      r = reinterpret_cast<MemRegionHead*>(moved);
      r->desc->region = r;
      MemTableSetPage(moved, true, MemPageKey(a, MEMPAGE_LARGE));
      return done(true);
    }
    if (!MemReport(a, MEMERR_NO_MEMORY)) return done(false);
  }
}

// The C library's copy: for blocks of known small size the compiler would inline a string move,
// which is slower than the library's vector copy.
[[gnu::noinline]] void Copy(void* to, const void* from, size_t n) { memcpy(to, from, n); }

// A request on arena or heap `a` under its lock; with `refill`, a small request that the
// thread's cache missed, whose class the cache then takes a batch of.
[[gnu::noinline]] void* AllocHeld(MemArena* a, size_t bytes, uint32_t flags, bool refill) {
  MemArenaHold hold(a);
  MemHeapTakeRemote(a);
  if (bytes == 0) {
    MemReport(a, MEMERR_ZERO_REQUEST);
    return nullptr;
  }
  void* p = AllocLocked(a, bytes, flags);
  if (refill && p) MemCacheRefill(a, int(bytes / MEM_SMALL_STEP));
  return p;
}

// A small block stays when the new size keeps its class, else it moves: the new block and the
// giving back of the old one are requests of their own, which on the default arena the thread's
// cache serves without the arena's lock.
void* ResizeSmall(MemArena* a, void* p, size_t n, uint32_t flags) {
  if (n == 0) {
    MemReport(a, MEMERR_ZERO_REQUEST);
    return nullptr;
  }
  int k = MemSmallClass(p);
  size_t usable = MemSmallUsable(k);
  if (n < MEM_SMALL_LIMIT && int(n / MEM_SMALL_STEP) == k) {
    if (flags & MEMF_CLEAR) Zero(p, n, usable);
    return p;
  }
  if (flags & MEMF_KEEP_PLACE) {
    MemReport(a, MEMERR_NOT_IN_PLACE);
    return nullptr;
  }
  void* q = MemAllocOn(a, n, flags);
  if (!q) return nullptr;
  Copy(q, p, usable < n ? usable : n);
  MemArenaRelease(p);
  return q;
}

}  // namespace

bool MemArenaValid(const MemArena* arena) {
  return arena && MemTableProbe(arena, sizeof(MemArena)) && arena->tag == MEM_ARENA_TAG;
}

void* MemArenaAlloc(MemArena* arena, size_t bytes, uint32_t flags) {
  if (!MemArenaValid(arena)) {
    MemReport(nullptr, MEMERR_ARENA_TAG);
    return nullptr;
  }
  return MemAllocOn(arena, bytes, flags);
}

void* MemAllocOn(MemArena* arena, size_t bytes, uint32_t flags) {
  // A request on the default arena goes to the thread's heap; a small one first tries the
  // thread's own cache, without a lock or a stack frame.
  if (arena != MemDefaultArenaIfAny()) return AllocHeld(arena, bytes, flags, false);
  if (void* p = MemCacheAlloc(bytes, flags)) return p;
  return AllocHeld(MemThreadHeap(arena), bytes, flags, bytes - 1 < MEM_SMALL_LIMIT - 1);
}

void MemReleaseLocked(MemRegionHead* r, void* p) {
  if (MemRegionKind(r) == MEMPAGE_SMALL) {
    MemSmallPush(r, p);
  } else {
    r->release(r, p);
  }
}

int MemReleaseHeld(void* p) {
  MemRegionHead* r = MemBlockRegion(p);
  if (!r) {
    MemReport(nullptr, MEMERR_FOREIGN_POINTER);
    return 0;
  }
  MemArena* a = r->arena;
  if (MemIsHeap(a)) {
    MemHeapRelease(a, r, p);
    return 1;
  }
  MemArenaHold hold(a);
  MemReleaseLocked(r, p);
  return 1;
}

int MemArenaRelease(void* p) {
  // A small or variable block of the thread's own heap goes to its cache, in line.
  return MemCacheFree(p);
}

void* MemArenaResize(void* p, size_t n, uint32_t flags) {
  // A small or variable block of this thread's heap stays, or moves into a block the thread
  // keeps, with no lock taken, so that the heap's pages keep blocks of the cache's classes.
  // When neither can be, it is reshaped in place or moves as any block does. (Another heap's
  // block moves only after its heap's lock is left, since taking a kept large block takes this
  // thread's own.)
  if (void* q = MemCacheResize(p, n, flags)) return q;
  return MemResizeHeld(p, n, flags);
}

void* MemResizeHeld(void* p, size_t n, uint32_t flags) {
  MemRegionHead* r = MemBlockRegion(p);
  if (!r) {
    MemReport(nullptr, MEMERR_FOREIGN_POINTER);
    return nullptr;
  }
  MemArena* a = r->arena;
  if (MemRegionKind(r) == MEMPAGE_SMALL) return ResizeSmall(a->owner, p, n, flags);
  // A heap's block is resized under its heap's lock, but a move makes the new block in this
  // thread's heap and frees the old one as any thread frees it.
  size_t copy;
  {
    MemArenaHold hold(a);
    if (n == 0) {
      MemReport(a, MEMERR_ZERO_REQUEST);
      return nullptr;
    }
    size_t usable = UsableLocked(r, p);
    switch (MemRegionKind(r)) {
      case MEMPAGE_VARIABLE: {
        uint8_t* b = static_cast<uint8_t*>(p);
        if (!(n > usable && n > a->largeThreshold) && MemVariableResizeInPlace(r, b, n)) {
          if (flags & MEMF_CLEAR) Zero(p, usable < n ? usable : n, MemVarSize(b) - 2);
          return p;
        }
        copy = usable;
        break;
      }
      case MEMPAGE_FIXED:
        if (n <= a->fixedBytes) {
          if (flags & MEMF_CLEAR) Zero(p, n, a->fixedBytes);
          return p;
        }
        copy = a->fixedBytes;
        break;
      default:
        if ((flags & MEMF_KEEP_PLACE) || n > a->largeThreshold) {
          if (ResizeLarge(r, n, flags)) return reinterpret_cast<uint8_t*>(r) + MEM_REGION_HEADER;
          if (!(flags & MEMF_KEEP_PLACE)) return nullptr;
        }
        copy = usable < n ? usable : n;
        break;
    }
    // A variable, fixed or large block moves: in an arena, a new block, then the old one goes,
    // all under the one hold of the lock; a heap's block moves as a request and a free of
    // their own, which the thread's cache may serve.
    if (flags & MEMF_KEEP_PLACE) {
      MemReport(a, MEMERR_NOT_IN_PLACE);
      return nullptr;
    }
    if (!MemIsHeap(a)) {
      void* q = AllocLocked(a, n, flags);
      if (!q) return nullptr;
      memcpy(q, p, copy);
      MemReleaseLocked(r, p);
      return q;
    }
  }
  void* q = MemAllocOn(a->owner, n, flags);
  if (!q) return nullptr;
  memcpy(q, p, copy);
  MemArenaRelease(p);
  return q;
}

int64_t MemArenaUsable(const void* p) {
  MemRegionHead* r = MemBlockRegion(p);
  if (!r) {
    MemReport(nullptr, MEMERR_FOREIGN_POINTER);
    return -1;
  }
  MemArenaHold hold(r->arena);
  return int64_t(UsableLocked(r, p));
}

void* MemArenaAllocFixed(MemArena* arena) {
  if (!MemArenaValid(arena)) {
    MemReport(nullptr, MEMERR_ARENA_TAG);
    return nullptr;
  }
  MemArena* a = MemHeapFor(arena);
  MemArenaHold hold(a);
  return MemFixedAllocLocked(a);
}

int MemArenaFreeFixed(void* p) {
  MemRegionHead* r = MemPageRegion(p);
  if (!r || r->tag != MEM_REGION_TAG + MEMPAGE_FIXED) {
    MemReport(nullptr, MEMERR_FOREIGN_POINTER);
    return 0;
  }
  return MemArenaRelease(p);
}
