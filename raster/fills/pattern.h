// The two-colour checkerboard: a rect of an image filled with squares of 8 x 8 pixels in two
// colours, plainly or through an 8-bit mask image that keeps the old pixels in proportion to its
// bytes, for the grid drawn behind transparent parts of an image. Without a mask the squares
// start at the rect's corner; through a mask at the image's origin, both shifted by the phases.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/rect.h"

struct ImageHeader;

// The rect whose left column is x and bottom row y, cut to the image and its clip rect (the
// phases stay). 1 when done or when nothing of the rect is left; 0 without an image or colours,
// for an image without pixels or when a tile cannot be locked.
int ImgFillPattern(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t phaseX, int32_t phaseY, const ColorRec* first, const ColorRec* second);

// The same through an 8-bit mask image whose pixel (0, 0) lies at (maskRect x0, bottom) of the
// image (at its origin without a rect); pixels outside the mask stay. 0 also for a mask image of
// another depth or without pixels.
int ImgFillPatternMasked(ImageHeader* image, ImageHeader* mask, const RectL* maskRect, int32_t x,
                         int32_t y, int32_t width, int32_t height, int32_t phaseX,
                         int32_t phaseY, const ColorRec* first, const ColorRec* second);
