// Gaussian blur (effect id 6): a separable bell of radius r (sigma r / 2) in integer weights of
// 1/65536 that sum to 65536, run as a whole-image handler over blocks of at most 256 x 256:
// each block's source rows are read, convolved along rows and then along columns (each pass
// truncated to bytes, windows past the bounds taking the edge), and written back. When both
// images carry attached masks only covered samples count, the colour is renormalised by the
// covered weight and the mask itself is blurred.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

inline constexpr int32_t FX_GAUSS_MAX_RADIUS = 255;
inline constexpr int32_t FX_GAUSS_MAX_BLOCK = 256;

// The radius is held to 1..255.
EffectDesc* FxMakeGaussianBlur(int32_t type, int32_t radius);
// The product table of radius r: 256 rows of 2r + 1 entries (entry k of row v is v x W(k - r)),
// then the weights W themselves as a 257th row. Row v sums to v x 65536.
void FxGaussianTable(int32_t radius, int32_t* out);
int FxGaussianImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                    const RectL* srcRect, const RectL* bounds, EffectDesc* desc,
                    FxProgress* progress);
// The block size for a destination: its tile width, at most 256, by twice its tile height, at
// most 256.
void FxGaussianBlockSize(const ImageHeader* dst, int32_t* width, int32_t* height);

// Which convolution rows the blur runs: 0 plain code, 2 AVX2 (1 stands for 0); a level the
// processor lacks falls to plain code. Both give the same bytes. Answers the level in force.
int32_t FxGaussianUseVectors(int32_t level);

// out[b] = (sum over k of rows[k][b] x weights[k]) >> 16 for b below count, for 2r + 1 rows and
// weights symmetric about the middle (the convolution both passes run).
void FxGaussianTaps(const uint8_t* const* rows, int32_t radius, const int32_t* weights,
                    int32_t count, uint8_t* out);
