// One-pixel segments: a straight line one pixel wide between two integer image points, without
// antialiasing, in a colour under the drawing context's merge code and opacity, with pixels
// skipped at either end so that polylines paint each shared vertex once. The pixels are the
// run slices of Bresenham's line. Segments that lie inside the image and its clip rect, on an
// image without transparency record or mask image, are painted straight into the tiles; the
// others go through the region walker, which honours both and the clip.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct DrawContext;
struct ImageHeader;

// Draws p-q with `skipP` pixels left out at p and `skipQ` at q. 1 when done or when nothing is
// to be drawn (the segment misses the image, the skips consume it, the kernels change nothing);
// 0 without image or colour, when the painter cannot be set up, memory runs out, a tile cannot
// be locked or the walk fails. A sloped segment leaves the point one step beyond its last pixel
// along its major axis as the context's current point.
int ImgDrawSegment(DrawContext* ctx, ImageHeader* image, const POINT* p, const POINT* q,
                   int32_t skipP, int32_t skipQ, const ColorRec* color);

// The direct path, for segments whose ends lie inside the image and its clip rect on an image
// without transparency record or mask image; the same results.
int ImgDrawSegmentFast(DrawContext* ctx, ImageHeader* image, const POINT* start,
                       const POINT* end, int32_t skipStart, int32_t skipEnd,
                       const ColorRec* color);
