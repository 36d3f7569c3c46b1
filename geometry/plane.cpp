/*
 * Computes bounds, crossings, areas and angles from integer coordinates, using doubles or 64-bit
 * integers where products and differences would outgrow 32 bits. Each function works only on its
 * arguments, and the rectangle functions share one test for emptiness.
 */
#include "geometry/plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/matrix.h"
#include "geometry/rounding.h"

namespace {

bool RectIsEmpty(const GeoRect& r) { return r.right <= r.left || r.top <= r.bottom; }

}  // namespace

void GeoRectOfPoints(const GeoPoint* pts, int count, GeoRect* out) {
  if (count <= 0) {
    *out = GeoRect{0, 0, 0, 0};
    return;
  }
  GeoRect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (int i = 1; i < count; ++i) {
    r.right = std::max(r.right, pts[i].x);
    r.left = std::min(r.left, pts[i].x);
    r.top = std::max(r.top, pts[i].y);
    r.bottom = std::min(r.bottom, pts[i].y);
  }
  *out = r;
}

bool GeoRectUnion(GeoRect* r, const GeoRect* s) {
  // A rectangle without width or height is empty too, so the bounds of a horizontal line are
  // replaced by s here and ignored when they come in as s.
  if (RectIsEmpty(*r)) {
    *r = *s;
  } else if (!RectIsEmpty(*s)) {
    r->left = std::min(r->left, s->left);
    r->bottom = std::min(r->bottom, s->bottom);
    r->right = std::max(r->right, s->right);
    r->top = std::max(r->top, s->top);
  }
  return !RectIsEmpty(*r);
}

bool GeoRectIntersect(GeoRect* r, const GeoRect* s) {
  r->left = std::max(r->left, s->left);
  r->bottom = std::max(r->bottom, s->bottom);
  r->right = std::min(r->right, s->right);
  r->top = std::min(r->top, s->top);
  return !RectIsEmpty(*r);
}

bool GeoPtInRect(const GeoRect* r, int32_t x, int32_t y) {
  if (x < r->left || x > r->right) return false;
  return r->top >= r->bottom ? (y >= r->bottom && y <= r->top) : (y >= r->top && y <= r->bottom);
}

bool GeoSegmentIntersect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         int32_t x4, int32_t y4, int32_t* ox, int32_t* oy) {
  // Segments whose bounding boxes are apart cannot meet; boxes that just touch go on to the full
  // test.
  if (std::max(x1, x2) < std::min(x3, x4) || std::max(x3, x4) < std::min(x1, x2) ||
      std::max(y1, y2) < std::min(y3, y4) || std::max(y3, y4) < std::min(y1, y2)) {
    return false;
  }
  // Differences in 64 bits, so that extreme coordinates cannot overflow.
  auto d = [](int32_t a, int32_t b) { return double(int64_t(a) - b); };
  double den = d(y1, y2) * d(x4, x3) - d(x1, x2) * d(y4, y3);
  if (std::fabs(den) < MTX_EPSILON) return false;
  // t is the position along the second segment, s below along the first; both ends count as hits.
  // For (0, 0)-(10, 10) and (0, 10)-(10, 0) both are 0.5 and the crossing is (5, 5).
  double t = (d(y3, y1) * d(x1, x2) - d(x3, x1) * d(y1, y2)) / den;
  if (t < 0 || t > 1) return false;
  double den2 = d(y3, y4) * d(x2, x1) - d(x3, x4) * d(y2, y1);
  if (std::fabs(den2) < MTX_EPSILON) return false;
  double s = (d(x3, x4) * d(y1, y3) - d(y3, y4) * d(x1, x3)) / den2;
  if (s < 0 || s > 1) return false;
  *ox = x1 + GeoRound(s * d(x2, x1));
  *oy = y1 + GeoRound(s * d(y2, y1));
  return true;
}

double GeoSignedArea(const GeoPoint* pts, int count) {
  double sum = 0;
  for (int i = 0; i + 1 < count; ++i) {
    // The square (0, 0), (10, 0), (10, 10), (0, 10), (0, 0) adds 0, 0, -200 and 0: minus twice its
    // area of 100.
    sum += double(int64_t(pts[i].y) + pts[i + 1].y) * double(int64_t(pts[i + 1].x) - pts[i].x);
  }
  return sum;
}

int32_t GeoAngleBetween(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy) {
  double ux = double(bx) - ax, uy = double(by) - ay;
  double vx = double(cx) - ax, vy = double(cy) - ay;
  double len = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
  // This is the product of both lengths. With integer coordinates it is at least 1 unless a vector
  // is zero, so the test also prevents a division by zero.
  if (len < 0.5) return 0;
  // Rounding can carry the cosine of parallel vectors just past 1.
  double cosine = std::clamp((ux * vx + uy * vy) / len, -1.0, 1.0);
  double degrees = std::acos(cosine) * 180.0 / std::numbers::pi;
  // acos gives no sign; the cross product does. From (1, 0) to (0, 1) is 90000000, the reverse
  // -90000000, and opposite vectors give 180000000.
  if (ux * vy - uy * vx < 0) degrees = -degrees;
  return GeoRound(degrees * 1000000.0);
}

void GeoAbsOrZero(double v, double* out) {
  *out = (v > -MTX_EPSILON && v < MTX_EPSILON) ? 0.0 : std::fabs(v);
}

void GeoSortInts(int32_t* values, int count) {
  if (count > 1) std::sort(values, values + count);
}

void PointRotate(int32_t* x, int32_t* y, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  // px and py keep the old coordinates, since x is overwritten before y is computed.
  const double c = std::cos(a), s = std::sin(a), px = *x, py = *y;
  // The sine and cosine of whole angles such as 30 or 90 degrees are a hair off their exact
  // values; a result that is a whole number then stays one.
  auto truncate = [](double v) { return (int32_t)std::trunc(v + std::copysign(1e-9, v)); };
  *x = truncate(px * c - py * s);
  *y = truncate(px * s + py * c);
}
