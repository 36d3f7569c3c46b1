// Per-thread caches of the default arena's small blocks: a thread keeps a few freed blocks of
// each class and serves its next requests of that class from them without the arena's lock.
// Cached blocks still count as in use in their arena; a thread gives them back when a class
// overflows, when it inspects the arena, and when it ends. Dropping the default arena starts a
// new epoch, and blocks cached in an older one are forgotten.
#pragma once
#include <atomic>

#include "foundation/memory/mem_internal.h"

constexpr int MEM_CACHE_DEPTH = 16;  // blocks a thread keeps of one class
constexpr int MEM_CACHE_BATCH = 8;   // blocks moved between the arena and a cache in one hold

struct MemThreadCache {
  uint32_t epoch;  // the default arena's epoch the blocks belong to; 0 for none
  uint8_t state;   // fresh, armed (the thread's end gives the blocks back) or closed
  uint8_t counts[MEM_SMALL_CLASSES];
  void* heads[MEM_SMALL_CLASSES];
};

extern constinit thread_local MemThreadCache t_memCache;
extern constinit std::atomic<uint32_t> g_memCacheEpoch;

// A block of class k from this thread's cache, or null.
inline void* MemCachePop(int k) {
  MemThreadCache& c = t_memCache;
  void* p = c.heads[k];
  if (!p || c.epoch != g_memCacheEpoch.load(std::memory_order_relaxed)) return nullptr;
  c.heads[k] = MemLink(p, 0);
  c.counts[k]--;
  return p;
}

// Keeps a freed small block of the default arena `a` (without its lock); false when this thread
// keeps none and the block goes back to the arena.
bool MemCachePushSlow(MemArena* a, int k, void* p);
inline bool MemCachePush(MemArena* a, void* p) {
  MemThreadCache& c = t_memCache;
  int k = MemSmallClass(p);
  if (c.counts[k] >= MEM_CACHE_DEPTH || c.epoch != g_memCacheEpoch.load(std::memory_order_relaxed)) {
    return MemCachePushSlow(a, k, p);
  }
  MemLink(p, 0) = static_cast<uint8_t*>(c.heads[k]);
  c.heads[k] = p;
  c.counts[k]++;
  return true;
}

// Under the lock of the default arena `a`, after a request of class k missed the cache: moves
// a batch of the arena's free blocks of that class into the cache.
void MemCacheRefill(MemArena* a, int k);
// Gives this thread's cached blocks back to `a` when they are the default arena's.
void MemCacheFlushOwn(MemArena* a);
// The default arena is about to go: every cached block of the current epoch is forgotten.
void MemCacheNewEpoch();
