/*
 * Answers the point questions of quad mapping with pure arithmetic on the caller's points, keeping
 * no state between calls. The crossing of two lines comes from their equations and is then checked
 * against both segments' boxes; the inside test combines one answer per edge. Carrying a point
 * along a segment stays in integers, while intersections and envelope points go through doubles
 * and a truncation held to 32 bits.
 */
#include "raster/transforms/quad_geometry.h"

#include <cmath>

namespace {

// Truncates toward zero, held to the 32-bit range.
LONG TruncToLong(double v) {
  // Only NaN differs from itself; converting it or an out-of-range double to an integer would be
  // undefined.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return LONG(std::trunc(v));
}

}  // namespace

int ImgLineIntersect(POINT* out, const POINT* p1, const POINT* p2, const POINT* p3, const POINT* p4,
                     int linesOnly) {
  // The line coefficients are exact in doubles (differences of 32-bit values, products below
  // 2^64 rounded once), so only the final quotient rounds.
  const double a1 = double(p2->y) - p1->y, b1 = double(p1->x) - p2->x;
  const double c1 = double(int64_t{p1->y} * p2->x - int64_t{p2->y} * p1->x);
  const double a2 = double(p4->y) - p3->y, b2 = double(p3->x) - p4->x;
  const double c2 = double(int64_t{p3->y} * p4->x - int64_t{p4->y} * p3->x);
  const double det = a1 * b2 - a2 * b1;
  if (det == 0) return 0;
  // Cramer's rule on a x + b y + c = 0: (0,0)-(4,4) against (0,4)-(4,0) has det -32 and gives (-64
  // / -32, -64 / -32) = (2, 2).
  POINT at = {TruncToLong((c2 * b1 - b2 * c1) / det), TruncToLong((c1 * a2 - c2 * a1) / det)};
  *out = at;
  // `out` is already written, so a 0 from the segment test below still leaves the lines' crossing
  // there.
  if (linesOnly) return 1;
  return ImgPointOnSegment(&at, p1, p2, 0) && ImgPointOnSegment(&at, p3, p4, 0);
}

int ImgPointOnSegment(const POINT* point, const POINT* a, const POINT* b, int endsAllowed) {
  const int64_t px = point->x, py = point->y;
  // A positive product puts both ends on the same side of the point; zero passes, which lets
  // horizontal and vertical segments work.
  if ((px - b->x) * (px - a->x) > 0 || (py - b->y) * (py - a->y) > 0) return 0;
  if (!endsAllowed && ((px == a->x && py == a->y) || (px == b->x && py == b->y))) return 0;
  return 1;
}

int ImgEdgeSide(const POINT* e0, const POINT* e1, const POINT* p) {
  const int64_t py = p->y;
  if ((py - e1->y) * (py - e0->y) >= 0) return 0;
  // |a x|, |b y| < 2^63 and c below 2^63 in size: the sum is taken in 128 bits.
  int64_t a = int64_t{e1->y} - e0->y, b = int64_t{e0->x} - e1->x;
  __int128 c = __int128{e0->y} * e1->x - __int128{e1->y} * e0->x;
  __int128 s = __int128{a} * p->x + __int128{b} * p->y + c;
  // A descending edge reverses the sign, so it is flipped to make right positive whichever way the
  // edge runs.
  if (a < 0) s = -s;
  return s > 0;
}

int ImgPointInQuad(const POINT* point, const POINT* q0, const POINT* q1, const POINT* q2,
                   const POINT* q3) {
  // Parity of the edges left of the point: in a square of side 10 from the origin, (3, 5) has one
  // and is inside, (12, 5) has two and is outside.
  return ImgEdgeSide(q0, q1, point) ^ ImgEdgeSide(q1, q2, point) ^ ImgEdgeSide(q2, q3, point) ^
         ImgEdgeSide(q3, q0, point);
}

void ImgCarrySegmentPoint(POINT* out, const POINT* s0, const POINT* s1, const POINT* p,
                          const POINT* q0, const POINT* q1) {
  const int64_t dx = int64_t{q1->x} - q0->x, dy = int64_t{q1->y} - q0->y;
  int64_t n, d;
  if ((dy < 0 ? -dy : dy) >= (dx < 0 ? -dx : dx)) {
    n = int64_t{p->y} - q0->y;
    d = dy;
  } else {
    n = int64_t{p->x} - q0->x;
    d = dx;
  }
  POINT at = *s0;
  if (d != 0) {
    // With n / d = 5 / 10, a segment from 100 to 200 gives 150. The fraction is not clamped, so a
    // point beyond q0q1 lands beyond s0s1.
    const auto carry = [&](LONG from, LONG to) {
      return LONG(from + int64_t(__int128{int64_t{to} - from} * n / d));
    };
    if (s1->x != s0->x) at.x = carry(s0->x, s1->x);
    if (s1->y != s0->y) at.y = carry(s0->y, s1->y);
  }
  *out = at;
}

int ImgEnvelopePoints(POINT* out, const int32_t* rect, const POINT* quad, const RectL* ref) {
  const double w = double(ref->x1) - ref->x0, h = double(ref->top) - ref->bottom;
  if (w == 0 || h == 0) return 0;
  const int32_t xs[4] = {rect[0], rect[2], rect[2], rect[0]};
  const int32_t ys[4] = {rect[1], rect[1], rect[3], rect[3]};
  for (int i = 0; i < 4; ++i) {
    // u runs from 0 at the left to 1 at the right, v from 0 at the bottom to 1 at the top; corners
    // outside `ref` extrapolate.
    const double u = (xs[i] - double(ref->x0)) / w, v = (ys[i] - double(ref->bottom)) / h;
    const auto mix = [&](double c0, double c1, double c2, double c3) {
      return v * (u * c1 + (1 - u) * c0) + (1 - v) * (u * c2 + (1 - u) * c3);
    };
    out[i].x = TruncToLong(mix(quad[0].x, quad[1].x, quad[2].x, quad[3].x));
    out[i].y = TruncToLong(mix(quad[0].y, quad[1].y, quad[2].y, quad[3].y));
  }
  return 1;
}
