// The painting the shape rasterisers share: the fore colour in the image's form, single dab stamps and level or upright runs cut to
// the image, and the antialiased stamps at one step along a line: the pixel the line passes and
// `reach` pixels on each side of it across the line (three or five pixels), each through a brush
// dab at the coverage its distance from the line reads in a disc table. Quality 1 measures the
// distance in pixels from the midpoint walk's numerator and paints the dab's colour at coverage
// times the opacity; quality 2 measures it in 1/256 pixel from the line's exact position and
// paints a grey level at full coverage. Pixels outside the image are dropped.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct BrushDab;
struct DrawContext;
struct SolidBlend;
struct ImageHeader;

// The context's fore colour in the image's form (a palette index for paletted images).
ColorRec ShapeForeColor(const DrawContext* ctx, const ImageHeader* image);

// The first stop of the context's fill in the image's form.
ColorRec ShapeFillColor(const DrawContext* ctx, const ImageHeader* image);

// False when nothing can be painted into the image under the flag word's merge code: a code
// above 24, a paletted image of other than 8 bits (as ImgPaintRegion paints none), a format
// without kernels for partial coverage. Shapes then paint nothing and answer 1.
bool ShapePaintable(ImageHeader* image, const ColorRec* color, uint32_t flags);

// Stamps pixel (x, y) of the dab's image with the colour (null: the dab's own) at `level`, unless
// the pixel lies outside the image: 1, or 0 when the stamp fails.
int StampInside(BrushDab* dab, int64_t x, int64_t y, const ColorRec* color, int level);

// StampInside with the dab's own colour, through the dab's solid blend when given (see
// ImgSolidBlendOf): the same pixels, without a kernel call.
int StampDabInside(BrushDab* dab, const SolidBlend* blend, int64_t x, int64_t y, int level);

// Paints the pixel at the point with ImgPutPixel under the context's opacity and merge code
// unless it lies outside the image: 1, or 0 when the paint fails.
int PutPixelInside(DrawContext* ctx, ImageHeader* image, const POINT& point,
                   const ColorRec* color);

// Paints pixels lo .. hi of row `at` (`row`) or of column `at`, cut to the image, with
// ImgPaintRegion under the context's merge code and opacity: 1 when done or when nothing of the
// run lies on the image.
int PaintRunInside(DrawContext* ctx, ImageHeader* image, int64_t lo, int64_t hi, int32_t at,
                   bool row, const ColorRec* color);

// Grey levels in the form of an image's pixels, each converted on first use.
struct GrayColors {
  const ImageHeader* image;
  ColorRec colors[256];
  bool made[256];
};

void GrayColorsInit(GrayColors* grays, const ImageHeader* image);
const ColorRec* GrayColorOf(GrayColors* grays, int level);

struct AcrossStamps {
  BrushDab* dab;
  const SolidBlend* blend;  // the dab's solid blend, or null (quality 1)
  const uint8_t* table;  // a disc table of tableBytes entries
  int32_t tableBytes;
  int32_t reach;        // 1 or 2 pixels to each side
  bool majorX;          // the line runs along x, so the pixels across it share a column
  // Quality 1: the way the walk's minor lines go (+1 or -1), the opacity's row of the product
  // table, table entries per pixel of distance, 1 / (2 length) and major / length of the line.
  int32_t minorDir;
  const uint8_t* opacityRow;
  double scale;
  double invTwoLength;
  double majorPerLength;
  // Quality 2: the level of the line here, the 1/256 distance multiplier (entries per pixel x
  // major / length), whether pixels that get level 0 are stamped too (their stamp changes
  // nothing under MERGE_IF_LIGHTER and MERGE_ADD) and the grey levels in the image's form.
  int32_t level;
  int64_t k;
  bool stampZero;
  GrayColors* grays;
};

// The stamps `reach` pixels to each side of a line through the dab, reading the table; the
// fields of the quality are the caller's to set.
AcrossStamps AcrossStampsFor(BrushDab* dab, const uint8_t* table, int32_t tableBytes,
                             int32_t reach, bool majorX);

// Leaves out of the reach the pixels across that always read 0, unless those are stamped too:
// the pixel j lines across lies at least (|j| - 1/2) x `entries` table entries from the line,
// and the table is 0 from `zeroFrom` on.
void AcrossReachWithin(AcrossStamps* s, double entries, int zeroFrom);

// Quality 1 at the walk's pixel (x, y) with its numerator v: 1, or 0 when a stamp fails.
int StampAcrossWalk(const AcrossStamps& s, int64_t x, int64_t y, int64_t v);

// Quality 2 on major pixel line `major` with the line's minor coordinate `minor` (1/256 pixel)
// at that line's centre: 1, or 0 when a stamp fails.
int StampAcrossExact(const AcrossStamps& s, int64_t major, int64_t minor);
