// A 1-bit image marking the pixels of an image whose colour lies in any of a list of colour
// ranges (or in none of them): the host service that format modules are offered for it. The
// caller owns the image returned and frees it with ImgFree; its range records are only read.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct ImageHeader;

// A pixel is in range k when each of its bytes lies within the same component bytes of low[k]
// and high[k] (ends included), the records first taken into the image's pixel form (paletted
// images: RGB, compared with each entry's bytes). With `select` the pixels in some range are 1,
// otherwise those in none; the result is of the image's size. Null for a missing context, image
// or array, a count below 1, an RGB, CMYK, grey, mask or paletted image being none of these
// (Lab and 1-bit images), a cancel from the context's progress callback or no memory.
ImageHeader* ImgBitsFromColorRanges(DrawContext* ctx, ImageHeader* image, const ColorRec* low,
                                    const ColorRec* high, int32_t count, int select);
