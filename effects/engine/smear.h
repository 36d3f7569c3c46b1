// The directional smear: walking the effect area from the upwind side, each pixel may take
// over part of its upwind neighbour's colour when that neighbour is brighter, with a chance
// that grows with the difference and a threshold, so bright spots are dragged along the
// direction in streaks. Each pixel's draw comes from the run's seed and its position, so the
// bytes never depend on threads or tiles, and two runs differ. The descriptor is the caller's,
// freed with FxFree.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

struct ImageHeader;

// Strength 1..100 (how far an accepted pixel moves toward its neighbour), threshold 0..100,
// direction in degrees (0 toward +x, 90 toward +y), stored modulo 360. Null when memory runs
// out.
EffectDesc* FxCreateSmear(int32_t type, int32_t strength, int32_t threshold, int32_t direction);

// The whole-image handler: copies the source rect into the destination rect (masks too when
// both images carry one), then smears the destination block by block, each block after the
// blocks upwind of it. 0, 1 cancelled, -108 when memory or a pixel transfer fails.
int FxSmearImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect, const RectL* srcRect,
                 const RectL* bounds, EffectDesc* desc, FxProgress* progress);

// Smears one block in place: `block` addresses its pixel (x, y) (the block's left and bottom, in
// the coordinates its draws are taken at), rows `stride` bytes apart going up; the row and the
// column next to the block on the upwind side must be readable, and the mask (or null) is laid
// out alike. Types other than 24-bit, CMYK, grey, Lab and mask are left.
void FxSmearBlock(uint8_t* block, int32_t stride, int32_t x, int32_t y, int32_t width,
                  int32_t height, uint8_t* mask, int32_t maskStride, const EffectDesc* desc);

// The two upwind neighbours a pixel blends for a direction: the straight one (one step along
// the axis nearest to the upwind direction) and the diagonal one, with weights 1024 - w and w.
struct FxSmearUpwind {
  int32_t straightX, straightY;
  int32_t diagonalX, diagonalY;  // the straight one again when w is 0
  int32_t w;
};
FxSmearUpwind FxSmearUpwindOf(int32_t direction);

// The derived values: W (129..256) the share out of 256 an accepted pixel takes of its
// neighbour, and the threshold T on the type's difference scale.
int32_t FxSmearWeight(int32_t strength);
int32_t FxSmearThreshold(int32_t type, int32_t threshold);
