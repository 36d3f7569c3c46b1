/*
 * Computes how far drawn shapes reach, with the pen's width reduced to one whole number first and
 * half of it then added around a rectangle. Paths go through the same growth step, while placed
 * rectangles are measured by their corners without a pen.
 */
#include "render/devices/bounds.h"

#include <cmath>

#include "render/device_geometry.h"

int32_t PenEffectiveWidth(const PenDesc* pen) {
  if (!PenHasOutline(pen)) return 0;
  double w = pen->width;
  if (pen->stretch > 100) w = w * pen->stretch / 100.0;
  if (pen->flags & PEN_SCALED) {
    const double x = pen->matrix.m0 * w + pen->matrix.m1 * w;
    const double y = pen->matrix.m3 * w + pen->matrix.m4 * w;
    w = std::sqrt(x * x + y * y);
  }
  return int32_t(std::lround(w));
}

void BoundsOutlinedRect(const PenDesc* pen, const RectL* rect, RectL* out) {
  const int32_t w = PenEffectiveWidth(pen);
  // Rounds odd widths up, so a width of 5 gives 3 and a width of 4 gives 2.
  const int32_t h = (w + (w & 1)) / 2;
  RectNormalize(out, rect);
  out->x0 -= h;
  out->top += h;
  out->x1 += h;
  out->bottom -= h;
}

void BoundsPath(const PenDesc* pen, int32_t count, const PointL* points, const RectL* bounds,
                RectL* out) {
  // Stays all zero when there are neither bounds nor points, leaving just the pen margin around
  // the origin.
  RectL box = {};
  if (bounds)
    box = *bounds;
  else if (count > 0 && points)
    BoundsOfPoints(points, count, &box);
  BoundsOutlinedRect(pen, &box, out);
}

void BoundsPlacedRect(const RectL* rect, const Matrix2D* matrix, RectL* out) {
  GeoPoint corners[4] = {{rect->x0, rect->top}, {rect->x1, rect->top},
                         {rect->x1, rect->bottom}, {rect->x0, rect->bottom}};
  if (matrix) MtxTransformPointsEx(corners, matrix, 4, true);
  BoundsOfPoints(corners, 4, out);
}
