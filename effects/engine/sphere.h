// The spherical distortion: the effect area seen through a sphere centred on it, swelling for
// positive amounts and shrinking for negative ones, over both axes (an inscribed ellipse,
// interpolated), whole rows only or pixels within their rows only. Run straight on images, over
// the destination's tiles on the worker pool; nothing it returns needs freeing.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

struct ImageHeader;

// The profiles over the squared radius in hundredths: entry i (1..99) the profile at
// sqrt(i / 100), entry 0 at sqrt(0.005), each rounded to four places. Swelling (2/pi) asin(u) / u
// when `swelling`, else shrinking sin(pi u / 2) / u.
const double* FxSphereProfile(bool swelling);

// Fills the destination rect (tile by tile) from the source rect through the sphere of the
// effect area (`bounds`, in source coordinates). `amount` -100..100; `mode` is compared with
// the codes of the three forms: both axes, rows only, columns only. 0 done, 1 cancelled, -108
// when a list or a tile lock fails, -9987 for a mode that is none of the codes (nothing written).
// An area one pixel wide or high is copied.
int FxSphereRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                const RectL* bounds, FxProgress* progress, int32_t amount, int32_t mode,
                int32_t codeBoth, int32_t codeRows, int32_t codeColumns);

// One tile part: `width` x `height` destination pixels at `dst` (rows `dstStride` apart, from
// the bottom), whose first pixel is source pixel (x, y). 0, 1 cancelled, -108 when a source tile
// cannot be found or locked.
using FxSphereKernel = int (*)(uint8_t* dst, int32_t width, int32_t height, int32_t dstStride,
                               int32_t x, int32_t y, const RectL* bounds,
                               const ImageHeader* src, int32_t type, FxProgress* progress,
                               int32_t amount);
int FxSphereBoth(uint8_t* dst, int32_t width, int32_t height, int32_t dstStride, int32_t x,
                 int32_t y, const RectL* bounds, const ImageHeader* src, int32_t type,
                 FxProgress* progress, int32_t amount);
int FxSphereVertical(uint8_t* dst, int32_t width, int32_t height, int32_t dstStride, int32_t x,
                     int32_t y, const RectL* bounds, const ImageHeader* src, int32_t type,
                     FxProgress* progress, int32_t amount);
int FxSphereHorizontal(uint8_t* dst, int32_t width, int32_t height, int32_t dstStride,
                       int32_t x, int32_t y, const RectL* bounds, const ImageHeader* src,
                       int32_t type, FxProgress* progress, int32_t amount);
