/*
 * Prepares rects, images and drawing contexts so that MaskRecScaleRect or ImgComposite can do the
 * pixel work. The functions share no state and do not call each other; those that draw make their
 * own context and free it before returning. Rects include both edges, so a width is x1 - x0 + 1.
 */
#include "raster/composite/mask_merge.h"

#include <algorithm>

#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"

int MaskRecClipMerge(MaskRec* record, const RectL* rect, const MaskRec* src, const RectL* srcRect,
                     int scale) {
  if (!record || !rect || !src || !srcRect) return 0;
  if (scale) return MaskRecScaleRect(record, rect, src, srcRect);
  // Unstretched: the pixels both rects hold from their bottom-left corners, cut to the source.
  const RectL whole = {0, src->height - 1, src->width - 1, 0};
  RectL from;
  // No common pixels or an empty rect counts as success, with the record left untouched.
  if (!RectIntersect(&from, srcRect, &whole) || RectIsEmpty(rect)) return 1;
  RectL to = *rect;
  RectOffset(&to, from.x0 - srcRect->x0, from.bottom - srcRect->bottom);
  to.x1 = std::min(to.x1, to.x0 + (from.x1 - from.x0));
  to.top = std::min(to.top, to.bottom + (from.top - from.bottom));
  if (RectIsEmpty(&to)) return 1;
  // The source part shrinks to the size left in `to`, so the last call scales 1:1: with `to` 4
  // pixels wide and `from` 8, from.x1 becomes from.x0 + 3.
  from.x1 = from.x0 + (to.x1 - to.x0);
  from.top = from.bottom + (to.top - to.bottom);
  return MaskRecScaleRect(record, &to, src, &from);
}

int MaskRecCombine(MaskRec* dst, int32_t x, int32_t y, int32_t width, int32_t height,
                   const MaskRec* src, int32_t sx, int32_t sy, uint32_t mode) {
  if (!dst || !src) return 0;
  ImageHeader* to = ImgFromMaskRec1(dst);
  ImageHeader* from = ImgFromMaskRec1(src);
  DrawContext* ctx = CtxCreate();
  // Only the last step of the chain writes to `dst`, after the composite has succeeded on the
  // temporary image.
  const int ok = to && from && ctx &&
                 ImgComposite(ctx, to, x, y, width, height, nullptr, from, sx, sy, width, height,
                              nullptr, mode) &&
                 MaskRecFromBits(dst, to, nullptr);
  CtxFree(ctx);
  ImgFree(from);
  ImgFree(to);
  return ok;
}

ImageHeader* ImgMaskFromRegion(const RectL* rect, ImageHeader* image, const RectL* srcRect,
                               int32_t resampleMode) {
  if (!rect || !image || !srcRect || RectIsEmpty(rect) || RectIsEmpty(srcRect)) return nullptr;
  const int32_t w = rect->x1 - rect->x0 + 1, h = rect->top - rect->bottom + 1;
  ImageHeader* mask = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  DrawContext* ctx = CtxCreate();
  // The comma expression sets the mode only once `ctx` is known to exist, and lets the chain go
  // on.
  const int ok = mask && ctx && (CtxSetResampleMode(ctx, resampleMode), true) &&
                 ImgComposite(ctx, mask, 0, 0, w, h, nullptr, image, srcRect->x0, srcRect->bottom,
                              srcRect->x1 - srcRect->x0 + 1, srcRect->top - srcRect->bottom + 1,
                              nullptr, COMP_PLAIN);
  CtxFree(ctx);
  if (!ok) {
    ImgFree(mask);
    return nullptr;
  }
  return mask;
}
