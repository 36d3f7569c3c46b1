/*
 * Maps a dab from document pixels to the pixels of each bitmap it reaches, and paints a colour or
 * composites a picture there. The active object, when there is one, takes a colour dab alone;
 * otherwise the document's edit target iteration yields a bitmap and a clip in that bitmap's own
 * pixels. DabCompositeImage lends the dab mask to the picture and leaves the iteration to
 * DabCompositeInto.
 */
#include "tools/brushes/dab_paint.h"

#include "document/doc_types.h"
#include "document/editable.h"
#include "document/selection.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/painting/paint_region.h"

int DabPaintColour(DrawContext* ctx, DocRecord* target, const ColorRec& colour,
                   const RectL& targetRect, ImageHeader* mask, const RectL& maskRect) {
  if (target == nullptr || ctx == nullptr || mask == nullptr) return 0;
  const int w = RectWidth(maskRect), h = RectHeight(maskRect);
  if (ObjectNode* node = DocActiveObjectNode(target)) {
    const int x = targetRect.x0 - node->rect.x0, y = targetRect.bottom - node->rect.bottom;
    return ImgPaintImageMasked(ctx, node->bitmap, node->nodeMask, x, y, w, h, mask, maskRect.x0,
                               maskRect.bottom, &colour);
  }
  // Only the corner of targetRect counts; the size comes from the mask rect.
  const RectL area = RectOfBox(targetRect.x0, targetRect.bottom, w, h);
  // A record without a display state still needs one to hold the iteration, so a local one serves
  // for this call.
  DocDisplayState free = {};
  free.record = target;
  DocDisplayState* state = target->displayState ? target->displayState : &free;
  ImageHeader* bitmap;
  RectL clip;
  int ok = 1;
  for (int more = DocFirstEditTarget(&bitmap, &clip, state, ctx, &area); ok && more;
       more = DocNextEditTarget(&bitmap, &clip, state, ctx)) {
    // Where the clip lies in document pixels tells which mask pixel lies on its corner.
    const RectL& at = state->iterNode->rect;
    // With area.x0 = 100, an object at 105 and clip.x0 = 0, the clip starts 5 columns into the
    // dab, so mx = maskRect.x0 + 5.
    const int mx = maskRect.x0 + clip.x0 + at.x0 - area.x0;
    const int my = maskRect.bottom + clip.bottom + at.bottom - area.bottom;
    ok = ImgPaintColorMasked(ctx, bitmap, clip.x0, clip.bottom, RectWidth(clip),
                             RectHeight(clip), mask, mx, my, &colour);
  }
  // Reached after a failed paint as well, so an iteration once begun is also ended.
  DocEndEditTargets(state, ctx);
  return ok;
}

void DabCompositeInto(DrawContext* ctx, DocRecord* target, ImageHeader* picture, POINT origin,
                      const RectL& area, uint32_t flags) {
  DocDisplayState free = {};
  free.record = target;
  DocDisplayState* state = target->displayState ? target->displayState : &free;
  ImageHeader* bitmap;
  RectL clip;
  for (int more = DocFirstEditTarget(&bitmap, &clip, state, ctx, &area); more;
       more = DocNextEditTarget(&bitmap, &clip, state, ctx)) {
    const RectL& at = state->iterNode->rect;
    // Adding the object's corner turns the clip into document pixels; subtracting the origin turns
    // those into picture pixels.
    ImgComposite(ctx, bitmap, clip.x0, clip.bottom, RectWidth(clip), RectHeight(clip), nullptr,
                 picture, clip.x0 + at.x0 - origin.x, clip.bottom + at.bottom - origin.y,
                 RectWidth(clip), RectHeight(clip), nullptr, flags);
  }
  DocEndEditTargets(state, ctx);
}

void DabCompositeImage(DrawContext* ctx, DocRecord* target, ImageHeader* picture, POINT origin,
                       const RectL& targetRect, ImageHeader* mask, const RectL& maskRect,
                       uint32_t flags) {
  const RectL area =
      RectOfBox(targetRect.x0, targetRect.bottom, RectWidth(maskRect), RectHeight(maskRect));
  ImageHeader* previous = nullptr;
  RectL previousRect;
  // Where the whole mask lies in the picture, not just the part used: with area.x0 = 50, origin.x
  // = 47 and maskRect.x0 = 3, mask column 0 falls on picture column 0.
  const RectL placed = RectOfBox(area.x0 - origin.x - maskRect.x0,
                                 area.bottom - origin.y - maskRect.bottom, mask->width,
                                 mask->height);
  ImgSetMask(&previous, &previousRect, picture, mask, &placed);
  DabCompositeInto(ctx, target, picture, origin, area, flags);
  // The picture must not go on pointing at the dab mask, which belongs to the caller.
  ImgSetMask(nullptr, nullptr, picture, previous, &previousRect);
}
