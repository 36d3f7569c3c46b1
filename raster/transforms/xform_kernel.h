// Resampling kernels of the affine transform: the driver hands a kernel one span of a
// destination row, with the source position of its first pixel and the step per pixel in fixed
// point (14 fraction bits); the kernel samples the source through its tiles, nearest or
// smoothed, and writes the span's pixels into the destination tiles, leaving every pixel whose
// sample misses the source. Also the smoothed value of one channel at an edge of the source,
// and counts of the kernels' work.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ImageHeader;
struct TileRec;
struct XformTileSet;
struct XformCounts;

inline constexpr int32_t XFORM_SHIFT = 14;
inline constexpr int32_t XFORM_UNIT = 1 << XFORM_SHIFT;

// One span of a destination row. The tile records of the row lie consecutively from left to
// right and are locked for writing by the caller. Positions are 64-bit fixed point; the caller
// keeps every position of the span within +-XFORM_SPAN_LIMIT, which lies beyond any source.
struct XformSpan {
  TileRec* rowTiles;  // a record of the row's tiles at or left of column x0
  int64_t rowOffset;  // byte offset of the destination row inside those tiles
  const ImageHeader* source;
  int32_t x0, x1;       // destination columns, inclusive; x0 > x1: nothing to do
  int64_t sx, sy;       // source position of destination pixel x0
  int64_t dx, dy;       // change of the source position per destination pixel to the right
  XformTileSet* held;   // source tiles kept locked across spans; null: locked for this span only
  XformCounts* counts;  // where the kernel adds what it did; null: straight to the totals
};
inline constexpr int64_t XFORM_SPAN_LIMIT = int64_t{1} << 50;

// 1 when the span is done; 0 when a source or destination tile cannot be locked (the pixels
// before it are written).
using ImgXformKernelFn = int (*)(const XformSpan* span);

// The kernel for the image's pixel type and sampling: 24-bit RGB and Lab, 32-bit CMYK, 8-bit
// grey and masks, 1 bit (types 6 and 10, never smoothed) and 8-bit paletted (smoothed through
// the palette's colours and its inverse colour map, nearest by copying indices). Only the unit
// XFORM_UNIT has kernels: any other unit, and every other type, gives null.
ImgXformKernelFn ImgXformKernel(const ImageHeader* image, int32_t unit, int smooth);

// The smoothed value of byte `channel` of the source pixels around the sample at integer pixel
// (ix, iy) with fractions fx, fy (of `unit`): the neighbours (ix, iy), (ix + 1, iy), (ix, iy + 1)
// and (ix + 1, iy + 1) that lie in `valid` and, with a mask image, whose mask pixel at
// (maskX, maskY) plus their offset is not 0, each weighted by its bilinear weight, the sum
// divided by the weights' sum and truncated. When the weights sum to 0 the value of the last
// neighbour that counted; 0 when none counted or none lies in `valid`. Each neighbour's tile is
// locked while it is read; 0 when one cannot be locked.
uint8_t ImgXformEdgePixel(const ImageHeader* source, const ImageHeader* mask, int32_t channel,
                          double fx, double fy, double unit, int32_t ix, int32_t iy, int32_t maskX,
                          int32_t maskY, const RectL* valid);
// The same for an 8-bit paletted source: a neighbour's value is byte `channel` (0 blue, 1 green,
// 2 red) of its entry in `colors`, 256 entries of blue, green, red.
uint8_t ImgXformEdgePixelPal(const ImageHeader* source, const ImageHeader* mask, int32_t channel,
                             double fx, double fy, double unit, int32_t ix, int32_t iy,
                             int32_t maskX, int32_t maskY, const RectL* valid,
                             const uint8_t* colors);

// What the kernels have done since the program started: spans handed to them, and of the
// smoothed pixels written those sampled by the integer path inside one source tile, those
// whose 2 x 2 block straddles source tiles, and the other edge pixels.
struct XformCounts {
  int64_t spans;
  int64_t interior;
  int64_t straddles;
  int64_t edges;
};
void ImgXformCountsRead(XformCounts* out);
// Adds counts to the totals.
void ImgXformCountsAdd(const XformCounts& counts);
