// Whole-image services: filling an image with one colour or one level (a tiled image's tiles
// become solid tiles and no pixel memory is touched), an 8-bit image with a grey level that its
// coverage runs follow, and the bounding rect of the pixels of a
// region whose colour lies outside a range (solid tiles are judged by their colour).
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/rect.h"

struct ImageHeader;

// Fills with one level in the image's model: RGB and Lab images red = green = blue = level,
// CMYK all four components, grey, mask and paletted images grey, 1-bit images 1 when the
// level's low byte is not 0. Other types are left alone. 1.
int ImgFill(ImageHeader* image, int32_t level);

// Fills with a colour of any model (an index of the palette for paletted images): 1, or 0 when
// the image has no pixels or a strip cannot be locked.
int ImgFillColor(ImageHeader* image, const ColorRec* color);

// Fills an 8-bit image with the grey level and, when it has coverage runs, makes every row of
// them one run of the level's state: 1, or 0 when the image has no pixels or a run row cannot
// grow.
int ImgFillLevel(ImageHeader* image, int32_t level);

// The bounds of the pixels of {x .. x + width - 1, y .. y + height - 1} that have a component
// outside [low, high] of the same component (paletted pixels by their entry's blue, green and
// red): 1 with the rect, or 0 with {x, y, x - 1, y} when there are none, the region leaves the
// image, a lock fails or the type has no scanner.
int ImgFindBounds(ImageHeader* image, RectL* out, int32_t x, int32_t y, int32_t width,
                  int32_t height, const ColorRec* low, const ColorRec* high);
