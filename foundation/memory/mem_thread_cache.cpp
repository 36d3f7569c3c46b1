// Per-thread state of the default arena: taking a heap and a cache for the current epoch,
// overflow and refill in batches, and giving both back when the thread ends.
#include "foundation/memory/mem_thread_cache.h"

#include <pthread.h>

#include "foundation/memory/mem_heap.h"

constinit thread_local MemThreadCache t_memCache{};
constinit std::atomic<uint32_t> g_memCacheEpoch{1};

namespace {

constexpr uint8_t CACHE_FRESH = 0;
constexpr uint8_t CACHE_ARMED = 1;
constexpr uint8_t CACHE_CLOSED = 2;

pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;
pthread_key_t g_key;
bool g_keyMade = false;

void Forget(MemThreadCache& c) {
  for (int k = 0; k < MEM_SMALL_CLASSES; k++) {
    c.heads[k] = nullptr;
    c.counts[k] = 0;
  }
  c.heap = nullptr;
}

// Moves up to `count` blocks of class k back to the heap's list; under the heap's lock.
void GiveBack(MemThreadCache& c, int k, int count) {
  for (; count > 0 && c.heads[k]; count--) {
    void* p = c.heads[k];
    c.heads[k] = MemLink(p, 0);
    c.counts[k]--;
    MemSmallPush(MemRegionOf(p), p);
  }
}

// A thread that ends gives its blocks back and leaves its heap to whoever adopts it; from then
// on it frees into the heaps and allocates from the arena itself (destructors of other thread
// data may still do both after this one).
void ThreadEnds(void* cache) {
  MemThreadCache& c = *static_cast<MemThreadCache*>(cache);
  MemCacheFlushOwn(MemDefaultArenaIfAny());
  if (MemArena* heap = MemOwnHeap()) MemHeapOrphan(heap);
  Forget(c);
  c.epoch = 0;
  c.state = CACHE_CLOSED;
}

void MakeKey() { g_keyMade = pthread_key_create(&g_key, ThreadEnds) == 0; }

// Makes the cache usable in the current epoch: a heap and blocks of an older one belong to an
// arena that is gone. A fresh cache is armed first so that its thread's end gives the blocks
// back; false when it cannot be, or the thread is ending.
bool Adopt(MemThreadCache& c) {
  if (c.state == CACHE_CLOSED) return false;
  if (c.state == CACHE_FRESH) {
    pthread_once(&g_keyOnce, MakeKey);
    if (!g_keyMade || pthread_setspecific(g_key, &c) != 0) {
      c.state = CACHE_CLOSED;
      return false;
    }
    c.state = CACHE_ARMED;
  }
  if (!MemCacheCurrent(c)) {
    Forget(c);
    c.epoch = g_memCacheEpoch.load(std::memory_order_relaxed);
  }
  return true;
}

}  // namespace

MemArena* MemThreadHeapSlow(MemArena* a) {
  MemThreadCache& c = t_memCache;
  if (!MemCacheCurrent(c) && !Adopt(c)) return a;
  if (!c.heap) c.heap = MemHeapTake(a);
  return c.heap ? c.heap : a;
}

bool MemCachePushSlow(int k, void* p) {
  MemThreadCache& c = t_memCache;
  if (!MemCacheCurrent(c) || !c.heap) return false;
  if (c.counts[k] >= MEM_CACHE_DEPTH) {
    MemArenaHold hold(c.heap);
    GiveBack(c, k, MEM_CACHE_BATCH);
  }
  MemLink(p, 0) = static_cast<uint8_t*>(c.heads[k]);
  c.heads[k] = p;
  c.counts[k]++;
  return true;
}

void MemCacheRefill(MemArena* h, int k) {
  MemThreadCache& c = t_memCache;
  if (h != MemOwnHeap()) return;
  while (c.counts[k] < MEM_CACHE_BATCH) {
    void* p = MemSmallPop(h, k);
    if (!p) break;
    MemLink(p, 0) = static_cast<uint8_t*>(c.heads[k]);
    c.heads[k] = p;
    c.counts[k]++;
  }
}

void MemCacheFlushOwn(MemArena* a) {
  MemThreadCache& c = t_memCache;
  if (!a || !MemCacheCurrent(c) || !c.heap || a != MemDefaultArenaIfAny()) return;
  MemArenaHold hold(c.heap);
  for (int k = 0; k < MEM_SMALL_CLASSES; k++) GiveBack(c, k, MEM_CACHE_DEPTH);
}

void MemCacheNewEpoch() { g_memCacheEpoch.fetch_add(1); }
