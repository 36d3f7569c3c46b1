// Spin and zoom blur (effect id 5): every output pixel the mean of bilinear samples along the
// arc through it about a centre (spin) or along the line from it away from the centre (zoom),
// their number growing with the distance from the centre and with the amount. The centre pixel
// is kept.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

enum : int32_t { FX_RADIAL_SPIN = 0, FX_RADIAL_ZOOM = 1 };

// Any non-zero mode zooms; the amount is held to 0..100; the centre is in source coordinates.
EffectDesc* FxMakeRadialBlur(int32_t type, int32_t mode, int32_t amount, int32_t centreX,
                             int32_t centreY);
// The source area grown by how far the samples of its farthest corner reach, plus 3, within the
// bounds.
void FxRadialMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out);
int FxRadialRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                 int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                 int32_t srcHeight, const RectL* bounds, FxProgress* progress, EffectDesc* desc);
