// Filling with a drawing context's fill by its kind: one colour, a graded fill, a tiled image or
// a texture made for the area, over a rect, the whole image, the general graded form with its
// own box, paint rect, centre and ellipse, or through the set bits of a 1-bit image or a mask.
// Results are 1 when done or when there is nothing to do and 0 on failure; temporary images are
// freed on every way out, and whatever was composited before a failure stays.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;
struct MaskRec;

// The rect whose left column is x and bottom row y, by the fill's kind; a graded fill takes the
// rect as its box. 0 without an image or a fill, and for FILL_NONE and unknown kinds.
int ImgFillRectKind(DrawContext* context, ImageHeader* image, int32_t x, int32_t y,
                    int32_t width, int32_t height);
int ImgFillWhole(DrawContext* context, ImageHeader* image);

// A graded fill over `box` (null: the whole image) painted in `paintRect` (null: the box), with
// an optional centre and, when both radii are given, an ellipse {radius 1, radius 2, rotation in
// degrees (0 without)}; uniform, image and texture fills fill the paint rect. 0 without image,
// context or fill, and when only one radius is given.
int ImgFillGradedRect(DrawContext* context, ImageHeader* image, const RectL* box,
                      const RectL* paintRect, const POINT* center, const double* radius1,
                      const double* radius2, const double* rotation);

// The fill painted where the 1-bit image's bits are set, the 1-bit image's pixel (0, 0) at
// `point`, over the width and height of `size`.
int ImgFillThroughImage(DrawContext* context, ImageHeader* image, ImageHeader* bits,
                        const POINT* point, const RectL* size);

// The same through a mask record and/or an 8-bit mask image, which stay the caller's; 0 when
// both are null.
int ImgFillThroughMasks(DrawContext* context, ImageHeader* image, MaskRec* record,
                        ImageHeader* mask, const POINT* point, const RectL* size);

// The fill's first stop painted over the rect under the context's merge code.
int ImgFillUniformRect(DrawContext* context, ImageHeader* image, int32_t x, int32_t y,
                       int32_t width, int32_t height);

// The fill's image laid over the rect in tiles from its bottom-left corner (converted to the
// target's type first when it has another), each merged with the context's merge code through
// the tile image's transparency record and mask image.
int ImgFillTiledRect(DrawContext* context, ImageHeader* image, int32_t x, int32_t y,
                     int32_t width, int32_t height);

// The texture procedure's image for the rect's size, tiled over it and freed; 1 at once when the
// procedure drew into the target itself.
int ImgFillTextureRect(DrawContext* context, ImageHeader* image, int32_t x, int32_t y,
                       int32_t width, int32_t height);

// Fills the scratch image with the context's fill at full opacity and merge code 0 (a graded
// fill graded over the whole of it but computed in `from` alone), then merges its rect `from`
// into the image's rect `to` (of the same size) with the context's code and opacity, through
// the record and mask image given, attached to the scratch image for the merge and detached
// after it.
int ImgFillScratchOnto(DrawContext* context, ImageHeader* image, const RectL& to,
                       ImageHeader* scratch, const RectL& from, MaskRec* record,
                       ImageHeader* mask);
