// The plain ellipse forms: the one-pixel outline stamped, the filled ellipse in spans and the
// ring of a pen width, with the symmetric stamps and span runs the antialiased forms share.
#include <algorithm>
#include <cmath>

#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/kernels/kernel_math.h"
#include "raster/painting/brush_dab.h"
#include "raster/painting/pixel_paint.h"
#include "raster/painting/span_painter.h"
#include "raster/progress_steps.h"
#include "raster/shapes/ellipse.h"
#include "raster/shapes/ellipse_rows.h"
#include "raster/shapes/ellipse_walk.h"
#include "raster/shapes/stamps.h"

namespace {

// Switches the context's progress callback off for as long as it lives.
class ProgressOff {
 public:
  explicit ProgressOff(DrawContext* ctx) : ctx_(ctx), saved_(ctx ? ctx->progress : nullptr) {
    if (ctx_) ctx_->progress = nullptr;
  }
  ~ProgressOff() {
    if (ctx_) ctx_->progress = saved_;
  }
  ProgressOff(const ProgressOff&) = delete;
  ProgressOff& operator=(const ProgressOff&) = delete;

 private:
  DrawContext* ctx_;
  ImgProgressProc saved_;
};

// Paints columns lo .. hi of row y, cut to the image, with the span painter.
int SpanInside(SpanPainter* span, DrawContext* ctx, const ImageHeader* image, int64_t lo,
               int64_t hi, int64_t y) {
  if (y < 0 || y >= image->height) return 1;
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, int64_t{image->width} - 1);
  if (lo > hi) return 1;
  return ImgSpanPainterRun(span, ctx, int32_t(lo), int32_t(y), int32_t(hi - lo + 1));
}

// The span painter of the context's merge code for spans up to `longest` pixels; null when it
// cannot be made.
SpanPainter* SpanPainterFor(DrawContext* ctx, ImageHeader* image, int64_t longest,
                            const ColorRec* color) {
  const int32_t n = int32_t(std::clamp<int64_t>(longest, 1, INT32_MAX));
  return ImgSpanPainterCreate(ctx, image, n, color, uint32_t(CtxGetMergeMode(ctx)));
}

}  // namespace

bool EllipseDabsCreate(EllipseDabs* dabs, DrawContext* ctx, ImageHeader* image,
                       const ColorRec* color) {
  *dabs = {};
  for (BrushDab*& dab : dabs->quadrant) {
    dab = ImgDabCreate(image, color, uint32_t(CtxGetMergeMode(ctx)));
    if (!dab) {
      EllipseDabsFree(dabs);
      return false;
    }
  }
  return true;
}

void EllipseDabsFree(EllipseDabs* dabs) {
  for (BrushDab*& dab : dabs->quadrant) {
    ImgDabFree(dab);
    dab = nullptr;
  }
}

int ImgEllipseStampRow(DrawContext* ctx, const EllipseDabs& dabs, int64_t x, int64_t y,
                       const POINT& centre, int32_t ox, int32_t oy, int coverage) {
  const ProgressOff off(ctx);
  const int level = int(KrnProduct(uint32_t(CtxGetOpacity(ctx)), uint32_t(coverage)));
  if (level == 0) return 1;
  POINT pixels[4];
  int quadrant[4];
  const int n = EllipseSymmetricPixels(pixels, quadrant, centre, x, y, ox, oy);
  for (int i = 0; i < n; ++i) {
    if (!StampInside(dabs.quadrant[quadrant[i]], pixels[i].x, pixels[i].y, nullptr, level)) {
      return 0;
    }
  }
  return 1;
}

int ImgEllipseSpanRun(SpanPainter* span, DrawContext* ctx, ImageHeader* image, int64_t x,
                      int64_t y, const POINT& centre, int32_t ox, int32_t oy) {
  const ProgressOff off(ctx);
  const int64_t lo = centre.x - ox - x, hi = centre.x + x;
  if (!SpanInside(span, ctx, image, lo, hi, centre.y + y)) return 0;
  const int64_t mirror = centre.y - oy - y;
  return mirror == centre.y + y || SpanInside(span, ctx, image, lo, hi, mirror);
}

int ImgEllipseDab(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H,
                  const ColorRec* color, int32_t cx, int32_t cy) {
  if (!ctx || !image || !image->tileRows || !color) return 0;
  if (!ShapePaintable(image, color, uint32_t(CtxGetMergeMode(ctx)))) return 1;
  EllipseDabs dabs;
  if (!EllipseDabsCreate(&dabs, ctx, image, color)) return 0;
  const EllipseAxes e = EllipseAxesOf(W, H);
  const POINT centre = {cx, cy};
  const int ok = EllipseWalk(ctx, e.a, e.b, [&](const EllipseStep& s) {
    return ImgEllipseStampRow(ctx, dabs, s.x, s.y, centre, e.ox, e.oy, 255);
  });
  EllipseDabsFree(&dabs);
  return ok;
}

int ImgEllipseSpans(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H,
                    const ColorRec* color, int32_t cx, int32_t cy) {
  if (!ctx || !image || !image->tileRows || !color) return 0;
  if (!ShapePaintable(image, color, uint32_t(CtxGetMergeMode(ctx)))) return 1;
  if (W == 1 && H == 1) return PutPixelInside(ctx, image, POINT{cx, cy}, color);
  const EllipseAxes e = EllipseAxesOf(W, H);
  EllipseRows rows(image, POINT{cx, cy}, e.b, e.ox, e.oy);
  if (!rows.ok()) return 0;
  // Each row takes the last x the walk reaches on it: when the walk leaves the row, or at its
  // end.
  EllipseStep last = {0, e.b, 1, true};
  const int walked = EllipseWalk(ctx, e.a, e.b, [&](const EllipseStep& s) {
    if (s.y != last.y) rows.Add(last.x, last.y);
    last = s;
    return 1;
  });
  if (!walked) return 0;
  rows.Add(last.x, last.y);
  return rows.Paint(ctx, image, *color);
}

int ImgEllipseRing(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H, int32_t pen,
                   int32_t cx, int32_t cy, const ColorRec* color) {
  if (!ctx || !image || !image->tileRows || !color) return 0;
  SpanPainter* span = SpanPainterFor(ctx, image, int64_t{W} + 2, color);
  if (!span) return 0;
  const int64_t w = W, h = H, p = pen;
  const int64_t ra = (w + p - 1) / 2, rb = std::max<int64_t>((h + p - 1) / 2, 1);
  const int64_t ia = (w - p + 1) / 2, ib = (h - p - 1) / 2;
  const int64_t ox = (w + p) % 2 == 0, oy = (h + p) % 2 == 0;
  const double ra2 = double(ra) * double(ra), rb2 = double(rb) * double(rb);
  const double ia2 = double(ia) * double(ia), ib2 = double(ib) * double(ib);
  ProgressSteps steps;
  ProgressStepsBegin(&steps, ctx, uint32_t(rb), ImgProgressLoopSteps(ctx));
  int64_t outer = ra;
  int ok = 1;
  // Both runs of a row, on the row above the centre and its mirror below.
  auto runs = [&](int64_t lo, int64_t hi, int64_t lo2, int64_t hi2, int64_t i) {
    const ProgressOff off(ctx);
    for (const int64_t y : {cy - i - oy, cy + i}) {
      if (!SpanInside(span, ctx, image, lo, hi, y) || !SpanInside(span, ctx, image, lo2, hi2, y)) {
        return 0;
      }
    }
    return 1;
  };
  for (int64_t i = 0; ok && i < rb; ++i) {
    const double i2 = double(i) * double(i);
    outer = int64_t(std::floor(std::sqrt(std::max(ra2 - i2 * ra2 / rb2, 0.0)) + 0.5));
    // The inner half-width; a hole that rounds below the centre column is none.
    int64_t inner = 0;
    if (ib > 0 && i2 * ia2 / ib2 < ia2) {
      inner = int64_t(std::floor(std::sqrt(ia2 - i2 * ia2 / ib2) - double(ox) + 0.5));
      inner = std::max<int64_t>(inner, 0);
    }
    const int64_t right = inner == 0 ? cx + ox : cx + ox + inner + 1;
    const int64_t count = outer - inner + 1 + (inner == 0);
    ok = runs(cx - outer, cx - inner, right, right + count - 1, i) &&
         ProgressStepsAt(&steps, uint32_t(i + 1));
  }
  if (ok) {
    // The cap rows above and below: one run about the centre.
    const int64_t m = std::max(outer / rb, outer / 2);
    const ProgressOff off(ctx);
    ok = SpanInside(span, ctx, image, cx - m, cx + m, cy - rb - oy) &&
         SpanInside(span, ctx, image, cx - m, cx + m, cy + rb);
  }
  ImgSpanPainterFree(span);
  return ok;
}
