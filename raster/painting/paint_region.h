// Painting one colour into a region of an image: through the image's own transparency record and
// mask image and through extra ones the caller gives, into an image together with its alpha mask
// image, through a mask image placed at an offset, and through the set bits of a 1-bit image.
// Results: 1 when done or when there is nothing to do (an empty rect or clip, a paletted image of
// other than 8 bits, a merge code with no kernels or none that change anything); 0 when memory
// runs out, a tile cannot be locked or the progress callback cancels. Whatever a call makes is
// freed and every tile it locks is unlocked before it returns.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;
struct MaskRec;

// Bits of the flag word above the merge code (bits 0..15).
enum : uint32_t {
  PAINT_EXTRA_TRANSPARENCY = 0x10000,   // use the extra transparency record given
  PAINT_EXTRA_MASK = 0x20000,           // use the extra mask image given
  PAINT_IGNORE_TRANSPARENCY = 0x40000,  // leave the image's own transparency record out
  PAINT_IGNORE_MASK = 0x80000,          // leave the image's own mask image out
};

// Paints the colour into (x, y, w, h) cut to the image's clip rect, under the flag word's merge
// code and the context's opacity (255 without one). An extra item that the flags select must come
// with its rect, else nothing is painted.
int ImgPaintRegion(DrawContext* ctx, ImageHeader* image, int32_t x, int32_t y, int32_t w,
                   int32_t h, const MaskRec* extraRecord, const RectL* extraRecordRect,
                   ImageHeader* extraMask, const RectL* extraMaskRect, const ColorRec* color,
                   uint32_t flags);

// As ImgPaintRegion, and raises the alpha mask image (8 bits, the image's size; any other paints
// nothing): the colour is laid over the pixels in proportion to coverage and alpha, and the merge
// code applies where the alpha shows something underneath. `reserved` is not read.
int ImgPaintAlphaRegion(DrawContext* ctx, ImageHeader* image, ImageHeader* alpha,
                        int32_t reserved, int32_t x, int32_t y, int32_t w, int32_t h,
                        const MaskRec* extraRecord, const RectL* extraRecordRect,
                        ImageHeader* extraMask, const RectL* extraMaskRect,
                        const ColorRec* color, uint32_t flags);

// Paints through the mask image placed so that its pixel (mx, my) lies on (x, y), under the
// context's merge code; 0 without context, image or mask.
int ImgPaintColorMasked(DrawContext* ctx, ImageHeader* image, int32_t x, int32_t y, int32_t w,
                        int32_t h, ImageHeader* mask, int32_t mx, int32_t my,
                        const ColorRec* color);

// The same into an image with its alpha mask image; the mask is taken to be the paint's size.
// 0 without context, image, alpha or mask.
int ImgPaintImageMasked(DrawContext* ctx, ImageHeader* image, ImageHeader* alpha, int32_t x,
                        int32_t y, int32_t w, int32_t h, ImageHeader* mask, int32_t mx,
                        int32_t my, const ColorRec* color);

// Paints through the set bits of the 1-bit image's rect (bx, by, w, h) placed at (x, y), bits
// beyond the image counting as clear, at the context's opacity lowered by `percent` (0..99) of
// transparency; the context (a temporary one without) is restored. 0 without image, for an image
// that is not 1-bit or a percent outside 0..99; an effective opacity of 0 paints nothing (1).
int ImgPaintBitMask(DrawContext* ctx, ImageHeader* image, int32_t x, int32_t y, int32_t w,
                    int32_t h, ImageHeader* bits, int32_t bx, int32_t by, const ColorRec* color,
                    int32_t percent);

// Rebuilds the runs inside the record's rect (null: the whole record) from the 1-bit image's
// pixels from (x, y) on. Nothing happens for a record without runs, an image that is not 1-bit,
// a negative position or an image too small for the rect there.
void MaskRecFromImageRect(MaskRec* record, const RectL* rect, const ImageHeader* bits, int32_t x,
                          int32_t y);
