// Per-thread state of the default arena: the thread's heap (see mem_heap.h) and a cache of a
// few freed small blocks of each class, which serves the thread's next requests of that class
// without any lock. Only blocks of the thread's own heap are cached; they still count as in use
// in their heap. A thread gives them back when a class overflows, when it inspects the arena,
// and when it ends. Dropping the default arena starts a new epoch, and heaps and blocks of an
// older one are forgotten.
#pragma once
#include <atomic>

#include "foundation/memory/mem_internal.h"

constexpr int MEM_CACHE_DEPTH = 16;  // blocks a thread keeps of one class
constexpr int MEM_CACHE_BATCH = 8;   // blocks moved between the heap and a cache in one hold

struct MemThreadCache {
  uint32_t epoch;  // the default arena's epoch the heap and blocks belong to; 0 for none
  uint8_t state;   // fresh, armed (the thread's end gives the blocks back) or closed
  uint8_t counts[MEM_SMALL_CLASSES];
  MemArena* heap;  // the thread's heap in the epoch, null until its first request
  void* heads[MEM_SMALL_CLASSES];
};

extern constinit thread_local MemThreadCache t_memCache;
extern constinit std::atomic<uint32_t> g_memCacheEpoch;

inline bool MemCacheCurrent(const MemThreadCache& c) {
  return c.epoch == g_memCacheEpoch.load(std::memory_order_relaxed);
}

// The calling thread's heap of the current epoch, or null.
inline MemArena* MemOwnHeap() {
  MemThreadCache& c = t_memCache;
  return MemCacheCurrent(c) ? c.heap : nullptr;
}

// The calling thread's heap of the default arena `a`, made or adopted on its first request; `a`
// itself when the thread can have none (it is ending, or the ceiling leaves no room for one).
MemArena* MemThreadHeapSlow(MemArena* a);
inline MemArena* MemThreadHeap(MemArena* a) {
  MemThreadCache& c = t_memCache;
  return c.heap && MemCacheCurrent(c) ? c.heap : MemThreadHeapSlow(a);
}

// Where this thread's requests on arena `a` make their blocks: its heap when `a` is the default
// arena, else `a`.
inline MemArena* MemHeapFor(MemArena* a) {
  return a == MemDefaultArenaIfAny() ? MemThreadHeap(a) : a;
}

// A block of class k from this thread's cache, or null.
inline void* MemCachePop(int k) {
  MemThreadCache& c = t_memCache;
  void* p = c.heads[k];
  if (!p || !MemCacheCurrent(c)) return nullptr;
  c.heads[k] = MemLink(p, 0);
  c.counts[k]--;
  return p;
}

// Keeps a freed small block of this thread's own heap; false when the thread keeps none and
// the block goes back to the heap.
bool MemCachePushSlow(int k, void* p);
inline bool MemCachePush(void* p) {
  MemThreadCache& c = t_memCache;
  int k = MemSmallClass(p);
  if (c.counts[k] >= MEM_CACHE_DEPTH || !MemCacheCurrent(c)) return MemCachePushSlow(k, p);
  MemLink(p, 0) = static_cast<uint8_t*>(c.heads[k]);
  c.heads[k] = p;
  c.counts[k]++;
  return true;
}

// Under the lock of this thread's heap `h`, after a request of class k missed the cache: moves
// a batch of the heap's free blocks of that class into the cache.
void MemCacheRefill(MemArena* h, int k);
// Gives this thread's cached blocks back to its heap when `a` is the default arena.
void MemCacheFlushOwn(MemArena* a);
// The default arena is about to go: every heap and cached block of the current epoch is
// forgotten.
void MemCacheNewEpoch();
