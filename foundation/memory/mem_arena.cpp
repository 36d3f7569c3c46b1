// Arenas: creation and destruction, page and fixed block sizes, floor and ceiling, the lock,
// trimming and reserving pages, and the counts.
#include <new>

#include "foundation/memory/mem_heap.h"
#include "foundation/memory/mem_internal.h"
#include "foundation/memory/mem_region_table.h"
#include "foundation/memory/mem_thread_cache.h"

namespace {

constexpr uint32_t DEFAULT_PAGE = 16384;

// Rounds up to 4096, 8192, 16384 or 32768, and above that to 65535, because the size is stored in
// 16 bits, where 65536 would become 0. So 5000 gives 8192 and 40000 gives 65535.
uint32_t NormalisedPageBytes(uint32_t bytes) {
  if (bytes == 16384) return bytes;
  if (bytes >= 65535) return 65535;
  if (bytes <= 4096) return 4096;
  for (uint32_t s : {8192u, 16384u, 32768u}) {
    if (s >= bytes) return s;
  }
  return 65535;
}

bool Check(const MemArena* a) {
  if (MemArenaValid(a)) return true;
  MemReport(nullptr, MEMERR_ARENA_TAG);
  return false;
}

// Gives back every region of an arena or heap, its own record's last; under its lock.
void GiveBackAll(MemArena* a) {
  // Read while the record is whole, since its tag is cleared before the answer is needed.
  bool heap = MemIsHeap(a);
  for (MemPageDesc*& head : a->pages) {
    MemPageDesc* d = head;
    if (!d) continue;
    // The pages form a ring, so the walk ends on returning to the head and not at null.
    do {
      MemPageDesc* next = d->next;
      d->region->tag = 0;
      MemRegionGiveBack(d->region);
      d = next;
    } while (d != head);
    head = nullptr;
  }
  for (uint8_t* r = a->descChain; r;) {
    // The link lies in the region itself and must be read before the region goes.
    uint8_t* next = MemLink(r, 0);
    MemRegionGiveBack(r);
    r = next;
  }
  a->descChain = nullptr;
  MemRegionStashEmpty(&a->stash);
  a->tag = 0;
  // The lock is part of the record, so it is left, and an arena's also deleted, before the
  // record's memory is given back.
  if (heap) {
    a->heapLock.Leave();
  } else if (a->flags & ARENA_LOCKED) {
    a->depth = 0;
    a->lock.Leave();
    a->lock.Delete();
  }
  MemRegionGiveBack(a);
}

}  // namespace

// Builds the record at the start of its region and passes the remainder to MemPushDescs. With an
// owner it starts with nothing committed; without one it owns itself and counts its own region.
MemArena* MemArenaInit(uint8_t* base, uint16_t tag, uint32_t flags, MemArena* owner) {
  auto* a = new (base) MemArena{};
  a->tag = tag;
  // The lock flag is held back until the lock is initialised, so that code going by the flag does
  // not enter it too early.
  a->flags = uint16_t(flags & ~ARENA_LOCKED);
  a->pageBytes = DEFAULT_PAGE;
  a->largeThreshold = DEFAULT_PAGE / 4;
  a->owner = owner ? owner : a;
  a->committed = owner ? 0 : MEM_ARENA_REGION;
  a->ceiling = MEM_NO_LIMIT;
  a->registry = &g_memRegistry;
  if (flags & ARENA_LOCKED) {
    a->depth = 0;
    a->lock.Init();
    a->flags = uint16_t(flags);
  }
  MemPushDescs(a, base + MemRoundUp(sizeof(MemArena), MEM_ALIGN), base + MEM_ARENA_REGION);
  return a;
}

MemArena* MemArenaCreate(uint32_t flags) { return MemArenaCreateEx(16, 0, flags); }

MemArena* MemArenaCreateEx(uint16_t fixedBytes, uint32_t fixedCount, uint32_t flags) {
  MemStaticHold create(g_memCreateLock);
  uint8_t* base;
  // MemReport's answer decides: nonzero tries again, zero gives up.
  while (!(base = MemRegionGet(MEM_ARENA_REGION, true, false))) {
    if (!MemReport(nullptr, MEMERR_NO_MEMORY)) return nullptr;
  }
  MemArena* a = MemArenaInit(base, MEM_ARENA_TAG, flags, nullptr);
  {
    MemStaticHold reg(g_memRegistryLock);
    a->next = g_memRegistry.arenas;
    g_memRegistry.arenas = a;
  }
  // Fails when the rounded block and the region header exceed a page. The arena is already
  // registered by then, so it needs the full destroy.
  if (!MemArenaSetFixedBytes(a, fixedBytes)) {
    MemArenaDestroy(a);
    return nullptr;
  }
  // A head start whose result is not looked at: an arena with fewer pages than wished is still
  // returned.
  if (fixedCount) MemArenaReserve(a, size_t(fixedCount) * a->fixedBytes, MEMTYPE_FIXED);
  return a;
}

int MemArenaDestroy(MemArena* a) {
  if (!Check(a)) return 0;
  MemStaticHold create(g_memCreateLock);
  // Has no matching leave here: GiveBackAll leaves this lock, and that of each heap below, just
  // before the record goes.
  MemArenaLock(a);
  {
    MemStaticHold reg(g_memRegistryLock);
    for (MemArena** link = &g_memRegistry.arenas; *link; link = &(*link)->next) {
      if (*link == a) {
        *link = a->next;
        break;
      }
    }
  }
  // Heaps go before the arena, whose record starts their list; each link is read before its record
  // is released.
  for (MemArena* h = a->nextHeap; h;) {
    MemArena* next = h->nextHeap;
    MemArenaLock(h);
    GiveBackAll(h);
    h = next;
  }
  GiveBackAll(a);
  return 1;
}

int64_t MemArenaTrim(MemArena* a) {
  if (!Check(a)) return -1;
  MemArenaHoldAll hold(a);
  int64_t given = 0;
  for (MemArena* h = a; h; h = h->nextHeap) {
    // The result sums what MemTrimLocked answers; regions emptied from a stash below are not
    // added.
    given += MemTrimLocked(h);
    // The regions a dead thread's heap keeps for its adopter go back too.
    if (h != a && h->orphan.load(std::memory_order_acquire)) MemRegionStashEmpty(&h->stash, true);
  }
  return given;
}

// Adds whole pages until their region sizes reach `bytes`, so the result can exceed the wish, or
// fall short when a page cannot be had. With regions of 16384 bytes, a wish for 20000 makes two,
// 32768 in total.
int64_t MemArenaReserve(MemArena* arena, size_t bytes, int type) {
  if (!Check(arena)) return -1;
  if (type != MEMTYPE_FIXED && type != MEMTYPE_VARIABLE) return -1;
  MemArena* a = MemHeapFor(arena);
  MemArenaHold hold(a);
  int kind = type == MEMTYPE_FIXED ? MEMPAGE_FIXED : MEMPAGE_VARIABLE;
  if (kind == MEMPAGE_FIXED && !a->fixedBytes) {
    MemReport(a, MEMERR_ZERO_REQUEST);
    return -1;
  }
  MemPageDesc* head = a->pages[kind];
  uint64_t made = 0;
  while (made < bytes) {
    MemPageDesc* d = MemNewPage(a, kind, a->pageBytes);
    if (!d) break;
    made += MemRegionSize(d->region);
  }
  // The page that led the ring before leads it again; a ring that was empty keeps the head it got
  // from the new pages.
  if (head) a->pages[kind] = head;
  return int64_t(made);
}

uint32_t MemArenaSetPageBytes(MemArena* a, uint32_t bytes) {
  if (!Check(a)) return 0;
  MemArenaHoldAll hold(a);
  uint32_t size = NormalisedPageBytes(bytes);
  // A page must still hold at least one fixed block beside its header. The 0 returned means
  // refusal, as an old size is not 0.
  if (a->fixedBytes + MEM_REGION_HEADER > size) return 0;
  uint32_t old = a->pageBytes;
  for (MemArena* h = a; h; h = h->nextHeap) {
    h->pageBytes = uint16_t(size);
    h->largeThreshold = uint16_t(size / 4);
  }
  if (a == MemDefaultArenaIfAny()) {
    // The default arena's threshold is also kept outside its record, and the two must change
    // together.
    MemSetDefaultLarge(a->largeThreshold);
  }
  return old;
}

int MemArenaSetFixedBytes(MemArena* a, uint16_t bytes) {
  if (!Check(a)) return 0;
  MemArenaHoldAll hold(a);
  uint16_t rounded = uint16_t((bytes + MEM_ALIGN - 1) & ~(MEM_ALIGN - 1));
  // The first test catches the 16-bit wrap: if MEM_ALIGN were 16, 65530 would round to 65536 and
  // be stored as 0.
  if (rounded < bytes || rounded + MEM_REGION_HEADER > a->pageBytes) {
    MemReport(a, MEMERR_FIXED_SIZE);
    return 0;
  }
  // Existing fixed pages are laid out for the old size. Every heap is checked before the first is
  // changed, so a refusal leaves them all alike.
  for (MemArena* h = a; h; h = h->nextHeap) {
    if (h->pages[MEMPAGE_FIXED]) return 0;
  }
  for (MemArena* h = a; h; h = h->nextHeap) h->fixedBytes = rounded;
  return 1;
}

uint64_t MemArenaSetKeep(MemArena* a, uint64_t bytes) {
  if (!Check(a)) return MEM_REFUSED;
  MemArenaHoldAll hold(a);
  MemCountTogether(a);
  // MEM_REFUSED is the failure answer and so cannot serve as a setting; passing it means no limit.
  if (bytes == MEM_REFUSED) bytes = MEM_NO_LIMIT;
  // Together with the floor test in MemArenaSetLimit, this keeps the floor at or below the
  // ceiling.
  if (a->ceiling < bytes) return MEM_REFUSED;
  uint64_t old = a->floor;
  a->floor = bytes;
  return old;
}

uint64_t MemArenaSetLimit(MemArena* a, uint64_t bytes) {
  if (!Check(a)) return MEM_REFUSED;
  MemArenaHoldAll hold(a);
  MemCountTogether(a);
  if (bytes == MEM_REFUSED) bytes = MEM_NO_LIMIT;
  if (a->floor > bytes || a->committed > bytes) return MEM_REFUSED;
  uint64_t old = a->ceiling.exchange(bytes);
  // Heaps add pages without the arena's lock: one that passed the new ceiling meanwhile makes
  // the change fail (or itself takes its bytes back, see MemCommitAdd).
  if (a->committed.load() > bytes) {
    a->ceiling = old;
    return MEM_REFUSED;
  }
  return old;
}

int MemArenaEnter(MemArena* a) {
  if (!Check(a)) return 0;
  if (a->flags & ARENA_LOCKED) a->lock.Enter();
  // Counted after entering and uncounted before leaving, so that in a locked arena the lock guards
  // the depth.
  a->depth++;
  return 1;
}

int MemArenaLeave(MemArena* a) {
  if (!Check(a)) return 0;
  // A leave without an enter outstanding answers 0 and does not touch the lock.
  if (a->depth == 0) return 0;
  a->depth--;
  if (a->flags & ARENA_LOCKED) a->lock.Leave();
  return 1;
}

int64_t MemArenaCommitted(MemArena* a) {
  if (!Check(a)) return -1;
  MemArenaHold hold(a);
  return int64_t(MemCommittedTotal(a));
}

int64_t MemArenaBlockCount(MemArena* a) {
  if (!Check(a)) return -1;
  // Comes before the locks are taken, so that freed blocks waiting in the calling thread's cache
  // do not count as used.
  MemCacheFlushOwn(a);
  MemArenaHoldAll hold(a);
  int64_t count = 0;
  for (MemArena* h = a; h; h = h->nextHeap) {
    for (MemPageDesc* head : h->pages) {
      MemPageDesc* d = head;
      if (!d) continue;
      do {
        count += d->region->used;
        d = d->next;
      } while (d != head);
    }
  }
  return count;
}

int MemArenaVersion() { return MEM_VERSION; }
