// The overlay tint of a view's work image: each pixel moves toward a colour as far as a grey
// source leaves it unselected, so that a mask or a channel shows over the image.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct ImageHeader;

// Pixel (i, j) of `dst` reads source level s at (srcX + i, srcY + j) and moves toward `color`
// by (255 - s) / 2 parts of 255: level 255 leaves it, level 0 takes it half-way. A paletted
// image takes the palette entry nearest to each tinted colour. Source pixels outside the source
// count as 255. The source is 8 bits a pixel (grey or mask). 1, or 0 for a missing or unfit
// image or a failed read or write.
int ImgPasteToPaletted(ImageHeader* dst, const ImageHeader* src, int32_t srcX, int32_t srcY,
                       const ColorRec* color);
