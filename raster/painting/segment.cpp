#include "raster/painting/segment.h"

#include <algorithm>

#include "raster/cache/tile.h"
#include "raster/composite/region_walk.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/painting/painter.h"
#include "raster/painting/segment_clip.h"
#include "raster/painting/segment_pixels.h"

namespace {

// One segment being painted: its pixels, the painter and the image tile held for writing.
struct SegmentPaint {
  SegmentPixels seg;
  Painter painter;
  TileRec* held;
};

// The painter for the segment's colour, with a work row for row parts of up to `longest`
// pixels: 1 ready, -1 nothing to paint, 0 failure. The painter has no kernels for paletted
// images of other than 8 bits, which are left alone as the compositor leaves them.
int PrepareSegment(SegmentPaint* sp, const DrawContext* ctx, ImageHeader* image,
                   const ColorRec* color, int64_t longest) {
  sp->painter = {};
  sp->held = nullptr;
  if (image->type == IMG_PALETTED && image->bitsPerPixel != 8) return -1;
  sp->painter.needsCoverage = image->mask || CtxGetOpacity(ctx) < 255;
  int noOp;
  if (!ImgPainterSetup(&sp->painter, image, color, uint32_t(CtxGetMergeMode(ctx)), &noOp)) {
    return 0;
  }
  if (noOp) return -1;
  ImgPainterSetOpacity(&sp->painter, CtxGetOpacity(ctx));
  return ImgPainterAllocBuffer(&sp->painter, longest);
}

int64_t WidthOf(const RectL& r) { return int64_t{r.x1} - r.x0 + 1; }

// Unlocks the held tile and frees the work row; false when the unlock fails.
bool FinishSegment(SegmentPaint* sp) {
  const bool ok = TileReleaseHeld(&sp->held);
  ImgPainterFreeBuffers(&sp->painter);
  return ok;
}

// Paints columns xa .. xb of row y, tile by tile, keeping the last tile locked; the coverage
// rows, when given, are those of column xa.
int PaintRowPart(SegmentPaint* sp, int32_t y, int32_t xa, int32_t xb, const KernelCoverage& cov) {
  Painter& p = sp->painter;
  for (int32_t x = xa; x <= xb;) {
    TileRec* tile = TileHoldAt(&sp->held, p.image, x, y, TileLockForWrite);
    if (!tile) return 0;
    const int32_t n = std::min(xb, tile->rect.x1) - x + 1;
    const int32_t skip = x - xa;
    const KernelCoverage part = {cov.row0 ? cov.row0 + skip : nullptr,
                                 cov.row1 ? cov.row1 + skip : nullptr, cov.constant};
    p.tile = tile;
    p.pixelRow = TileRowAddress(tile, y);
    ImgPainterRow(&p, x, y, n, &part);
    x += n;
  }
  return 1;
}

// Walker callbacks of the general path: each run paints the segment's pixels of its row that
// fall in the run.
int SegmentRun(void* context, int32_t x, int32_t y, int32_t count,
               const KernelCoverage* coverage) {
  auto* sp = static_cast<SegmentPaint*>(context);
  int32_t xa, xb;
  if (!SegPixelsRow(&sp->seg, y, &xa, &xb)) return 1;
  const int32_t from = std::max(xa, x);
  const int32_t to = int32_t(std::min<int64_t>(xb, int64_t{x} + count - 1));
  if (from > to) return 1;
  const int32_t skip = from - x;
  const KernelCoverage cov = {coverage->row0 ? coverage->row0 + skip : nullptr,
                              coverage->row1 ? coverage->row1 + skip : nullptr,
                              coverage->constant};
  return PaintRowPart(sp, y, from, to, cov);
}

void SegmentNextRow(void*) {}

void StoreCurrentPoint(DrawContext* ctx, const SegmentPixels& seg) {
  if (ctx && SegPixelsSloped(&seg)) ctx->currentPoint = SegPixelsBeyondEnd(&seg);
}

}  // namespace

int ImgDrawSegmentFast(DrawContext* ctx, ImageHeader* image, const POINT* start,
                       const POINT* end, int32_t skipStart, int32_t skipEnd,
                       const ColorRec* color) {
  if (!image || !color || !start || !end) return 0;
  SegmentPaint sp;
  if (!SegPixelsInit(&sp.seg, start, end, skipStart, skipEnd)) return 1;
  RectL bounds;
  SegPixelsBounds(&sp.seg, &bounds);
  const int ready = PrepareSegment(&sp, ctx, image, color, WidthOf(bounds));
  if (ready <= 0) {
    ImgPainterFreeBuffers(&sp.painter);
    return ready < 0 ? 1 : 0;
  }
  const KernelCoverage cov = {nullptr, nullptr, uint8_t(CtxGetOpacity(ctx))};
  int ok = 1;
  for (int32_t y = bounds.bottom; ok && y <= bounds.top; ++y) {
    int32_t xa, xb;
    if (SegPixelsRow(&sp.seg, y, &xa, &xb)) ok = PaintRowPart(&sp, y, xa, xb, cov);
  }
  ok = FinishSegment(&sp) && ok;
  if (ok) StoreCurrentPoint(ctx, sp.seg);
  return ok;
}

int ImgDrawSegment(DrawContext* ctx, ImageHeader* image, const POINT* p, const POINT* q,
                   int32_t skipP, int32_t skipQ, const ColorRec* color) {
  if (!image || !color || !p || !q) return 0;
  RectL grown;
  RectOfImage(&grown, image);
  RectInflate(&grown, 1, 1);
  POINT a, b;
  if (!ImgClipSegmentToRect(&a, &b, p, q, &grown)) return 1;
  SegmentPaint sp;
  if (!SegPixelsInit(&sp.seg, p, q, skipP, skipQ)) return 1;
  RectL whole;
  RectOfImage(&whole, image);
  if (!image->mask && !image->transparency && RectContainsPoint(&whole, p) &&
      RectContainsPoint(&whole, q) && RectContainsPoint(&image->clipRect, p) &&
      RectContainsPoint(&image->clipRect, q)) {
    return ImgDrawSegmentFast(ctx, image, p, q, skipP, skipQ, color);
  }

  // The general path: the walker over the segment's bounds within the clip and the items.
  RectL region;
  SegPixelsBounds(&sp.seg, &region);
  if (!RectIntersect(&region, &region, &image->clipRect) ||
      (image->transparency && !RectIntersect(&region, &region, &image->transparencyRect)) ||
      (image->mask && !RectIntersect(&region, &region, &image->maskRect))) {
    return 1;
  }
  const int ready = PrepareSegment(&sp, ctx, image, color, WidthOf(region));
  if (ready <= 0) {
    ImgPainterFreeBuffers(&sp.painter);
    return ready < 0 ? 1 : 0;
  }
  const RegionOps ops = {&sp, nullptr, SegmentNextRow, SegmentRun, nullptr};
  int ok = ImgWalkRegion(ctx, &ops, &region, nullptr, image->transparency,
                         &image->transparencyRect, image->mask, &image->maskRect, nullptr,
                         nullptr, nullptr, nullptr);
  ok = FinishSegment(&sp) && ok;
  if (ok) StoreCurrentPoint(ctx, sp.seg);
  return ok;
}
