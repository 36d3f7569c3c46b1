/*
 * Maps device polygons to image points and sends them to the outline, the solid rasteriser or a
 * graded fill, by the fill's kind and the quality mode. Graded and image fills take two passes:
 * the shape is first rasterised into a temporary image the size of its bounds, then the fill is
 * painted through that image. MappedPoints holds the mapped arrays and the changed view for both
 * public fill functions, which must call End after Map whether it succeeded or not. The polygons
 * reach the rasteriser without a repeated closing point, since it joins last to first itself.
 */
#include "raster/shapes/polygon_fill.h"

#include <algorithm>
#include <cstring>

#include "color/color_rec.h"
#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/painting/segment.h"
#include "raster/rect.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/line_aa.h"
#include "raster/shapes/line_dab.h"
#include "raster/shapes/polygon.h"
#include "raster/shapes/stamps.h"
#include "raster/shapes/subpixel_view.h"
#include "raster/view_map.h"

namespace {

bool Ready(const DrawContext* ctx, const ImageHeader* image) {
  return ctx && image && image->tileRows;
}

bool Graded(uint32_t kind) { return kind >= FILL_LINEAR && kind <= FILL_TEXTURE; }

// Asks for at least one point, so that a count of 0 does not become a request for no bytes.
POINT* NewPoints(int64_t n) {
  return static_cast<POINT*>(MemAlloc(size_t(std::max<int64_t>(n, 1)) * sizeof(POINT)));
}

// Moves the points in place. The offsets are 64-bit because a corner times 256 can pass 32 bits,
// though the difference is stored as LONG.
void Translate(POINT* points, int32_t n, int64_t dx, int64_t dy) {
  for (int32_t i = 0; i < n; ++i) {
    points[i].x = LONG(points[i].x - dx);
    points[i].y = LONG(points[i].y - dy);
  }
}

// The image points (and, for quality 2, their 1/256 form) of device points: quality 2 maps
// through the 1/256 view and takes whole pixels from the 1/256 points, leaving the whole-pixel
// view in place for the caller to end.
struct MappedPoints {
  POINT* image = nullptr;
  POINT* fine = nullptr;  // quality 2 only
  DrawContext view = {};
  bool subpixel = false;

  // 1, or 0 when memory runs out or the view cannot be scaled.
  int Map(DrawContext* ctx, const POINT* device, int64_t n) {
    // Each step leaves the struct fit for End: arrays not yet allocated are null, and subpixel is
    // set only once the view has begun, so End restores no view that was never saved.
    image = NewPoints(n);
    if (!image) return 0;
    if (ctx->qualityMode != QUALITY_COVERAGE) return 1;
    fine = NewPoints(n);
    if (!fine || !CtxBeginSubpixelView(&view, ctx)) return 0;
    subpixel = true;
    CtxDevicePointsToImage(fine, ctx, device, int32_t(n));
    CtxSetWholePixelView(ctx);
    return 1;
  }
  // The device-space form of the points to map to whole pixels.
  const POINT* Source(const POINT* device) const { return fine ? fine : device; }
  void End(DrawContext* ctx) {
    if (subpixel) CtxEndSubpixelView(ctx, &view);
    MemFree(image);
    MemFree(fine);
  }
};

// Quality 1 or 2 with a graded or image fill: the polygon's coverage is rasterised in grey into
// an 8-bit mask of its bounds, and the fill painted through it.
int FillThroughCoverage(DrawContext* ctx, ImageHeader* image, POINT* points, POINT* fine,
                        int32_t n) {
  RectL bound;
  RectBoundPoints(&bound, points, n);
  // The bounds include both ends, so x0 = 2 and x1 = 5 give a width of 4. Worked out in 64 bits,
  // as points far apart can span more than 32 bits hold.
  const int64_t width = int64_t{bound.x1} - bound.x0 + 1;
  const int64_t height = int64_t{bound.top} - bound.bottom + 1;
  if (width > INT32_MAX || height > INT32_MAX) return 0;
  // The points from the mask's corner: whole pixels and, keeping their place in the pixel,
  // 1/256 points.
  Translate(points, n, bound.x0, bound.bottom);
  // The shift is a whole number of pixels, so the low byte is kept: with x0 = 1, 300 becomes 44,
  // and both have the fraction 44.
  if (fine) Translate(fine, n, int64_t{bound.x0} * 256, int64_t{bound.bottom} * 256);

  FillRec* fill = CtxGetFill(ctx);
  const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  FillRec* coverage = ImgFillCreate(FILL_UNIFORM, 0, 1, &full, nullptr, nullptr, nullptr, 0, 0, 0,
                                    0, nullptr, nullptr, fill->fillRule);
  if (!coverage) return 0;
  // The mask must hold the shape's coverage alone, so the caller's merge mode, fill and opacity
  // are set aside while it is drawn. The quality mode stays, which gives the mask its soft edges.
  const int mode = CtxSetMergeMode(ctx, 0);
  CtxSetFill(ctx, coverage);
  const int opacity = CtxSetOpacity(ctx, 255);
  ImageHeader* mask = ImgCreate(IMG_MASK8, int32_t(width), int32_t(height), 0, 0,
                                IMG_STORE_TILES, nullptr, nullptr);
  int ok = mask && ImgFillLevel(mask, 0) &&
           ImgRasterizePolygon(ctx, mask, points, fine, n, nullptr, 0, coverage->fillRule);
  // Put back whether or not the mask was drawn, before the coverage fill is freed and before the
  // painting below, which needs the caller's fill, mode and opacity.
  CtxSetMergeMode(ctx, mode);
  CtxSetFill(ctx, fill);
  CtxSetOpacity(ctx, uint8_t(opacity));
  ImgFillFree(coverage);
  if (ok) {
    const POINT corner = {bound.x0, bound.bottom};
    const RectL size = {0, int32_t(height - 1), int32_t(width - 1), 0};
    ok = ImgFillThroughMasks(ctx, image, nullptr, mask, &corner, &size);
  }
  ImgFree(mask);
  return ok;
}

}  // namespace

int CtxDevicePolygonToImage(POINT* out, const DrawContext* ctx, const POINT* device, int32_t n) {
  if (!CtxDevicePointsToImage(out, ctx, device, n)) return 0;
  // Compares the points as they came in, not the mapped ones, so two different ends that fall on
  // the same pixel do not count as closed. A single point equals itself and gives 1, which is why
  // the callers also test for more than one point.
  return device[0].x == device[n - 1].x && device[0].y == device[n - 1].y;
}

int64_t PolyCountSum(int32_t n, const int32_t* counts) {
  // Summed in 64 bits so that the caller can compare the total with INT32_MAX; null counts give 0.
  int64_t sum = 0;
  for (int32_t i = 0; counts && i < n; ++i) sum += counts[i];
  return sum;
}

int ImgFillPolygon(DrawContext* ctx, ImageHeader* image, const POINT* points, int32_t n) {
  if (!Ready(ctx, image)) return 0;
  const FillRec* fill = CtxGetFill(ctx);
  if (!fill) return 1;
  if (n < 0 || (n > 0 && !points)) return 0;
  if (n == 0) return 1;
  MappedPoints mapped;
  int ok = mapped.Map(ctx, points, n);
  if (ok) {
    const POINT* source = mapped.Source(points);
    int32_t m = n;
    // A triangle given as A, B, C, A is passed on as three points. The same m cuts the fine array,
    // whose last point is the repeat too.
    if (CtxDevicePolygonToImage(mapped.image, ctx, source, n) && n > 1) --m;
    const int quality = ctx->qualityMode;
    // Tested first, so the later graded branch is left with plain quality, where a 1-bit shape is
    // enough.
    if (quality != QUALITY_PLAIN && Graded(fill->kind)) {
      ok = FillThroughCoverage(ctx, image, mapped.image, mapped.fine, m);
    } else if (fill->kind == FILL_UNIFORM) {
      ok = ImgRasterizePolygon(ctx, image, mapped.image, mapped.fine, m, nullptr, 0,
                               fill->fillRule);
    } else if (Graded(fill->kind)) {
      ok = ImgFillPolygonGraded(ctx, image, mapped.image, m, nullptr, 0);
    } else {
      ok = ImgDrawPolygonEdges(ctx, image, mapped.image, mapped.fine, m);
    }
  }
  mapped.End(ctx);
  return ok;
}

int ImgFillPolyPolygon(DrawContext* ctx, ImageHeader* image, const POINT* points,
                       const int32_t* counts, int32_t polygons) {
  if (!Ready(ctx, image) || !points || !counts || polygons < 1) return 0;
  for (int32_t p = 0; p < polygons; ++p) {
    if (counts[p] < 1) return 0;
  }
  const int64_t total = PolyCountSum(polygons, counts);
  if (total > INT32_MAX) return 0;
  const FillRec* fill = CtxGetFill(ctx);
  if (!fill) return 1;
  // Quality 1 has no poly-polygon form, quality 2 none for graded and image fills.
  const int quality = ctx->qualityMode;
  const uint32_t kind = fill->kind;
  if (quality == QUALITY_ANTIALIAS) return 0;
  if (kind != FILL_NONE && kind != FILL_UNIFORM && (quality == QUALITY_COVERAGE || !Graded(kind))) {
    return 0;
  }
  MappedPoints mapped;
  auto* sizes = static_cast<int32_t*>(MemAlloc(size_t(polygons) * sizeof(int32_t)));
  int ok = sizes && mapped.Map(ctx, points, total);
  if (ok) {
    // Each polygon mapped on its own; a closed one drops its repeat, and the next follows on.
    const POINT* source = mapped.Source(points);
    int32_t out = 0;
    for (int32_t p = 0, at = 0; p < polygons; at += counts[p++]) {
      sizes[p] = counts[p];
      // Reads at the original offset and writes at the packed one. With counts 4 and 4 and the
      // first polygon closed, the second is read from point 4 and stored from point 3.
      if (CtxDevicePolygonToImage(mapped.image + out, ctx, source + at, counts[p]) &&
          counts[p] > 1) {
        --sizes[p];
      }
      if (mapped.fine) {
        // Packs the fine points the same way, after this polygon has been mapped from them. The
        // ranges can overlap, hence memmove; out never passes at, so polygons still to come are
        // not overwritten.
        std::memmove(mapped.fine + out, mapped.fine + at, size_t(sizes[p]) * sizeof(POINT));
      }
      out += sizes[p];
    }
    if (kind == FILL_NONE) {
      // From here on the offsets add up sizes, not counts, as both arrays are packed.
      for (int32_t p = 0, at = 0; ok && p < polygons; at += sizes[p++]) {
        ok = ImgDrawPolygonEdges(ctx, image, mapped.image + at,
                                 mapped.fine ? mapped.fine + at : nullptr, sizes[p]);
      }
    } else if (kind == FILL_UNIFORM) {
      ok = ImgRasterizePolygon(ctx, image, mapped.image, mapped.fine, out, sizes, polygons,
                               fill->fillRule);
    } else {
      ok = ImgFillPolygonGraded(ctx, image, mapped.image, out, sizes, polygons);
    }
  }
  mapped.End(ctx);
  MemFree(sizes);
  return ok;
}

int ImgDrawPolygonEdges(DrawContext* ctx, ImageHeader* image, const POINT* points,
                        const POINT* points256, int32_t n) {
  if (!Ready(ctx, image) || n < 0 || (n > 0 && !points)) return 0;
  if (n == 0) return 1;
  const int quality = ctx->qualityMode;
  if (quality == QUALITY_COVERAGE && !points256) return 0;
  // Taken from the whole-pixel points in each quality; in quality 2 the lines themselves use
  // points256.
  ctx->currentPoint = points[0];
  const ColorRec color = ShapeForeColor(ctx, image);
  if (n == 1) return PutPixelInside(ctx, image, points[0], &color);
  uint8_t* table = nullptr;
  int ok = quality == QUALITY_PLAIN || ImgDiscTableCopy(&table, 1);
  for (int32_t i = 0; ok && i < n; ++i) {
    // The last edge runs back to point 0. Two points therefore give the edges 0 to 1 and 1 to 0.
    const int32_t j = i + 1 < n ? i + 1 : 0;
    switch (quality) {
      case QUALITY_ANTIALIAS:
        ok = ImgDrawLineDab(ctx, image, &points[i], &points[j], 0, 1, &color, table);
        break;
      case QUALITY_COVERAGE:
        ok = ImgDrawLineAA(ctx, image, &points256[i], &points256[j], 0, 0, &color, table);
        break;
      default:
        ok = ImgDrawSegment(ctx, image, &points[i], &points[j], 0, 1, &color);
        break;
    }
  }
  MemFree(table);
  return ok;
}

int ImgFillPolygonGraded(DrawContext* ctx, ImageHeader* image, const POINT* points, int32_t total,
                         const int32_t* counts, int32_t polygons) {
  if (!Ready(ctx, image) || !points || total < 1) return 0;
  RectL bound;
  RectBoundPoints(&bound, points, total);
  const int64_t width = int64_t{bound.x1} - bound.x0 + 1;
  const int64_t height = int64_t{bound.top} - bound.bottom + 1;
  if (width > INT32_MAX || height > INT32_MAX) return 0;
  // The polygons, from the bounds' corner, into a 1-bit image of their size.
  const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
  ImageHeader* bits = ImgCreate(IMG_BITS1, int32_t(width), int32_t(height), 0, 0,
                                IMG_STORE_TILES, &clear, nullptr);
  // A context of its own draws the shape, so the caller's fill and view need no saving here,
  // unlike in FillThroughCoverage.
  DrawContext* plain = CtxCreateWhiteFill(ctx);
  POINT* local = NewPoints(total);
  int ok = bits && plain && local;
  if (ok) {
    // Works on a copy because the shift to the corner must not reach the caller's points.
    std::memcpy(local, points, size_t(total) * sizeof(POINT));
    Translate(local, total, bound.x0, bound.bottom);
    ok = ImgRasterizePolygon(plain, bits, local, local, total, counts, polygons,
                             plain->fill->fillRule);
  }
  if (ok) {
    // The corner puts the shape back at its place in the image; the size rect counts from 0 and
    // includes its last row and column, hence the - 1.
    const POINT corner = {bound.x0, bound.bottom};
    const RectL size = {0, int32_t(height - 1), int32_t(width - 1), 0};
    ok = ImgFillThroughImage(ctx, image, bits, &corner, &size);
  }
  MemFree(local);
  CtxFree(plain);
  ImgFree(bits);
  return ok;
}
