// Pages of an arena: the descriptor store, making and releasing pages, and trimming.
#include "foundation/memory/mem_internal.h"
#include "foundation/memory/mem_region_table.h"

namespace {

constexpr size_t DESC_GROW_MAX = 16384;
constexpr size_t DESC_REGION_MIN = 64;  // the chain link and one descriptor

// Puts a descriptor on top of the arena's free list, where `next` serves as the list link;
// `region` becomes null, so a caller that still needs it must read it beforehand.
void FreeDesc(MemArena* a, MemPageDesc* d) {
  d->hint = 0;
  d->state = MEMPAGE_SPARE << 12;
  d->region = nullptr;
  d->prev = nullptr;
  d->next = a->freeDescs;
  a->freeDescs = d;
}

// Grows a descriptor region in place by its size, at most 16 KB, up to 64 KB. The growth is
// counted before it is made, so that the ceiling holds.
bool GrowDescRegion(MemArena* a, uint8_t* base) {
  size_t now = MemRegionSize(base);
  if (now >= MEM_REGION_CAP) return false;
  // Doubles up to 16 KB, then adds 16 KB a step: 4, 8, 16, 32, 48, 64 KB.
  size_t grow = now < DESC_GROW_MAX ? now : DESC_GROW_MAX;
  if (!MemCommitAdd(a, grow)) return false;
  if (!MemRegionResizeInPlace(base, now + grow, a->flags, true)) {
    MemCommitSub(a, grow, false);
    return false;
  }
  size_t after = MemRegionSize(base);
  // The cap can cut the growth short: a region at 60 KB gains 4 KB, so 12 of the 16 KB counted are
  // handed back.
  if (after - now < grow) MemCommitSub(a, grow - (after - now), false);
  MemPushDescs(a, base + now, base + after);
  return true;
}

// Extends the arena's own region first, then the newest chained one, and chains a new region when
// neither grows. The ceiling ends it at once, while a lack of memory is retried as long as
// MemReport returns true.
bool GrowDescStore(MemArena* a) {
  if (GrowDescRegion(a, reinterpret_cast<uint8_t*>(a))) return true;
  if (a->descChain && GrowDescRegion(a, a->descChain)) return true;
  for (;;) {
    for (size_t bytes = MEM_COMMIT_UNIT; bytes >= DESC_REGION_MIN; bytes /= 2) {
      size_t size = MemRoundUp(bytes, MEM_COMMIT_UNIT);
      if (!MemCommitAdd(a, size)) {
        // The ceiling refuses it: no shortage of the system's.
        MemReport(a, MEMERR_OVER_LIMIT);
        return false;
      }
      uint8_t* r = MemRegionGet(bytes, true, false);
      if (!r) {
        MemCommitSub(a, size, false);
        continue;
      }
      MemLink(r, 0) = a->descChain;
      a->descChain = r;
      MemPushDescs(a, r + MEM_ALIGN, r + size);
      return true;
    }
    if (!MemReport(a, MEMERR_NO_MEMORY)) return false;
  }
}

// The list is a ring with the newest page as head: after A, B and C are added, the head is C and
// C->next is A, the oldest.
void LinkAsHead(MemArena* a, int kind, MemPageDesc* d) {
  MemPageDesc* head = a->pages[kind];
  if (!head) {
    d->next = d->prev = d;
  } else {
    d->prev = head;
    d->next = head->next;
    head->next->prev = d;
    head->next = d;
  }
  a->pages[kind] = d;
}

MemPageDesc* TakeDesc(MemArena* a) {
  if (!a->freeDescs && !GrowDescStore(a)) return nullptr;
  MemPageDesc* d = a->freeDescs;
  a->freeDescs = d->next;
  return d;
}

// Must run before FreeDesc, which overwrites the links and the state. When the head leaves, its
// `next` takes over.
void UnlinkPage(MemArena* a, MemPageDesc* d) {
  int kind = MemPageKind(d);
  if (d->next == d) {
    a->pages[kind] = nullptr;
  } else {
    d->prev->next = d->next;
    d->next->prev = d->prev;
    if (a->pages[kind] == d) a->pages[kind] = d->next;
  }
}

}  // namespace

void MemPushDescs(MemArena* a, uint8_t* from, uint8_t* to) {
  for (uint8_t* p = from; p + sizeof(MemPageDesc) <= to; p += sizeof(MemPageDesc)) {
    FreeDesc(a, reinterpret_cast<MemPageDesc*>(p));
  }
}

// Counts the bytes, takes a descriptor, then gets the region; a failure undoes the earlier steps,
// so nothing stays counted or taken. Kinds other than large are capped at MEM_REGION_CAP before
// the count.
MemPageDesc* MemNewPage(MemArena* a, int kind, size_t bytes, bool clear, int smallClass) {
  bool cap = kind != MEMPAGE_LARGE;
  if (cap && bytes > MEM_REGION_CAP) bytes = MEM_REGION_CAP;
  size_t s = MemRoundUp(bytes, MEM_COMMIT_UNIT);
  if (!MemCommitAdd(a, s)) {
    MemReport(a, MEMERR_OVER_LIMIT);
    return nullptr;
  }
  MemPageDesc* d = TakeDesc(a);
  uint8_t* base = d ? MemRegionGet(bytes, cap, clear || (a->flags & ARENA_CLEAR_PAGES), MemStashOf(a))
                 : nullptr;
  if (!base) {
    if (d) FreeDesc(a, d);
    MemCommitSub(a, s, false);
    return nullptr;
  }
  auto* r = reinterpret_cast<MemRegionHead*>(base);
  r->arena = a;
  r->desc = d;
  r->used = 0;
  r->tag = uint16_t(MEM_REGION_TAG + kind);
  switch (kind) {
    case MEMPAGE_SMALL:
      r->first = base + MEM_REGION_HEADER;
      r->second = base + s;
      r->smallClass = uint8_t(smallClass);
      r->release = MemSmallRelease;
      d->hint = 0;
      break;
    case MEMPAGE_FIXED:
      MemFixedInit(r, s);
      break;
    case MEMPAGE_VARIABLE:
      MemVariableInit(r, s);
      break;
    default:
      r->used = 1;
      r->release = MemLargeRelease;
      d->hint = 0;
      break;
  }
  d->state = uint16_t(kind << 12);
  d->region = r;
  LinkAsHead(a, kind, d);
  // Comes last: the table's release store lets a reader who sees the page bit through MemTableWord
  // also see the filled header.
  MemTableSetPage(base, true, MemPageKey(a, kind, kind == MEMPAGE_SMALL ? smallClass : 0));
  return d;
}

// Subtracts first, since the floor may refuse; a result of 0 leaves the page linked as it was.
int MemReleasePage(MemArena* a, MemPageDesc* d, bool floorTest) {
  if (!MemCommitSub(a, MemRegionSize(d->region), floorTest)) return 0;
  MemDropPage(a, d);
  return 1;
}

// `r` is read before FreeDesc clears the field, and the tag is wiped before the region is given
// back, since from then on it may be unmapped or taken by another thread.
void MemDropPage(MemArena* a, MemPageDesc* d) {
  MemRegionHead* r = d->region;
  UnlinkPage(a, d);
  FreeDesc(a, d);
  r->tag = 0;
  MemRegionGiveBack(r, MemStashOf(a));
}

int64_t MemTrimLocked(MemArena* a) {
  int64_t given = 0;
  for (int kind : {MEMPAGE_FIXED, MEMPAGE_VARIABLE}) {
    MemPageDesc* d = a->pages[kind];
    if (!d) continue;
    // Once around the list; releasing a page unlinks it, so the walk remembers the next one.
    MemPageDesc* last = d->prev;
    for (;;) {
      MemPageDesc* next = d->next;
      bool end = d == last;
      if (d->region->used == 0) {
        size_t s = MemRegionSize(d->region);
        if (!MemReleasePage(a, d, true)) return given;
        given += int64_t(s);
      }
      if (end) break;
      d = next;
    }
  }
  return given;
}

// While the owner isn't limited, a heap counts in its own `heapCommitted` by plain load and store,
// which relies on the heap's lock; otherwise the bytes go to the owner's shared total.
bool MemCommitAdd(MemArena* a, uint64_t bytes) {
  MemArena* o = a->owner;
  if (a != o && !o->limited.load(std::memory_order_acquire)) {
    uint64_t own = a->heapCommitted.load(std::memory_order_relaxed);
    if (bytes > MEM_NO_LIMIT - own) return false;
    a->heapCommitted.store(own + bytes, std::memory_order_relaxed);
    return true;
  }
  uint64_t now = o->committed.load(std::memory_order_relaxed);
  do {
    if (!MemCommitFits(o, bytes)) return false;
  } while (!o->committed.compare_exchange_weak(now, now + bytes));
  // A ceiling lowered meanwhile that the new total passes takes the bytes back: a ceiling change
  // reads the total after it writes the ceiling, so one of the two sees the other.
  if (now + bytes > o->ceiling.load()) {
    o->committed -= bytes;
    return false;
  }
  return true;
}

bool MemCommitSub(MemArena* a, uint64_t bytes, bool floorTest) {
  MemArena* o = a->owner;
  if (a != o && !o->limited.load(std::memory_order_acquire)) {
    a->heapCommitted.store(a->heapCommitted.load(std::memory_order_relaxed) - bytes,
                           std::memory_order_relaxed);
    return true;
  }
  uint64_t now = o->committed.load(std::memory_order_relaxed);
  // A failed exchange reloads `now`, so the floor is tested again against the current total.
  do {
    if (floorTest && now - bytes < o->floor.load(std::memory_order_relaxed)) return false;
  } while (!o->committed.compare_exchange_weak(now, now - bytes));
  return true;
}

// Subtracts from the ceiling instead of adding to the total, so nothing wraps: with a ceiling of
// 1024 KB, 64 KB fits while at most 960 KB is committed.
bool MemCommitFits(const MemArena* a, uint64_t bytes) {
  const MemArena* o = a->owner;
  uint64_t ceiling = o->ceiling.load();
  return bytes <= ceiling && o->committed.load(std::memory_order_relaxed) <= ceiling - bytes;
}

uint64_t MemCommittedTotal(const MemArena* a) {
  uint64_t total = a->committed.load(std::memory_order_relaxed);
  for (const MemArena* h = a->nextHeap; h; h = h->nextHeap) {
    total += h->heapCommitted.load(std::memory_order_relaxed);
  }
  return total;
}

// Moves the heaps' counts into the arena's total and sets `limited` last, so that a thread that
// sees the flag finds them there already. A second call does nothing.
void MemCountTogether(MemArena* a) {
  if (a->limited.load(std::memory_order_relaxed)) return;
  for (MemArena* h = a->nextHeap; h; h = h->nextHeap) a->committed += h->heapCommitted.exchange(0);
  a->limited.store(true, std::memory_order_release);
}
