/*
 * Draws a line as a row of stamps, one for each pixel line of its major axis. The ends are
 * ordered, the range of pixel lines is cut by the skips and the image, and only then are the table
 * and dab made. CentreSteps is moved to the first line kept and advances with the loop, giving
 * each stamp its position across the line.
 */
#include "raster/shapes/line_aa.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/memory/memory.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/brush_dab.h"
#include "raster/shapes/stamps.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/line_steps.h"

int ImgDrawLineAA(DrawContext* ctx, ImageHeader* image, const POINT* p0, const POINT* p1,
                  int32_t skip0, int32_t skip1, const ColorRec* color, const uint8_t* table) {
  if (!ctx || !image || !image->tileRows || !p0 || !p1 || !color) return 0;
  if (!ShapePaintable(image, color, MERGE_ADD)) return 1;
  POINT a = *p0, b = *p1;
  int64_t s0 = std::max(skip0, 0), s1 = std::max(skip1, 0);
  // Ordering the ends makes dy at least 0, so only x can run backwards; each skip moves with its
  // point.
  if (b.y < a.y) {
    std::swap(a, b);
    std::swap(s0, s1);
  }
  if (a.x == b.x && a.y == b.y) return 1;

  // The major axis and the pixel lines along it, in the direction of travel.
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y, adx = std::llabs(dx);
  const int32_t xdir = dx < 0 ? -1 : 1;
  const bool majorX = adx >= dy;
  const int64_t run = majorX ? adx : dy, rise = majorX ? dy : adx;
  const int32_t majorDir = majorX ? xdir : 1, minorDir = majorX ? 1 : xdir;
  const int64_t major0 = majorX ? a.x : a.y, major1 = majorX ? b.x : b.y;
  const int64_t first = PixelOf(major0);
  const int64_t lines = std::llabs(PixelOf(major1) - first) + 1;
  const int32_t f0 = FractionOf(major0), f1 = FractionOf(major1);

  // Pixel lines left after the skips, and of those the ones on the image.
  int64_t lo = s0 ? 1 : 0, hi = lines - 1 - s1;
  const int64_t extent = majorX ? image->width : image->height;
  // Keeps first + majorDir x i within 0 .. extent - 1. Running down from first = 120 on an extent
  // of 100, lo becomes 21, which is pixel 99.
  lo = std::max(lo, majorDir > 0 ? -first : first - (extent - 1));
  hi = std::min(hi, majorDir > 0 ? extent - 1 - first : first);
  if (lo > hi) return 1;

  uint8_t* own;
  table = DiscTableOrCopy(table, 1, &own);
  if (!table) return 0;
  BrushDab* dab = ImgDabCreate(image, color, MERGE_ADD);
  int ok = dab != nullptr;
  AcrossStamps s = AcrossStampsFor(dab, table, DiscTableBytes(1), 1, majorX);
  const double length = LineLength(dx, dy);
  s.k = int64_t(DISC_LINE_SCALE * double(run) / length);
  GrayColors grays;
  GrayColorsInit(&grays, image);
  s.grays = &grays;
  AcrossReachWithin(&s, double(s.k), DiscZeroFrom(table, DiscTableBytes(1)));
  CentreSteps minor;
  CentreStepsSeek(&minor, majorX ? a.y : a.x, minorDir, (128 - f0) * majorDir, rise, run, lo);
  for (int64_t i = lo; ok && i <= hi; ++i, CentreStepsNext(&minor)) {
    // The line's level, less what the first and last pixel lines leave uncovered.
    int32_t level = color->comp[0];
    // With f0 = 64 a level of 200 becomes 150 going up (192/256) and 50 going down (65/256). A
    // line within one pixel line is scaled for both ends.
    if (i == 0) level = level * (majorDir > 0 ? 256 - f0 : f0 + 1) / 256;
    if (i == lines - 1) level = level * (majorDir > 0 ? f1 + 1 : 256 - f1) / 256;
    s.level = level;
    ok = StampAcrossExact(s, first + majorDir * i, minor.value);
  }
  ImgDabFree(dab);
  MemFree(own);
  return ok;
}
