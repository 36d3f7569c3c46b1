// Painting one colour into a rect or a device box of an image with the drawing context's merge
// code and opacity. A plain paint (code 0, full opacity, no transparency record or mask image,
// a byte format or 4-bit paletted pixels) fills the rect directly and makes every tile of a byte
// format it covers entirely, away from the border of the touched tile range, a solid tile
// without touching pixel memory.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Maps the device box through the context and paints it; a box with no width or height paints
// nothing (1).
int ImgPaintBox(DrawContext* ctx, ImageHeader* image, int32_t x, int32_t y, int32_t w, int32_t h,
                const ColorRec* color);

// Paints the rect cut to the image's clip rect: 1 when done or when nothing of it is left, else
// the result of the plain fill or of ImgPaintRegion. Without a context nothing is painted.
int ImgPaintRect(DrawContext* ctx, ImageHeader* image, const RectL* rect, const ColorRec* color);

// 1 when a paint of the image can take the plain fill.
int ImgPlainPaint(const DrawContext* ctx, const ImageHeader* image);

// Fills the rect cut to the image's clip rect with a colour already in the image's pixel form (a
// palette index for paletted images): covered interior tiles that are in the cache and not
// locked become solid, the others are filled under a write lock. 0 for a rect outside the clip
// or when a lock fails; other types than the byte formats and 4-bit paletted pixels change
// nothing (1).
int ImgPaintRectSolid(DrawContext* ctx, ImageHeader* image, const RectL* rect,
                      const ColorRec* color);
