// Directional blur by a tap list (effect id 4): every output pixel a weighted average of the
// source pixels on a segment through it at an angle. The segment is splatted once into a list of
// taps (offset and integer weight), the same for the same angle and length in every run. Images
// that both carry attached masks take the mask-aware whole-image handler, which weights by the
// source mask and blurs the mask too.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/effect_desc.h"

inline constexpr int32_t FX_TAP_MAX_LENGTH = 1000;

// Edge modes for taps outside the bounds.
enum : int32_t {
  FX_TAP_LEAVE_OUT = 0,  // the tap and its weight are left out
  FX_TAP_FILL = 1,       // the fill colour stands for the pixel
  FX_TAP_CLAMP = 2,      // the coordinate is held to the bounds
};

struct FxTap {
  int32_t dx;
  int32_t dy;
  int32_t weight;
};

// The angle is taken modulo 180 and the length held to 0..1000; the colour (or none) is used
// for edge mode 1 only. Length 0 copies the source.
EffectDesc* FxMakeDirectionalBlur(int32_t type, int32_t angle, int32_t length, int32_t edgeMode,
                                  const ColorRec* colour);
// The descriptor's taps and their count (0 for length 0).
const FxTap* FxTapList(const EffectDesc* desc, int32_t* count);
// Chooses the handler for a pair of images: the mask-aware one when both carry attached masks,
// else the row kernel. An effect calls it before each FxRun; answers the descriptor.
EffectDesc* FxTapSelectKernel(EffectDesc* desc, const ImageHeader* dst, const ImageHeader* src);
// The source area grown by the length (at least 3), within the bounds.
void FxTapMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out);
int FxTapRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
              int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
              int32_t srcHeight, const RectL* bounds, FxProgress* progress, EffectDesc* desc);
int FxTapMaskedImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                     const RectL* srcRect, const RectL* bounds, EffectDesc* desc,
                     FxProgress* progress);
