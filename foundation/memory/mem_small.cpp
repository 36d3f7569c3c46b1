// Small blocks: 16 size classes, each carved from 64 KB pages of its own, free blocks kept on
// LIFO lists.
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
    MemRegionHead* r = a->smallCarve[k];
    if (!r || size_t(r->second - r->first) < block) {
      MemPageDesc* d = MemNewPage(a, MEMPAGE_SMALL, MEM_GRANULE, false, k);
      if (!d) return MemVariableAlloc(a, n, flags);
      r = a->smallCarve[k] = d->region;
    }
    p = Carve(r, k, block);
  }
  if (flags & MEMF_CLEAR) memset(p, 0, block - 1);
  return p;
}

void MemSmallRelease(MemRegionHead* r, void* p) { MemSmallPush(r, p); }
