// Large blocks: each one a region of its own, from the header to the committed end.
#include "foundation/memory/mem_internal.h"

void* MemLargeAlloc(MemArena* a, size_t n, uint32_t flags) {
  if (n > SIZE_MAX - 2 * MEM_GRANULE) return nullptr;
  size_t need = n + MEM_REGION_HEADER;
  for (;;) {
    const uint32_t refusals = MemOverLimitReports();
    if (MemPageDesc* d = MemNewPage(a, MEMPAGE_LARGE, need, flags & MEMF_CLEAR)) {
      return reinterpret_cast<uint8_t*>(d->region) + MEM_REGION_HEADER;
    }
    int64_t given = MemTrimLocked(a);
    size_t s = MemRoundUp(need, MEM_COMMIT_UNIT);
    if (!MemCommitFits(a, s)) return nullptr;
    if (given > 0) continue;
    // The ceiling refused the page or its record (and said so): that another thread gave room
    // back since is no shortage of the system's.
    if (MemOverLimitReports() != refusals) return nullptr;
    if (!MemReport(a, MEMERR_NO_MEMORY)) return nullptr;
  }
}

void MemLargeRelease(MemRegionHead* r, void* p) {
  (void)p;
  // A block that a thread keeps after its free (mem_thread_cache.h) is no block in use.
  if (r->used == 0) {
    MemReport(nullptr, MEMERR_FOREIGN_POINTER);
    return;
  }
  MemReleasePage(r->arena, r->desc, false);
}
