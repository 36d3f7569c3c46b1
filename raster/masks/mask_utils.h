// Small operations on masks that the document, the tools and the mask commands share: a
// one-bit record from the levels of an 8-bit mask, one image's rect merged into another's,
// the test of one mask pixel, and the bits of a 1-bit image written into a record's rect.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;
struct MaskRec;

// A new record of the rect (null: the whole image; else cut to it) set where the 8-bit mask's
// level reaches `threshold`; null for a missing image, one not of type 99, an empty rect or
// when memory runs out.
MaskRec* MaskRecFromGray(ImageHeader* mask, const RectL* rect, int threshold);

// Merges the width x height block at (sx, sy) of the source into the block at (dx, dy) of the
// destination, both cut to the two images in step, by merge code 9 (the levels multiplied) or,
// with `inverse`, 24 (multiplied by the source's inverse), at the context's opacity (255
// without one); then rebuilds the destination's coverage runs over it when it has them. Any
// pair of images may be given, one image twice included. 1 when something was merged; 0 when
// an image is missing, nothing of the blocks is left, or the composite fails.
int ImgMergeRect(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src,
                 int32_t sx, int32_t sy, int32_t width, int32_t height, int inverse);

// 1 when pixel (x, y) of the 8-bit mask lies above the level; 0 outside the image. A level of
// 255 or more passes nothing.
int ImgMaskTest(ImageHeader* mask, int32_t x, int32_t y, int level);

// Writes the bits of the 1-bit image whose bottom-left is (x, y) into the record's rect, as far
// as both reach; the record keeps its runs elsewhere. 1, or 0 on failure.
int MaskRecToImageRect(MaskRec* record, const RectL* rect, const ImageHeader* bits, int32_t x,
                       int32_t y);
