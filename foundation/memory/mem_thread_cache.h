// Per-thread state of the default arena: the thread's heap (see mem_heap.h) and a cache of
// freed blocks of its own heap, which serves the thread's next requests of their class without
// any lock: a few small blocks of each class, variable blocks in classes of their own, and a few
// large blocks of up to two 64 KB units. Cached small and variable blocks still count as in use
// in their heap; a cached large block counts neither as a block in use nor in the committed
// total, as a given-back region does not, until it is handed out again. A thread gives
// its blocks back when a class overflows, when it inspects the arena, when its heap needs a new
// variable page, and when it ends. Dropping the default arena starts a new epoch, and heaps and
// blocks of an older one are forgotten.
//
// A heap carves its variable blocks in the sizes of the cache's classes, eight to a doubling
// above 256 bytes, so that every cached block of a class serves every request of that class; a
// request whose class has none kept takes one of the next classes up to twice its size, before
// the heap carves a new one. A cached variable block is linked through its first word and
// carries its heap in its second, which inspection tests before it gives the block back.
#pragma once
#include <atomic>

#include "foundation/memory/mem_internal.h"

constexpr int MEM_CACHE_DEPTH = 16;  // blocks a thread keeps of one small class
constexpr int MEM_CACHE_BATCH = 8;   // blocks moved between the heap and a cache in one hold
constexpr int MEM_VAR_CLASSES = 63;
constexpr size_t MEM_VAR_CLASS_LARGEST = 16384;  // the largest variable class size
constexpr size_t MEM_VAR_CLASS_BYTES = 32768;    // a thread keeps about this much of one class
// Variable blocks a thread keeps beyond which its heap gives them back before taking a page.
constexpr size_t MEM_VAR_KEPT_BEFORE_PAGE = 65536;
// Classes above its own that a variable request may take a kept block of: up to a doubling.
constexpr int MEM_VAR_CLASSES_UP = 8;
// Large blocks a thread keeps, each of at most MEM_CACHE_LARGE_BYTES committed; a request takes
// one of at least the bytes it needs and less than twice as many, when the ceiling allows them.
constexpr int MEM_CACHE_LARGE = 2;
constexpr size_t MEM_CACHE_LARGE_BYTES = 2 * MEM_GRANULE;

// The class size of a variable block of b bytes (a multiple of 16, at least 32), or b itself
// above the largest class.
inline size_t MemVarClassRound(size_t b) {
  if (b <= 256 || b > MEM_VAR_CLASS_LARGEST) return b;
  size_t step = size_t(1) << (60 - __builtin_clzll(b - 1));
  return (b + step - 1) & ~(step - 1);
}

// The class of a block of b bytes rounded up (MemVarClassRound), b at most the largest class.
inline int MemVarClassAbove(size_t b) {
  if (b <= 256) return int(b / MEM_ALIGN) - 2;
  int e = 63 - __builtin_clzll(b - 1);
  return 7 + (e - 8) * 8 + int((b - 1) >> (e - 3));
}

// The largest class that a block of s bytes covers, or -1 for none.
inline int MemVarClass(size_t s) {
  if (s < 256) return int(s / MEM_ALIGN) - 2;
  int e = 63 - __builtin_clzll(s);
  int k = 14 + (e - 8) * 8 + int((s >> (e - 3)) & 7);
  return k < MEM_VAR_CLASSES ? k : -1;
}

struct MemThreadCache {
  uint32_t epoch;  // the default arena's epoch the heap and blocks belong to; 0 for none
  uint8_t state;   // fresh, armed (the thread's end gives the blocks back) or closed
  uint8_t counts[MEM_SMALL_CLASSES];
  MemArena* heap;  // the thread's heap in the epoch, null until its first request
  void* heads[MEM_SMALL_CLASSES];
  uint8_t varCounts[MEM_VAR_CLASSES];
  size_t varBytes;  // the bytes of the variable blocks kept
  uint64_t varMask;  // bit k set while class k keeps a block
  int largeCount;
  MemRegionHead* large[MEM_CACHE_LARGE];
  size_t largeBytes[MEM_CACHE_LARGE];  // each one's committed bytes
  void* varHeads[MEM_VAR_CLASSES];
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

// A block of class k from this thread's cache, or null. A pop fetches the block that comes next
// into the cache, as the heap's lists do.
inline void* MemCachePop(int k) {
  MemThreadCache& c = t_memCache;
  void* p = c.heads[k];
  if (!p || !MemCacheCurrent(c)) return nullptr;
  c.heads[k] = MemLink(p, 0);
  __builtin_prefetch(c.heads[k], 1);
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

// A variable block for a request of n bytes from this thread's cache, or null: one of the
// request's class, else of the nearest class above it within MEM_VAR_CLASSES_UP.
inline void* MemCacheVarPop(size_t n, uint32_t flags) {
  MemThreadCache& c = t_memCache;
  uint64_t near = (c.varMask >> MemVarClassAbove(MemVarBlockBytes(n))) &
                  ((uint64_t(1) << (MEM_VAR_CLASSES_UP + 1)) - 1);
  if (!near || !MemCacheCurrent(c) || n > c.heap->largeThreshold) return nullptr;
  int k = MemVarClassAbove(MemVarBlockBytes(n)) + __builtin_ctzll(near);
  void* p = c.varHeads[k];
  c.varHeads[k] = MemLink(p, 0);
  __builtin_prefetch(c.varHeads[k], 1);
  if (--c.varCounts[k] == 0) c.varMask &= ~(uint64_t(1) << k);
  size_t size = MemVarSize(static_cast<uint8_t*>(p));
  c.varBytes -= size;
  if (flags & MEMF_CLEAR) memset(p, 0, size - 2);
  return p;
}

// A large block for a request of n bytes from this thread's cache, or null.
void* MemCacheLargePop(size_t n, uint32_t flags);

// A request of n bytes on the default arena served from this thread's cache (zero-filled with
// MEMF_CLEAR), or null when the cache has no block of its class. The default arena exists while
// the cache holds blocks of the current epoch.
inline void* MemCacheAlloc(size_t n, uint32_t flags) {
  if (n - 1 < MEM_SMALL_LIMIT - 1) {
    int k = int(n / MEM_SMALL_STEP);
    void* p = MemCachePop(k);
    if (p && (flags & MEMF_CLEAR)) memset(p, 0, MemSmallUsable(k));
    return p;
  }
  if (n <= MEM_VAR_CLASS_LARGEST - 2) return MemCacheVarPop(n, flags);
  return t_memCache.largeCount ? MemCacheLargePop(n, flags) : nullptr;
}

// Keeps a freed variable block of this thread's own heap; false when its class is full.
bool MemCacheVarPush(uint8_t* p);
// Keeps the freed large block of region r of this thread's own heap; false when it does not.
bool MemCacheLargePush(MemRegionHead* r);

// Keeps block p when it is a small, variable or large block of this thread's own heap; false when
// it must be released otherwise (MemReleaseHeld).
[[gnu::always_inline]] inline bool MemCacheFree(void* p) {
  MemRegionHead* r = MemPageRegion(p);
  if (!r || r->arena != MemOwnHeap()) return false;
  int kind = MemRegionKind(r);
  if (kind == MEMPAGE_SMALL) return MemCachePush(p);
  if (kind == MEMPAGE_VARIABLE) return MemCacheVarPush(static_cast<uint8_t*>(p));
  return kind == MEMPAGE_LARGE && MemIsLargeBlock(r, p) && MemCacheLargePush(r);
}

// Under the lock of this thread's heap `h`, after a request of class k missed the cache: moves
// a batch of the heap's free blocks of that class into the cache.
void MemCacheRefill(MemArena* h, int k);
// Gives this thread's cached blocks back to its heap when `a` is the default arena. A class of
// variable blocks whose list is damaged is left as it is; the answer is whether all were sound.
bool MemCacheFlushOwn(MemArena* a);
// Under the lock of this thread's heap `h`, about to take a variable page for a block of b
// bytes: gives the variable blocks this thread keeps back to their pages, when they could make
// room (under a ceiling) or amount to a page's worth; answers whether it did.
bool MemCacheVarMakeRoom(MemArena* h, size_t b);
// The default arena is about to go: every heap and cached block of the current epoch is
// forgotten.
void MemCacheNewEpoch();
