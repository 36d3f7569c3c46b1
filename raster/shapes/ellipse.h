// Ellipses and elliptical rings: filled with the drawing context's fill or outlined with a pen,
// centred on the context's current point, by its quality. Plain ellipses follow the midpoint
// walk over one quadrant and its mirror images; antialiased ones (qualities 1 and 2) measure each
// boundary pixel's distance from the curve and render their coverage into an 8-bit mask the
// size of the shape, through which the real fill is painted. The context's quality, merge code,
// fill and progress callback are what they were when a call returns, on every path.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct BrushDab;
struct DrawContext;
struct ImageHeader;
struct SpanPainter;

// Fills an ellipse of the device size (taken absolute) at the current point with the context's
// fill; kind FILL_NONE draws its one-pixel outline in the fore colour instead. An ellipse under
// 3 pixels on either axis is its bounding box filled. 0 without context or image pixels, when
// memory runs out, a paint fails or the progress callback cancels.
int ImgFillEllipse(DrawContext* ctx, ImageHeader* image, int32_t width, int32_t height);

// Outlines an ellipse of the device size at the current point in the colour (any model) with a
// pen `pen` image pixels wide, growing outwards and inwards from the curve; a pen of half the
// width or height or more fills the ellipse. 0 for a size of 0 and on failure; a pen of 0 or less
// draws nothing (1).
int ImgDrawEllipseOutline(DrawContext* ctx, ImageHeader* image, int32_t width, int32_t height,
                          const ColorRec* color, int32_t pen);

// The pieces, in image pixels: W x H is the ellipse's size and (cx, cy) its centre; colours are
// in the image's form.

// The one-pixel outline, each pixel stamped once at full coverage.
int ImgEllipseDab(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H,
                  const ColorRec* color, int32_t cx, int32_t cy);

// The dabs an ellipse stamps its quadrants through, one each, so that each keeps its quadrant's
// tile locked while the walk runs: of the colour (in the image's form) under the context's merge
// code. Create answers false, with none kept, when a dab cannot be made.
struct EllipseDabs {
  BrushDab* quadrant[4];
};
bool EllipseDabsCreate(EllipseDabs* dabs, DrawContext* ctx, ImageHeader* image,
                       const ColorRec* color);
void EllipseDabsFree(EllipseDabs* dabs);

// Stamps the pixels of the symmetric point (x, y) with the context's opacity times `coverage`,
// the progress callback switched off meanwhile: 1, or 0 when a stamp fails.
int ImgEllipseStampRow(DrawContext* ctx, const EllipseDabs& dabs, int64_t x, int64_t y,
                       const POINT& centre, int32_t ox, int32_t oy, int coverage);

// The filled ellipse in one colour, row by row; 1 x 1 is one pixel.
int ImgEllipseSpans(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H,
                    const ColorRec* color, int32_t cx, int32_t cy);

// Paints columns cx - ox - x .. cx + x of row cy + y and, when it is another row, of row
// cy - oy - y, the progress callback switched off meanwhile: 1, or 0 when a run fails.
int ImgEllipseSpanRun(SpanPainter* span, DrawContext* ctx, ImageHeader* image, int64_t x,
                      int64_t y, const POINT& centre, int32_t ox, int32_t oy);

// The filled ellipse with the context's graded, image or texture fill, through a 1-bit image of
// its shape.
int ImgEllipseGraded(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H, int32_t cx,
                     int32_t cy);

// The filled ellipse antialiased: the interior in spans, the boundary pixels and their outer
// neighbours stamped at their coverage.
int ImgEllipseAA(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H,
                 const ColorRec* color, int32_t cx, int32_t cy);

// A ring `pen` pixels wide around the ellipse, plain.
int ImgEllipseRing(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H, int32_t pen,
                   int32_t cx, int32_t cy, const ColorRec* color);

// The one-pixel outline antialiased: each boundary pixel and its neighbours across the curve at
// the coverage the radius-1 disc table gives their distance from it.
int ImgEllipseRingAA(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H,
                     const ColorRec* color, int32_t cx, int32_t cy);

// Bytes of the falloff table of antialiased fills.
inline constexpr int ELLIPSE_FALLOFF_BYTES = 768;

// Stores a new falloff table through `out` (the caller frees it with MemFree): full coverage at
// entry 0, falling along two quadratic arcs that meet half way to 0 at entry 512, 0 from there
// on. 1, or 0 with null stored when memory runs out.
int EllipseFalloffTable(uint8_t** out);
