// Colour changes by level tables: brightness, contrast and intensity, colour balance, posterize,
// bit planes, gamma and solarize, each a descriptor owning its four 256-entry tables (red, green,
// blue, a fourth channel), and a descriptor over four tables of the caller, which must outlive
// it. The owned tables map CMYK and Lab pixels by way of RGB; the caller's map the bytes as they
// are. The descriptors are the caller's, freed with FxFree; every pixel comes from the source
// pixel at its own place, so an image changes in place.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

struct ImageHeader;

inline constexpr int32_t FX_TABLE_BYTES = 1024;

// Factories: the source image's type first; a descriptor or null when memory runs out.
// Brightness, contrast and intensity each held to -100..100.
EffectDesc* FxCreateBrightContrast(int32_t type, int32_t brightness, int32_t contrast,
                                   int32_t intensity);
// Balances held to -100..100; the shadow, midtone and highlight weights (switches 0 or 1) and
// the flag that keeps each level's luminosity.
EffectDesc* FxCreateColorBalance(int32_t type, int32_t red, int32_t green, int32_t blue,
                                 int32_t shadows, int32_t midtones, int32_t highlights,
                                 int32_t keepLuminosity);
// Level count held to 2..256; the top level is 255 for every count.
EffectDesc* FxCreatePosterize(int32_t type, int32_t levels);
// Bit numbers held to 0..7: a channel becomes 255 where its bit is set, else 0.
EffectDesc* FxCreateBitPlane(int32_t type, int32_t redBit, int32_t greenBit, int32_t blueBit);
// Gamma in hundredths, held to 1..10000; 100 changes nothing.
EffectDesc* FxCreateGamma(int32_t type, int32_t gamma);
// Levels below the threshold (negative taken as 0, at most 255) are inverted.
EffectDesc* FxCreateSolarize(int32_t type, int32_t threshold);
// Null also for a null table or a type other than 1, 3, 5, 11 and 99.
EffectDesc* FxCreateTableMap(int32_t type, const uint8_t* tables);

// Row kernels (form B) and their forms for tiled sources (form D). The owned tables: one-byte
// pixels through table 0, 24-bit pixels (blue, green, red) byte 0 through table 2, byte 1
// through table 1 and byte 2 through table 0, CMYK and Lab converted to 24-bit rows and back.
// The caller's: three-byte pixels as 24-bit ones, four-byte pixels byte k through table k.
int FxLevelTableRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                     int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                     int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                     EffectDesc* desc);
int FxLevelTableTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                         int32_t height, const FxTileRows* rows, const RectL* bounds,
                         FxProgress* progress, EffectDesc* desc);
int FxCallerTableRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                      int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                      int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                      EffectDesc* desc);
int FxCallerTableTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                          int32_t height, const FxTileRows* rows, const RectL* bounds,
                          FxProgress* progress, EffectDesc* desc);

// Run once over the whole source (which may be the destination) with a descriptor made for its
// type: engine result, -108 when the descriptor cannot be made.
int FxApplyBrightContrast(ImageHeader* dst, ImageHeader* src, FxProgress* progress,
                          int32_t brightness, int32_t contrast, int32_t intensity);
int FxApplyColorBalance(ImageHeader* dst, ImageHeader* src, FxProgress* progress, int32_t red,
                        int32_t green, int32_t blue, int32_t shadows, int32_t midtones,
                        int32_t highlights, int32_t keepLuminosity);
