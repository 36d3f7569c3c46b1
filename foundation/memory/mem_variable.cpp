// Variable blocks: boundary-tagged blocks in pages of the arena's page size. A block has a
// 16-bit header (size, in-use bit, previous-in-use bit) before its pointer; a free block holds
// the links of its page's circular free list and repeats its size in a footer, its last two
// bytes. The sentinel at the end of the page heads the free list and stops every walk.
#include "foundation/memory/mem_internal.h"
#include "foundation/memory/mem_thread_cache.h"

namespace {

uint16_t& Footer(uint8_t* p, size_t size) { return *reinterpret_cast<uint16_t*>(p + size - 4); }

void Unlink(uint8_t* f) {
  uint8_t* next = MemLink(f, 0);
  uint8_t* prev = MemLink(f, 1);
  MemLink(prev, 0) = next;
  MemLink(next, 1) = prev;
}

void InsertFront(MemRegionHead* r, uint8_t* f) {
  uint8_t* sentinel = r->second;
  uint8_t* first = MemLink(sentinel, 0);
  MemLink(f, 0) = first;
  MemLink(f, 1) = sentinel;
  MemLink(first, 1) = f;
  MemLink(sentinel, 0) = f;
}

void RaiseHint(MemRegionHead* r, size_t size) {
  if (r->desc->hint < size) r->desc->hint = uint16_t(size);
}

// Makes [f, f + size) a listed free block after a block in use.
void NewFree(MemRegionHead* r, uint8_t* f, size_t size) {
  MemVarHeader(f) = uint16_t(size | MEM_VAR_PREV_IN_USE);
  Footer(f, size) = uint16_t(size);
  InsertFront(r, f);
  RaiseHint(r, size);
  MemVarSetPrevInUse(f + size, false);
}

uint8_t* Carve(MemRegionHead* r, size_t b, uint32_t flags) {
  // Next fit: once around the free list from the rover.
  uint8_t* rover = r->first;
  uint8_t* f = rover;
  size_t largest = 0;
  size_t size = 0;
  do {
    size = MemVarSize(f);
    if (size >= b) break;
    if (size > largest) largest = size;
    f = MemLink(f, 0);
  } while (f != rover);
  if (size < b) {
    r->desc->hint = uint16_t(largest);
    return nullptr;
  }
  r->first = MemLink(f, 0);
  uint8_t* p;
  if (size - b < r->splitMin) {
    MemVarHeader(f) |= MEM_VAR_IN_USE;
    Unlink(f);
    p = f;
    b = size;
  } else {
    size_t rest = size - b;
    MemVarHeader(f) = uint16_t(rest | MEM_VAR_PREV_IN_USE);
    Footer(f, rest) = uint16_t(rest);
    p = f + rest;
    MemVarHeader(p) = uint16_t(b | MEM_VAR_IN_USE);
  }
  MemVarSetPrevInUse(p + b, true);
  if (flags & MEMF_CLEAR) memset(p, 0, b - 2);
  r->used++;
  return p;
}

// Pages whose hint allows the block, once around from the page that served last.
uint8_t* FromPages(MemArena* a, size_t b, uint32_t flags) {
  MemPageDesc* head = a->pages[MEMPAGE_VARIABLE];
  if (!head) return nullptr;
  MemPageDesc* d = head;
  do {
    if (d->hint >= b) {
      if (uint8_t* p = Carve(d->region, b, flags)) {
        a->pages[MEMPAGE_VARIABLE] = d;
        return p;
      }
    }
    d = d->next;
  } while (d != head);
  return nullptr;
}

}  // namespace

void MemVariableInit(MemRegionHead* r, size_t committed) {
  uint8_t* base = reinterpret_cast<uint8_t*>(r);
  uint8_t* sentinel = base + committed - 16;
  uint8_t* f = base + MEM_REGION_HEADER;
  size_t size = size_t(sentinel - f);
  MemVarHeader(sentinel) = MEM_VAR_IN_USE;
  MemVarHeader(f) = uint16_t(size | MEM_VAR_PREV_IN_USE);
  Footer(f, size) = uint16_t(size);
  MemLink(sentinel, 0) = MemLink(sentinel, 1) = f;
  MemLink(f, 0) = MemLink(f, 1) = sentinel;
  r->first = f;
  r->second = sentinel;
  r->splitMin = MEM_SPLIT_MIN;
  r->release = MemVariableRelease;
  r->desc->hint = uint16_t(size);
}

void* MemVariableAlloc(MemArena* a, size_t n, uint32_t flags) {
  // A heap carves blocks in the sizes of the thread cache's classes.
  bool heap = MemIsHeap(a);
  size_t b = heap ? MemVarClassRound(MemVarBlockBytes(n)) : MemVarBlockBytes(n);
  if (uint8_t* p = FromPages(a, b, flags)) return p;
  // Before a heap takes another page, the blocks its thread keeps go back to theirs.
  if (heap && MemCacheVarMakeRoom(a, b)) {
    if (uint8_t* p = FromPages(a, b, flags)) return p;
  }
  if (MemPageDesc* d = MemNewPage(a, MEMPAGE_VARIABLE, a->pageBytes)) {
    return Carve(d->region, b, flags);
  }
  size_t s = MemRoundUp(b, MEM_COMMIT_UNIT);
  if (!MemCommitFits(a, s)) return nullptr;
  return MemLargeAlloc(a, b, flags);
}

void MemVariableRelease(MemRegionHead* r, void* ptr) {
  uint8_t* p = static_cast<uint8_t*>(ptr);
  uint8_t* m = p;
  size_t size = MemVarSize(p);
  bool listed = false;
  if (MemVarHeader(p) & MEM_VAR_PREV_IN_USE) {
    MemVarHeader(p) &= uint16_t(~MEM_VAR_IN_USE);
  } else {
    size_t before = *reinterpret_cast<uint16_t*>(p - 4);
    m = p - before;
    size += before;
    listed = true;
  }
  uint8_t* q = m + size;
  if (!(MemVarHeader(q) & MEM_VAR_IN_USE)) {
    if (r->first == q) r->first = m;
    Unlink(q);
    size += MemVarSize(q);
  }
  MemVarHeader(m) = uint16_t(size | (MemVarHeader(m) & MEM_VAR_PREV_IN_USE));
  Footer(m, size) = uint16_t(size);
  RaiseHint(r, size);
  MemVarSetPrevInUse(m + size, false);
  if (!listed) InsertFront(r, m);
  if (--r->used == 0) MemReleasePage(r->arena, r->desc, true);
}

bool MemVariableResizeInPlace(MemRegionHead* r, uint8_t* p, size_t n) {
  size_t b = MemVarBlockBytes(n);
  if (MemIsHeap(r->arena)) b = MemVarClassRound(b);
  size_t c = MemVarSize(p);
  uint16_t bits = MemVarHeader(p) & uint16_t(MEM_VAR_IN_USE | MEM_VAR_PREV_IN_USE);
  uint8_t* q = p + c;
  bool nextFree = !(MemVarHeader(q) & MEM_VAR_IN_USE);
  size_t total = c;
  if (c < b) {
    if (!nextFree || c + MemVarSize(q) < b) return false;
  } else if (c - b < r->splitMin) {
    return true;
  }
  if (nextFree) {
    if (r->first == q) r->first = MemLink(q, 0);
    Unlink(q);
    total += MemVarSize(q);
  }
  if (total - b < r->splitMin) {
    MemVarHeader(p) = uint16_t(total | bits);
    MemVarSetPrevInUse(p + total, true);
  } else {
    MemVarHeader(p) = uint16_t(b | bits);
    NewFree(r, p + b, total - b);
  }
  return true;
}
