// Mask operations built on region growing and the mask shapers: the band along a selection's
// edge, masks of the similar-colour region around a point, a record from an image of any type,
// holes of a mask filled, and rects of a mask filled or thresholded. Every new mask, image or
// record belongs to the caller; whatever the operations make for their own use they free.
#pragma once
#include <cstdint>

struct DrawContext;
struct FillRec;
struct ImageHeader;
struct MaskRec;

// Replaces the 8-bit mask by a band of `width` pixels (an even width widens the thin ring by
// one first) along the edge of the selection record, grown with the falloff profile. 1 for a
// width below 1 (nothing changes); 0 for a missing mask or record or when a step fails. The
// mask's coverage runs are put back and rebuilt on every way out.
int ImgMaskBorder(DrawContext* ctx, ImageHeader* mask, const MaskRec* record, int32_t width,
                  int32_t profile);

// A new 8-bit mask (type 99) of the source's size, tiled, holding the region grown from (x, y)
// with its soft edge; null when the source or tolerance is missing or the growth fails or is
// cancelled (`*cancelled` then 1).
ImageHeader* ImgMaskFromColorPoint(DrawContext* ctx, ImageHeader* source, const FillRec* tolerance,
                                   int32_t x, int32_t y, int* cancelled);

// The same as a 1-bit image (type 6) without soft edge.
ImageHeader* ImgMaskFromColorPoint1(DrawContext* ctx, ImageHeader* source, const FillRec* tolerance,
                                    int32_t x, int32_t y, int* cancelled);

// A new record of an image of any type: a 1-bit image read directly, any other composited
// onto a 1-bit image first (the compositor decides which pixels are set); null on failure.
MaskRec* MaskRecFromImage(ImageHeader* image);

// Selects the holes of the 8-bit mask: pixels below the threshold that no path of such pixels
// joins to the image's border become 255, every pixel at or above it 255, the rest 0. 1 when
// done; 0 for a missing mask, when memory runs out, a fill fails or the progress stops (the
// mask is then unchanged).
int ImgMaskFillHoles(DrawContext* ctx, ImageHeader* mask, int32_t threshold);

// Paints the level into the box (x, y, w, h) of the mask, a negative x or y shortening the box,
// and rebuilds the coverage runs there when the mask has them. 1, or 0 when no drawing context
// can be made or the paint fails.
int ImgMaskFillRect(ImageHeader* mask, int32_t x, int32_t y, int32_t w, int32_t h, int32_t level);

// Every pixel of the box becomes 255 when its level reaches the threshold and 0 otherwise (a
// threshold above 255 gives 0 everywhere, one of 0 or less 255), and the coverage runs are
// rebuilt over the box when the mask has them. 1 when done; 0 for a missing mask, a tile that
// cannot be locked or when the progress stops.
int ImgMaskThresholdRect(DrawContext* ctx, ImageHeader* mask, int32_t x, int32_t y, int32_t w,
                         int32_t h, int32_t threshold);
