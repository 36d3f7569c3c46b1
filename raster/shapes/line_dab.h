// The antialiased one-pixel line of quality 1 between two image points, in a colour already in
// the image's form, under the drawing context's merge code and opacity: level and upright lines
// as solid runs, 45-degree lines as their pixels with half-covered neighbours, all others as the
// Gupta-Sproull line three pixels across, read from the radius-1 disc table.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct DrawContext;
struct ImageHeader;

// Draws p0-p1 with `skip0` pixel steps left out at p0 and `skip1` at p1 (level, upright and
// diagonal lines leave out that many pixels; the others leave out one step at p0 for any
// non-zero skip0 and skip1 steps at p1). `table` is a radius-1 disc table to read, or null for
// a private copy. 1 when done or when nothing is left to draw (the line misses the image, the
// skips consume it); 0 without context, image with pixels or colour, when memory runs out or a
// stamp fails. A line of any other direction, drawn to its end, leaves p1 as the context's
// current point.
int ImgDrawLineDab(DrawContext* ctx, ImageHeader* image, const POINT* p0, const POINT* p1,
                   int32_t skip0, int32_t skip1, const ColorRec* color, const uint8_t* table);
