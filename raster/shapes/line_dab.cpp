#include "raster/shapes/line_dab.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/kernels/product_table.h"
#include "raster/painting/brush_dab.h"
#include "raster/painting/segment_clip.h"
#include "raster/shapes/stamps.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/line_steps.h"

namespace {

// The entry a 45-degree line's neighbours read: they lie 1/sqrt(2) pixel from it.
constexpr int kDiagonalEntry = int(DISC_LINE_SCALE * 0.70710678118654752);

// The steps lo .. hi of 0 .. last whose pixels, at coordinate start + dir x step, fall within
// [low, high] on their axis; false when none do.
bool StepsWithin(int64_t start, int32_t dir, int64_t low, int64_t high, int64_t* lo,
                 int64_t* hi) {
  const int64_t a = dir > 0 ? low - start : start - high;
  const int64_t b = dir > 0 ? high - start : start - low;
  *lo = std::max(*lo, a);
  *hi = std::min(*hi, b);
  return *lo <= *hi;
}

// A 45-degree line from a (the lower end) up and along x by `dir`: steps s0 .. last, each pixel
// at disc entry 0 and, before the last, its neighbour along x and the one above at the diagonal
// entry.
int Diagonal(BrushDab* dab, const ImageHeader* image, const POINT& a, int32_t dir, int64_t s0,
             int64_t last, const uint8_t* table, int opacity) {
  const uint8_t* row = g_productTable + opacity * 256;
  const int c0 = row[DiscAt(table, DiscTableBytes(1), 0)];
  const int c1 = row[DiscAt(table, DiscTableBytes(1), kDiagonalEntry)];
  int64_t lo = s0, hi = last;
  // Only steps whose pixel or neighbours can reach the image.
  if (!StepsWithin(a.y, 1, -1, image->height - 1, &lo, &hi) ||
      !StepsWithin(a.x, dir, -1, image->width, &lo, &hi)) {
    return 1;
  }
  for (int64_t i = lo; i <= hi; ++i) {
    const int64_t x = a.x + dir * i, y = a.y + i;
    if (!StampInside(dab, x, y, nullptr, c0)) return 0;
    if (i == last) break;
    if (!StampInside(dab, x + dir, y, nullptr, c1) || !StampInside(dab, x, y + 1, nullptr, c1)) {
      return 0;
    }
  }
  return 1;
}

// Any other direction: the midpoint walk from a (the lower end) over steps first .. last of the
// major axis, three pixels across the line at each.
int GuptaSproull(BrushDab* dab, const ImageHeader* image, const POINT& a, int64_t dx, int64_t dy,
                 int64_t first, int64_t last, const uint8_t* table, int opacity) {
  const int64_t adx = std::llabs(dx);
  const int32_t xdir = dx < 0 ? -1 : 1;
  const bool majorX = adx > dy;
  const int64_t major = majorX ? adx : dy, minor = majorX ? dy : adx;
  const double length = LineLength(dx, dy);
  AcrossStamps s = AcrossStampsFor(dab, table, DiscTableBytes(1), 1, majorX);
  s.minorDir = majorX ? 1 : xdir;
  s.opacityRow = g_productTable + opacity * 256;
  s.scale = DISC_LINE_SCALE;
  s.invTwoLength = 1.0 / (2.0 * length);
  s.majorPerLength = double(major) / length;
  AcrossReachWithin(&s, s.majorPerLength * s.scale, DiscZeroFrom(table, DiscTableBytes(1)));
  // Steps whose pixels lie on the image's columns (rows) along the major axis.
  int64_t lo = first, hi = last;
  if (majorX ? !StepsWithin(a.x, xdir, 0, image->width - 1, &lo, &hi)
             : !StepsWithin(a.y, 1, 0, image->height - 1, &lo, &hi)) {
    return 1;
  }
  MidpointWalk walk;
  MidWalkSeek(&walk, major, minor, lo);
  for (; walk.k <= hi; MidWalkStep(&walk)) {
    const int64_t along = walk.k, across = walk.n;
    const int64_t x = majorX ? a.x + xdir * along : a.x + xdir * across;
    const int64_t y = majorX ? a.y + across : a.y + along;
    if (!StampAcrossWalk(s, x, y, walk.v)) return 0;
  }
  return 1;
}

}  // namespace

int ImgDrawLineDab(DrawContext* ctx, ImageHeader* image, const POINT* p0, const POINT* p1,
                   int32_t skip0, int32_t skip1, const ColorRec* color, const uint8_t* table) {
  if (!ctx || !image || !image->tileRows || !p0 || !p1 || !color) return 0;
  if (!ShapePaintable(image, color, uint32_t(CtxGetMergeMode(ctx)))) return 1;
  // A line that misses the image by more than a pixel paints nothing.
  RectL grown;
  RectOfImage(&grown, image);
  RectInflate(&grown, 1, 1);
  POINT c0, c1;
  if (!ImgClipSegmentToRect(&c0, &c1, p0, p1, &grown)) return 1;

  // From the lower end up, each skip kept with its point.
  POINT a = *p0, b = *p1;
  int64_t s0 = std::max(skip0, 0), s1 = std::max(skip1, 0);
  if (b.y < a.y) {
    std::swap(a, b);
    std::swap(s0, s1);
  }
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y, adx = std::llabs(dx);
  if (dy == 0) {
    return dx >= 0 ? PaintRunInside(ctx, image, a.x + s0, b.x - s1, a.y, true, color)
                   : PaintRunInside(ctx, image, b.x + s1, a.x - s0, a.y, true, color);
  }
  if (dx == 0) return PaintRunInside(ctx, image, a.y + s0, b.y - s1, a.x, false, color);

  uint8_t* own;
  table = DiscTableOrCopy(table, 1, &own);
  if (!table) return 0;
  BrushDab* dab = ImgDabCreate(image, color, uint32_t(CtxGetMergeMode(ctx)));
  const int opacity = CtxGetOpacity(ctx);
  int ok = 0;
  if (dab && adx == dy) {
    ok = s0 > adx - s1 || Diagonal(dab, image, a, dx < 0 ? -1 : 1, s0, adx - s1, table, opacity);
  } else if (dab) {
    const int64_t major = std::max(adx, dy);
    const int64_t first = s0 ? 1 : 0, last = major - s1;
    ok = first > last || GuptaSproull(dab, image, a, dx, dy, first, last, table, opacity);
    if (ok) ctx->currentPoint = *p1;
  }
  ImgDabFree(dab);
  MemFree(own);
  return ok;
}
