#include "raster/shapes/edge_scan.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/kernels/product_table.h"
#include "raster/painting/brush_dab.h"
#include "raster/shapes/crossings.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/edge_rows.h"
#include "raster/shapes/line_steps.h"
#include "raster/shapes/stamps.h"

namespace {

// The entry a 45-degree edge's neighbours read: they lie 1/sqrt(2) pixel from it.
constexpr int kDiagonalEntry = int(DISC_EDGE_SCALE * 0.70710678118654752);
constexpr int kTableBytes = DiscTableBytes(2);

// Records a crossing of image row y at column x. Columns off the image are held just beside it:
// spans keep their order there and are cut to the image anyway.
int Record(const EdgeScan& s, int64_t x, int64_t y, int32_t winding) {
  const int64_t held = std::clamp<int64_t>(x, -1, s.image->width);
  return ImgEdgeRowAccumulate(s.rows, s.pool, int32_t(held), int32_t(y - s.rowOrigin), winding);
}

// The rows y0 .. y1 that lie on the image.
int64_t FirstRow(int64_t y0) { return std::max<int64_t>(y0, 0); }
int64_t LastRow(const EdgeScan& s, int64_t y1) {
  return std::min<int64_t>(y1, s.image->height - 1);
}

// The last crossing row an edge ending at row y1 records: the row below it, within the store.
int64_t LastRecordedRow(const EdgeScan& s, int64_t y1) {
  return std::min<int64_t>(y1 - 1, int64_t{s.rowOrigin} + s.pool->rows - 1);
}

// Steps 0 .. last of a line from `start` by `dir` whose coordinate lies in [0, extent - 1].
bool StepsOnImage(int64_t start, int32_t dir, int64_t extent, int64_t last, int64_t* lo,
                  int64_t* hi) {
  *lo = std::max<int64_t>(0, dir > 0 ? -start : start - (extent - 1));
  *hi = std::min<int64_t>(last, dir > 0 ? extent - 1 - start : start);
  return *lo <= *hi;
}

// The stamps five pixels across an edge, through the polygon's dab and table.
AcrossStamps EdgeStamps(const EdgeScan& s, bool majorX) {
  return AcrossStampsFor(s.dab, s.table, kTableBytes, 2, majorX);
}

AcrossStamps WalkStamps(const EdgeScan& s, bool majorX, int32_t minorDir, int64_t major,
                        double length) {
  AcrossStamps st = EdgeStamps(s, majorX);
  st.minorDir = minorDir;
  st.opacityRow = g_productTable + CtxGetOpacity(s.ctx) * 256;
  st.scale = DISC_EDGE_SCALE;
  st.invTwoLength = 1.0 / (2.0 * length);
  st.majorPerLength = double(major) / length;
  AcrossReachWithin(&st, st.majorPerLength * st.scale, s.tableZeroFrom);
  return st;
}

}  // namespace

int ImgScanFillPlain(const EdgeScan& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                     int32_t winding) {
  if (y0 == y1) {
    return PaintRunInside(s.ctx, s.image, std::min(x0, x1), std::max(x0, x1), int32_t(y0), true,
                          &s.color);
  }
  const POINT p = {LONG(x0), LONG(y0)}, q = {LONG(x1), LONG(y1)};
  const int64_t first = FirstRow(y0);
  EdgeRows e;
  if (first > LastRow(s, y1) ||
      !EdgeRowsBegin(&e, p, q, winding, int32_t(first), s.image->width)) {
    return 1;
  }
  const int opacity = CtxGetOpacity(s.ctx);
  for (int64_t y = first, top = std::min<int64_t>(LastRow(s, y1), e.last);;) {
    int32_t xa, xb;
    EdgeRowsColumns(e, s.image->width, &xa, &xb);
    if (e.winding && !Record(s, xa, y, winding)) return 0;
    for (int64_t x = std::max(xa, 0), end = std::min(xb, s.image->width - 1); x <= end; ++x) {
      if (!StampInside(s.dab, x, y, nullptr, opacity)) return 0;
    }
    if (++y > top) return 1;
    EdgeRowsNext(&e, int32_t(y));
  }
}

int ImgScanFillAntialias(const EdgeScan& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                         int32_t winding) {
  if (y0 == y1 || x0 == x1) return ImgScanFillPlain(s, x0, y0, x1, y1, winding);
  const int64_t dx = x1 - x0, dy = y1 - y0, adx = std::llabs(dx);
  const int32_t xdir = dx < 0 ? -1 : 1;

  if (adx == dy) {
    // 45 degrees: the pixels below the upper end, each with the neighbour along x and the one
    // above it at the diagonal coverage.
    const uint8_t* row = g_productTable + CtxGetOpacity(s.ctx) * 256;
    const int c0 = row[DiscAt(s.table, kTableBytes, 0)];
    const int c1 = row[DiscAt(s.table, kTableBytes, kDiagonalEntry)];
    const int64_t lo = std::max<int64_t>(0, -1 - y0);
    const int64_t hi = std::min<int64_t>(dy - 1, s.image->height - 1 - y0);
    for (int64_t i = lo; i <= hi; ++i) {
      const int64_t x = x0 + xdir * i, y = y0 + i;
      if (!Record(s, x, y, winding) || !StampInside(s.dab, x, y, nullptr, c0) ||
          !StampInside(s.dab, x + xdir, y, nullptr, c1) ||
          !StampInside(s.dab, x, y + 1, nullptr, c1)) {
        return 0;
      }
    }
    return 1;
  }

  // Gupta-Sproull, five pixels across, both ends included.
  const bool majorX = adx > dy;
  const int64_t major = majorX ? adx : dy, minor = majorX ? dy : adx;
  const double length = LineLength(dx, dy);
  const AcrossStamps st = WalkStamps(s, majorX, majorX ? 1 : xdir, major, length);
  MidpointWalk walk;
  if (!majorX) {
    // One step a row: the crossing at the line's pixel, on every row but the last.
    int64_t lo, hi;
    if (!StepsOnImage(y0, 1, s.image->height, dy, &lo, &hi)) return 1;
    for (MidWalkSeek(&walk, major, minor, lo); walk.k <= hi; MidWalkStep(&walk)) {
      const int64_t x = x0 + xdir * walk.n, y = y0 + walk.k;
      if ((walk.k < dy && !Record(s, x, y, winding)) || !StampAcrossWalk(st, x, y, walk.v)) {
        return 0;
      }
    }
    return 1;
  }
  // Mostly level: each row's crossing at the leftmost pixel of its run, then the stamps of the
  // columns on the image.
  for (int64_t y = std::max<int64_t>(y0, s.rowOrigin), last = LastRecordedRow(s, y1); y <= last;
       ++y) {
    const int64_t first = MidWalkFirstStepOn(major, minor, y - y0);
    const int64_t end = MidWalkFirstStepOn(major, minor, y - y0 + 1) - 1;
    if (!Record(s, xdir > 0 ? x0 + first : x0 - end, y, winding)) return 0;
  }
  int64_t lo, hi;
  if (!StepsOnImage(x0, xdir, s.image->width, adx, &lo, &hi)) return 1;
  for (MidWalkSeek(&walk, major, minor, lo); walk.k <= hi; MidWalkStep(&walk)) {
    if (!StampAcrossWalk(st, x0 + xdir * walk.k, y0 + walk.n, walk.v)) return 0;
  }
  return 1;
}

int ImgScanFillCoverage(const EdgeScan& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                        int32_t winding) {
  const int64_t dx = x1 - x0, dy = y1 - y0, adx = std::llabs(dx);
  if (dx == 0 && dy == 0) return 1;
  const int32_t xdir = dx < 0 ? -1 : 1;
  const bool majorX = adx > dy;
  const double length = LineLength(dx, dy);
  AcrossStamps st = EdgeStamps(s, majorX);
  st.level = s.color.comp[0];
  st.k = int64_t(DISC_EDGE_SCALE * double(majorX ? adx : dy) / length);
  st.stampZero = CtxGetMergeMode(s.ctx) == MERGE_SUBTRACT_RAW;
  st.grays = s.grays;
  AcrossReachWithin(&st, double(st.k), s.tableZeroFrom);
  const int64_t rowStart = PixelOf(y0), rowEnd = PixelOf(y1);
  CentreSteps at;
  if (!majorX) {
    // Row by row: x at each row's centre; the crossing at its pixel on every row but the last.
    int64_t lo, hi;
    if (!StepsOnImage(rowStart, 1, s.image->height, rowEnd - rowStart, &lo, &hi)) return 1;
    CentreStepsSeek(&at, x0, xdir, 128 - FractionOf(y0), adx, dy, lo);
    for (int64_t i = lo; i <= hi; ++i, CentreStepsNext(&at)) {
      const int64_t row = rowStart + i;
      if ((row < rowEnd && !Record(s, PixelOf(at.value), row, winding)) ||
          !StampAcrossExact(st, row, at.value)) {
        return 0;
      }
    }
    return 1;
  }
  // Column by column: y at each column's centre. A row's crossing lies at the last column before
  // the line's row passes it (the first column for the start row), never on the end row.
  const int64_t colStart = PixelOf(x0), columns = std::llabs(PixelOf(x1) - colStart) + 1;
  const int64_t offset = (128 - FractionOf(x0)) * xdir;
  for (int64_t y = std::max<int64_t>(rowStart, s.rowOrigin), last = LastRecordedRow(s, rowEnd);
       y <= last; ++y) {
    const int64_t i = CentreStepsLastAtOrBelow(y0, offset, dy, adx, columns, 256 * y + 255);
    if (!Record(s, colStart + xdir * i, y, winding)) return 0;
  }
  int64_t lo, hi;
  if (!StepsOnImage(colStart, xdir, s.image->width, columns - 1, &lo, &hi)) return 1;
  CentreStepsSeek(&at, y0, 1, offset, dy, adx, lo);
  for (int64_t i = lo; i <= hi; ++i, CentreStepsNext(&at)) {
    if (!StampAcrossExact(st, colStart + xdir * i, at.value)) return 0;
  }
  return 1;
}

int ImgScanFillDriver(DrawContext* ctx, ImageHeader* image, CrossingRow* rows, CrossingPool* pool,
                      const POINT* points, const POINT* points256, int32_t n,
                      const ColorRec& color, int32_t rowOrigin) {
  const int quality = ctx->qualityMode;
  const uint32_t flags = uint32_t(CtxGetMergeMode(ctx));
  uint8_t* table = nullptr;
  uint32_t dabFlags = flags;
  if (!ImgDiscTableCopy(&table, 2)) {
    MemFree(table);
    return 0;
  }
  if (quality == QUALITY_COVERAGE) {
    // Coverage raises pixels; a subtracting fill lowers them to the complement instead.
    if (flags == MERGE_SUBTRACT_RAW) {
      for (int i = 0; i < kTableBytes; ++i) table[i] = uint8_t(255 - table[i]);
      dabFlags = MERGE_IF_DARKER;
    } else {
      dabFlags = MERGE_IF_LIGHTER;
    }
  }
  GrayColors grays;
  GrayColorsInit(&grays, image);
  const EdgeScan scan = {ctx,
                         image,
                         ImgDabCreate(image, &color, dabFlags),
                         rows,
                         pool,
                         rowOrigin,
                         color,
                         table,
                         DiscZeroFrom(table, kTableBytes),
                         &grays};
  int ok = scan.dab != nullptr;
  const int opacity = CtxGetOpacity(ctx);
  for (int32_t i = 0; ok && i < n; ++i) {
    const int32_t j = i + 1 < n ? i + 1 : 0;
    const POINT& a = points[i];
    const POINT& b = points[j];
    if (a.x == b.x && a.y == b.y) {
      if (quality != QUALITY_COVERAGE) ok = StampInside(scan.dab, a.x, a.y, nullptr, opacity);
      continue;
    }
    // Every walker goes up; the winding keeps the edge's direction in point order.
    const POINT& from = quality == QUALITY_COVERAGE ? points256[i] : a;
    const POINT& to = quality == QUALITY_COVERAGE ? points256[j] : b;
    const int32_t winding = to.y > from.y ? 1 : to.y < from.y ? -1 : 0;
    const POINT& lower = winding > 0 ? from : to;
    const POINT& upper = winding > 0 ? to : from;
    ok = quality == QUALITY_COVERAGE
             ? ImgScanFillCoverage(scan, lower.x, lower.y, upper.x, upper.y, winding)
             : ImgScanFillAntialias(scan, lower.x, lower.y, upper.x, upper.y, winding);
  }
  ImgDabFree(scan.dab);
  MemFree(table);
  return ok;
}
