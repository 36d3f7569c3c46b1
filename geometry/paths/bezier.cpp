/*
 * Measures one cubic Bezier and turns it into points in two independent ways. BezStepCount goes
 * from the control rectangle to a step count, which suits BezExpand as long as it is a power of
 * two. BezExpand halves the curve evenly in integers inside a scratch buffer, while BezFlatten
 * recurses in doubles and splits just where a chord strays too far.
 */
#include "geometry/paths/bezier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/paths/scratch.h"
#include "geometry/plane.h"
#include "geometry/rounding.h"

void BezControlRect(const GeoPoint* ctl, GeoRect* out) {
  GeoRectOfPoints(ctl, 4, out);
  if (out->left == out->right) out->right = out->left + 1;
  if (out->top == out->bottom) out->top = out->bottom + 1;
}

void BezPointAt(const GeoPoint* ctl, double t, double* x, double* y) {
  const double s = 1 - t;
  const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
  *x = w0 * ctl[0].x + w1 * ctl[1].x + w2 * ctl[2].x + w3 * ctl[3].x;
  *y = w0 * ctl[0].y + w1 * ctl[1].y + w2 * ctl[2].y + w3 * ctl[3].y;
}

// Halving keeps a power of two, so a max of 64 gives 64, 32, 16 or 8. A max under 8 gives 0 for
// sizes under 30.
int BezStepsForSize(int32_t size, int max) {
  if (size >= 650) return max;
  if (size >= 160) return max / 2;
  if (size >= 30) return max / 4;
  return max / 8;
}

int BezStepsForBounds(int32_t left, int32_t top, int32_t right, int32_t bottom, int max) {
  // Taken in 64 bits because two int32 coordinates can lie further apart than an int32 holds.
  int64_t w = int64_t(right) - left;
  int64_t h = std::llabs(int64_t(top) - bottom);
  int64_t size = std::min<int64_t>(std::max(w, h), INT32_MAX);
  return BezStepsForSize(static_cast<int32_t>(size), max);
}

int BezStepCount(const GeoPoint* ctl, int max) {
  GeoRect r;
  BezControlRect(ctl, &r);
  return BezStepsForBounds(r.left, r.top, r.right, r.bottom, max);
}

namespace {

int32_t Mid(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t(a) + b) / 2); }

// One pass of midpoint subdivision over the m values of one coordinate: every cubic becomes its
// two halves, the points on the curve landing at the places 0, 3, 6, ...
void SubdivideOnce(int32_t* v, int m) {
  // Runs from the top down so that no value is overwritten before it has moved to its doubled
  // place. The values 0, 0, 8, 8 leave the four loops as 0, 0, 2, 4, 6, 8, 8.
  for (int k = m - 1; k > 0; --k) v[2 * k] = v[k];
  int places = 2 * m - 1;
  for (int k = 1; k < places; k += 2) v[k] = Mid(v[k - 1], v[k + 1]);
  for (int k = 2 * m - 4; k >= 2; k -= 2) {
    // Multiples of 6 hold the ends of the cubics that came in, which must stay as they are.
    if (k % 6 != 0) v[k] = Mid(v[k - 1], v[k + 1]);
  }
  for (int k = 3; k < places; k += 6) v[k] = Mid(v[k - 1], v[k + 1]);
}

}  // namespace

int BezExpand(const GeoPoint* ctl, GeoPoint* out, int n) {
  if (n < 1 || n > (1 << 24) || (n & (n - 1)) != 0) return -1;
  // The last pass fills exactly this many places per coordinate; for n = 4 the count grows from 4
  // to 7 to 13.
  const int places = 3 * n + 1;
  auto* xs = static_cast<int32_t*>(BezScratchGet(uint32_t(places) * 8));
  if (!xs) return -1;
  int32_t* ys = xs + places;
  for (int i = 0; i < 4; ++i) {
    xs[i] = ctl[i].x;
    ys[i] = ctl[i].y;
  }
  for (int m = 4; (m - 1) / 3 < n; m = 2 * m - 1) {
    SubdivideOnce(xs, m);
    SubdivideOnce(ys, m);
  }
  for (int i = 0; i <= n; ++i) out[i] = GeoPoint{xs[3 * i], ys[3 * i]};
  BezScratchRelease(xs);
  return n;
}

namespace {

struct PointD {
  double x, y;
};

PointD MidD(PointD a, PointD b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Square of the distance of p from the segment a-b.
double SegmentDistanceSquared(PointD p, PointD a, PointD b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  // A chord of no length, as when P0 equals P3, takes t = 0 and measures from a instead of
  // dividing by zero.
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
  const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return ex * ex + ey * ey;
}

struct Flattener {
  GeoPoint* out;
  int written;
  double tolerance;
  int maxDepth;

  // The curve lies in the hull of its control points, so a chord is close enough once both inner
  // control points are within the tolerance of it.
  void Run(const PointD* c, int depth) {
    const double limit = tolerance * tolerance;
    bool flat = SegmentDistanceSquared(c[1], c[0], c[3]) <= limit &&
                SegmentDistanceSquared(c[2], c[0], c[3]) <= limit;
    if (flat || depth == maxDepth) {
      out[++written] = GeoPoint{GeoRound(c[3].x), GeoRound(c[3].y)};
      return;
    }
    PointD ab = MidD(c[0], c[1]), bc = MidD(c[1], c[2]), cd = MidD(c[2], c[3]);
    PointD abc = MidD(ab, bc), bcd = MidD(bc, cd), mid = MidD(abc, bcd);
    const PointD left[4] = {c[0], ab, abc, mid};
    const PointD right[4] = {mid, bcd, cd, c[3]};
    // Left before right puts the points in order from P0 to P3; a leaf writes just its end, since
    // its start is already there.
    Run(left, depth + 1);
    Run(right, depth + 1);
  }
};

}  // namespace

int BezFlatten(const GeoPoint* ctl, GeoPoint* out, double tolerance, int maxSegments) {
  // Finds the greatest depth whose 2^depth chords fit: maxSegments 10 gives depth 3, so at most 8
  // chords. Below 2 it stays 0 and the curve becomes one chord.
  int maxDepth = 0;
  while (maxDepth < 30 && (2 << maxDepth) <= maxSegments) ++maxDepth;
  const PointD c[4] = {{double(ctl[0].x), double(ctl[0].y)},
                       {double(ctl[1].x), double(ctl[1].y)},
                       {double(ctl[2].x), double(ctl[2].y)},
                       {double(ctl[3].x), double(ctl[3].y)}};
  out[0] = ctl[0];
  Flattener f{out, 0, tolerance, maxDepth};
  f.Run(c, 0);
  out[f.written] = ctl[3];
  return f.written;
}
