// Hue, saturation and lightness changes of 24-bit pixels: over the whole image, and selectively,
// weighted by each pixel's likeness to a target colour; the likeness map its dialog shows. The
// descriptors are the caller's, freed with FxFree; every pixel comes from the source pixel at
// its own place, so an image changes in place.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/effect_desc.h"
#include "platform/base/types.h"

struct ImageHeader;

// The hue shift in degrees held to -180..180, saturation and lightness in percent held to
// -100..100. Grey pixels stay grey; all three 0 copies the pixels.
EffectDesc* FxCreateHueSatLight(int32_t type, int32_t hue, int32_t saturation,
                                int32_t lightness);
// The same change weighted by likeness to `target`, an HLS colour (model 7: hue in degrees,
// then lightness and saturation bytes), within the tolerance percent (held to 1..100). Null
// for any type but 1.
EffectDesc* FxCreateSelectiveHsl(int32_t type, int32_t hue, int32_t saturation,
                                 int32_t lightness, int32_t tolerance, const ColorRec& target);

// Row kernels (form B) and their forms for tiled sources (form D); -9987 for pixels other than
// 24-bit ones (the hue change: other than three-byte ones).
int FxHueSatLightRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                      int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                      int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                      EffectDesc* desc);
int FxHueSatLightTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                          int32_t height, const FxTileRows* rows, const RectL* bounds,
                          FxProgress* progress, EffectDesc* desc);
int FxSelectiveHslRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                       int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                       int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                       EffectDesc* desc);
int FxSelectiveHslTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                           int32_t height, const FxTileRows* rows, const RectL* bounds,
                           FxProgress* progress, EffectDesc* desc);

// The likeness of each pixel of the source rect to the target hue (0..6143) and lightness
// (0..1024), 0..255, into the 8-bit destination at the rect moved to `origin`; a 24-bit source,
// or a one-byte one read through its palette (indices past its entries weigh 0). The saturation
// is not read. 0, 148 when a tile cannot be locked, -9987 for another source.
int FxColorMatchMap(ImageHeader* dst, const POINT& origin, ImageHeader* src,
                    const RectL& srcRect, int32_t hue, int32_t lightness, int32_t saturation,
                    int32_t tolerance);

// FxCreateHueSatLight run once over the whole source (which may be the destination): engine
// result, -108 when the descriptor cannot be made.
int FxApplyHueSatLight(ImageHeader* dst, ImageHeader* src, FxProgress* progress, int32_t hue,
                       int32_t saturation, int32_t lightness);
