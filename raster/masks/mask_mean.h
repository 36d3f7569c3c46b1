// The 3 x 3 mean that ends the grow, shrink and feather of an 8-bit mask: every pixel of a rect
// becomes ((the sum of its nine levels) + 1) x 455 >> 12, which keeps a uniform level as it is.
// Rows outside the mask repeat its first or last row; columns outside the rect repeat the
// rect's first or last pixel of the row.
#pragma once

#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Over the rect (null: the whole mask; cut to it), reading the levels as they were before the
// pass. 1, or 0 for a mask not of type 99, when memory runs out (nothing changed), a tile
// cannot be locked or the progress asks to stop. Progress: height / 2 units, one before each
// odd row.
int ImgMaskMean3x3(DrawContext* ctx, ImageHeader* mask, const RectL* rect);
