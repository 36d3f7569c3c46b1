// Regions: runs of address space reserved in 64 KB units and committed in 4 KB pages. The
// whole reservation is accessible, so committing takes no system call. A region of up to four
// 64 KB units keeps its pages when it shrinks, and when it is given back it goes to a small
// cache (a heap's own first, then the process-wide one) and is handed out again for a region of
// the same reservation: pages that come and go cost neither system calls nor page faults (nor
// the other threads a flush of their address translations), and what lies beyond such a
// region's committed end is zero-filled when it must read as zero. Larger regions give the
// pages beyond their committed end back to the system. A heap takes the new regions it keeps from
// a run of address space of its own.
#include <cstring>

#include "foundation/memory/mem_internal.h"
#include "foundation/memory/mem_os.h"
#include "foundation/memory/mem_region_table.h"

namespace {

// A heap's run of reservations: as many as the allocator's table describes in four cache lines.
// Every thread reads the table, and it is written whenever a region is made, resized or given
// back; in a run of its own, a heap's regions write a line that no other heap's share.
constexpr size_t HEAP_RUN = 64 * MEM_GRANULE;

// The process-wide cache of given-back regions, for every arena and heap.
struct RegionCache {
  std::atomic_flag busy = ATOMIC_FLAG_INIT;
  MemRegionStash stash{0, MEM_STASH_SLOTS, {}, {}, nullptr, nullptr};
  void Lock() {
    while (busy.test_and_set(std::memory_order_acquire)) {
    }
  }
  void Unlock() { busy.clear(std::memory_order_release); }
};
constinit RegionCache g_cache;

// The largest reservation that is kept when given back.
constexpr size_t KEPT_RESERVATION = 4 * MEM_GRANULE;

size_t Capped(size_t bytes, bool cap) { return cap && bytes > MEM_REGION_CAP ? MEM_REGION_CAP : bytes; }

// A kept region's entry: its committed bytes (a multiple of 4 KB) with its reservation's count
// of 64 KB units in the low bits.
constexpr size_t UNITS_MASK = MEM_COMMIT_UNIT - 1;
size_t Entry(size_t committed, size_t reserved) { return committed | reserved / MEM_GRANULE; }

// A kept region of the reservation: one of `committed` bytes, else the largest smaller one
// (growing it takes no system call), else the smallest larger one.
void* Take(MemRegionStash& s, size_t committed, size_t reserved) {
  size_t units = reserved / MEM_GRANULE;
  int pick = -1;
  auto better = [committed](size_t have, size_t best) {
    if (best == committed) return false;
    if (have == committed) return true;
    if (have < committed) return best > committed || have > best;
    return best > committed && have < best;
  };
  for (int i = 0; i < s.count; i++) {
    if ((s.committed[i] & UNITS_MASK) != units) continue;
    if (pick < 0 || better(s.committed[i] & ~UNITS_MASK, s.committed[pick] & ~UNITS_MASK)) pick = i;
    if ((s.committed[pick] & ~UNITS_MASK) == committed) break;  // none is better
  }
  if (pick < 0) return nullptr;
  void* base = s.slots[pick];
  s.count--;
  s.slots[pick] = s.slots[s.count];
  s.committed[pick] = s.committed[s.count];
  return base;
}

bool Keep(MemRegionStash& s, void* base) {
  if (s.count >= s.limit) return false;
  s.slots[s.count] = base;
  s.committed[s.count++] = Entry(MemTableCommittedSize(base), MemTableReservedSize(base));
  return true;
}

// A heap's own stash first, then the process-wide cache.
void* FromCache(size_t committed, size_t reserved, MemRegionStash* local) {
  if (local) {
    if (void* base = Take(*local, committed, reserved)) return base;
  }
  g_cache.Lock();
  void* base = Take(g_cache.stash, committed, reserved);
  g_cache.Unlock();
  return base;
}

bool ToCache(void* base) {
  g_cache.Lock();
  bool kept = Keep(g_cache.stash, base);
  g_cache.Unlock();
  return kept;
}

// The next `reserved` bytes of a heap's run, a new run when too little is left (the rest of the
// old one, never touched, goes back); null when the system has no address space to give.
uint8_t* FromRun(MemRegionStash& s, size_t reserved) {
  if (size_t(s.runEnd - s.runNext) < reserved) {
    auto* run = static_cast<uint8_t*>(MemOsReserve(HEAP_RUN, HEAP_RUN));
    if (!run) return nullptr;
    if (s.runNext != s.runEnd) MemOsRelease(s.runNext, size_t(s.runEnd - s.runNext));
    s.runNext = run;
    s.runEnd = run + HEAP_RUN;
  }
  uint8_t* base = s.runNext;
  s.runNext += reserved;
  return base;
}

// Moves the committed end of a region to `want` bytes.
void SetCommitted(uint8_t* base, size_t now, size_t want, size_t reserved) {
  if (want < now && reserved > KEPT_RESERVATION) MemOsDecommit(base + want, now - want);
  MemTableCommitted(base, want);
}

}  // namespace

uint8_t* MemRegionGet(size_t bytes, bool cap, bool zero, MemRegionStash* local) {
  bytes = Capped(bytes, cap);
  if (bytes > SIZE_MAX - MEM_GRANULE) return nullptr;
  size_t committed = MemRoundUp(bytes, MEM_COMMIT_UNIT);
  size_t reserved = MemRoundUp(committed, MEM_GRANULE);
  if (reserved <= KEPT_RESERVATION) {
    if (auto* base = static_cast<uint8_t*>(FromCache(committed, reserved, local))) {
      SetCommitted(base, MemTableCommittedSize(base), committed, reserved);
      if (zero) memset(base, 0, committed);
      return base;
    }
  }
  void* base = reserved <= KEPT_RESERVATION && local ? FromRun(*local, reserved) : MemOsReserve(reserved);
  if (!base) return nullptr;
  MemTableReserve(base, reserved);
  MemTableCommitted(base, committed);
  return static_cast<uint8_t*>(base);
}

void MemRegionGiveBack(void* base, MemRegionStash* local) {
  MemTableSetPage(base, false);
  size_t reserved = MemTableReservedSize(base);
  if (reserved <= KEPT_RESERVATION && ((local && Keep(*local, base)) || ToCache(base))) return;
  MemTableRelease(base);
  MemOsRelease(base, reserved);
}

void MemRegionStashEmpty(MemRegionStash* local, bool keepRun) {
  while (local->count) MemRegionGiveBack(local->slots[--local->count]);
  if (keepRun) return;
  if (local->runNext != local->runEnd) MemOsRelease(local->runNext, size_t(local->runEnd - local->runNext));
  local->runNext = local->runEnd = nullptr;
}

size_t MemRegionSize(const void* base) { return MemTableCommittedSize(base); }

bool MemRegionResizeInPlace(void* base, size_t bytes, uint32_t flags, bool cap) {
  bytes = Capped(bytes, cap);
  if (bytes > SIZE_MAX - MEM_GRANULE) return false;
  uint8_t* b = static_cast<uint8_t*>(base);
  size_t now = MemTableCommittedSize(base);
  size_t want = MemRoundUp(bytes, MEM_COMMIT_UNIT);
  size_t reserved = MemTableReservedSize(base);
  if (want > now && (now % MEM_GRANULE == 0 || want > reserved)) return false;
  MemRegionRecommit(b, now, bytes, reserved, flags);
  return true;
}

void MemRegionRecommit(void* base, size_t now, size_t bytes, size_t reserved, uint32_t flags) {
  uint8_t* b = static_cast<uint8_t*>(base);
  size_t want = MemRoundUp(bytes, MEM_COMMIT_UNIT);
  SetCommitted(b, now, want, reserved);
  if (flags & ARENA_CLEAR_PAGES) {
    if (want < now) memset(b + bytes, 0, want - bytes);
    if (want > now) memset(b + now, 0, want - now);
  }
}

uint8_t* MemRegionMove(void* base, size_t bytes, uint32_t flags, bool cap) {
  if (MemRegionResizeInPlace(base, bytes, flags, cap)) return static_cast<uint8_t*>(base);
  size_t old = MemTableCommittedSize(base);
  uint8_t* moved = MemRegionGet(bytes, cap, (flags & ARENA_CLEAR_PAGES) != 0);
  if (!moved) return nullptr;
  memcpy(moved, base, old < bytes ? old : bytes);
  MemRegionGiveBack(base);
  return moved;
}
