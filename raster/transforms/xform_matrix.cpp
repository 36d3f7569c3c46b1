/*
 * Builds and composes affine matrices and maps points and pixel-area corners through them, taking
 * x' = m0 x + m1 y + m2 and y' = m3 x + m4 y + m5. Mapped coordinates pass through one helper that
 * clamps before converting to an integer. The geometry of a turned image chains these steps: shift
 * the centre to the origin, turn, measure the outline, shift back into view.
 */
#include "raster/transforms/xform_matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Truncated toward zero and held to [-limit, limit]; NaN gives 0.
int64_t TruncHeld(double v, double limit) {
  // NaN alone differs from itself; it would pass through the clamp, and converting it to an
  // integer is undefined.
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::trunc(std::clamp(v, -limit, limit)));
}

void MapCorners(XformPoint out[4], const RectL& r, const Matrix2D& m) {
  const double h = XFORM_CORNER_MARGIN;
  const double corners[4][2] = {{r.x0 - h, r.bottom - h},
                                {r.x0 - h, r.top + h},
                                {r.x1 + h, r.top + h},
                                {r.x1 + h, r.bottom - h}};
  const double limit = double(XFORM_POINT_LIMIT);
  for (int i = 0; i < 4; ++i) {
    const double x = corners[i][0], y = corners[i][1];
    out[i] = {TruncHeld(m.m0 * x + m.m1 * y + m.m2, limit),
              TruncHeld(m.m3 * x + m.m4 * y + m.m5, limit)};
  }
}

}  // namespace

void ImgMtxSetAffine(Matrix2D* m, double m0, double m1, double m2, double m3, double m4,
                     double m5) {
  *m = {m0, m1, m2, m3, m4, m5};
}

void ImgMtxSetTranslation(Matrix2D* m, double tx, double ty) { *m = {1, 0, tx, 0, 1, ty}; }

void ImgMtxSetRotation(Matrix2D* m, double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  *m = {c, -s, 0, s, c, 0};
}

int ImgMtxSetQuarterTurn(Matrix2D* m, int32_t degrees) {
  *m = {1, 0, 0, 0, 1, 0};
  switch (degrees) {
    case 0:
    case 360:
      return 1;
    case 90:
      *m = {0, -1, 0, 1, 0, 0};
      return 1;
    case 180:
      *m = {-1, 0, 0, 0, -1, 0};
      return 1;
    case 270:
      *m = {0, 1, 0, -1, 0, 0};
      return 1;
    default:
      return 0;
  }
}

// The matrix product is second x first, so the first offset is itself transformed: a shift by (2,
// 0) followed by the 90 degree turn has the offset (0, 2).
void ImgMtxMultiply(Matrix2D* out, const Matrix2D* first, const Matrix2D* second) {
  const Matrix2D a = *first, b = *second;
  *out = {b.m0 * a.m0 + b.m1 * a.m3, b.m0 * a.m1 + b.m1 * a.m4, b.m0 * a.m2 + b.m1 * a.m5 + b.m2,
          b.m3 * a.m0 + b.m4 * a.m3, b.m3 * a.m1 + b.m4 * a.m4, b.m3 * a.m2 + b.m4 * a.m5 + b.m5};
}

void ImgMtxApplyPoint(const Matrix2D* m, POINT* out, const POINT* in) {
  // Both inputs are read before out->x is written, so `out` may be `in`.
  const double x = in->x, y = in->y;
  const double limit = double(INT32_MAX);
  out->x = LONG(TruncHeld(x * m->m0 + y * m->m1 + m->m2, limit));
  out->y = LONG(TruncHeld(x * m->m3 + y * m->m4 + m->m5, limit));
}

void ImgXformPrepare(XformPoint out[4], const RectL* rect, const Matrix2D* m) {
  MapCorners(out, *rect, *m);
}

void ImgRotationGeometry(int64_t* width, int64_t* height, Matrix2D* m, int32_t sourceWidth,
                         int32_t sourceHeight, int32_t degrees, int keepSize) {
  // The angle in 0..359: a negative quarter turn takes the exact matrix of its positive form.
  int32_t a = degrees % 360;
  // The remainder keeps the sign of the dividend: -90 stays -90 and becomes 270 here.
  if (a < 0) a += 360;
  const int32_t hw = sourceWidth / 2, hh = sourceHeight / 2;
  Matrix2D turn, shift;
  // Quarter turns skip the trigonometry, whose cosine of 90 degrees is not exactly 0.
  if (!ImgMtxSetQuarterTurn(&turn, a)) ImgMtxSetRotation(&turn, a * std::numbers::pi / 180);
  // About the source point (hw, hh).
  ImgMtxSetTranslation(&shift, -hw, -hh);
  ImgMtxMultiply(m, &shift, &turn);
  if (keepSize) {
    *width = sourceWidth;
    *height = sourceHeight;
    ImgMtxSetTranslation(&shift, hw, hh);
    ImgMtxMultiply(m, m, &shift);
    return;
  }
  // Just large enough for the turned pixel area, which starts at column 0 and row 0.
  const RectL source = {0, sourceHeight - 1, sourceWidth - 1, 0};
  XformPoint p[4];
  // A 4 x 2 image turned by 90 degrees has corners at x 0 to 1 and y -2 to 1, giving width 2 and
  // height 4. The shift by (0, 2) below then brings source pixel (0, 0) from (1, -2) to (1, 0).
  MapCorners(p, source, *m);
  int64_t minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const XformPoint& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  *width = maxX - minX + 1;
  *height = maxY - minY + 1;
  ImgMtxSetTranslation(&shift, double(-minX), double(-minY));
  ImgMtxMultiply(m, m, &shift);
}
