// Mask records and mask images made from parts of others: a record's rect merged into another
// record, stretched or not; two records combined by a merge mode; a part of an image turned
// into a new 8-bit mask image of another size. Whoever gets a new record or image frees it.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ImageHeader;
struct MaskRec;

// Fills the record's `rect` with the source record's `srcRect`: stretched to the rect's size
// when `scale` is set, else the part both rects hold from their bottom-left corners (as far as
// the source record reaches). A record without runs first takes the rect's size and new runs,
// the rect then lying at its origin. 1; 0 when the rect leaves the record or memory runs out.
int MaskRecClipMerge(MaskRec* record, const RectL* rect, const MaskRec* src, const RectL* srcRect,
                     int scale);

// Combines the source record's rect (sx, sy, width, height) into the destination record's rect
// (x, y, width, height) under the flag word `mode` of ImgComposite, through 1-bit images of
// both. 1; 0 on failure, with the destination unchanged.
int MaskRecCombine(MaskRec* dst, int32_t x, int32_t y, int32_t width, int32_t height,
                   const MaskRec* src, int32_t sx, int32_t sy, uint32_t mode);

// A new 8-bit mask image (type 99) of the rect's size holding the image's `srcRect` stretched to
// it with the resampling mode (CTX_RESAMPLE_POINT or CTX_RESAMPLE_SMOOTH); null on failure.
ImageHeader* ImgMaskFromRegion(const RectL* rect, ImageHeader* image, const RectL* srcRect,
                               int32_t resampleMode);
