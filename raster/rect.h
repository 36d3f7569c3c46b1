// The raster engine's rectangles: inclusive integer rects stored left, top, right, bottom, with
// the top the larger y in image space (y grows upwards, row 0 at the bottom), and the small
// operations on them. Plain arithmetic with no drawing context.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct ImageHeader;

// Empty when x1 < x0 or top < bottom; width x1 - x0 + 1, height top - bottom + 1.
struct RectL {
  int32_t x0;
  int32_t top;
  int32_t x1;
  int32_t bottom;
};

inline int32_t RectWidth(const RectL& rect) { return rect.x1 - rect.x0 + 1; }
inline int32_t RectHeight(const RectL& rect) { return rect.top - rect.bottom + 1; }

// The rect of a width x height block whose left and bottom are (x, y).
inline RectL RectOfBox(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {x, int32_t(int64_t{y} + height - 1), int32_t(int64_t{x} + width - 1), y};
}

void RectSet(RectL* rect, int32_t x0, int32_t top, int32_t x1, int32_t bottom);
inline void RectInit(RectL* rect, int32_t x0, int32_t top, int32_t x1, int32_t bottom) {
  RectSet(rect, x0, top, x1, bottom);
}

// {0, height - 1, width - 1, 0}.
void RectOfImage(RectL* rect, const ImageHeader* image);

bool RectIsEmpty(const RectL* rect);
bool RectEqual(const RectL* a, const RectL* b);

// Moves both edges of each axis; 1.
int RectOffset(RectL* rect, int32_t dx, int32_t dy);

// Grows the rect by dx on the left and right and by dy at the top and bottom; 1.
int RectInflate(RectL* rect, int32_t dx, int32_t dy);

// out (or a scratch rect when null) = the overlap, written even when empty; true when not empty.
bool RectIntersect(RectL* out, const RectL* a, const RectL* b);

// The smallest rect holding both; an empty one counts for nothing. False, with out untouched,
// when both are empty.
bool RectUnion(RectL* out, const RectL* a, const RectL* b);

// Orders the corners: x0 the smaller x, top the larger y. out may be the input.
void RectNormalize(RectL* out, const RectL* rect);

bool RectContainsPoint(const RectL* rect, const POINT* point);

// Bounds of the points; false (out untouched) when count <= 0.
bool RectBoundPoints(RectL* out, const POINT* points, int count);

// Clips a transfer of a width x height block from (srcX, srcY) of space B to (x, y) of space A,
// both bounded by whole-image rects (left and bottom 0). outB and outA get the clipped source
// and destination rects, of one size; true when something is left.
bool RectClipBlit(const RectL* boundsA, int32_t x, int32_t y, int32_t width, int32_t height,
                  const RectL* boundsB, int32_t srcX, int32_t srcY, RectL* outB, RectL* outA);

// 1 when a width x height block at (x, y) of image A and at (sx, sy) of image B lies inside
// both images (a block ending at an edge fits); 0 for a missing image or any negative value.
int ImgRectsInBounds(const ImageHeader* a, int32_t x, int32_t y, const ImageHeader* b,
                     int32_t sx, int32_t sy, int32_t width, int32_t height);
