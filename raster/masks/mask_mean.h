// The 3 x 3 mean that ends the grow, shrink and feather of an 8-bit mask: every pixel of a rect
// becomes ((the sum of its nine levels) + 1) x 455 >> 12, which keeps a uniform level as it is.
// Rows outside the mask repeat its first or last row; columns outside the rect repeat the
// rect's first or last pixel of the row. A flat grow and the mean after it go in one pass.
#pragma once

#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Over the rect (null: the whole mask; cut to it), reading the levels as they were before the
// pass. 1, or 0 for a mask not of type 99, when memory runs out (nothing changed), a tile
// cannot be locked or the progress asks to stop. Progress: height / 2 units, one before each
// odd row.
int ImgMaskMean3x3(DrawContext* ctx, ImageHeader* mask, const RectL* rect);

// The flat grow by `count` over the rect and then the mean over it, in one pass over the tiles:
// the bytes of ImgMaskGrowPass with a flat profile (each pixel of the rect takes the largest
// level within `count` pixels along its row and then its column, the edge level counted beyond
// the rect with the edge flag) followed by ImgMaskMean3x3, for a count that the test below
// accepts. Answers and progress as the mean's.
int MaskFlatGrowMean3x3(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t edgeFlag,
                        int32_t edgeLevel, const RectL* rect);

// Whether that one pass suits a grow by `count` over the rect: short distances, which its
// windows reach beyond each block in rows and columns of the next blocks only.
bool MaskFlatGrowMeanSuits(const ImageHeader* mask, const RectL& rect, int32_t count);
