// Oil paint: every pixel the mean colour of the pixels of the most frequent luminance in the
// square window around it, the window cut to the bounds; so flat areas of one colour grow and
// edges keep. Luminance is FxPixelLuminance (Lab: L). Row kernel with a histogram slid along
// each row; the descriptor is the caller's, freed with FxFree.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

inline constexpr int32_t FX_OIL_MAX_RADIUS = 32;

// The window radius: the size, or with `byResolution` the size at 150 dots per inch scaled to
// the resolution (dots per kilometre), max(1, round(size x dpi / 150)) held to 32.
int32_t FxOilPaintRadius(int32_t size, int32_t byResolution, int32_t resolution);
// Types 1, 3, 5, 11 and 99; null for others or when memory runs out.
EffectDesc* FxCreateOilPaint(int32_t type, int32_t size, int32_t byResolution,
                             int32_t resolution);

// Row kernel (form B): 0, 1 cancelled, -108 when its work area cannot be had.
int FxOilPaintRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                   int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                   int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                   EffectDesc* desc);
