/*
 * Outlines a rounded box straight into an image, or paints its shape into an 8-bit mask through
 * which the fill is then laid. ImgFillRoundBox turns device units into pixels and hands the
 * drawing to ImgRoundBoxShape under a private 1:1 context, so placing the corners does not move
 * the caller's current point. The shape is put together from corner pieces and straight pieces,
 * which overlap when filled.
 */
#include "raster/shapes/round_box.h"

#include <algorithm>

#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/box_fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/shapes/arc.h"
#include "raster/shapes/ellipse.h"
#include "raster/shapes/image_box.h"
#include "raster/shapes/lines.h"
#include "raster/view_map.h"

namespace {

// A 1:1 context drawing as the caller's does (merge code, opacity, quality, fore colour), with
// a fill of its own; null when memory runs out.
DrawContext* ShapeContext(const DrawContext* ctx, FillRec* fill) {
  // Takes over the fill: it ends up in the new context, or is freed here when no context can be
  // made.
  DrawContext* shape = fill ? CtxCreate() : nullptr;
  if (!shape) {
    ImgFillFree(fill);
    return nullptr;
  }
  ImgFillFree(CtxSetFill(shape, fill));
  CtxSetMergeMode(shape, CtxGetMergeMode(ctx));
  CtxSetOpacity(shape, uint8_t(CtxGetOpacity(ctx)));
  shape->qualityMode = ctx->qualityMode;
  ColorRec fore;
  CtxGetForeColor(&fore, ctx);
  CtxSetForeColor(nullptr, shape, &fore);
  return shape;
}

}  // namespace

int ImgRoundBoxShape(DrawContext* ctx, ImageHeader* image, const POINT* origin, int32_t w,
                     int32_t h, int32_t cw, int32_t ch) {
  if (!ctx || !image || !origin || !CtxGetFill(ctx)) return 0;
  if (w < 1 || h < 1) return 1;
  cw = std::clamp(cw, 0, w);
  ch = std::clamp(ch, 0, h);
  if (w < 3 || h < 3) cw = ch = 0;
  const int32_t hw = cw / 2, hh = ch / 2;
  const bool outline = CtxGetFill(ctx)->kind == FILL_NONE;
  const int64_t x = origin->x, y = origin->y;
  int ok = 1;
  if (cw > 0 && ch > 0) {
    // The odd pixel of a corner size is taken off so that the centres mirror each other: with w 10
    // and cw 5, hw is 2 and the centres lie at x + 2 and x + 7, two columns from either side.
    const int64_t right = x + w - (cw & 1) - hw, top = y + h - (ch & 1) - hh;
    struct Corner {
      int64_t cx, cy;
      int32_t from, to;
      bool filled;
    };
    // Angles are in tenths of a degree. A filled corner is a whole ellipse, so when cw equals w
    // the right centres fall on the left ones, and likewise top on bottom when ch equals h; the
    // flags drop these repeats. An outline needs all four quarters regardless.
    const Corner corners[4] = {
        {right, y + hh, 2700, 3600, cw < w},
        {x + hw, y + hh, 1800, 2700, true},
        {x + hw, top, 900, 1800, ch < h},
        {right, top, 0, 900, cw < w && ch < h},
    };
    for (const Corner& c : corners) {
      // The arc and ellipse calls take their centre from the context's current point, which this
      // overwrites.
      ctx->currentPoint = {LONG(c.cx), LONG(c.cy)};
      if (outline) {
        // The call stands before ok, so a failed part does not keep later ones from being drawn.
        ok = ImgDrawArc(ctx, image, hw, hh, c.from, c.to) && ok;
      } else if (c.filled) {
        ok = ImgFillEllipse(ctx, image, cw, ch) && ok;
      }
    }
  }
  if (outline) {
    if (cw < w) {
      for (const int64_t row : {y, y + h - 1}) {
        const POINT a = {LONG(x + hw), LONG(row)}, b = {LONG(x + hw + w - cw - 1), LONG(row)};
        ok = ImgDrawLine(ctx, image, &a, &b) && ok;
      }
    }
    if (ch < h) {
      for (const int64_t column : {x, x + w - 1}) {
        const POINT a = {LONG(column), LONG(y + hh)}, b = {LONG(column), LONG(y + hh + h - ch - 1)};
        ok = ImgDrawLine(ctx, image, &a, &b) && ok;
      }
    }
    return ok;
  }
  // The two boxes cross in the middle, where a merge that depends on the pixel underneath would
  // act twice.
  if (cw < w) ok = ImgFillImageBox(ctx, image, x + hw, y, w - cw, h) && ok;
  if (ch < h) ok = ImgFillImageBox(ctx, image, x, y + hh, w, h - ch) && ok;
  return ok;
}

int ImgFillRoundBox(DrawContext* ctx, ImageHeader* image, const POINT* point, int32_t w,
                    int32_t h, int32_t cw, int32_t ch) {
  if (!point || !ctx || !image || !image->tileRows) return 0;
  const FillRec* fill = CtxGetFill(ctx);
  if (!fill) return 0;
  if (cw == 0 || ch == 0) return ImgFillBox(ctx, image, point, w, h);
  if (w < 1 || h < 1) return 1;
  RectL rect;
  CtxDeviceBoxToImage(&rect, ctx, point->x, point->y, w, h);
  const int64_t width = int64_t{rect.x1} - rect.x0 + 1, height = int64_t{rect.top} - rect.bottom + 1;
  if (width > INT32_MAX || height > INT32_MAX) return 0;
  const int32_t iw = int32_t(width), ih = int32_t(height);
  // Only the size of a converted length counts, not its sign. If it comes out as 0,
  // ImgRoundBoxShape draws square corners.
  const int32_t icw = std::abs(CtxLenToImageX(ctx, cw)), ich = std::abs(CtxLenToImageY(ctx, ch));
  const POINT corner = {rect.x0, rect.bottom};
  if (fill->kind == FILL_NONE) {
    DrawContext* shape = ShapeContext(ctx, ImgFillCreate(FILL_NONE, 0, 0, nullptr, nullptr,
                                                         nullptr, nullptr, 0, 0, 0, 0, nullptr,
                                                         nullptr, 0));
    const int ok = shape && ImgRoundBoxShape(shape, image, &corner, iw, ih, icw, ich);
    CtxFree(shape);
    return ok;
  }
  // Filled: the shape in grey 255 into a mask of the box, then the fill through it.
  const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  DrawContext* shape = ShapeContext(ctx, ImgFillCreate(FILL_UNIFORM, 0, 1, &full, nullptr,
                                                       nullptr, nullptr, 0, 0, 0, 0, nullptr,
                                                       nullptr, 0));
  ImageHeader* mask = ImgCreate(IMG_MASK8, iw, ih, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  int ok = shape && mask && ImgFillLevel(mask, 0);
  if (ok) {
    // These replace the caller's settings copied by ShapeContext, which would otherwise count in
    // the mask and again in ImgFillThroughMasks.
    CtxSetMergeMode(shape, 0);
    CtxSetOpacity(shape, 255);
    const POINT origin = {0, 0};
    ok = ImgRoundBoxShape(shape, mask, &origin, iw, ih, icw, ich);
  }
  if (ok) {
    const RectL size = {0, ih - 1, iw - 1, 0};
    ok = ImgFillThroughMasks(ctx, image, nullptr, mask, &corner, &size);
  }
  ImgFree(mask);
  CtxFree(shape);
  return ok;
}
