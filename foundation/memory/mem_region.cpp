// Regions: runs of address space reserved in 64 KB units and committed in 4 KB pages. Regions
// of one 64 KB reservation that are given back are kept in a small cache and handed out
// again, which spares the system calls and page faults of pages that come and go.
#include <cstring>

#include "foundation/memory/mem_internal.h"
#include "foundation/memory/mem_os.h"
#include "foundation/memory/mem_region_table.h"

namespace {

constexpr int CACHE_SLOTS = 64;

struct RegionCache {
  std::atomic_flag busy = ATOMIC_FLAG_INIT;
  int count = 0;
  void* slots[CACHE_SLOTS] = {};
  void Lock() {
    while (busy.test_and_set(std::memory_order_acquire)) {
    }
  }
  void Unlock() { busy.clear(std::memory_order_release); }
};
constinit RegionCache g_cache;

size_t Capped(size_t bytes, bool cap) { return cap && bytes > MEM_REGION_CAP ? MEM_REGION_CAP : bytes; }

void* FromCache() {
  g_cache.Lock();
  void* base = g_cache.count ? g_cache.slots[--g_cache.count] : nullptr;
  g_cache.Unlock();
  return base;
}

bool ToCache(void* base) {
  g_cache.Lock();
  bool kept = g_cache.count < CACHE_SLOTS;
  if (kept) g_cache.slots[g_cache.count++] = base;
  g_cache.Unlock();
  return kept;
}

// Commits or decommits the end of a region so that `want` bytes are committed.
bool SetCommitted(uint8_t* base, size_t now, size_t want) {
  if (want > now && !MemOsCommit(base + now, want - now)) return false;
  if (want < now) MemOsDecommit(base + want, now - want);
  MemTableCommitted(base, want);
  return true;
}

}  // namespace

uint8_t* MemRegionGet(size_t bytes, bool cap, bool zero) {
  bytes = Capped(bytes, cap);
  if (bytes > SIZE_MAX - MEM_GRANULE) return nullptr;
  size_t committed = MemRoundUp(bytes, MEM_COMMIT_UNIT);
  size_t reserved = MemRoundUp(committed, MEM_GRANULE);
  if (reserved == MEM_GRANULE) {
    if (auto* base = static_cast<uint8_t*>(FromCache())) {
      size_t now = MemTableCommittedSize(base);
      if (SetCommitted(base, now, committed)) {
        if (zero) memset(base, 0, now < committed ? now : committed);
        return base;
      }
      MemTableRelease(base);
      MemOsRelease(base, MEM_GRANULE);
    }
  }
  void* base = MemOsReserve(reserved);
  if (!base) return nullptr;
  if (!MemOsCommit(base, committed)) {
    MemOsRelease(base, reserved);
    return nullptr;
  }
  MemTableReserve(base, reserved);
  MemTableCommitted(base, committed);
  return static_cast<uint8_t*>(base);
}

void MemRegionGiveBack(void* base) {
  MemTableSetPage(base, false);
  size_t reserved = MemTableReservedSize(base);
  if (reserved == MEM_GRANULE && ToCache(base)) return;
  MemTableRelease(base);
  MemOsRelease(base, reserved);
}

size_t MemRegionSize(const void* base) { return MemTableCommittedSize(base); }

bool MemRegionResizeInPlace(void* base, size_t bytes, uint32_t flags, bool cap) {
  bytes = Capped(bytes, cap);
  if (bytes > SIZE_MAX - MEM_GRANULE) return false;
  uint8_t* b = static_cast<uint8_t*>(base);
  size_t now = MemTableCommittedSize(base);
  size_t want = MemRoundUp(bytes, MEM_COMMIT_UNIT);
  if (want > now && (now % MEM_GRANULE == 0 || want > MemTableReservedSize(base))) return false;
  if (!SetCommitted(b, now, want)) return false;
  if (want < now && (flags & ARENA_CLEAR_PAGES)) memset(b + bytes, 0, want - bytes);
  return true;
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
