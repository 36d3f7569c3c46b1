// Device points moved onto the grid of whole image pixels of a drawing context: a point to its
// image pixel's device point or covered corner, a rect by one corner, a point by half a pixel.
// Halves are integer divisions truncated towards zero. Each answers 0 when an argument is null,
// else 1.
#pragma once
#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;

// The point becomes the device point of the image pixel under it.
int CtxSnapPointCenter(POINT* point, const DrawContext* ctx);

// The point becomes a corner of the device rect its image pixel covers: (x0, top) when
// `corner` is nonzero, else (x1, bottom).
int CtxSnapPoint(POINT* point, const DrawContext* ctx, int corner);

// Moves the rect so that its corner (0 (x0, top), 1 (x1, top), 2 (x1, bottom), 3 (x0, bottom);
// others leave it) lands on the (x0, top) corner of the device rect its image pixel covers.
int CtxSnapRectCorner(RectL* rect, const DrawContext* ctx, int corner);

// Moves the point by half the device size of one image pixel, in the direction's signs: 0
// (-x, +y), 1 (0, +y), 2 (+x, +y), 3 (+x, 0), 4 (+x, -y), 5 (0, -y), 6 (-x, -y), 7 (-x, 0),
// +y running from the covered rect's bottom to its top; others leave it.
int CtxNudgeHalfPixel(POINT* point, const DrawContext* ctx, int direction);
