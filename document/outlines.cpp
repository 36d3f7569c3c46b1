/*
 * Finds anew how far the visible pixels of objects reach after an edit, and widens rects by the
 * room that handles take on screen.
 */
#include "document/outlines.h"

#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "raster/cache/image_fill.h"
#include "raster/view_map.h"

int DocRefreshOutlines(CImageView* view, DocRecord* record, const RectL* rect) {
  if (view) {
    DocHooksOf().rebuildMarquee(view, 1, rect);
    if (!record) record = DocHooksOf().viewRecord(view);
  }
  if (!record) return 1;
  const ColorRec zero = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  for (ObjectNode* n = record->objects; n; n = n->next) {
    if (!n->nodeMask) {
      n->box = n->rect;
      continue;
    }
    RectL area = n->rect;
    if (rect && !RectIntersect(&area, &n->rect, rect)) continue;
    // The old box joins in since its pixels may be gone now: for a rect 100..200, an edit 150..250
    // and an old box 120..160, mask columns 20..100 are searched.
    RectUnion(&area, &area, &n->box);
    RectIntersect(&area, &area, &n->rect);
    RectOffset(&area, -n->rect.x0, -n->rect.bottom);
    RectL found;
    ImgFindBounds(n->nodeMask, &found, area.x0, area.bottom, RectWidth(area), RectHeight(area),
                  &zero, &zero);
    RectOffset(&found, n->rect.x0, n->rect.bottom);
    n->box = found;
  }
  return 1;
}

int DocRectAddHandleMargin(RectL* rect, CImageView* view) {
  constexpr int32_t kMargin = 10;
  const DrawContext* ctx = view ? DocHooksOf().viewContext(view) : nullptr;
  if (!ctx || RectIsEmpty(rect)) return 1;
  RectL device;
  CtxImageRectToDeviceCover(&device, ctx, rect);
  // The mapping may turn an axis over, so the edges are put in order before growing. At two window
  // pixels per image pixel the margin comes to 5 image pixels.
  RectNormalize(&device, &device);
  RectInflate(&device, kMargin, kMargin);
  RectL image;
  CtxDeviceRectToImage(&image, ctx, &device);
  RectNormalize(rect, &image);
  return 1;
}
