/*
 * Aligns device positions with image pixels by a round trip: the device point goes to the image
 * pixel under it, and that pixel goes back to the device as a rect, from which a centre, a corner
 * or a size is taken. Nulls are turned away before the context is used.
 */
#include "raster/pixel_grid.h"

#include "raster/view_map.h"

namespace {

// The device rect that the image pixel under the device point covers.
RectL CoveredRect(const DrawContext* ctx, int32_t x, int32_t y) {
  // A rect with equal edges stands for one point, as edges are inclusive.
  const RectL device = {x, y, x, y};
  RectL image, covered;
  CtxDeviceRectToImage(&image, ctx, &device);
  CtxImageRectToDeviceCover(&covered, ctx, &image);
  return covered;
}

}  // namespace

int CtxSnapPointCenter(POINT* point, const DrawContext* ctx) {
  if (!point || !ctx) return 0;
  const RectL device = {point->x, point->y, point->x, point->y};
  RectL image, back;
  CtxDeviceRectToImage(&image, ctx, &device);
  CtxImageRectToDevice(&back, ctx, &image);
  *point = {back.x0 + (back.x1 - back.x0) / 2, back.top + (back.bottom - back.top) / 2};
  return 1;
}

int CtxSnapPoint(POINT* point, const DrawContext* ctx, int corner) {
  if (!point || !ctx) return 0;
  const RectL covered = CoveredRect(ctx, point->x, point->y);
  *point = corner ? POINT{covered.x0, covered.top} : POINT{covered.x1, covered.bottom};
  return 1;
}

int CtxSnapRectCorner(RectL* rect, const DrawContext* ctx, int corner) {
  if (!rect || !ctx) return 0;
  POINT at;
  switch (corner) {
    case 0:
      at = {rect->x0, rect->top};
      break;
    case 1:
      at = {rect->x1, rect->top};
      break;
    case 2:
      at = {rect->x1, rect->bottom};
      break;
    case 3:
      at = {rect->x0, rect->bottom};
      break;
    default:
      return 1;
  }
  const RectL covered = CoveredRect(ctx, at.x, at.y);
  // Shifts the whole rect, so its size is kept: a corner at (13, 7) whose pixel covers from (12,
  // 9) moves it by (-1, 2).
  RectOffset(rect, covered.x0 - at.x, covered.top - at.y);
  return 1;
}

int CtxNudgeHalfPixel(POINT* point, const DrawContext* ctx, int direction) {
  if (!point || !ctx) return 0;
  // Signs of the x and y halves for each direction.
  static const int kSigns[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0},
                                   {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
  if (direction < 0 || direction > 7) return 1;
  // The size is measured on this one fixed pixel, not on the pixel under the point.
  const RectL pixel = {1, 1, 1, 1};
  RectL covered;
  CtxImageRectToDeviceCover(&covered, ctx, &pixel);
  const int32_t halfX = (covered.x1 - covered.x0) / 2;
  // Negative when the device's y grows downwards, which keeps the +y directions running from
  // bottom to top. Edges 8 and 15 differ by 7 and give a half of 3.
  const int32_t halfY = (covered.top - covered.bottom) / 2;
  point->x += kSigns[direction][0] * halfX;
  point->y += kSigns[direction][1] * halfY;
  return 1;
}
