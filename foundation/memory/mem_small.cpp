// Small blocks: 16 size classes carved from 64 KB pages, free blocks kept on LIFO lists.
#include "foundation/memory/mem_internal.h"

namespace {

void* Carve(MemRegionHead* r, int k, size_t block) {
  uint8_t* p = r->first;
  p[-1] = uint8_t(k);
  r->first = p + block;
  r->used++;
  return p;
}

}  // namespace

void* MemSmallAlloc(MemArena* a, size_t n, uint32_t flags) {
  int k = int(n / MEM_SMALL_STEP);
  size_t block = MEM_SMALL_STEP * (k + 1);
  void* p = MemSmallPop(a, k);
  if (!p) {
    MemPageDesc* d = a->pages[MEMPAGE_SMALL];
    for (;;) {
      if (d) {
        MemRegionHead* r = d->region;
        size_t tail = size_t(r->second - r->first);
        if (tail >= block) {
          p = Carve(r, k, block);
          break;
        }
        // The tail is too short for this class: it becomes one free block of its own size.
        if (d->hint && tail >= MEM_SMALL_STEP) {
          int t = int(tail / MEM_SMALL_STEP) - 1;
          void* rest = Carve(r, t, tail);
          r->used--;
          MemLink(rest, 0) = static_cast<uint8_t*>(a->smallLists[t]);
          a->smallLists[t] = rest;
        }
        d->hint = 0;
      }
      d = MemNewPage(a, MEMPAGE_SMALL, MEM_GRANULE);
      if (!d) return MemVariableAlloc(a, n, flags);
    }
  }
  if (flags & MEMF_CLEAR) memset(p, 0, block - 1);
  return p;
}

void MemSmallRelease(MemRegionHead* r, void* p) { MemSmallPush(r, p); }
