// Block and scatter effects (ids 0 to 3): block repeat, block shrink, random scatter, soften and
// tint. Row kernels over source coordinates, every source coordinate held to the bounds.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/effect_desc.h"

// nx x ny copies of the bounds, each taking every nx-th column and ny-th row (at least 1).
EffectDesc* FxMakeBlockRepeat(int32_t type, int32_t across, int32_t down);
// Blocks of width x height showing their centre's neighbourhood reduced by two (at least 1).
EffectDesc* FxMakeBlockShrink(int32_t type, int32_t width, int32_t height);
// Every pixel from a random offset in a range x range box around it (at least 1), the offsets
// hashed from the pixel's position and a number drawn once a run.
EffectDesc* FxMakeScatter(int32_t type, int32_t rangeX, int32_t rangeY);
// A 3 x 3 soften by `soften` percent, then a tint by `tint` percent towards the colour, whose
// component bytes hold the tint as pixel bytes of the type; both held to 0..100.
EffectDesc* FxMakeSoftenTint(int32_t type, int32_t tint, int32_t soften, const ColorRec& colour);
