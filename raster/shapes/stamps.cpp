/*
 * Stamps pixels, runs and soft-edged line cross-sections into an image, leaving out what falls
 * beyond its edges. For a line, a caller fills an AcrossStamps, may shrink its reach, and calls
 * one of two stampers at steps along the line. Both turn a pixel's distance from the line into a
 * table index, and the entry found there into a level to stamp. A pixel outside the image counts
 * as done, so 0 means that a stamp failed.
 */
#include "raster/shapes/stamps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "raster/draw_context.h"
#include "raster/fills/fill_access.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/brush_dab.h"
#include "raster/painting/paint_region.h"
#include "raster/painting/painter.h"
#include "raster/painting/pixel_paint.h"
#include "raster/painting/solid_span.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/line_steps.h"

namespace {

// The pixel `j` lines from (x, y) across the line, towards larger coordinates for j > 0.
void Across(const AcrossStamps& s, int64_t x, int64_t y, int64_t j, int64_t* px, int64_t* py) {
  *px = s.majorX ? x : x + j;
  *py = s.majorX ? y + j : y;
}

}  // namespace

ColorRec ShapeForeColor(const DrawContext* ctx, const ImageHeader* image) {
  ColorRec fore, out;
  CtxGetForeColor(&fore, ctx);
  out = fore;
  ClrToPixelColor(&out, image, &fore);
  return out;
}

ColorRec ShapeFillColor(const DrawContext* ctx, const ImageHeader* image) {
  ColorRec stop = {}, out = {};
  ImgFillGetStop(&stop, CtxGetFill(ctx), 0);
  out = stop;
  ClrToPixelColor(&out, image, &stop);
  return out;
}

void GrayColorsInit(GrayColors* grays, const ImageHeader* image) {
  grays->image = image;
  // Clearing the marks is enough, as GrayColorOf makes a colour before handing it out; this must
  // run before its first call.
  std::fill(std::begin(grays->made), std::end(grays->made), false);
}

const ColorRec* GrayColorOf(GrayColors* grays, int level) {
  ColorRec& color = grays->colors[level];
  if (!grays->made[level]) {
    const ColorRec gray = ClrPlain(CLR_GRAY, level, 0, 0, 0);
    ClrToPixelColor(&color, grays->image, &gray);
    grays->made[level] = true;
  }
  return &color;
}

bool ShapePaintable(ImageHeader* image, const ColorRec* color, uint32_t flags) {
  if ((flags & 0xFFFF) >= MERGE_CODES) return false;
  if (image->type == IMG_PALETTED && image->bitsPerPixel != 8) return false;
  Painter probe = {};
  probe.needsCoverage = 1;
  int noOp;
  return ImgPainterSetup(&probe, image, color, flags, &noOp) != 0;
}

int StampInside(BrushDab* dab, int64_t x, int64_t y, const ColorRec* color, int level) {
  const ImageHeader* image = dab->image;
  // Tested before narrowing, since a far-off coordinate cut to 32 bits could land inside the
  // image.
  if (x < 0 || y < 0 || x >= image->width || y >= image->height) return 1;
  return ImgDabStamp(dab, int32_t(x), int32_t(y), color, level);
}

int StampDabInside(BrushDab* dab, const SolidBlend* blend, int64_t x, int64_t y, int level) {
  const ImageHeader* image = dab->image;
  if (x < 0 || y < 0 || x >= image->width || y >= image->height) return 1;
  if (!blend) return ImgDabStamp(dab, int32_t(x), int32_t(y), nullptr, level);
  return ImgSolidBlendStamp(dab, *blend, int32_t(x), int32_t(y), uint32_t(level) & 255);
}

int PutPixelInside(DrawContext* ctx, ImageHeader* image, const POINT& point,
                   const ColorRec* color) {
  if (point.x < 0 || point.y < 0 || point.x >= image->width || point.y >= image->height) return 1;
  return ImgPutPixel(image, point.x, point.y, color, CtxGetOpacity(ctx),
                     uint32_t(CtxGetMergeMode(ctx)));
}

int PaintRunInside(DrawContext* ctx, ImageHeader* image, int64_t lo, int64_t hi, int32_t at,
                   bool row, const ColorRec* color) {
  // Both ends belong to the run: on a row of an image 100 wide, -5 to 3 becomes 0 to 3 and n is 4.
  // Only the run's own direction is cut here; the other coordinate goes on as given.
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, int64_t{row ? image->width : image->height} - 1);
  if (lo > hi) return 1;
  const int32_t from = int32_t(lo), n = int32_t(hi - lo + 1);
  return ImgPaintRegion(ctx, image, row ? from : at, row ? at : from, row ? n : 1, row ? 1 : n,
                        nullptr, nullptr, nullptr, nullptr, color,
                        uint32_t(CtxGetMergeMode(ctx)));
}

AcrossStamps AcrossStampsFor(BrushDab* dab, const uint8_t* table, int32_t tableBytes,
                             int32_t reach, bool majorX) {
  // The caller sets the rest: StampAcrossWalk also reads opacityRow, scale, minorDir and the two
  // length factors, StampAcrossExact grays, k and level.
  AcrossStamps s = {};
  s.dab = dab;
  s.table = table;
  s.tableBytes = tableBytes;
  s.reach = reach;
  s.majorX = majorX;
  return s;
}

void AcrossReachWithin(AcrossStamps* s, double entries, int zeroFrom) {
  // When level 0 is stamped too, the outer pixels still matter and the reach stays. Otherwise the
  // outermost pixel is taken to be at least reach - 0.5 from the line: with entries 16 and
  // zeroFrom 20, reach 3 gives 40 and 2 gives 24, both past 21, while 1 gives 8 and is kept.
  if (s->stampZero) return;
  // A step of margin for the rounding of the distances.
  while (s->reach > 0 && (s->reach - 0.5) * entries >= zeroFrom + 1) --s->reach;
}

int StampAcrossWalk(const AcrossStamps& s, int64_t x, int64_t y, int64_t v) {
  // The line's signed offset from the middle pixel. At 0.25 with majorPerLength 1, the neighbour
  // on the leaning side is 0.75 away and the opposite one 1.25.
  const double along = double(v) * s.invTwoLength;
  for (int j = -s.reach; j <= s.reach; ++j) {
    // The pixel j lines across lies |j| major / length away, less the line's own offset on the
    // side it leans to.
    const double distance = std::fabs(std::abs(j) * s.majorPerLength - (j >= 0 ? along : -along));
    const int64_t index = int64_t(distance * s.scale);
    const int level = s.opacityRow[DiscAt(s.table, s.tableBytes, index)];
    if (level == 0) continue;
    int64_t px, py;
    Across(s, x, y, int64_t{j} * s.minorDir, &px, &py);
    if (!StampDabInside(s.dab, s.blend, px, py, level)) return 0;
  }
  return 1;
}

int StampAcrossExact(const AcrossStamps& s, int64_t major, int64_t minor) {
  const int64_t m = PixelOf(minor);
  const int32_t f = FractionOf(minor);
  for (int j = -s.reach; j <= s.reach; ++j) {
    // Distance from the line to the centre of the pixel j lines across, in 1/256 pixel.
    const int64_t distance = 128 + 256 * int64_t{j} - f;
    // With f 64, the distances for j -1, 0 and 1 are -192, 64 and 320; the sign is dropped to
    // index the table.
    const int64_t index = std::llabs(distance * s.k / 256);
    const int t = DiscAt(s.table, s.tableBytes, index);
    // Rounds to nearest: level 128 with t 128 gives 64.
    const int level = int((s.level * t + 127) / 255);
    if (level == 0 && !s.stampZero) continue;
    int64_t px, py;
    Across(s, s.majorX ? major : m, s.majorX ? m : major, j, &px, &py);
    // The level goes in as a grey at full strength, so with stampZero set, grey 0 is stamped as
    // well.
    if (!StampInside(s.dab, px, py, GrayColorOf(s.grays, level), 255)) return 0;
  }
  return 1;
}
