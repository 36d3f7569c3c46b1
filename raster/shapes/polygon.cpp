#include "raster/shapes/polygon.h"

#include <algorithm>
#include <cstring>

#include "color/color_rec.h"
#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/painting/segment.h"
#include "raster/shapes/crossings.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/edge_scan.h"
#include "raster/shapes/line_aa.h"
#include "raster/shapes/line_dab.h"
#include "raster/shapes/line_steps.h"
#include "raster/shapes/polygon_scan.h"
#include "raster/shapes/span_rows.h"
#include "raster/shapes/stamps.h"

namespace {

// Draws one polygon of 1 or 2 points: a pixel or a line.
int SmallPolygon(DrawContext* ctx, ImageHeader* image, const POINT* points,
                 const POINT* points256, int32_t n, const ColorRec& color) {
  if (n == 1) return PutPixelInside(ctx, image, points[0], &color);
  switch (ctx->qualityMode) {
    case QUALITY_ANTIALIAS:
      return ImgDrawLineDab(ctx, image, &points[0], &points[1], 0, 0, &color, nullptr);
    case QUALITY_COVERAGE:
      return ImgDrawLineAA(ctx, image, &points256[0], &points256[1], 0, 0, &color, nullptr);
    default:
      return ImgDrawSegment(ctx, image, &points[0], &points[1], 0, 0, &color);
  }
}

// True when the counts are each at least 1 and add up to the total.
bool CountsFit(const int32_t* counts, int32_t count, int32_t total) {
  if (count < 1) return false;
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (counts[i] < 1) return false;
    sum += counts[i];
  }
  return sum == total;
}

// The crossings each row of the store will hold, into its capacity: an edge between different
// points records the rows from its lower end up to below its upper end (in whole pixels of its
// 1/256 points for quality 2, when they are given). The total.
int64_t CountCrossings(CrossingRow* rows, int32_t rowCount, int32_t origin, const POINT* points,
                       const POINT* points256, int32_t total, const int32_t* counts) {
  for (int32_t p = 0, at = 0; at < total; at += counts ? counts[p++] : total) {
    const int32_t n = counts ? counts[p] : total;
    for (int32_t i = 0; n >= 3 && i < n; ++i) {
      const int32_t j = i + 1 < n ? i + 1 : 0;
      const POINT& a = points[at + i];
      const POINT& b = points[at + j];
      if (a.x == b.x && a.y == b.y) continue;
      int64_t ya = a.y, yb = b.y;
      if (points256) {
        ya = PixelOf(points256[at + i].y);
        yb = PixelOf(points256[at + j].y);
      }
      const int64_t lo = std::clamp<int64_t>(std::min(ya, yb) - origin, 0, rowCount);
      const int64_t hi = std::clamp<int64_t>(std::max(ya, yb) - origin, 0, rowCount);
      if (lo >= hi) continue;
      ++rows[lo].capacity;
      if (hi < rowCount) --rows[hi].capacity;
    }
  }
  int64_t sum = 0;
  int64_t running = 0;
  for (int32_t r = 0; r < rowCount; ++r) {
    running += rows[r].capacity;
    rows[r].capacity = int32_t(std::min<int64_t>(running, INT32_MAX));
    sum += rows[r].capacity;
  }
  return sum;
}

}  // namespace

int ImgRasterizePolygon(DrawContext* ctx, ImageHeader* image, const POINT* points,
                        const POINT* points256, int32_t total, const int32_t* counts,
                        int32_t count, int32_t rule) {
  if (!ctx || !image || !image->tileRows || !points || !ctx->fill || total < 0) return 0;
  const bool exact = ctx->qualityMode == QUALITY_COVERAGE;
  if (exact && !points256) return 0;
  // The counts are checked before any point is read.
  if (counts && !CountsFit(counts, count, total)) return 0;
  ColorRec color = ctx->fill->stops[0];
  ClrToPixelColor(&color, image, &ctx->fill->stops[0]);
  if (!ShapePaintable(image, &color, uint32_t(CtxGetMergeMode(ctx)))) return 1;

  RectL bound, whole, clipped;
  RectOfImage(&whole, image);
  if (!RectBoundPoints(&bound, points, total) || !RectIntersect(&clipped, &bound, &whole)) {
    return 1;
  }
  // The interior: the rows between the bound's first and last, which hold outline alone.
  const RectL interior = {clipped.x0, std::min(bound.top - 1, image->height - 1), clipped.x1,
                          std::max(bound.bottom + 1, 0)};
  if (!exact && ctx->qualityMode != QUALITY_ANTIALIAS) {
    // Plain: the pixels and lines first, then every polygon row by row.
    bool polygon = false;
    int ok = 1;
    for (int32_t p = 0, at = 0; ok && at < total; at += counts ? counts[p++] : total) {
      const int32_t n = counts ? counts[p] : total;
      polygon = polygon || n >= 3;
      if (n < 3) ok = SmallPolygon(ctx, image, points + at, nullptr, n, color);
    }
    return ok && (!polygon || ImgScanFillRows(ctx, image, points, total, counts, rule, color,
                                              clipped, interior.bottom, interior.top));
  }

  // Every row's crossings counted ahead, their storage taken at once.
  const int32_t rowCount = RectHeight(clipped);
  auto* rows = static_cast<CrossingRow*>(MemAlloc(size_t(rowCount) * sizeof(CrossingRow)));
  CrossingPool* pool = nullptr;
  int ok = rows != nullptr;
  if (ok) {
    std::memset(rows, 0, size_t(rowCount) * sizeof(CrossingRow));
    const int64_t crossings =
        CountCrossings(rows, rowCount, clipped.bottom, points, exact ? points256 : nullptr,
                       total, counts);
    pool = CrossingPoolCreate(int32_t(std::clamp<int64_t>(crossings, CROSSING_BLOCK_SIZE,
                                                           INT32_MAX)));
    ok = pool != nullptr;
  }
  if (ok) {
    pool->rows = rowCount;
    ok = CrossingRowsReserve(rows, pool);
  }

  // Antialiased and coverage outlines, polygon by polygon, recording the crossings of the real
  // ones.
  bool polygon = false;
  for (int32_t p = 0, at = 0; ok && at < total; at += counts ? counts[p++] : total) {
    const int32_t n = counts ? counts[p] : total;
    const POINT* pts256 = exact ? points256 + at : nullptr;
    if (n >= 3) {
      ok = ImgScanFillDriver(ctx, image, rows, pool, points + at, pts256, n, color,
                             clipped.bottom);
      polygon = true;
    } else {
      ok = SmallPolygon(ctx, image, points + at, pts256, n, color);
    }
  }

  // The interior of the rows that hold more than outline.
  if (ok && polygon && interior.top >= interior.bottom) {
    ok = CrossingRowsSort(rows, rowCount, image->width);
    for (int32_t y = interior.bottom; y <= interior.top; ++y) {
      CrossingRow* row = &rows[y - clipped.bottom];
      rule == 1 ? PolySpansNonZero(row) : PolySpansEvenOdd(row);
    }
    ok = ok && ImgPaintSpanRows(ctx, image, color, rows, clipped.bottom, interior);
  }
  CrossingPoolFree(pool);
  MemFree(rows);
  return ok;
}
