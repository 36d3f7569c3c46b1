// The grow and shrink passes of an 8-bit mask: along every row of a rect and then along every
// column, each pixel pushes its level to the pixels within the distance, scaled down by a
// falloff profile, and each pixel keeps the largest (grow) or the smallest (shrink) of the
// levels pushed onto it and its own. With the edge flag, the edge level is pushed in from just
// beyond both ends of every line as well. A soft edge so moves outwards or inwards in the shape
// of the profile.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Over the rect (null: the whole image; it is cut to the image), by `count` pixels (held to the
// image's larger side) with the profile (its first `flat` weights full). 1 when done, also for
// a count of 0 or less or an empty rect, which change nothing; 0 for a mask not of type 99,
// when memory runs out before the first line (nothing changed), when a tile cannot be locked or
// when the progress asks to stop (the lines done stay changed). Progress: one unit a row and a
// column.
int ImgMaskGrowPass(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
                    int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect);
int ImgMaskShrinkPass(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
                      int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect);
