// Single pixels of an image of any type, read under their tile's lock, and the pixel under a
// drawing context's current point. Colours read here have palette kind 5 and no name.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct ImageHeader;

// The colour of pixel (x, y): RGB for 24-bit, grey, mask, 1-bit and paletted pixels (the
// palette entry), CMYK and Lab with offset in their own models. Outside the image the colour is
// RGB black and the answer 0; a failed lock, a 4-bit paletted image or an index past the
// palette answer 0 and leave the colour; other types leave it and answer 1.
int ImgGetPixel(ColorRec* out, const ImageHeader* image, int32_t x, int32_t y);

// The typed readers behind it, for points inside the image: 1, or 0 when the lock fails.
int ImgGetPixelRgb(ColorRec* out, const ImageHeader* image, int32_t x, int32_t y);
int ImgGetPixelLab(ColorRec* out, const ImageHeader* image, int32_t x, int32_t y);
int ImgGetPixelCmyk(ColorRec* out, const ImageHeader* image, int32_t x, int32_t y);

// The byte of an 8-bit image; 0 when the lock fails.
int ImgGetByte(const ImageHeader* image, int32_t x, int32_t y);

// Nonzero when the pixel of a 1-bit image is set; 0 when the lock fails.
int ImgGetBit(const ImageHeader* image, int32_t x, int32_t y);

// The colour at the context's current point; without a context out's model becomes 0 and the
// answer is 0.
int CtxGetCurrentPixel(ColorRec* out, const DrawContext* ctx, const ImageHeader* image);

// Out's model becomes 0, the device point becomes the current point and its pixel is read.
int CtxGetPixelAt(ColorRec* out, DrawContext* ctx, const ImageHeader* image, int32_t deviceX,
                  int32_t deviceY);
