// Reshaping the edge of an 8-bit mask inside a rect by a distance: shrink, feather, grow and
// smooth, with a falloff profile. Grow and shrink are the spreads of raster/masks/mask_spread.h,
// feather blends a shrunk copy with the grown mask at half opacity, and all three end with the
// 3 x 3 mean; smooth is a box average.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

enum : int32_t {
  MASK_FEATHER_SHRINK = 0,
  MASK_FEATHER_SOFT = 1,
  MASK_FEATHER_GROW = 2,
  MASK_FEATHER_SMOOTH = 3,
};

// Mode 0 to 3 by `count` pixels (held to the mask's larger side) with the profile, the edge
// flag pushing the edge level in from the work rect's border, over the rect (null: the whole
// mask) grown by what the mode reaches. 1 when done, also when the count is 0 or less or the
// work rect misses the mask (nothing changes then); 0 for a mask not of type 99, another mode,
// when memory runs out, a tile cannot be locked or the progress asks to stop. A success rebuilds
// the mask's coverage runs when it has them.
int ImgFeatherMask(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t mode,
                   int32_t profile, int32_t edgeFlag, const RectL* rect);

// The feather of mode 1 over the rect (null: the whole mask): a copy shrunk by count / 2 + 1,
// the mask grown by count / 2 (the S-curve taken as quadratic, one more full weight), the copy
// then laid over the mask at opacity 128. 1, or 0 when the copy or its context cannot be made
// or a pass or the blend fails or stops.
int ImgFeatherSoft(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
                   int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect);
