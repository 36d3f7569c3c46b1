// The page curl: one corner of the effect area lifted and rolled back toward its inside, like
// the corner of a sheet turned over: inside a corner region the flap's shaded back, the roll
// with its shadow and anti-aliased rim, and the ground it uncovers (a background colour, or
// transparency with masks). Band kernels under FxRun; the descriptor is the caller's, freed
// with FxFree.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/effect_desc.h"

// The shading across the flap, 513 bytes, index 0 its free edge and 512 the fold: a value v
// brightens the back colour by v - 128 (a half cosine from 80 to 176).
const uint8_t* FxCurlShadeTable();

// Orientation 0 (lines are image rows) or 1 (columns); width and height in percent of the
// effect area, held to 1..100; corner 0 top-right, 1 top-left, 2 bottom-right, 3 bottom-left
// (top the larger y); `opaque` 1 paints the back opaque, 0 lets the image show through it. Null
// when memory runs out.
EffectDesc* FxCreatePageCurl(int32_t type, int32_t orientation, int32_t widthPercent,
                             int32_t heightPercent, int32_t corner, int32_t opaque,
                             const ColorRec& back, const ColorRec& background, int32_t unused);

// The band kernel with masks (form A of FxRun) and its form without (form B, no masks).
int FxPageCurlKernel(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                     int32_t height, const uint8_t* src, int32_t srcStride, const RectL* needed,
                     uint8_t* dstMask, int32_t dstMaskStride, const uint8_t* srcMask,
                     int32_t srcMaskStride, const RectL* bounds, FxProgress* progress,
                     EffectDesc* desc);
int FxPageCurlBand(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                   int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                   int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                   EffectDesc* desc);

// The pixel helpers on one pixel `p` of the type: the back colour `c` brightened by shade
// `sh` - 128 painted opaque (`opaque` 1) or over the pixel; the same mixed by alpha (0..256)
// over the background `g` or, without one, over the pixel; the rim, the pixel darkened by index
// n mixed by alpha over `g` or the see-through back; and the pixel darkened by index n (0 keeps
// a quarter, 512 the whole).
void FxCurlPaintBack(int32_t type, int32_t bpp, uint8_t* p, int32_t sh, const uint8_t* c,
                     int32_t opaque);
void FxCurlBlendEdge(int32_t type, int32_t bpp, uint8_t* p, int32_t alpha, int32_t sh,
                     const uint8_t* g, const uint8_t* c, int32_t opaque);
void FxCurlBlendRim(int32_t type, int32_t bpp, uint8_t* p, int32_t alpha, int32_t sh, int32_t n,
                    const uint8_t* g, const uint8_t* c);
void FxCurlDarken(int32_t type, int32_t bpp, uint8_t* p, int32_t n);

// The work table from the base table; the work table smoothed for a flap span when the span is
// shorter than the resolution `*r` (window max(769 / r, 513 / span, 2), r then 513 / window);
// and the centred running mean of window b over 513 bytes, the ends repeated.
void FxCurlShadeCopy(uint8_t* work);
void FxCurlShadeSmooth(uint8_t* work, int32_t span, int32_t* r);
void FxBoxSmoothBytes(uint8_t* out, int32_t b, int32_t count, const uint8_t* in);
