/*
 * Keeps pushed clips as a doubly linked chain and folds them, first to last, into one effective
 * shape. Each entry holds its own copy of its shape, so the caller's shape can go away after
 * construction. The free functions take the head pointer, which lets the chain be empty, and pass
 * the work on to the first entry.
 */
#include "render/devices/clip_entry.h"

CClipEntry::CClipEntry(int32_t mode_, const ClipShape* shape_, int32_t kept_, int32_t kind_, int32_t limit_)
    : kept(kept_), shape(), mode(mode_), kind(kind_), limit(limit_) {
  if (shape_ != nullptr) ClipShapeCopy(shape_, &shape, 0);
}

CClipEntry::~CClipEntry() {
  // The deletion runs down the chain through each next entry's destructor and stops at the first
  // kept one, leaving that entry and those behind it alive.
  if (next != nullptr && !next->kept) delete next;
  ClipShapeFree(&shape);
  next = previous = nullptr;
}

CClipEntry* CClipEntry::Append(CClipEntry* entry) {
  CClipEntry* last = Last();
  last->next = entry;
  entry->previous = last;
  return entry;
}

CClipEntry* CClipEntry::Last() {
  CClipEntry* entry = this;
  while (entry->next != nullptr) entry = entry->next;
  return entry;
}

int32_t CClipEntry::ChainWeight() const {
  int32_t n = 0;
  for (const CClipEntry* entry = this; entry != nullptr; entry = entry->next) ++n;
  return n * (n + 1) / 2;
}

namespace {

bool LimitFollows(const CClipEntry* entry) {
  for (entry = entry->next; entry != nullptr; entry = entry->next)
    if (entry->kind == CLIP_KIND_LIMIT) return true;
  return false;
}

bool RepeatsEarlierShape(const CClipEntry* first, const CClipEntry* entry) {
  for (const CClipEntry* earlier = first; earlier != entry; earlier = earlier->next)
    if (ClipShapeEqual(&earlier->shape, &entry->shape)) return true;
  return false;
}

}  // namespace

int CClipEntry::Combine(ClipShape* out) const {
  int32_t limitCount = 0, counted = 0;
  *out = ClipShape{};
  // The result starts as CLIP_NONE, so the first shape intersected into it is simply copied.
  for (const CClipEntry* entry = this; entry != nullptr; entry = entry->next) {
    if (entry->mode == CLIP_MODE_REPLACE) {
      // A replacing entry drops what was gathered so far, but the limit and the running count
      // carry on across it.
      ClipShapeFree(out);
      if (!ClipShapeCopy(&entry->shape, out, 0)) return 0;
      continue;
    }
    if (entry->mode != CLIP_MODE_INTERSECT) continue;
    if (entry->kind == CLIP_KIND_COUNTED) {
      const int32_t before = counted++;
      // With a limit of 2 set earlier, the first two counted entries are passed over and the third
      // one clips. A limit entry further down the chain passes over a counted entry whatever its
      // number.
      if (limitCount > before || LimitFollows(entry)) continue;
    }
    if (entry->kind == CLIP_KIND_LIMIT) limitCount = entry->limit;
    if (RepeatsEarlierShape(this, entry)) continue;
    if (!ClipShapeIntersect(out, &entry->shape)) return 0;
  }
  return 1;
}

void ClipEntryAppend(CClipEntry** chain, CClipEntry* entry) {
  if (*chain == nullptr) *chain = entry;
  else (*chain)->Append(entry);
}

CClipEntry* ClipEntryLast(CClipEntry* chain) { return chain != nullptr ? chain->Last() : nullptr; }

void ClipEntryPop(CClipEntry** chain) {
  CClipEntry* last = ClipEntryLast(*chain);
  if (last == nullptr) return;
  CClipEntry* previous = last->previous;
  if (previous != nullptr) previous->next = nullptr;
  else *chain = nullptr;
  // The entry is fully unlinked before the kept test, because a kept entry outlives the chain and
  // must not point back into it.
  last->previous = nullptr;
  if (!last->kept) delete last;
}

int ClipEntryChainCombine(const CClipEntry* chain, ClipShape* out) {
  if (chain == nullptr) {
    *out = ClipShape{};
    return 1;
  }
  return chain->Combine(out);
}

int32_t ClipEntryChainDepth(const CClipEntry* chain) { return chain != nullptr ? chain->ChainWeight() : 0; }
