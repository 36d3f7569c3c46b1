// Per-thread state of the default arena: the thread's heap (see mem_heap.h) and a cache of
// freed blocks of its own heap, which serves the thread's next requests of their class without
// any lock: a few small blocks of each class, variable blocks in classes of their own (one array
// of lists for both, chosen without a branch), and a few large blocks of up to two 64 KB units.
// Cached small and variable blocks still count as in use in their heap; a cached large block
// counts neither as a block in use nor in the committed total, as a given-back region does not,
// until it is handed out again. A thread gives its blocks back when a class overflows, when it
// inspects the arena, when its heap needs a new variable page, and when it ends. Dropping the
// default arena starts a new epoch, and heaps and blocks of an older one are forgotten.
//
// A heap carves its variable blocks in the sizes of the cache's classes, eight to a doubling
// above 256 bytes, so that every cached block of a class serves every request of that class; a
// request whose class has none kept takes one of the next classes up to twice its size, before
// the heap carves a new one. A cached variable block is linked through its first word and
// carries its heap in its second, which inspection tests before it gives the block back.
#pragma once
#include <algorithm>
#include <atomic>

#include "foundation/memory/mem_internal.h"

constexpr int MEM_CACHE_DEPTH = 64;  // blocks a thread keeps of one small class
constexpr int MEM_CACHE_BATCH = 32;   // blocks moved between the heap and a cache in one hold
constexpr int MEM_VAR_CLASSES = 63;
constexpr size_t MEM_VAR_CLASS_LARGEST = 16384;  // the largest variable class size
constexpr size_t MEM_VAR_CLASS_BYTES = 32768;    // a thread keeps about this much of one class
// Variable blocks a thread keeps beyond which its heap gives them back before taking a page.
constexpr size_t MEM_VAR_KEPT_BEFORE_PAGE = 65536;
// Classes above its own that a variable request may take a kept block of: up to a doubling.
constexpr int MEM_VAR_CLASSES_UP = 8;
// Large blocks a thread keeps, each of at most MEM_CACHE_LARGE_BYTES committed; a request takes
// the one whose reservation holds it and whose committed size is nearest, which then commits
// exactly what a new block of the request would (growing or shrinking costs no system call),
// when the ceiling allows it.
constexpr int MEM_CACHE_LARGE = 8;
constexpr size_t MEM_CACHE_LARGE_BYTES = 2 * MEM_GRANULE;

// The class size of a variable block of b bytes (a multiple of 16, at least 32), or b itself
// above the largest class.
constexpr size_t MemVarClassRound(size_t b) {
  if (b <= 256 || b > MEM_VAR_CLASS_LARGEST) return b;
  size_t step = size_t(1) << (60 - __builtin_clzll(b - 1));
  return (b + step - 1) & ~(step - 1);
}

// The class of a block of b bytes rounded up (MemVarClassRound), b at most the largest class.
constexpr int MemVarClassAbove(size_t b) {
  if (b <= 256) return int(b / MEM_ALIGN) - 2;
  int e = 63 - __builtin_clzll(b - 1);
  return 7 + (e - 8) * 8 + int((b - 1) >> (e - 3));
}

// The largest class that a block of s bytes covers, or -1 for none.
constexpr int MemVarClass(size_t s) {
  if (s < 256) return int(s / MEM_ALIGN) - 2;
  int e = 63 - __builtin_clzll(s);
  int k = 14 + (e - 8) * 8 + int((s >> (e - 3)) & 7);
  return k < MEM_VAR_CLASSES ? k : -1;
}

// The cache's classes: the small classes first, then the variable ones, so that one array of
// lists serves both and neither a request nor a free has to choose between them by a test.
constexpr int MEM_CACHE_VAR_FIRST = MEM_SMALL_CLASSES;
constexpr int MEM_CACHE_CLASSES = MEM_CACHE_VAR_FIRST + MEM_VAR_CLASSES;
constexpr uint8_t MEM_CACHE_NO_CLASS = 0xFF;

struct MemCacheTables {
  // By (n + 17 for a variable request) / 16, the class of a request of n bytes up to
  // MEM_VAR_CLASS_LARGEST - 2: a small class, or the class of its variable block rounded up.
  uint8_t classOfRequest[MEM_VAR_CLASS_LARGEST / MEM_ALIGN + 1];
  // By size / 16, the class a variable block of that size covers (MemVarClass), or none.
  uint8_t classOfBlock[4096];
  // Blocks a thread keeps of class c; 0 for MEM_CACHE_NO_CLASS, so that one test refuses both.
  uint8_t depth[256];
  uint16_t classBytes[MEM_CACHE_CLASSES];  // a variable class's block size
};
extern const MemCacheTables g_memCacheTables;
// Where `classOfBlock` gives the small classes: sizes no variable block of a heap reaches in use,
// since a heap's blocks beyond its large threshold (at most 16383 bytes) are large ones.
constexpr size_t MEM_CACHE_SMALL_AT = 4096 - MEM_SMALL_CLASSES;

// `when` ? a : b, computed without a branch, for choices between small and variable blocks:
// their sizes are mixed, so a branch on the kind would be mispredicted as often as taken. (The
// compiler turns a plain choice back into a branch by copying the code behind it.)
inline uintptr_t MemPick(bool when, uintptr_t a, uintptr_t b) {
#if defined(__x86_64__)
  __asm__("test %[when], %[when]\n\tcmovnz %[a], %[b]"
          : [b] "+r"(b)
          : [a] "r"(a), [when] "r"(uintptr_t(when))
          : "cc");
  return b;
#else
  uintptr_t all = uintptr_t(0) - uintptr_t(when);
  return (a & all) | (b & ~all);
#endif
}

// The default arena's large threshold is `threshold` (see g_memDefaultLarge and
// g_memCacheLimit).
inline void MemSetDefaultLarge(uint16_t threshold) {
  g_memDefaultLarge.store(threshold, std::memory_order_relaxed);
  g_memCacheLimit.store(uint16_t(std::min<size_t>(threshold, MEM_VAR_CLASS_LARGEST - 2)),
                        std::memory_order_relaxed);
}
// Whether the caches' lists may serve a request of n bytes.
inline bool MemCacheServes(size_t n) {
  return n - 1 < g_memCacheLimit.load(std::memory_order_relaxed);
}

// The class of a request of n bytes, 1 to MEM_VAR_CLASS_LARGEST - 2.
inline int MemCacheClassOf(size_t n) {
  return g_memCacheTables.classOfRequest[(n + 17 * size_t(n >= MEM_SMALL_LIMIT)) / MEM_ALIGN];
}

struct MemThreadCache {
  uint32_t epoch;  // the default arena's epoch the heap and blocks belong to; 0 for none
  uint8_t state;   // fresh, armed (the thread's end gives the blocks back) or closed
  MemArena* heap;  // the thread's heap in the epoch, null until its first request
  // What the table's words of the heap's pages hold under MEM_TABLE_HEAP_MASK; without a heap
  // (or one without a serial number) MEM_TABLE_NO_PAGES, which no word holds. No page of a heap
  // of an older epoch is left to match.
  uint32_t heapPages = MEM_TABLE_NO_PAGES;
  // Blocks kept of each class, and zeros behind the last, so that the classes above one are
  // read in one word and MEM_CACHE_NO_CLASS has a count.
  uint8_t counts[256];
  int largeCount;
  MemRegionHead* large[MEM_CACHE_LARGE];
  size_t largeBytes[MEM_CACHE_LARGE];     // each one's committed bytes
  size_t largeReserved[MEM_CACHE_LARGE];  // and reserved ones
  void* heads[MEM_CACHE_CLASSES];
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

// The first block kept of class c, taken, for a request that the cache serves; null when the
// class keeps none. As MemSmallPop, it fetches the block that comes next into the cache.
inline void* MemCachePop(int c) {
  MemThreadCache& t = t_memCache;
  void* p = t.heads[c];
  if (!p || !MemCacheCurrent(t)) return nullptr;
  uint8_t* next = MemLink(p, 0);
  t.heads[c] = next;
  __builtin_prefetch(next, 1);
  t.counts[c]--;
  return p;
}

// The usable bytes of a kept block of class c.
inline size_t MemCacheUsable(int c, void* p) {
  if (c < MEM_CACHE_VAR_FIRST) return MemSmallUsable(c);
  return (MemVarHeaderNow(static_cast<uint8_t*>(p)) & MEM_VAR_SIZE_MASK) - 2;
}

// A variable block of one of the classes above c, up to twice its size, or null.
inline void* MemCacheVarPopAbove(int c) {
  // The counts of the classes above c within a doubling, one byte each (none lies beyond the
  // last class).
  static_assert(MEM_VAR_CLASSES_UP == sizeof(uint64_t));
  uint64_t near;
  memcpy(&near, &t_memCache.counts[c + 1], sizeof near);
  return near ? MemCachePop(c + 1 + __builtin_ctzll(near) / 8) : nullptr;
}

// A large block for a request of n bytes from this thread's cache, or null.
void* MemCacheLargePop(size_t n, uint32_t flags);

// A request of n bytes on the default arena served from this thread's cache (zero-filled with
// MEMF_CLEAR), or null when the cache has no block of its class. The default arena exists while
// the cache holds blocks of the current epoch.
inline void* MemCacheAlloc(size_t n, uint32_t flags) {
  if (!MemCacheServes(n)) return n && t_memCache.largeCount ? MemCacheLargePop(n, flags) : nullptr;
  int c = MemCacheClassOf(n);
  void* p = MemCachePop(c);
  if (!p && c >= MEM_CACHE_VAR_FIRST) p = MemCacheVarPopAbove(c);
  if (p && (flags & MEMF_CLEAR)) memset(p, 0, MemCacheUsable(c, p));
  return p;
}

// The cache class of block p of a small or variable page of this thread's heap, whose table word
// is `word`, chosen without a test, so that frees of mixed sizes find no branch to mispredict;
// MEM_CACHE_NO_CLASS for a variable block too large to keep. A small block's class is its
// page's, from the word; a variable block's comes from its header, which is read whatever the
// kind (a small block's is readable, and in the line the free writes), so that the read need
// not wait for the table.
inline int MemCacheClassOfBlock(void* p, uint32_t word, bool variable) {
  size_t head = MemVarHeaderNow(static_cast<uint8_t*>(p)) / MEM_ALIGN;
  size_t small = MEM_CACHE_SMALL_AT + size_t(MemTableClass(word));
  return g_memCacheTables.classOfBlock[MemPick(variable, head, small)];
}

// Keeps block p of class c of this thread's own heap when the class has room: true when kept.
inline bool MemCacheKeep(void* p, int c, bool variable) {
  MemThreadCache& t = t_memCache;
  if (t.counts[c] >= g_memCacheTables.depth[c]) return false;
  // A kept variable block carries its heap in its second word, for inspection; a small one may
  // be too short for that, and has it in its first, which the link then takes.
  MemLink(p, variable) = reinterpret_cast<uint8_t*>(t.heap);
  MemLink(p, 0) = static_cast<uint8_t*>(t.heads[c]);
  t.heads[c] = p;
  t.counts[c]++;
  return true;
}

// A small block of a full class: the class gives a batch back to the heap, then keeps p; false
// when the thread keeps none.
bool MemCacheKeepSlow(void* p, int c);

// Keeps the freed large block of region r of this thread's own heap; false when it does not.
bool MemCacheLargePush(MemRegionHead* r);

// The page kind of table word `word` when its page belongs to this thread's heap, else
// MEM_NOT_OWN. The word changes together with the region's tag, so the region header stays
// untouched.
constexpr int MEM_NOT_OWN = 7;
inline int MemOwnPageKind(uint32_t word) {
  return (word & MEM_TABLE_HEAP_MASK) == t_memCache.heapPages ? MemTableKind(word) : MEM_NOT_OWN;
}
// Whether table word `word` is of a page of this thread's heap whose blocks the cache's lists
// keep: small or variable, the two kinds whose low two bits are clear.
static_assert(MEMPAGE_VARIABLE == 0 && MEMPAGE_SMALL == 4 && (MEMPAGE_FIXED & 3) &&
              (MEMPAGE_LARGE & 3) && (MEMPAGE_SPARE & 3));
constexpr uint32_t MEM_CACHE_LIST_MASK = MEM_TABLE_HEAP_MASK | uint32_t(3) << MEM_TABLE_KIND_SHIFT;
inline bool MemCacheListPage(uint32_t word) {
  return (word & MEM_CACHE_LIST_MASK) == t_memCache.heapPages;
}
// Of such a word, whether its page is a variable one.
inline bool MemCacheVarPage(uint32_t word) {
  return !(word & uint32_t(MEMPAGE_SMALL) << MEM_TABLE_KIND_SHIFT);
}

// Keeps block p, whose table word is `word`, when it is a small or variable block of this
// thread's own heap and its class has room: true when kept.
[[gnu::always_inline]] inline bool MemCacheKeepFast(void* p, uint32_t word) {
  if (!MemCacheListPage(word)) [[unlikely]] return false;
  bool variable = MemCacheVarPage(word);
  return MemCacheKeep(p, MemCacheClassOfBlock(p, word, variable), variable);
}

// MemArenaRelease of block p, whose table word is `word`, when MemCacheKeepFast did not keep it:
// a small block of a full class, a large block of this thread's heap, or a block released
// otherwise (MemReleaseHeld). Out of line, so that the callers' fast paths need no stack frame.
[[gnu::noinline]] int MemCacheFreeRest(void* p, uint32_t word);

// MemArenaRelease of block p: kept by this thread's cache when it can be.
[[gnu::always_inline]] inline int MemCacheFree(void* p) {
  uint32_t word = MemTableWord(p);
  return MemCacheKeepFast(p, word) ? 1 : MemCacheFreeRest(p, word);
}

// A kept block of the class of a request of n bytes, or of a class above it as MemCacheAlloc
// takes one, taken, or null; zero-filling is the caller's.
inline void* MemCacheTake(size_t n) {
  if (!MemCacheServes(n)) return nullptr;
  int c = MemCacheClassOf(n);
  void* p = MemCachePop(c);
  return p || c < MEM_CACHE_VAR_FIRST ? p : MemCacheVarPopAbove(c);
}

// A resize of block p to n bytes through the cache, when p is a small or variable block of this
// thread's own heap, n is 1 to MEM_VAR_CLASS_LARGEST - 2 and the block may move: p itself when
// it stays, else a kept block of the new size's class with the bytes moved and p kept in its
// place; null when none of this can be. A small block stays while the new size keeps its class,
// a variable one while the new size takes at least half of it.
[[gnu::always_inline]] inline void* MemCacheResize(void* p, size_t n, uint32_t flags) {
  uint32_t word = MemTableWord(p);
  if (!MemCacheListPage(word) || !MemCacheServes(n) || (flags & MEMF_KEEP_PLACE)) [[unlikely]] {
    return nullptr;
  }
  bool variable = MemCacheVarPage(word);
  int from = MemCacheClassOfBlock(p, word, variable);
  size_t size = MemVarHeaderNow(static_cast<uint8_t*>(p)) & MEM_VAR_SIZE_MASK;
  size_t usable = MemPick(variable, size - 2, MemSmallUsable(from));
  int to = MemCacheClassOf(n);
  size_t rounded =
      MemPick(to >= MEM_CACHE_VAR_FIRST, g_memCacheTables.classBytes[to], MemVarBlockBytes(n));
  bool half = (n <= usable) & (2 * rounded >= usable + 2);
  if (MemPick(variable, half, to == from)) {
    if ((flags & MEMF_CLEAR) && usable > n) memset(static_cast<uint8_t*>(p) + n, 0, usable - n);
    return p;
  }
  void* q = MemCachePop(to);
  if (!q && (to < MEM_CACHE_VAR_FIRST || !(q = MemCacheVarPopAbove(to)))) return nullptr;
  if (flags & MEMF_CLEAR) memset(q, 0, MemCacheUsable(to, q));
  memcpy(q, p, usable < n ? usable : n);
  if (!MemCacheKeep(p, from, variable)) MemCacheFreeRest(p, word);
  return q;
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
