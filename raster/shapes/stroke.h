// Wide strokes: a polyline, open or closed, stroked with a pen of a width in the fore colour,
// with butt segments or bevel, round or miter joins. A hairline is the polyline itself; a wider
// stroke is built of filled polygons and circles drawn into a coverage image of its bounds (a
// 1-bit one plain, an 8-bit one antialiased) and painted through it, so pieces that overlap are
// painted once; at 1/256 pixel the pieces go straight into the image.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Flag word: bit 0 a closed polyline; bits 1..4 the join style, exactly one of these.
enum : int32_t {
  STROKE_CLOSED = 1,
  STROKE_BUTT = 2,
  STROKE_BEVEL = 4,
  STROKE_ROUND = 8,
  STROKE_MITER = 16,
  STROKE_JOINS = 0x1E,
};

// Strokes the n device points with a pen `width` image pixels wide (device units in quality 2).
// 0 without points, context or image, for n < 2, a width below 1, a join style other than the
// four, when memory runs out or a piece fails; 1 when done, also when the stroke misses the
// image. The context's fill, view, merge code and opacity are what they were when it returns.
int ImgStrokePolygon(DrawContext* ctx, ImageHeader* image, const POINT* points, int32_t n,
                     int32_t width, int32_t flags);

// Fills the pieces of the stroke of the device points into the target with the context's
// uniform fill: 0 for a join style other than the four and at the first piece that fails.
int ImgStrokeWide(DrawContext* ctx, ImageHeader* target, const POINT* points, int32_t n,
                  int32_t width, int32_t flags);

// The bounds of a miter stroke of the points: every corner of its segments and every miter
// point. 0 for n < 2 or a missing argument.
int ImgStrokeBounds(RectL* out, const POINT* points, int32_t n, int32_t width, int32_t flags);
