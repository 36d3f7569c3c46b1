// Inspection of arenas: visits of every block, verification of pages and free lists, the
// classification of a pointer, descriptions and enumeration of arenas, and the heap calls on
// the default arena. Every pointer read from an arena's structures is first tested against
// the allocator's table, so a damaged arena yields a report instead of a fault.
#include "foundation/memory/mem_heap.h"
#include "foundation/memory/mem_internal.h"
#include "foundation/memory/mem_region_table.h"
#include "foundation/memory/mem_thread_cache.h"

namespace {

// The order in which a visit goes through an arena's page lists. An interrupted visit finds its
// place again through KindIndex, so the loops bounded by 4 rely on this array's length. Spare
// pages are left out because they hold no blocks to report.
constexpr int KIND_ORDER[] = {MEMPAGE_VARIABLE, MEMPAGE_FIXED, MEMPAGE_LARGE, MEMPAGE_SMALL};

// A search with a null target never answers Found, so Absent then means the whole list was walked
// and is sound.
enum class Search { Found, Absent, Damaged };

bool Readable(const void* p, size_t bytes) { return MemTableProbe(p, bytes); }

// Searches a fixed page's free list for `target` (null: walks the whole list).
Search SearchFixed(MemRegionHead* r, const uint8_t* target) {
  uint8_t* base = reinterpret_cast<uint8_t*>(r);
  size_t fb = r->arena->fixedBytes;
  // The number of blocks that fit between the page header and the end of its blocks. A sound list
  // has no more nodes than this, so a longer walk has met a cycle.
  size_t blocks = fb ? size_t(r->second - base - MEM_REGION_HEADER) / fb : 0;
  size_t seen = 0;
  for (uint8_t* p = r->first; p; p = MemLink(p, 0)) {
    // Each node is tested for range and block alignment before the loop reads its link, so a stray
    // link is never followed.
    if (p < base + MEM_REGION_HEADER || p >= r->second ||
        size_t(p - base - MEM_REGION_HEADER) % fb != 0 || ++seen > blocks) {
      return Search::Damaged;
    }
    if (p == target) return Search::Found;
  }
  return Search::Absent;
}

// Whether p can be a node of class k's list: its class byte and link are readable, and it lies in
// a small page of this same arena or heap. The byte before the pointer holds the class, which is
// why the probe starts at p - 1.
bool SmallNodeSound(MemArena* a, const uint8_t* p, int k) {
  if (!Readable(p - 1, 1 + sizeof(void*))) return false;
  MemRegionHead* r = MemPageRegion(p);
  return r && r->arena == a && MemRegionKind(r) == MEMPAGE_SMALL && p[-1] == k &&
         (reinterpret_cast<uintptr_t>(p) & (MEM_ALIGN - 1)) == 0;
}

// Searches class k's list for `target` (null: walks the whole list), with a cycle test (a
// second pointer two links a step).
Search SearchSmall(MemArena* a, int k, const void* target) {
  // `slow` keeps step with `p`, while `fast` moves two links for each of theirs. In a list A, B, A
  // the first round leaves slow at B and fast at A; the second brings both to A, which reports the
  // cycle.
  uint8_t* slow = static_cast<uint8_t*>(a->smallLists[k]);
  uint8_t* fast = slow;
  for (uint8_t* p = slow; p; p = MemLink(p, 0)) {
    if (!SmallNodeSound(a, p, k)) return Search::Damaged;
    if (p == target) return Search::Found;
    // `fast` runs ahead of the nodes that `p` has tested, so it needs its own test before each
    // link. It stops at null when the list ends.
    for (int i = 0; i < 2 && fast; i++) {
      if (!SmallNodeSound(a, fast, k)) return Search::Damaged;
      fast = MemLink(fast, 0);
    }
    slow = MemLink(slow, 0);
    if (fast && fast == slow) return Search::Damaged;
  }
  return Search::Absent;
}

// Tests that descriptor and region name each other, and that the region carries the expected kind
// and arena. `committed` is set once those tests pass, and the whole committed range is then
// probed, so callers may read up to its end.
bool PageSound(MemArena* a, MemPageDesc* d, int kind, size_t* committed) {
  MemRegionHead* r = d->region;
  if (!Readable(d, sizeof *d) || !r || !MemTableIsPage(r) ||
      !Readable(r, MEM_REGION_HEADER) || r->tag != MEM_REGION_TAG + kind || r->arena != a ||
      r->desc != d) {
    return false;
  }
  *committed = MemRegionSize(r);
  return *committed > MEM_REGION_HEADER && Readable(r, *committed);
}

struct Step {
  uint8_t* block;
  int32_t type;
  int32_t inUse;
  int64_t size;
};

// The block after `after` in page d (the first one for null): 1 found, 0 the page ends,
// -2 damaged (reported).
int WalkPage(MemArena* a, MemPageDesc* d, int kind, uint8_t* after, bool wantInUse, Step* out) {
  size_t committed;
  // The page is tested again on each step, since the caller's entry may be older than the last
  // change to the arena.
  if (!PageSound(a, d, kind, &committed)) {
    MemReport(a, MEMERR_PAGE_DAMAGED);
    return -2;
  }
  MemRegionHead* r = d->region;
  uint8_t* base = reinterpret_cast<uint8_t*>(r);
  uint8_t* first = base + MEM_REGION_HEADER;
  uint8_t* p = nullptr;
  switch (kind) {
    case MEMPAGE_VARIABLE: {
      uint8_t* sentinel = r->second;
      // The sentinel takes the last 16 bytes, and it must lie inside the page before any block is
      // compared with it.
      if (sentinel < first || sentinel + 16 > base + committed) break;
      if (after) {
        size_t size = MemVarSize(after);
        // A size of zero would give the same block again without end, so it becomes null and is
        // reported as damage.
        p = size ? after + size : nullptr;
      } else {
        p = first;
      }
      if (!p || p < first || p > sentinel) break;
      if (p == sentinel) return 0;
      uint16_t h = MemVarHeader(p);
      size_t size = h & MEM_VAR_SIZE_MASK;
      // The reported size leaves out the 2-byte header: a block whose header says 64 puts the next
      // block at p + 64 and is reported as 62 bytes.
      if (size < MEM_VAR_MIN_BLOCK || p + size > sentinel) break;
      *out = {p, MEMTYPE_VARIABLE, h & MEM_VAR_IN_USE, int64_t(size - 2)};
      return 1;
    }
    case MEMPAGE_FIXED: {
      size_t fb = a->fixedBytes;
      if (!fb || r->second < first || r->second > base + committed) break;
      if (r->first && (r->first < first || r->first >= r->second)) break;
      p = after ? after + fb : first;
      if (p + fb > r->second) return 0;
      int inUse = 1;
      // Fixed and small blocks have no in-use bit, so being free means being on a list, and the
      // list is searched for each block. Verification passes false to avoid that cost; inUse then
      // stays 1 and tells nothing.
      if (wantInUse) {
        Search s = SearchFixed(r, p);
        if (s == Search::Damaged) {
          MemReport(a, MEMERR_LIST_DAMAGED);
          return -2;
        }
        inUse = s == Search::Absent;
      }
      *out = {p, MEMTYPE_FIXED, inUse, int64_t(fb)};
      return 1;
    }
    case MEMPAGE_LARGE:
      // A large page holds a single block, so any earlier block means the page is finished.
      if (after) return 0;
      *out = {first, MEMTYPE_VARIABLE, 1, int64_t(committed - MEM_REGION_HEADER)};
      return 1;
    default: {
      uint8_t* bump = r->first;
      if (bump < first || bump > base + committed) break;
      // The byte before a block gives its class, and class k takes k + 1 steps: after a block of
      // class 0 the next lies one step on, after class 3 four steps on.
      p = after ? after + MEM_SMALL_STEP * (after[-1] + 1) : first;
      // Blocks are carved up to `bump`, so a sound walk lands exactly on it. Passing it means that
      // a class byte was wrong.
      if (p >= bump) {
        if (p == bump) return 0;
        break;
      }
      int k = p[-1];
      if (k >= MEM_SMALL_CLASSES || p + MemSmallUsable(k) > bump) break;
      int inUse = 1;
      if (wantInUse) {
        // Small blocks are listed by class for the whole arena or heap, not by page, so the search
        // goes through `a` and not through `r`.
        Search s = SearchSmall(a, k, p);
        if (s == Search::Damaged) {
          MemReport(a, MEMERR_LIST_DAMAGED);
          return -2;
        }
        inUse = s == Search::Absent;
      }
      *out = {p, MEMTYPE_FIXED, inUse, int64_t(MemSmallUsable(k))};
      return 1;
    }
  }
  MemReport(a, MEMERR_PAGE_DAMAGED);
  return -2;
}

int KindIndex(int kind) {
  for (int i = 0; i < 4; i++) {
    if (KIND_ORDER[i] == kind) return i;
  }
  return -1;
}

// Compares `page` with the listed descriptors by address alone, without reading it. Each kind's
// list is circular, so the loop ends on coming back to its head.
bool DescOfArena(MemArena* a, MemPageDesc* page) {
  for (int kind : KIND_ORDER) {
    MemPageDesc* d = a->pages[kind];
    if (!d) continue;
    do {
      if (d == page) return true;
      d = d->next;
    } while (d != a->pages[kind]);
  }
  return false;
}

// One step of a visit within one arena or heap, under its lock, from an entry whose page is
// one of its pages.
int StepLocked(MemArena* a, MemVisitEntry* e, bool wantInUse) {
  MemPageDesc* d;
  int k;
  uint8_t* after = static_cast<uint8_t*>(e->block);
  // An entry without a block starts at the first kind. Otherwise the step goes on behind the
  // entry's block, in the page that holds it.
  if (!after) {
    k = 0;
    d = nullptr;
  } else {
    d = e->page;
    k = KindIndex(MemPageKind(d));
  }
  for (; k < 4; k++) {
    int kind = KIND_ORDER[k];
    MemPageDesc* head = a->pages[kind];
    if (!head) continue;
    if (!d) d = head;
    for (;;) {
      Step s;
      int got = WalkPage(a, d, kind, after, wantInUse, &s);
      if (got < 0) return got;
      if (got == 1) {
        e->block = s.block;
        e->type = s.type;
        e->inUse = s.inUse;
        e->size = s.size;
        e->page = d;
        return 1;
      }
      // The next page starts at its first block; a block kept from the page before would be
      // stepped from in the wrong page.
      after = nullptr;
      d = d->next;
      if (d == head) break;
    }
    d = nullptr;
  }
  // Clearing the entry lets StepFrom go on with the next heap from its first page, and makes a
  // further visit start afresh.
  e->block = nullptr;
  e->page = nullptr;
  return 0;
}

// The arena or heap of a's chain whose lists hold page d (the one its region names), or null.
MemArena* SetOfPage(MemArena* a, MemPageDesc* d) {
  if (!Readable(d, sizeof *d) || !Readable(d->region, MEM_REGION_HEADER)) return nullptr;
  // The region's word is not enough: the arena it names must be in a's chain, and the page must be
  // on that arena's lists.
  MemArena* named = d->region->arena;
  for (MemArena* h = a; h; h = h->nextHeap) {
    if (h == named) return DescOfArena(h, d) ? h : nullptr;
  }
  return nullptr;
}

// One step of a visit over an arena and its heaps, one after the other, all held, from an
// entry of arena or heap `h` (which moves on with the step).
int StepFrom(MemArena*& h, MemVisitEntry* e, bool wantInUse) {
  // `h` stays on the arena or heap that gave the block, so the next call resumes there; it is null
  // once all are done.
  for (; h; h = h->nextHeap) {
    int got = StepLocked(h, e, wantInUse);
    if (got != 0) return got;
  }
  return 0;
}

// The same from an entry the caller gave, whose page is first found.
int StepAll(MemArena* a, MemVisitEntry* e, bool wantInUse) {
  MemArena* h = a;
  if (!e->block) {
    e->arena = a;
  } else if (!(h = SetOfPage(a, e->page))) {
    MemReport(a, MEMERR_PAGE_DAMAGED);
    return -2;
  }
  return StepFrom(h, e, wantInUse);
}

// The arena a region belongs to (its heap's arena for a heap's region), or null when the
// region names no live arena or heap.
MemArena* OwnerOf(const MemRegionHead* r) {
  MemArena* a = r->arena;
  if (MemArenaValid(a)) return a;
  // A heap is not a valid arena by itself, so its tag is read, after a probe, and its owner
  // answers for it.
  if (!a || !Readable(a, sizeof *a) || a->tag != MEM_HEAP_TAG) return nullptr;
  return MemArenaValid(a->owner) ? a->owner : nullptr;
}

bool VariableListSound(MemRegionHead* r, size_t committed) {
  uint8_t* base = reinterpret_cast<uint8_t*>(r);
  uint8_t* lo = base + MEM_REGION_HEADER;
  uint8_t* hi = base + committed - 16;
  uint8_t* sentinel = r->second;
  auto inside = [&](uint8_t* p) {
    return p >= lo && p <= hi && (reinterpret_cast<uintptr_t>(p) & (MEM_ALIGN - 1)) == 0;
  };
  // The sentinel has size zero and is in use, which stops walks and merges. Its previous-in-use
  // bit changes with the block before it, so that bit is masked out.
  if ((MemVarHeader(sentinel) & ~MEM_VAR_PREV_IN_USE) != MEM_VAR_IN_USE) return false;
  // The rover must be on the list, because Carve's search ends when it meets the rover again.
  bool roverMet = r->first == sentinel;
  size_t limit = committed / MEM_VAR_MIN_BLOCK + 1;
  uint8_t* p = sentinel;
  do {
    uint8_t* next = MemLink(p, 0);
    // Links are tested in both directions, each for range before it is read through. `limit`
    // bounds the walk by the number of smallest blocks the page could hold.
    if (!inside(next) || MemLink(next, 1) != p || !inside(MemLink(p, 1)) ||
        MemLink(MemLink(p, 1), 0) != p || limit-- == 0) {
      return false;
    }
    p = next;
    if (p == sentinel) break;
    uint16_t h = MemVarHeader(p);
    // A listed block is free, and the block before it is in use, since a release merges free
    // neighbours.
    if ((h & MEM_VAR_IN_USE) || !(h & MEM_VAR_PREV_IN_USE) || (h & MEM_VAR_SIZE_MASK) < 4) {
      return false;
    }
    if (p == r->first) roverMet = true;
  } while (true);
  return roverMet;
}

// The free structure of one page; false after reporting the damage.
bool PageListsSound(MemArena* a, MemPageDesc* d) {
  size_t committed;
  int kind = MemPageKind(d);
  if (!PageSound(a, d, kind, &committed)) {
    MemReport(a, MEMERR_PAGE_DAMAGED);
    return false;
  }
  MemRegionHead* r = d->region;
  bool sound = true;
  // Large pages have no free list, and small blocks are listed by class, which SmallListsSound
  // checks for the whole arena.
  if (kind == MEMPAGE_VARIABLE) {
    sound = VariableListSound(r, committed);
  } else if (kind == MEMPAGE_FIXED) {
    sound = SearchFixed(r, nullptr) == Search::Absent;
  }
  if (!sound) MemReport(a, MEMERR_LIST_DAMAGED);
  return sound;
}

bool SmallListsSound(MemArena* a) {
  for (int k = 0; k < MEM_SMALL_CLASSES; k++) {
    if (a->smallLists[k] && SearchSmall(a, k, nullptr) == Search::Damaged) {
      MemReport(a, MEMERR_LIST_DAMAGED);
      return false;
    }
  }
  return true;
}

bool Check(MemArena* a) {
  if (MemArenaValid(a)) return true;
  MemReport(nullptr, MEMERR_ARENA_TAG);
  return false;
}

void Describe(MemArena* a, MemArenaInfo* info) {
  info->arena = a;
  bool fixed = false;
  bool others = false;
  // Kinds are gathered over the arena and its heaps, while the sizes and limits below come from
  // the arena itself.
  for (MemArena* h = a; h; h = h->nextHeap) {
    fixed = fixed || h->pages[MEMPAGE_FIXED];
    others = others || h->pages[MEMPAGE_VARIABLE] || h->pages[MEMPAGE_SMALL] || h->pages[MEMPAGE_LARGE];
  }
  info->kinds = (fixed ? uint32_t(MEMTYPE_FIXED) : 0u) | (others ? uint32_t(MEMTYPE_VARIABLE) : 0u);
  info->fixedBytes = a->fixedBytes;
  info->pageBytes = a->pageBytes;
  info->floor = a->floor;
  info->ceiling = a->ceiling;
  info->flags = a->flags;
  MemStaticHold hold(g_memRegistryLock);
  info->errorHook = g_memRegistry.errorHook;
}

// The position of MemHeapWalk is kept here and not in the caller's record, so the process has one
// such walk at a time.
constinit MemVisitEntry g_walk{};

}  // namespace

int MemArenaVisit(MemArena* arena, MemVisitEntry* entry) {
  if (!Check(arena)) return -2;
  // Blocks kept in the calling thread's cache would otherwise be visited as in use. Those kept by
  // other threads still are.
  MemCacheFlushOwn(arena);
  MemArenaHoldAll hold(arena);
  return StepAll(arena, entry, true);
}

int MemArenaVerify(MemArena* arena) {
  if (!Check(arena)) return 0;
  if (!MemCacheFlushOwn(arena)) {
    MemReport(arena, MEMERR_LIST_DAMAGED);
    return 0;
  }
  MemArenaHoldAll hold(arena);
  MemVisitEntry e{};
  e.arena = arena;
  MemArena* h = arena;
  int got;
  // The empty loop steps over every block of the arena and its heaps, which checks headers and
  // bounds. The free lists are checked afterwards, once the pages themselves are known to be
  // sound.
  while ((got = StepFrom(h, &e, false)) == 1) {
  }
  if (got != 0) return 0;
  for (h = arena; h; h = h->nextHeap) {
    for (MemPageDesc* head : h->pages) {
      MemPageDesc* d = head;
      if (!d) continue;
      do {
        if (!PageListsSound(h, d)) return 0;
        d = d->next;
      } while (d != head);
    }
    if (!SmallListsSound(h)) return 0;
  }
  return 1;
}

// Verifies the rest of the entry's page and leaves the entry on the first block of the next one.
// Started in page A with page B behind it, it steps through A, stops at B's first block, checks
// A's lists and returns 1. It returns 0 at the end and -2 on damage.
int MemArenaVerifyEntry(MemVisitEntry* entry) {
  if (!entry || !Check(entry->arena)) return 0;
  MemArena* a = entry->arena;
  if (!MemCacheFlushOwn(a)) {
    MemReport(a, MEMERR_LIST_DAMAGED);
    return -2;
  }
  MemArenaHoldAll hold(a);
  MemArena* h = entry->block ? SetOfPage(a, entry->page) : a;
  // An entry whose page is no longer found starts again from the beginning of the arena.
  if (!h) {
    *entry = MemVisitEntry{};
    h = a;
  }
  entry->arena = a;
  // The page walked is the entry's, or for a fresh entry the one its first step reaches.
  MemPageDesc* page = entry->block ? entry->page : nullptr;
  // `h` may have moved on to another heap when the loop stops, so the owner of the verified page
  // is kept apart.
  MemArena* pageSet = h;
  int got;
  do {
    got = StepFrom(h, entry, false);
    if (!page && got == 1) {
      page = entry->page;
      pageSet = h;
    }
  } while (got == 1 && entry->page == page);
  if ((got == 0 || got == 1) && page && !PageListsSound(pageSet, page)) return -2;
  return got;
}

// Returns 1 for a block in use, -1 for a free one, and 0 when the pointer is in no live arena or
// not in the one asked for.
int MemArenaVerifyPtr(MemArena* arena, const void* p) {
  if (!Readable(p, 4) || !MemPageRegion(p)) {
    MemReport(nullptr, MEMERR_FOREIGN_POINTER);
    return 0;
  }
  MemRegionHead* r = MemRegionOf(p);
  MemArena* a = OwnerOf(r);
  if (!a || (arena && a != arena)) return 0;
  MemCacheFlushOwn(a);
  MemArenaHoldAll hold(a);
  switch (MemRegionKind(r)) {
    case MEMPAGE_VARIABLE:
      return (MemVarHeader(static_cast<uint8_t*>(const_cast<void*>(p))) & MEM_VAR_IN_USE) ? 1 : -1;
    case MEMPAGE_FIXED:
      return SearchFixed(r, static_cast<const uint8_t*>(p)) == Search::Found ? -1 : 1;
    case MEMPAGE_SMALL:
      // The mask keeps a damaged class byte from indexing beyond the end of smallLists.
      return SearchSmall(r->arena, MemSmallClass(p) & (MEM_SMALL_CLASSES - 1), p) == Search::Found ? -1 : 1;
    default:
      return 1;
  }
}

int MemArenaDescribe(MemArena* arena, const void* p, MemArenaInfo* info) {
  if (!info) return 0;
  if (p) {
    MemRegionHead* r = MemPageRegion(p);
    MemArena* owner = r ? OwnerOf(r) : nullptr;
    if (!r || (arena && owner != arena)) {
      MemReport(nullptr, MEMERR_FOREIGN_POINTER);
      return 0;
    }
    // With a pointer given, the arena described is the one that owns it, even when the block lies
    // in a thread's heap.
    arena = owner;
  }
  if (!Check(arena)) return 0;
  MemArenaHoldAll hold(arena);
  Describe(arena, info);
  return 1;
}

int MemArenaEnumFirst(MemArenaInfo* info) {
  if (!info) return -1;
  // A null arena tells MemArenaEnumNext to begin at the head of the registry.
  info->arena = nullptr;
  return MemArenaEnumNext(info);
}

int MemArenaEnumNext(MemArenaInfo* info) {
  if (!info) return -1;
  if (info->arena && !Check(info->arena)) return -1;
  // The creation lock keeps the arena alive between the registry and its own lock.
  MemStaticHold create(g_memCreateLock);
  MemArena* a;
  {
    // The registry lock is released before the arena is held, because Describe takes it while
    // holding the arena. Taking the two in the opposite order here could deadlock.
    MemStaticHold hold(g_memRegistryLock);
    a = info->arena ? info->arena->next : g_memRegistry.arenas;
  }
  if (!a) return 0;
  MemArenaHoldAll hold(a);
  Describe(a, info);
  return 1;
}

int MemHeapCheck() {
  MemArena* a = MemDefaultArenaIfAny();
  if (!a) return MEMHEAP_EMPTY;
  return MemArenaVerify(a) == 1 ? MEMHEAP_OK : MEMHEAP_BAD_NODE;
}

// Fills nothing: the argument is ignored and the heap is just checked.
int MemHeapSet(unsigned) { return MemHeapCheck(); }

int MemHeapWalk(MemHeapEntry* record) {
  MemArena* a = MemDefaultArenaIfAny();
  if (!a) return MEMHEAP_EMPTY;
  if (!record) return MEMHEAP_BAD_POINTER;
  if (record->entry) {
    // The caller's pointer is tested, but the walk goes on from g_walk. A free block (-1) is
    // accepted, since the walk also yields free blocks.
    if (MemArenaVerifyPtr(a, record->entry) == 0) return MEMHEAP_BAD_POINTER;
  } else {
    g_walk = MemVisitEntry{};
  }
  switch (MemArenaVisit(a, &g_walk)) {
    case 0:
      return MEMHEAP_END;
    case 1:
      record->entry = g_walk.block;
      record->size = size_t(g_walk.size);
      record->inUse = g_walk.inUse ? 1 : 0;
      return MEMHEAP_OK;
    default:
      return MEMHEAP_BAD_NODE;
  }
}

// Both outputs receive the committed total, not the sum of the blocks in use. Without a default
// arena they are left as they were.
size_t MemHeapUsed(size_t* used, size_t* committed) {
  MemArena* a = MemDefaultArenaIfAny();
  if (!a) return 0;
  size_t total = size_t(MemArenaCommitted(a));
  if (used) *used = total;
  if (committed) *committed = total;
  return total;
}

int MemHeapAdd(const void*, size_t) { return -1; }

int MemProbe(const void* p, size_t bytes, int) {
  // Null falls below the lower bound and gives 0 without a table lookup. The last argument has no
  // effect.
  return reinterpret_cast<uintptr_t>(p) >= 65536 && MemTableProbe(p, bytes) ? 1 : 0;
}
