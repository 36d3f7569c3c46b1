/*
 * Copies the pixels a dab is about to cover and later writes them back to the same places.
 * DabKeepSave appends one part per object the rect meets, so the list grows dab by dab until
 * DabKeepRestore plays it backwards or DabKeepClear drops it. Parts hold bare node pointers, so
 * the nodes must still exist when they are put back. Rects are inclusive, which makes {0, -1, -1,
 * 0} empty.
 */
#include "tools/brushes/dab_keep.h"

#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/selection.h"
#include "raster/composite/composite.h"
#include "raster/image.h"

namespace {

// A new image like `source` holding its part at `local`, copied as it is; null when out of
// memory.
ImageHeader* CopyOut(ImageHeader* source, const RectL& local) {
  const int32_t w = RectWidth(local), h = RectHeight(local);
  ImageHeader* copy = CreateImageLike(source, w, h);
  if (copy && !ImgComposite(nullptr, copy, 0, 0, w, h, nullptr, source, local.x0, local.bottom,
                            w, h, nullptr, COMP_PLAIN)) {
    ImgFree(copy);
    copy = nullptr;
  }
  return copy;
}

void CopyBack(ImageHeader* target, const RectL& local, ImageHeader* kept) {
  ImgComposite(nullptr, target, local.x0, local.bottom, RectWidth(local), RectHeight(local),
               nullptr, kept, 0, 0, kept->width, kept->height, nullptr, COMP_PLAIN);
}

// False only when a copy fails; an object without a bitmap or outside the rect succeeds with
// nothing kept.
bool Keep(DabKeep* keep, ObjectNode* node, const RectL& rect) {
  RectL part;
  if (node->bitmap == nullptr || !RectIntersect(&part, &rect, &node->rect)) return true;
  // From document to bitmap pixels: a part starting at x 120 in an object starting at 100 gets
  // local.x0 = 20.
  const RectL local = {part.x0 - node->rect.x0, part.top - node->rect.bottom,
                       part.x1 - node->rect.x0, part.bottom - node->rect.bottom};
  DabKeepPart kept = {node, local, CopyOut(node->bitmap, local), nullptr};
  // The bitmap copy is given up when the mask copy fails, so no part is kept half.
  if (kept.bitmap && node->nodeMask && !(kept.mask = CopyOut(node->nodeMask, local))) {
    ImgFree(kept.bitmap);
    kept.bitmap = nullptr;
  }
  if (kept.bitmap == nullptr) return false;
  keep->parts.push_back(kept);
  return true;
}

}  // namespace

bool DabKeepSave(DabKeep* keep, DocRecord* record, const RectL& rect) {
  if (keep->record != record) DabKeepRestore(keep);
  keep->record = record;
  if (record == nullptr || RectIsEmpty(&rect)) return true;
  bool ok = true;
  ObjectNode* active = DocActiveObjectNode(record);
  // Kept here and skipped in the loop, so a floating object that is also in the list is not kept
  // twice.
  if (record->floating) ok = Keep(keep, record->floating, rect);
  for (ObjectNode* n = record->objects; n && ok; n = n->next) {
    if (n != record->floating && (n->editable || n == active)) ok = Keep(keep, n, rect);
  }
  // Grown even after a failure, since parts kept before it still need redrawing when put back.
  if (RectIsEmpty(&keep->area))
    keep->area = rect;
  else
    RectUnion(&keep->area, &keep->area, &rect);
  return ok;
}

void DabKeepRestore(DabKeep* keep) {
  // If dab B overlapped dab A, B's part holds A's paint and A's part the original pixels, so A's
  // must be written last.
  for (auto it = keep->parts.rbegin(); it != keep->parts.rend(); ++it) {
    CopyBack(it->node->bitmap, it->local, it->bitmap);
    if (it->mask && it->node->nodeMask) CopyBack(it->node->nodeMask, it->local, it->mask);
  }
  // Before DabKeepClear, which empties both the parts and the area used here.
  if (!keep->parts.empty() && keep->record && keep->record->document)
    DocHooksOf().invalidateViews(keep->record->document, &keep->area, 0);
  DabKeepClear(keep);
}

void DabKeepClear(DabKeep* keep) {
  for (DabKeepPart& part : keep->parts) {
    ImgFree(part.bitmap);
    ImgFree(part.mask);
  }
  keep->parts.clear();
  keep->area = {0, -1, -1, 0};
}
