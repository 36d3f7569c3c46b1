// What the mask tools and commands share to combine a new shape with the mask by the mask mode
// (33275 a new mask, 33276 added, 33277 taken away, 33278 exclusive), read through the record
// hooks: the merge mode and colour a shape is painted with, the mask's bounds, the test that
// tells a click from a drag, and the polygon fill into the mask.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct DrawContext;
struct ImageHeader;

inline constexpr int MASK_MODE_NEW = 33275;
inline constexpr int MASK_MODE_ADD = 33276;
inline constexpr int MASK_MODE_SUBTRACT = 33277;
inline constexpr int MASK_MODE_EXCLUSIVE = 33278;

// 2 for 33277, 3 for 33278, else 1.
int MaskCommandToMode(int command);
// The merge code a mask mode combines a new mask image with the mask by: 7 for 33276, 23 for
// 33277, 3 for 33278, else 0 (in place of the mask).
uint32_t MaskModeMergeCode(int mode);
// The mask's bounds; 1.
int DocGetMaskRect(RectL* rect, const DocRecord* record);
// A null rect, or one of fewer than 25 pixels.
bool RectIsTiny(const RectL* rect);
bool IsTinyDrag(const DrawContext* ctx, const RectL* rect);
// Readies the mask for a new shape by the mask mode: a missing mask is made (full, with the
// whole image as its bounds, for 33277; else empty) and a new-mask mode clears the old one's
// tile-aligned bounds; the colour (set: model 8 value 1; clear: value 0) and the merge mode
// (0, 7, 23 or 3) the shape is painted with go out, and the mask's bounds. 1; 0 when the mask
// cannot be made (reported) or for a mode outside 33275..33278 (nothing given out).
int DocPrepareMaskRect(DocRecord* record, ColorRec* color, int* mergeMode, RectL* rect);
// Fills the polygon (device points through the context) into the mask in the colour as a
// uniform fill; subtracting with antialiased lines fills grey 255 in merge mode 23. The
// context's fore colour, fill and merge mode are as they were afterwards. The fill's result.
int MaskFillPolygon(DrawContext* ctx, ImageHeader* mask, const POINT* points, int32_t count,
                    const ColorRec* color);
