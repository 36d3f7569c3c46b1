// Rotation of a whole image by whole degrees (counter-clockwise, y up; any value, reduced to
// 0..359) into a new image or a given one, over a background colour, through the affine
// transform with the context's sampling. With `keepSize` the result has the source's size and
// the turned picture is cut at its edges; without, it just holds the turned picture. The caller
// owns every image returned; the source is never changed.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct ImageHeader;

// ImgRotateFill with level 0 as the background.
ImageHeader* ImgRotate(DrawContext* ctx, ImageHeader* src, int32_t degrees, int keepSize);

// The turned image over the background colour (level 0 without one); null for no source, a
// type-9 source, a size the raster core cannot make, no memory, or a failed transform.
ImageHeader* ImgRotateFill(DrawContext* ctx, ImageHeader* src, int32_t degrees, int keepSize,
                           const ColorRec* background);

// Draws the turned source into `dst`, which must have the rotated size and the source's type,
// over the background colour (level 0 without one): 1, or 0 with `dst` untouched when it is
// missing or does not fit, or the source is missing or of type 9; 0 with the background
// painted when the transform fails.
int ImgRotateInto(DrawContext* ctx, ImageHeader* dst, ImageHeader* src, int32_t degrees,
                  int keepSize, const ColorRec* background);

// The size of the rotated image.
void ImgRotatedSize(int64_t* width, int64_t* height, int32_t sourceWidth, int32_t sourceHeight,
                    int32_t degrees, int keepSize);
