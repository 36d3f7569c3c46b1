#include "raster/shapes/stroke_geometry.h"

#include <cmath>

namespace {

// The collinearity test of a join: s = K x the sine of the turn from one segment to the next;
// no miter is formed while T2 < s < T1. K = 1000 and T1 = -T2 = 17 leave out turns below about
// one degree (sin 1 degree = 0.0175) towards either side, and as well the reversals within a
// degree of straight back, whose miter points would lie far out of the picture.
constexpr double kJoinScale = 1000;  // K
constexpr double kJoinAbove = 17;    // T1
constexpr double kJoinBelow = -17;   // T2

// Halves away from 0.
LONG RoundAway(double v) { return LONG(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// Miter points to the nearest pixel, halves up (truncating after adding a half would move every
// point left of or below 0 by a pixel).
POINT RoundMiter(const StrokeSpot& p) {
  return {LONG(std::floor(p.x + 0.5)), LONG(std::floor(p.y + 0.5))};
}

StrokeLine Edge(const StrokeQuad& q, int from, int to) {
  StrokeLine line;
  StrokeLineFromPoints(&line, q.corner[from], q.corner[to]);
  return line;
}

StrokeSpot Crossing(const StrokeLine& a, const StrokeLine& b, const POINT& fallback) {
  StrokeSpot p = {double(fallback.x), double(fallback.y)};
  StrokeLineIntersect(&p, a, b);
  return p;
}

// How far along the line the point `to` lies beyond `from`, measured on x unless the line is
// upright.
double Along(const StrokeLine& line, const POINT& to, const POINT& from) {
  if (line.dx != 0) return (double(to.x) - from.x) / line.dx;
  if (line.dy != 0) return (double(to.y) - from.y) / line.dy;
  return 0;
}

}  // namespace

void ImgStrokeOffsetSegment(StrokeQuad* out, const POINT& p0, const POINT& p1, int32_t width) {
  const double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  LONG gx = 0, gy = 0;
  if (length > 0) {
    gx = RoundAway(-dy * (width - 1) / length);
    gy = RoundAway(dx * (width - 1) / length);
  }
  const LONG hx = gx >> 1, hy = gy >> 1;
  out->corner[QUAD_START_OUTER] = {p0.x + hx, p0.y + hy};
  out->corner[QUAD_END_OUTER] = {p1.x + hx, p1.y + hy};
  out->corner[QUAD_END_INNER] = {p1.x + hx - gx, p1.y + hy - gy};
  out->corner[QUAD_START_INNER] = {p0.x + hx - gx, p0.y + hy - gy};
}

void StrokeEndCorners(POINT* outer, POINT* inner, const POINT& p0, const POINT& p1, int32_t width) {
  StrokeQuad q;
  ImgStrokeOffsetSegment(&q, p0, p1, width);
  *outer = q.corner[QUAD_END_OUTER];
  *inner = q.corner[QUAD_END_INNER];
}

void StrokeLineFromPoints(StrokeLine* out, const POINT& a, const POINT& b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  out->dx = length > 0 ? dx / length : 0;
  out->dy = length > 0 ? dy / length : 0;
  out->x = a.x;
  out->y = a.y;
}

void StrokeLineIntersect(StrokeSpot* out, const StrokeLine& a, const StrokeLine& b) {
  const double cross = a.dx * b.dy - a.dy * b.dx;
  if (cross == 0) return;
  const double t = ((b.x - a.x) * b.dy - (b.y - a.y) * b.dx) / cross;
  out->x = a.x + t * a.dx;
  out->y = a.y + t * a.dy;
}

int ImgStrokeJoin(const POINT& a, const POINT& b, const POINT& c, StrokeQuad* first,
                  StrokeQuad* next, int32_t width) {
  ImgStrokeOffsetSegment(first, a, b, width);
  ImgStrokeOffsetSegment(next, b, c, width);
  const StrokeLine po = Edge(*first, QUAD_START_OUTER, QUAD_END_OUTER);
  const StrokeLine pi = Edge(*first, QUAD_START_INNER, QUAD_END_INNER);
  const StrokeLine qo = Edge(*next, QUAD_START_OUTER, QUAD_END_OUTER);
  const StrokeLine qi = Edge(*next, QUAD_START_INNER, QUAD_END_INNER);
  const double s = (qo.dy * po.dx - qo.dx * po.dy) * kJoinScale;
  if (s > kJoinBelow && s < kJoinAbove) return 0;
  POINT mo = RoundMiter(Crossing(po, qo, first->corner[QUAD_END_OUTER]));
  POINT mi = RoundMiter(Crossing(pi, qi, first->corner[QUAD_END_INNER]));
  // A miter point past the end of the next segment: the turn is too sharp to miter.
  const double w = s > 0 ? Along(qo, next->corner[QUAD_END_OUTER], mo)
                         : Along(qi, next->corner[QUAD_END_INNER], mi);
  if (w >= 0) {
    first->corner[QUAD_END_OUTER] = next->corner[QUAD_END_OUTER] = mo;
    first->corner[QUAD_END_INNER] = next->corner[QUAD_END_INNER] = mi;
    return 1;
  }
  if (s > 0) {
    mo = RoundMiter(Crossing(po, qi, mo));
  } else {
    mi = RoundMiter(Crossing(pi, qo, mi));
  }
  first->corner[QUAD_END_OUTER] = mo;
  first->corner[QUAD_END_INNER] = mi;
  next->corner[QUAD_END_OUTER] = next->corner[QUAD_START_OUTER];
  next->corner[QUAD_END_INNER] = next->corner[QUAD_START_INNER];
  return 1;
}

int32_t PolylineNext(int32_t i, int32_t first, int32_t last, int32_t flags) {
  if (i < last) return i + 1;
  return flags & 1 ? first : last - 1;
}

int32_t PolylinePrev(int32_t i, int32_t first, int32_t last, int32_t flags) {
  if (i > first) return i - 1;
  return flags & 1 ? last : first + 1;
}
