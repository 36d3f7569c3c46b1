// The allocator's own records and the calls its modules share: arenas, page descriptors,
// region headers, the per-kind carvers and release routines, and the region layer.
#pragma once
#include <atomic>
#include <cstring>

#include "foundation/memory/mem_lock.h"
#include "foundation/memory/mem_region_table.h"
#include "foundation/memory/memory.h"

// Size classes of small blocks, 16 bytes a step. A block of class k takes 16 (k + 1) bytes: a
// class byte directly before the 16-byte aligned pointer, then 16 k + 15 usable bytes. A
// request of n bytes below 255 takes class n / 16. Each small page holds blocks of one class,
// which its word in the table also carries, so that a free learns the class without reading
// the block; the tail of a page too short for one more block stays unused.
//
//   class  requests   block  usable  MemSize      class  requests   block  usable  MemSize
//     0      0 - 15     16     15      12            8    128 - 143   144    143     140
//     1     16 - 31     32     31      28            9    144 - 159   160    159     156
//     2     32 - 47     48     47      44           10    160 - 175   176    175     172
//     3     48 - 63     64     63      60           11    176 - 191   192    191     188
//     4     64 - 79     80     79      76           12    192 - 207   208    207     204
//     5     80 - 95     96     95      92           13    208 - 223   224    223     220
//     6     96 - 111   112    111     108           14    224 - 239   240    239     236
//     7    112 - 127   128    127     124           15    240 - 254   256    255     252
//
// Every region opens with a 64-byte header (MemRegionHead padded to 16-byte steps), so the
// first block pointer of a region is at byte 64. Other figures that follow from it:
//   variable block: a 16-bit header directly before the pointer; the block size is the
//     request + 2 rounded up to 16 (at least 32), the usable size the block size - 2 (a heap
//     of the default arena rounds the block size further up to its class, mem_thread_cache.h);
//   variable page of p committed bytes: the sentinel takes the last 18 bytes (header, then
//     the two links at p - 16), so a fresh page holds one free block of p - 80 bytes
//     (16304 bytes, 16302 usable, in the 16384-byte page);
//   large block of n bytes: a region of n + 64 bytes rounded up to 4 KB, usable size the
//     committed size - 64 (a request of 4097 commits 8192 bytes and has 8128 usable);
//   fixed block size: a multiple of 16 that fits into the page size - 64.
constexpr int MEM_SMALL_CLASSES = 16;
constexpr size_t MEM_SMALL_STEP = 16;
constexpr size_t MEM_ALIGN = 16;
constexpr size_t MEM_COMMIT_UNIT = 4096;
constexpr size_t MEM_GRANULE = 65536;
constexpr size_t MEM_REGION_CAP = 65535;    // the cap of every region but a large one
constexpr size_t MEM_VAR_MIN_BLOCK = 32;
constexpr uint32_t MEM_ARENA_REGION = 4096; // the arena record and its first descriptors
constexpr uint16_t MEM_HEAP_TAG = 0xBEAE;
constexpr uint16_t MEM_VAR_IN_USE = 1;
constexpr uint16_t MEM_VAR_PREV_IN_USE = 2;
constexpr uint16_t MEM_VAR_SIZE_MASK = 0xFFF0;
constexpr int MEM_THREAD_SLOTS = 25;

struct MemRegionHead;
using MemReleaseFn = void (*)(MemRegionHead* region, void* p);

struct MemPageDesc {
  uint16_t hint;
  uint16_t state;  // page kind in bits 12 to 14
  MemRegionHead* region;
  MemPageDesc* next;
  MemPageDesc* prev;
};

struct MemRegionHead {
  MemArena* arena;
  MemPageDesc* desc;
  MemReleaseFn release;
  uint16_t used;
  uint16_t tag;
  uint8_t* first;   // small: bump pointer; fixed: free-list head; variable: rover
  uint8_t* second;  // small: end of region; fixed: end of carved area; variable: sentinel
  uint16_t splitMin;
  uint8_t smallClass;  // small: the class of every block of the page
};
static_assert(sizeof(MemRegionHead) <= MEM_REGION_HEADER);

struct MemRegistry;

// Given-back regions of up to four 64 KB units of reservation, kept for reuse.
constexpr int MEM_STASH_SLOTS = 64;  // the process-wide cache's
constexpr int MEM_HEAP_STASH = 64;   // a heap's own
struct MemRegionStash {
  int count;
  int limit;
  void* slots[MEM_STASH_SLOTS];
  size_t committed[MEM_STASH_SLOTS];  // bytes, the reservation's 64 KB units in the low bits
  // A heap's run of address space that the new regions it keeps come from.
  uint8_t* runNext;
  uint8_t* runEnd;
};

// An arena, or one of the default arena's heaps: a heap has the record of an arena (its own
// page lists, descriptors and lock) but is never registered, and it counts its pages in the
// committed total of the arena it belongs to, its `owner`.
struct MemArena {
  MemPageDesc* pages[5];
  MemPageDesc* freeDescs;
  uint32_t reserved0[2];
  uint16_t tag;  // MEM_ARENA_TAG, MEM_HEAP_TAG for a heap, 0 once destroyed
  uint16_t pageBytes;
  uint32_t fixedBytes;
  std::atomic<uint64_t> committed;  // an arena's: its heaps' pages and records included
  std::atomic<uint64_t> floor;
  std::atomic<uint64_t> ceiling;
  void* reserved1[2];
  MemArena* next;
  MemRegistry* registry;
  MemArena* owner;      // the arena whose committed total, floor and ceiling apply: itself, or
                        // for a heap the default arena
  MemArena* nextHeap;   // an arena: its first heap; a heap: the next heap of its arena
  // What every request reads lies together from here on, away from the start of the region,
  // which shares its cache set with every other region's header.
  alignas(64) MemLock lock;  // an arena's
  MemHeapLock heapLock;      // a heap's
  uint32_t depth;
  uint16_t flags;
  uint16_t largeThreshold;
  void* smallLists[MEM_SMALL_CLASSES];
  MemRegionHead* smallCarve[MEM_SMALL_CLASSES];  // the small page each class carves from
  uint8_t* descChain;  // extra descriptor regions, each one's first word the next
  // A heap's blocks that other threads freed, linked through their first word, and whether the
  // heap's thread has ended; apart, since other threads write them.
  alignas(64) std::atomic<void*> remote;
  std::atomic<bool> orphan;
  MemRegionStash stash;  // a heap's given-back regions, under its lock
  // A heap's pages while its arena has had neither floor nor ceiling: written under the heap's
  // lock, read by whoever totals the arena.
  std::atomic<uint64_t> heapCommitted;
  // An arena's: set when it is first given a floor or ceiling; from then on its heaps count
  // their pages in its `committed` itself.
  std::atomic<bool> limited;
  // A heap's serial number, from 1 on, that the table's words of its pages carry; 0 for an
  // arena, and for a heap made when the numbers ran out, whose blocks then take the slow paths.
  uint32_t heapSerial;
};

struct MemThreadSlot {
  uint32_t threadId;
  uint32_t depth;
};

struct MemRegistry {
  MemErrorHook errorHook;
  MemArena* arenas;
  int32_t startCount;
  int32_t reserved;
  MemThreadSlot threads[MEM_THREAD_SLOTS];
  int32_t threadCount;
};

inline bool MemIsHeap(const MemArena* a) { return a->tag == MEM_HEAP_TAG; }
// The table key of a page of kind `kind` of arena or heap `a` (of class `smallClass` for a small
// page).
static_assert(MEM_SMALL_CLASSES <= 1 << (MEM_TABLE_HEAP_SHIFT - MEM_TABLE_CLASS_SHIFT));
inline uint32_t MemPageKey(const MemArena* a, int kind, int smallClass = 0) {
  return MemTableKey(a->heapSerial, kind, smallClass);
}

extern MemRegistry g_memRegistry;
extern MemStaticLock g_memRegistryLock;
extern MemStaticLock g_memCreateLock;

inline size_t MemRoundUp(size_t n, size_t unit) { return (n + unit - 1) & ~(unit - 1); }
// The page kind of a descriptor and of a region (the low bits of its tag).
constexpr int MEM_KIND_MASK = 7;
inline int MemPageKind(const MemPageDesc* d) { return (d->state >> 12) & MEM_KIND_MASK; }
inline int MemRegionKind(const MemRegionHead* r) { return r->tag & MEM_KIND_MASK; }
inline MemRegionHead* MemRegionOf(const void* p) {
  return reinterpret_cast<MemRegionHead*>(reinterpret_cast<uintptr_t>(p) & ~(MEM_GRANULE - 1));
}
inline uint16_t& MemVarHeader(uint8_t* p) { return *reinterpret_cast<uint16_t*>(p - 2); }
inline size_t MemVarSize(uint8_t* p) { return MemVarHeader(p) & MEM_VAR_SIZE_MASK; }
// The header of variable block p as its heap's thread reads it without the heap's lock: another
// thread that holds the lock to resize the block before it may meanwhile set or clear the bit
// that tells whether that block is in use (MemVarSetPrevInUse), never the size.
inline uint16_t MemVarHeaderNow(uint8_t* p) {
  return std::atomic_ref<uint16_t>(MemVarHeader(p)).load(std::memory_order_relaxed);
}
// Sets or clears that bit in the header of the block at p, under the lock of its page's heap.
inline void MemVarSetPrevInUse(uint8_t* p, bool inUse) {
  std::atomic_ref<uint16_t> head(MemVarHeader(p));
  uint16_t v = head.load(std::memory_order_relaxed);
  v = inUse ? uint16_t(v | MEM_VAR_PREV_IN_USE) : uint16_t(v & ~MEM_VAR_PREV_IN_USE);
  head.store(v, std::memory_order_relaxed);
}
inline uint8_t*& MemLink(void* p, int i) { return reinterpret_cast<uint8_t**>(p)[i]; }
// The block size of a variable block for a request of n bytes.
inline size_t MemVarBlockBytes(size_t n) {
  size_t b = MemRoundUp(n + 2, MEM_ALIGN);
  return b < MEM_VAR_MIN_BLOCK ? MEM_VAR_MIN_BLOCK : b;
}

// The lock of an arena or heap, and the hold of it that counts in its depth, taken only for
// ARENA_LOCKED arenas (every heap is).
inline void MemLockEnter(MemArena* a) {
  if (MemIsHeap(a)) {
    a->heapLock.Enter();
  } else {
    a->lock.Enter();
  }
}
inline void MemLockLeave(MemArena* a) {
  if (MemIsHeap(a)) {
    a->heapLock.Leave();
  } else {
    a->lock.Leave();
  }
}
inline void MemArenaLock(MemArena* a) {
  if (a->flags & ARENA_LOCKED) {
    MemLockEnter(a);
    a->depth++;
  }
}
inline void MemArenaUnlock(MemArena* a) {
  if (a->flags & ARENA_LOCKED) {
    a->depth--;
    MemLockLeave(a);
  }
}
struct MemArenaHold {
  MemArena* a;
  explicit MemArenaHold(MemArena* arena) : a(arena) { MemArenaLock(a); }
  ~MemArenaHold() { MemArenaUnlock(a); }
  MemArenaHold(const MemArenaHold&) = delete;
  MemArenaHold& operator=(const MemArenaHold&) = delete;
};

// Makes an arena record at `base` (a region of MEM_ARENA_REGION bytes): tag, flags and lock, the
// default page settings, the rest of the region as spare descriptors. An arena (owner null)
// counts its own region in its committed total; a heap's owner has counted it already.
MemArena* MemArenaInit(uint8_t* base, uint16_t tag, uint32_t flags, MemArena* owner);
// True for a live arena record; a record outside the allocator's memory is never read.
bool MemArenaValid(const MemArena* arena);
// The region of a block when its address lies in a page of the allocator, else null
// (nothing is reported).
inline MemRegionHead* MemPageRegion(const void* p) {
  if (!MemTableIsPage(p)) return nullptr;
  MemRegionHead* r = MemRegionOf(p);
  // The tag is MEM_REGION_TAG with a kind up to MEMPAGE_SMALL in its low bits.
  if (uint16_t(r->tag - MEM_REGION_TAG) > MEMPAGE_SMALL) return nullptr;
  return r;
}

// The region of block p for the calls on one block (release, resize, usable size): as
// MemPageRegion, but a large page holds one block only, at its header's end, and a pointer
// into it is no block.
inline bool MemIsLargeBlock(const MemRegionHead* r, const void* p) {
  return p == reinterpret_cast<const uint8_t*>(r) + MEM_REGION_HEADER;
}
inline MemRegionHead* MemBlockRegion(const void* p) {
  MemRegionHead* r = MemPageRegion(p);
  return r && MemRegionKind(r) == MEMPAGE_LARGE && !MemIsLargeBlock(r, p) ? nullptr : r;
}

// MemArenaAlloc on an arena known to be valid.
void* MemAllocOn(MemArena* arena, size_t bytes, uint32_t flags);
// A block's release under the lock of the arena or heap its region names.
void MemReleaseLocked(MemRegionHead* r, void* p);
// MemArenaRelease of a block that the thread's cache does not keep.
int MemReleaseHeld(void* p);
// MemArenaResize of a block that the thread's cache does not resize.
void* MemResizeHeld(void* p, size_t n, uint32_t flags);

// Regions (mem_region.cpp). Sizes are rounded up to 4 KB; `cap` holds them to 65535 bytes.
// With `zero` the region reads as zero (a region the system has just committed always does).
// A heap's stash (`local`) serves and keeps regions before the process-wide cache does.
uint8_t* MemRegionGet(size_t bytes, bool cap, bool zero, MemRegionStash* local = nullptr);
void MemRegionGiveBack(void* base, MemRegionStash* local = nullptr);
// Gives the stash's regions back; with `keepRun` the unused rest of its run stays (address space
// only: none of it was ever touched).
void MemRegionStashEmpty(MemRegionStash* local, bool keepRun = false);
inline MemRegionStash* MemStashOf(MemArena* a) { return MemIsHeap(a) ? &a->stash : nullptr; }
size_t MemRegionSize(const void* base);
bool MemRegionResizeInPlace(void* base, size_t bytes, uint32_t flags, bool cap);
// MemRegionResizeInPlace of a region that the caller knows to have `now` bytes committed of
// `reserved`, to a size that it knows the region can take in place.
void MemRegionRecommit(void* base, size_t now, size_t bytes, size_t reserved, uint32_t flags);
uint8_t* MemRegionMove(void* base, size_t bytes, uint32_t flags, bool cap);

// Pages (mem_page.cpp).
// A new page that becomes its kind's head; zero-filled with ARENA_CLEAR_PAGES or `clear`. A small
// page holds blocks of class `smallClass`.
MemPageDesc* MemNewPage(MemArena* a, int kind, size_t bytes, bool clear = false,
                        int smallClass = 0);
int MemReleasePage(MemArena* a, MemPageDesc* d, bool floorTest);
// Gives page d's region back when its bytes no longer count in the committed total.
void MemDropPage(MemArena* a, MemPageDesc* d);
// Makes spare descriptors of the memory from `from` to `to`.
void MemPushDescs(MemArena* a, uint8_t* from, uint8_t* to);
int64_t MemTrimLocked(MemArena* a);

// The committed total that `a` counts in (its owner's). A new page adds its bytes unless that
// would pass the ceiling; a page that goes subtracts them, with `floorTest` only while the total
// stays at or above the floor. Both answer whether they did. A heap of an arena that has had no
// floor or ceiling counts apart, so that threads do not all write one total.
bool MemCommitAdd(MemArena* a, uint64_t bytes);
bool MemCommitSub(MemArena* a, uint64_t bytes, bool floorTest);
// The committed total of arena `a` and its heaps; under a's lock.
uint64_t MemCommittedTotal(const MemArena* a);
// Makes a's heaps count in a's own total from now on, before a floor or ceiling applies; under
// the hold of a and all its heaps.
void MemCountTogether(MemArena* a);
// Whether `bytes` more would stay within the ceiling, without adding them.
bool MemCommitFits(const MemArena* a, uint64_t bytes);

inline int MemSmallClass(const void* p) { return static_cast<const uint8_t*>(p)[-1]; }
inline size_t MemSmallUsable(int k) { return MEM_SMALL_STEP * k + MEM_SMALL_STEP - 1; }

// The small-block fast paths: a pop from and a push onto a class list. A pop fetches the
// block that comes next into the cache, since the next request of the class reads its link.
inline void* MemSmallPop(MemArena* a, int k) {
  void* p = a->smallLists[k];
  if (p) {
    uint8_t* next = MemLink(p, 0);
    a->smallLists[k] = next;
    __builtin_prefetch(next, 1);
    MemRegionOf(p)->used++;
  }
  return p;
}
inline void MemSmallPush(MemRegionHead* r, void* p) {
  int k = r->smallClass;
  MemLink(p, 0) = static_cast<uint8_t*>(r->arena->smallLists[k]);
  r->arena->smallLists[k] = p;
  r->used--;
}

// Kinds (mem_small.cpp, mem_variable.cpp, mem_fixed.cpp, mem_large.cpp), all under the lock.
void* MemSmallAlloc(MemArena* a, size_t n, uint32_t flags);
void MemSmallRelease(MemRegionHead* r, void* p);
void* MemVariableAlloc(MemArena* a, size_t n, uint32_t flags);
void MemVariableInit(MemRegionHead* r, size_t committed);
void MemVariableRelease(MemRegionHead* r, void* p);
bool MemVariableResizeInPlace(MemRegionHead* r, uint8_t* p, size_t n);
void* MemLargeAlloc(MemArena* a, size_t n, uint32_t flags);
void MemLargeRelease(MemRegionHead* r, void* p);
void MemFixedInit(MemRegionHead* r, size_t committed);
void MemFixedRelease(MemRegionHead* r, void* p);
void* MemFixedAllocLocked(MemArena* a);

// Error reports without the tag test of an arena that is known to be valid.
int MemReport(MemArena* arena, int code);
// How many times the calling thread reported the ceiling reached (MEMERR_OVER_LIMIT).
uint32_t MemOverLimitReports();
[[noreturn]] void MemRaiseMemoryException();
// Forgets the default arena after the shut-down destroyed it.
void MemForgetDefaultArena();
extern constinit std::atomic<MemArena*> g_memDefault;
// The default arena's large threshold, for the threads' caches to read without touching the
// arena's record or their heaps'.
extern constinit std::atomic<uint16_t> g_memDefaultLarge;
// The smaller of it and the largest variable class less 2: the threads' caches serve a request
// of n bytes from their lists when n - 1 is below it (MemSetDefaultLarge writes both).
extern constinit std::atomic<uint16_t> g_memCacheLimit;
inline MemArena* MemDefaultArenaIfAny() {  // without making one
  return g_memDefault.load(std::memory_order_acquire);
}
