// Painting single pixels: one pixel of an image in a colour at an opacity, through the image's
// transparency record and mask image, and the pixel under a drawing context's current point.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct ImageHeader;

// Paints (x, y) with the colour at `opacity` under the flag word (merge code in the low 16 bits;
// 0x40000 leaves the transparency record out, 0x80000 the mask image). The pixel changes only
// inside the image's clip rect, where the transparency record is set and the mask byte is not 0
// (a byte below 255 is its coverage). 1 when done or left unpainted; 0 outside the image,
// without image or colour, or when the painter or a tile lock fails.
int ImgPutPixel(ImageHeader* image, int32_t x, int32_t y, const ColorRec* color, int opacity,
                uint32_t flags);

// Paints the pixel at the context's current point with its opacity and merge code; 0 when an
// argument is missing.
int CtxPaintPixel(DrawContext* ctx, ImageHeader* image, const ColorRec* color);

// Makes the device point the current point, then as CtxPaintPixel.
int CtxPaintPixelAt(DrawContext* ctx, ImageHeader* image, const ColorRec* color, int32_t deviceX,
                    int32_t deviceY);
