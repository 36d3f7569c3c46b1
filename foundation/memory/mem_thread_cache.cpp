// Per-thread state of the default arena: taking a heap and a cache for the current epoch,
// overflow and refill in batches, and giving both back when the thread ends.
#include "foundation/memory/mem_thread_cache.h"

#include <pthread.h>

#include <array>
#include <iterator>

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
  for (int k = 0; k < MEM_CACHE_CLASSES; k++) {
    c.heads[k] = nullptr;
    c.counts[k] = 0;
  }
  c.largeCount = 0;
  c.heap = nullptr;
  c.heapPages = MEM_TABLE_NO_PAGES;
}

constexpr size_t VarClassSize(int k) {
  if (k < 14) return size_t(k + 2) * MEM_ALIGN;
  return size_t(8 + (k - 14) % 8) << (5 + (k - 14) / 8);
}
static_assert(VarClassSize(MEM_VAR_CLASSES - 1) == MEM_VAR_CLASS_LARGEST);

constexpr MemCacheTables MakeTables() {
  MemCacheTables t{};
  for (size_t i = 0; i < std::size(t.classOfRequest); i++) {
    // Below 16 a small request's class; from 17 on the class of a variable block of 16 i bytes.
    size_t block = MEM_ALIGN * (i < 17 ? 17 : i);
    t.classOfRequest[i] = uint8_t(i < 16 ? i : MEM_CACHE_VAR_FIRST + MemVarClassAbove(block));
  }
  for (size_t i = 0; i < std::size(t.classOfBlock); i++) {
    int k = MemVarClass(MEM_ALIGN * i);
    t.classOfBlock[i] = k < 0 ? MEM_CACHE_NO_CLASS : uint8_t(MEM_CACHE_VAR_FIRST + k);
  }
  for (int k = 0; k < MEM_SMALL_CLASSES; k++) t.classOfBlock[MEM_CACHE_SMALL_AT + k] = uint8_t(k);
  for (int c = 0; c < MEM_CACHE_CLASSES; c++) {
    if (c < MEM_CACHE_VAR_FIRST) {
      t.depth[c] = MEM_CACHE_DEPTH;
      continue;
    }
    // Variable blocks: about MEM_VAR_CLASS_BYTES of a class, one to sixteen.
    size_t size = VarClassSize(c - MEM_CACHE_VAR_FIRST);
    size_t n = MEM_VAR_CLASS_BYTES / size;
    t.depth[c] = uint8_t(n < 1 ? 1 : n > 16 ? 16 : n);
    t.classBytes[c] = uint16_t(size);
  }
  return t;
}

}  // namespace

constexpr MemCacheTables g_memCacheTables = MakeTables();

namespace {

// A kept variable block of class k as the cache left it: readable, in a variable page of heap
// h, marked in use, of its class and carrying the heap in its second word.
bool VarSound(MemArena* h, int k, uint8_t* p) {
  if (!MemTableProbe(p - 2, 2 + 2 * sizeof(void*))) return false;
  MemRegionHead* r = MemPageRegion(p);
  if (!r || r->arena != h || MemRegionKind(r) != MEMPAGE_VARIABLE ||
      (reinterpret_cast<uintptr_t>(p) & (MEM_ALIGN - 1)) != 0) {
    return false;
  }
  uint16_t head = MemVarHeader(p);
  return (head & MEM_VAR_IN_USE) && MemVarClass(head & MEM_VAR_SIZE_MASK) == k &&
         MemLink(p, 1) == reinterpret_cast<uint8_t*>(h);
}

bool VarListSound(MemThreadCache& c, int k) {
  int count = 0;
  const int at = MEM_CACHE_VAR_FIRST + k;
  for (uint8_t* p = static_cast<uint8_t*>(c.heads[at]); p; p = MemLink(p, 0)) {
    if (++count > c.counts[at] || !VarSound(c.heap, k, p)) return false;
  }
  return count == c.counts[at];
}

void Emptied(MemThreadCache& c, int at) {
  c.heads[at] = nullptr;
  c.counts[at] = 0;
}

// Gives the kept variable blocks back to their pages, under the heap's lock; with `test`, a
// class whose list is damaged stays as it is.
bool GiveBackVariable(MemThreadCache& c, bool test) {
  bool sound = true;
  for (int k = 0; k < MEM_VAR_CLASSES; k++) {
    const int at = MEM_CACHE_VAR_FIRST + k;
    if (!c.heads[at]) continue;
    if (test && !VarListSound(c, k)) {
      sound = false;
      continue;
    }
    for (uint8_t* p = static_cast<uint8_t*>(c.heads[at]); p;) {
      uint8_t* next = MemLink(p, 0);
      MemVariableRelease(MemRegionOf(p), p);
      p = next;
    }
    Emptied(c, at);
  }
  return sound;
}

// Gives the kept large blocks' regions back, under the heap's lock.
void GiveBackLarge(MemThreadCache& c) {
  while (c.largeCount) {
    MemRegionHead* r = c.large[--c.largeCount];
    MemDropPage(r->arena, r->desc);
  }
}

// Moves up to `count` blocks of class k back to the heap's list; under the heap's lock.
void GiveBack(MemThreadCache& c, int k, int count) {
  for (; count > 0 && c.heads[k]; count--) {
    void* p = c.heads[k];
    c.heads[k] = MemLink(p, 0);
    c.counts[k]--;
    MemSmallPush(MemRegionOf(p), p);
  }
  if (!c.heads[k]) Emptied(c, k);
}

// Keeps block p of class k on its list.
void Push(MemThreadCache& c, int k, void* p) {
  MemLink(p, 0) = static_cast<uint8_t*>(c.heads[k]);
  c.heads[k] = p;
  c.counts[k]++;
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
  if (!c.heap) {
    c.heap = MemHeapTake(a);
    bool numbered = c.heap && c.heap->heapSerial;
    c.heapPages = numbered ? MemTableHeapPage(c.heap->heapSerial) : MEM_TABLE_NO_PAGES;
  }
  return c.heap ? c.heap : a;
}

bool MemCacheKeepSlow(void* p, int k) {
  MemThreadCache& c = t_memCache;
  if (!MemCacheCurrent(c) || !c.heap) return false;
  {
    MemArenaHold hold(c.heap);
    GiveBack(c, k, MEM_CACHE_BATCH);
  }
  Push(c, k, p);
  return true;
}

int MemCacheFreeRest(void* p, uint32_t word) {
  if (MemCacheListPage(word)) {
    if (!MemCacheVarPage(word) && MemCacheKeepSlow(p, MemTableClass(word))) return 1;
  } else if (MemOwnPageKind(word) == MEMPAGE_LARGE) {
    MemRegionHead* r = MemRegionOf(p);
    if (MemIsLargeBlock(r, p) && MemCacheLargePush(r)) return 1;
  }
  return MemReleaseHeld(p);
}

void MemCacheRefill(MemArena* h, int k) {
  MemThreadCache& c = t_memCache;
  if (h != MemOwnHeap()) return;
  while (c.counts[k] < MEM_CACHE_BATCH) {
    void* p = MemSmallPop(h, k);
    if (!p) break;
    Push(c, k, p);
  }
}

bool MemCacheLargePush(MemRegionHead* r) {
  MemThreadCache& c = t_memCache;
  if (c.largeCount >= MEM_CACHE_LARGE) return false;
  size_t bytes = MemRegionSize(r);
  if (bytes > MEM_CACHE_LARGE_BYTES) return false;
  // Under the heap's lock, as every change of its committed total is made. A kept block counts
  // no block in use, so that freeing it again is refused.
  MemArenaHold hold(c.heap);
  if (r->used == 0) return false;
  r->used = 0;
  MemCommitSub(c.heap, bytes, false);
  c.large[c.largeCount] = r;
  c.largeReserved[c.largeCount] = MemTableReservedSize(r);
  c.largeBytes[c.largeCount++] = bytes;
  return true;
}

void* MemCacheLargePop(size_t n, uint32_t flags) {
  MemThreadCache& c = t_memCache;
  if (!MemCacheCurrent(c) || n <= g_memDefaultLarge.load(std::memory_order_relaxed) ||
      n > MEM_CACHE_LARGE_BYTES) {
    return nullptr;
  }
  size_t need = MemRoundUp(n + MEM_REGION_HEADER, MEM_COMMIT_UNIT);
  int pick = -1;
  size_t nearest = SIZE_MAX;
  for (int i = 0; i < c.largeCount; i++) {
    size_t have = c.largeBytes[i];
    // A region whose reservation is full grows no further in place.
    if (c.largeReserved[i] < need || (have < need && have % MEM_GRANULE == 0)) continue;
    size_t off = have > need ? have - need : need - have;
    if (off < nearest) {
      nearest = off;
      pick = i;
      if (off == 0) break;
    }
  }
  if (pick < 0) return nullptr;
  MemRegionHead* r = c.large[pick];
  {
    MemArenaHold hold(c.heap);
    if (!MemCommitAdd(c.heap, need)) return nullptr;
    // The choice above leaves the region a size it takes in place.
    MemRegionRecommit(r, c.largeBytes[pick], need, c.largeReserved[pick], c.heap->flags);
    r->used = 1;
  }
  c.largeCount--;
  c.large[pick] = c.large[c.largeCount];
  c.largeBytes[pick] = c.largeBytes[c.largeCount];
  c.largeReserved[pick] = c.largeReserved[c.largeCount];
  uint8_t* p = reinterpret_cast<uint8_t*>(r) + MEM_REGION_HEADER;
  if (flags & MEMF_CLEAR) memset(p, 0, need - MEM_REGION_HEADER);
  return p;
}

bool MemCacheFlushOwn(MemArena* a) {
  MemThreadCache& c = t_memCache;
  if (!a || !MemCacheCurrent(c) || !c.heap || a != MemDefaultArenaIfAny()) return true;
  MemArenaHold hold(c.heap);
  for (int k = 0; k < MEM_SMALL_CLASSES; k++) GiveBack(c, k, MEM_CACHE_DEPTH);
  GiveBackLarge(c);
  return GiveBackVariable(c, true);
}

bool MemCacheVarMakeRoom(MemArena* h, size_t b) {
  MemThreadCache& c = t_memCache;
  if (h != MemOwnHeap()) return false;
  size_t enough = h->owner->limited.load(std::memory_order_relaxed) ? b : MEM_VAR_KEPT_BEFORE_PAGE;
  size_t kept = 0;
  for (int at = MEM_CACHE_VAR_FIRST; at < MEM_CACHE_CLASSES && kept < enough; at++) {
    for (auto* p = static_cast<uint8_t*>(c.heads[at]); p && kept < enough; p = MemLink(p, 0)) {
      kept += MemVarSize(p);
    }
  }
  if (kept < enough) return false;
  GiveBackVariable(c, false);
  return true;
}

void MemCacheNewEpoch() { g_memCacheEpoch.fetch_add(1); }
