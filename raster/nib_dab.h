// Nib stamps: the dab image of one stamp made from a nib image (a shift by a fraction of a pixel,
// a texture and a density), the context's nib stamped at a device point, and an image tinted
// with a colour through a mask image, as the display shows masks.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct ImageHeader;

// Makes the dab image of one stamp from the nib image, both 8-bit, the dab at least one column
// and one row larger than the nib. A shift (sx, sy in 1/256 pixel, 0..255) moves the nib right
// and up by that fraction, spreading it over the extra column and row; without one the nib is
// copied and the extra column and row are left. A texture (8-bit, repeated from the offsets)
// lowers each dab pixel by the texture's level times a depth between `textureLow` (for empty
// pixels) and `textureHigh` (for full ones); a density below 255 scales every dab pixel by it.
// `errorLine` holds the dab's width in bytes. 1, or 0 with the dab untouched for a missing
// image or error line, images of other than 8 bits, a dab too small, or a failed read or write.
int ImgApplyLookup(ImageHeader* dab, uint8_t density, ImageHeader* nib, uint8_t textureHigh,
                   uint8_t textureLow, ImageHeader* texture, int32_t textureX, int32_t textureY,
                   int32_t shiftX, int32_t shiftY, uint8_t* errorLine);

// Paints the nib's colour through the context's nib image centred on the device point, under
// the context's merge code and opacity: ImgPaintColorMasked's result; 0 without a nib image.
int ImgStampNibAt(DrawContext* ctx, ImageHeader* image, int32_t x, int32_t y);

// Tints the image's rect (x, y, w, h) toward the colour through the mask image placed with its
// pixel (mx, my) on (x, y): where the mask is 0 each channel moves half way to the colour's,
// where it is 255 nothing changes. RGB, Lab, CMYK, grey and 8-bit paletted images (through the
// palette's nearest entries); other types change nothing. 1, or 0 without image, mask or colour,
// for a mask of other than 8 bits, when a paletted image's lookup cannot be made or a read or
// write fails.
int ImgTintThroughMask(ImageHeader* image, int32_t x, int32_t y, ImageHeader* mask, int32_t mx,
                       int32_t my, int32_t w, int32_t h, const ColorRec* color);
