// Fixed blocks: blocks of the arena's fixed block size, no header, linked through their
// first word while free.
#include "foundation/memory/mem_internal.h"

void MemFixedInit(MemRegionHead* r, size_t committed) {
  MemArena* a = r->arena;
  uint8_t* base = reinterpret_cast<uint8_t*>(r);
  uint8_t* p = base + MEM_REGION_HEADER;
  uint8_t* end = base + committed;
  r->first = nullptr;
  uint8_t** link = &r->first;
  while (p + a->fixedBytes <= end) {
    *link = p;
    link = &MemLink(p, 0);
    p += a->fixedBytes;
  }
  *link = nullptr;
  r->second = p;
  r->release = MemFixedRelease;
  r->desc->hint = 1;
}

void* MemFixedAllocLocked(MemArena* a) {
  if (MemPageDesc* head = a->pages[MEMPAGE_FIXED]) {
    MemPageDesc* d = head;
    do {
      if (d->hint) {
        MemRegionHead* r = d->region;
        if (uint8_t* p = r->first) {
          r->first = MemLink(p, 0);
          r->used++;
          a->pages[MEMPAGE_FIXED] = d;
          return p;
        }
        d->hint = 0;
      }
      d = d->next;
    } while (d != head);
  }
  if (!a->fixedBytes) {
    MemReport(a, MEMERR_ZERO_REQUEST);
    return nullptr;
  }
  // A new page of the page size; when memory is short, smaller ones down to one block.
  size_t size = a->pageBytes;
  for (;;) {
    if (MemPageDesc* d = MemNewPage(a, MEMPAGE_FIXED, size)) {
      MemRegionHead* r = d->region;
      uint8_t* p = r->first;
      r->first = MemLink(p, 0);
      r->used++;
      return p;
    }
    if (!MemCommitFits(a, a->pageBytes)) return nullptr;
    if (a->fixedBytes + MEM_REGION_HEADER <= size / 2) {
      size /= 2;
      continue;
    }
    if (!MemReport(a, MEMERR_NO_MEMORY)) return nullptr;
  }
}

void MemFixedRelease(MemRegionHead* r, void* p) {
  if (!r->first) r->desc->hint = 1;
  MemLink(p, 0) = r->first;
  r->first = static_cast<uint8_t*>(p);
  if (--r->used == 0) MemReleasePage(r->arena, r->desc, true);
}
