// Box smoothing of an 8-bit mask: every row of a rect and then every column of the result
// averaged over a window of 2r + 1 pixels, the window cut at both ends of each line so that the
// pixels near an end average fewer pixels.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Over the rect (null: the whole mask; cut to it) with radius r (below 1: nothing changes).
// 1, or 0 for a mask not of type 99, when memory runs out (nothing changed), a tile cannot be
// locked or the progress asks to stop. Progress: the mask's width + height units, one a line.
int ImgMaskSmoothEdges(DrawContext* ctx, ImageHeader* mask, int32_t radius, const RectL* rect);
