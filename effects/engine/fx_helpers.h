// Small helpers of the effects engine: source mappings that kernels share, pixel luminance and
// grey, colour records as pixel bytes, and a palette as a one-row image and back (the image is
// the caller's, freed with ImgFree).
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/effect_desc.h"

struct ImageHeader;
struct PaletteRec;

// Mappings: the block's source area itself, or grown by 1 or 2 on every side, within the bounds.
void FxMappingSame(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out);
void FxGrowByOne(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out);
void FxGrowByTwo(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out);
// The area grown by dx left and right and dy down and up, within the bounds.
void FxGrowWithin(const RectL* area, const RectL* bounds, int32_t dx, int32_t dy, RectL* out);

// Type 1 (B, G, R): (30 R + 59 G + 11 B) / 100; type 3 (C, M, Y, K): (25500 - 30 min(255, C + K)
// - 59 min(255, M + K) - 11 min(255, Y + K)) / 100; others the first byte.
int32_t FxPixelLuminance(const uint8_t* pixel, int32_t type);

// Grey of a pixel for the extremes of the masked window filter: type 1 (6 G + 3 R + B) / 10; type
// 3 the same on 255 - min(255, channel + K); types 5 and 99 the value; type 11 the L byte.
int32_t FxPixelGrey(const uint8_t* pixel, int32_t type);
// FxPixelGrey of `count` pixels into `out`.
void FxRowToGrey(const uint8_t* row, int32_t count, int32_t type, int32_t* out);

// The colour as one pixel of the type: 1 B, G, R; 3 C, M, Y, K; 5 and 99 grey; 10 the record's
// first byte (a palette index); 11 L, a, b. Answers the bytes written, 0 for other types.
int32_t FxColorToPixelByType(const ColorRec& color, uint8_t* out, int32_t type);
// The colour in a calling effect's form: `bytes` 1 grey; 3 with form 2 L, a, b, form 1 B, G, R,
// form 0 R, G, B; 4 C, M, Y, K; other sizes write nothing.
void FxColorToPixel(const ColorRec& color, uint8_t* out, int32_t bytes, int32_t form);
// The form effects pass for an image type: 2 for Lab, else 1.
inline int32_t FxColorForm(int32_t type) { return type == 11 ? 2 : 1; }

// A 24-bit one-strip image one row high with a pixel for every entry; null when it cannot be
// made.
ImageHeader* FxPaletteToImage(const PaletteRec* palette);
// Copies the row back into the entries, as many as the image is wide.
void FxImageToPalette(PaletteRec* palette, const ImageHeader* image);

inline uint8_t FxClampByte(int32_t v) {
  return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}
