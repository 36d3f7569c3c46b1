// Colour-range masks: an 8-bit mask that selects the pixels of a source whose colour lies in one
// of a list of colour ranges (or in none of them), with edges as soft as asked, and the mask of
// the pixels of an RGB or Lab image outside the output device's gamut. The caller's range
// records are read, never changed; nothing is kept.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct ImageHeader;

// The comparison kind 1 chooses for a source type: 6 for RGB, 8 for CMYK, 7 for grey and mask
// images, 9 for paletted ones, 10 for Lab; 0 for any other type.
int32_t ImgColorRangeKindOf(int32_t type);

// Sets every pixel of `mask` (type 99, of the source's size) to its level against `count` ranges
// (lower tolerances, centres and upper tolerances, compared by `kind`), falling off over
// `softness` percent (held to 0..100) of each range; `inside` selects the pixels in the ranges,
// otherwise those outside them. Kind 1 takes the source type's kind, kind 11 is ImgGamutMask.
// 1, or 0 with nothing written for a missing or mismatched image, a kind the source's type
// does not take, a count below 1 or no memory; 0 also when a tile cannot be locked or the
// progress callback cancels, the mask then partly written.
int ImgColorRangeMask(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                      const ColorRec* lowerTolerances, const ColorRec* centres,
                      const ColorRec* upperTolerances, int32_t count, int32_t softness, int inside,
                      int32_t kind);

// Sets every pixel of `mask` (type 99, of the source's size) to the colour engine's gamut level
// of the RGB (type 1) or Lab (type 11) pixel under it, inverted when `inside` is 0. 1, or 0 for
// a missing or mismatched image, another type, a failed gamut test or lock, or a cancel.
int ImgGamutMask(DrawContext* ctx, ImageHeader* mask, ImageHeader* source, int inside);
