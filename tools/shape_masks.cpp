#include "tools/shape_masks.h"

#include <algorithm>

#include "color/color_rec.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/shapes/ellipse.h"
#include "raster/shapes/polygon_fill.h"
#include "raster/shapes/round_box.h"
#include "raster/shapes/stroke.h"

namespace {

constexpr int32_t QUALITY_SMOOTH = 1;

// A work context at 1:1 filling with one grey level.
struct LevelContext {
  DrawContext* ctx = nullptr;
  explicit LevelContext(int level) {
    ctx = CtxCreate();
    if (!ctx) return;
    const ColorRec grey = ClrPlain(CLR_GRAY, uint8_t(level), 0, 0, 0);
    FillRec* fill =
        ImgFillCreate(FILL_UNIFORM, 0, 1, &grey, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr,
                      nullptr, 0);
    if (!fill) {
      CtxFree(ctx);
      ctx = nullptr;
      return;
    }
    ImgFillFree(CtxSetFill(ctx, fill));
    CtxSetForeColor(nullptr, ctx, &grey);
  }
  ~LevelContext() { CtxFree(ctx); }
};

// A box of w x h from (x, y) (bottom left) at the level, with corners of the radius when it
// is positive.
int Box(ImageHeader* mask, int32_t x, int32_t y, int32_t w, int32_t h, int32_t radius, int level) {
  LevelContext level_ctx(level);
  if (!level_ctx.ctx) return 0;
  if (radius > 0) {
    const POINT origin = {x, y};
    return ImgRoundBoxShape(level_ctx.ctx, mask, &origin, w, h, radius, radius);
  }
  const ColorRec grey = ClrPlain(CLR_GRAY, uint8_t(level), 0, 0, 0);
  const RectL rect = {x, y + h - 1, x + w - 1, y};
  return ImgPaintRect(level_ctx.ctx, mask, &rect, &grey);
}

// The ellipse of w x h centred in the mask, filled or as a ring of the pen, at the level.
int Ellipse(ImageHeader* mask, int32_t w, int32_t h, int32_t pen, int antiAlias, int level,
            POINT centre) {
  LevelContext level_ctx(level);
  if (!level_ctx.ctx) return 0;
  level_ctx.ctx->currentPoint = centre;
  if (antiAlias) level_ctx.ctx->qualityMode = QUALITY_SMOOTH;
  if (pen <= 0) return ImgFillEllipse(level_ctx.ctx, mask, w, h);
  const ColorRec grey = ClrPlain(CLR_GRAY, uint8_t(level), 0, 0, 0);
  return ImgDrawEllipseOutline(level_ctx.ctx, mask, w, h, &grey, pen);
}

}  // namespace

int RectangleMasks(ImageHeader* outline, ImageHeader* coverage, const ShapeMaskParams& p) {
  const int32_t w = p.width, h = p.height, pen = p.pen;
  const int32_t radius = p.roundness ? p.roundness * std::min(w, h) / 100 : 0;
  if (!Box(coverage, 0, 0, w, h, radius, 255)) return 0;
  if (pen <= 0) return 1;
  const bool withFill = p.fill && outline;
  if (withFill && !Box(outline, 0, 0, w, h, 0, 255)) return 0;
  // A pen of half the smaller side or more leaves no inner box.
  const int32_t iw = w - 2 * pen, ih = h - 2 * pen;
  if (iw <= 0 || ih <= 0) return 1;
  const int32_t innerRadius = p.roundness ? radius - 2 * pen : 0;
  return Box(withFill ? outline : coverage, pen, pen, iw, ih, innerRadius, 0);
}

POINT EllipseCentre(int32_t w, int32_t h) {
  return {(w - 1) / 2 + (w % 2 == 0), (h - 1) / 2 + (h % 2 == 0)};
}

int EllipseMasks(ImageHeader* outline, ImageHeader* coverage, const ShapeMaskParams& p) {
  const int32_t w = p.width, h = p.height;
  const POINT centre = EllipseCentre(w, h);
  if (!Ellipse(coverage, w, h, p.pen, p.antiAlias, 255, centre)) return 0;
  if (p.pen <= 0 || !p.fill) return 1;
  // Filled with an outline: the ring is where the paint colour goes; the coverage is the whole
  // figure.
  if (outline && !Ellipse(outline, w, h, p.pen, p.antiAlias, 255, centre)) return 0;
  return Ellipse(coverage, w, h, 0, p.antiAlias, 255, centre);
}

int PolygonMasks(ImageHeader* outline, ImageHeader* coverage, const POINT* points, int32_t n,
                 bool closed, const ShapeMaskParams& p, int32_t joinFlags) {
  LevelContext level_ctx(255);
  if (!level_ctx.ctx) return 0;
  DrawContext* ctx = level_ctx.ctx;
  if (p.antiAlias) ctx->qualityMode = QUALITY_SMOOTH;
  const int32_t flags = joinFlags | (closed ? STROKE_CLOSED : 0);
  int ok = 1;
  if (p.pen > 0 && n >= 2) {
    ok = ImgStrokePolygon(ctx, coverage, points, n, p.pen, flags);
    if (ok && p.fill && outline) ok = ImgStrokePolygon(ctx, outline, points, n, p.pen, flags);
  }
  if (ok && closed && p.fill && n >= 3) ok = ImgFillPolygon(ctx, coverage, points, n);
  return ok;
}
