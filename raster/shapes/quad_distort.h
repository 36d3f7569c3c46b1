// Distortion of a rectangle of one image onto a quadrilateral of another: the quadrilateral is
// scan-converted row by row; along each edge the source position runs linearly from one corner
// of the rectangle to the next, and along each row linearly between the row's two edge
// crossings, in fixed point with 14 fraction bits. Each pixel takes the nearest source pixel.
// A mask image of the source is distorted the same way into a new mask of the destination.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Source positions in 1/16384 pixel.
inline constexpr int QUAD_FRACTION_BITS = 14;

// One edge crossing of a destination row: the source position there and the pixel.
struct QuadCrossing {
  int64_t u, v;
  int32_t x, y;
};

// A row's crossings in ascending x; a quadrilateral's rows have at most four.
struct QuadRowCrossings {
  int32_t count;
  QuadCrossing at[4];
};

// Maps the source rectangle onto the quadrilateral `quad` (4 points in destination pixels;
// point 0 takes the rectangle's left-top corner, 1 its right-top, 2 right-bottom, 3 left-bottom,
// top being the larger y). Into `destination` when given (of the source's type, and of its
// palette for paletted images), else into a new image of the quadrilateral's bounds, painted
// with the context's back colour unless the source has a transparency record with runs, with
// the quadrilateral moved to its corner. The destination, or null for a missing argument, a
// destination of another type or palette, a source of 1-bit, 8-bit, 3- or 4-byte pixels, bounds
// beyond an image's size, when memory runs out, a lock fails or the progress callback cancels.
// A destination made here is the caller's.
ImageHeader* ImgDistortToQuad(DrawContext* ctx, ImageHeader* destination, ImageHeader* source,
                              const RectL* sourceRect, const POINT* quad);

// Adds the crossings of the edge P-Q (carrying source positions S at P and T at Q) to the rows
// of `bound` (row 0 is the bound's bottom): every row from the lower end up to, not including,
// the upper end, and the upper end too when it is the bound's top row, so that rows shared by
// two edges meet once and the top row is filled.
void QuadEdgeScan(QuadRowCrossings* rows, const RectL& bound, int64_t su, int64_t sv, int64_t tu,
                  int64_t tv, const POINT& p, const POINT& q);

// Inserts a crossing in x order (in front of those at the same x); a full row is left.
void QuadRowInsert(QuadRowCrossings* row, int64_t u, int64_t v, int32_t x, int32_t y);

// Fill the span of one row from crossing a to crossing b, cut to the clip rect's columns, from
// the source (clamped to `sourceRect`), by the source's pixel size: 1 when done, 0 when a tile
// cannot be locked.
int QuadRowCopy1(ImageHeader* destination, const RectL& clip, ImageHeader* source,
                 const RectL& sourceRect, const QuadCrossing& a, const QuadCrossing& b);
int QuadRowCopy8(ImageHeader* destination, const RectL& clip, ImageHeader* source,
                 const RectL& sourceRect, const QuadCrossing& a, const QuadCrossing& b);
int QuadRowCopy24(ImageHeader* destination, const RectL& clip, ImageHeader* source,
                  const RectL& sourceRect, const QuadCrossing& a, const QuadCrossing& b);
int QuadRowCopy32(ImageHeader* destination, const RectL& clip, ImageHeader* source,
                  const RectL& sourceRect, const QuadCrossing& a, const QuadCrossing& b);
