/*
 * Measures how well one cubic can stand in for a stretch of path, and how far it can reach.
 * PathFitReach picks candidate end nodes and asks PathRangeFitError about each; longer stretches
 * go on to PathFitRun, a pair of lines to PathNodeDeviation. The samples buffer is the caller's
 * and is overwritten by each fit.
 */
#include "geometry/paths/refit.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "foundation/shell_services.h"
#include "geometry/paths/hit_test.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/segments.h"

namespace {

constexpr int FIT_ITERATIONS = 3;

// The direction from b to a; halved as often as it takes to fit 32 bits (handles may lie far out).
GeoPoint Sub(const GeoPoint& a, const GeoPoint& b) {
  // The difference can need 33 bits: 2000000000 - (-2000000000) is 4000000000, halved once to
  // 2000000000. Both coordinates are halved together so that the direction stays.
  int64_t x = int64_t(a.x) - b.x, y = int64_t(a.y) - b.y;
  while (x > INT32_MAX || x < -INT32_MAX || y > INT32_MAX || y < -INT32_MAX) {
    x /= 2;
    y /= 2;
  }
  return GeoPoint{int32_t(x), int32_t(y)};
}
bool IsZero(const GeoPoint& v) { return v.x == 0 && v.y == 0; }

uint8_t Desymmetric(uint8_t t) {
  return NodeKind(t) == NODE_SYMMETRIC
             ? static_cast<uint8_t>((t & ~NODE_KIND_MASK) | NODE_SMOOTH)
             : t;
}

}  // namespace

float PathFitRun(const GeoPoint* p, const uint8_t* t, int count, int a, int f, BezCubic* out,
                 uint8_t outTypes[2], GeoPoint* samples) {
  // Tangents, falling back on the neighbouring direction where a handle lies on its node.
  GeoPoint t0 = Sub(p[a + 1], p[a]);
  // Both tangents point into the stretch. Unless the node is a cusp, the segment outside the
  // stretch supplies a missing direction; after that the next entry but one is tried.
  if (IsZero(t0) && NodeKind(t[a]) != NODE_CUSP) {
    const int prev = PathPrevIndex(t, count, a);
    if (prev != a) t0 = Sub(p[a], p[prev]);
  }
  if (IsZero(t0) && a + 2 < count) t0 = Sub(p[a + 2], p[a]);
  GeoPoint t1 = Sub(p[f - 1], p[f]);
  if (IsZero(t1) && NodeKind(t[f]) != NODE_CUSP) {
    const int next = PathNextIndex(t, count, f);
    if (next != f) t1 = Sub(p[f], p[next]);
  }
  if (IsZero(t1) && f >= 2) t1 = Sub(p[f - 2], p[f]);

  // Three samples a segment, then the end point.
  int n = 0;
  int i = a;
  for (int guard = 0; i != f && guard < count; ++guard) {
    const int j = PathNextNode(t, count, i);
    if (j == i) break;
    samples[n] = p[i];
    ++n;
    for (double s : {1.0 / 3.0, 2.0 / 3.0}) {
      // A failed evaluation repeats the previous sample, so the count stays at three a segment:
      // two segments give 7 samples with the end point.
      if (!PathSegmentPointAt(&samples[n], p, t, j, s)) samples[n] = samples[n - 1];
      ++n;
    }
    i = j;
  }
  samples[n++] = p[f];
  const double err = BezFitPoints(n, 0, 1, samples, out, t0, t1, FIT_ITERATIONS);
  outTypes[0] = Desymmetric(t[a]);
  outTypes[1] = Desymmetric(t[f]);
  return err >= PATH_FIT_NONE ? PATH_FIT_NONE : static_cast<float>(err);
}

float PathNodeDeviation(const GeoPoint* p, const uint8_t* t, int count, int i) {
  if (i <= 0 || i >= count - 1 || NodeRole(t[i]) != NODE_LINE ||
      NodeRole(t[i + 1]) != NODE_LINE || NodeKind(t[i - 1]) != NODE_CUSP ||
      NodeKind(t[i + 1]) != NODE_CUSP) {
    return PATH_FIT_NONE;
  }
  return static_cast<float>(PointLineDistance(&p[i], &p[i - 1], &p[i + 1]));
}

float PathRangeFitError(const GeoPoint* p, const uint8_t* t, int count, int a, int c,
                        GeoPoint* samples) {
  if (a + 2 < c) {
    BezCubic cubic;
    uint8_t bytes[2];
    return PathFitRun(p, t, count, a, c, &cubic, bytes, samples);
  }
  if (c == a + 2) return PathNodeDeviation(p, t, count, a + 1);
  return PATH_FIT_NONE;
}

int PathFitReach(const GeoPoint* p, const uint8_t* t, int a, int e, int count, float* outError,
                 GeoPoint* samples, float tolerance) {
  *outError = 0;
  const int d = PathNextNode(t, count, a);
  if (d >= e || d <= a) return e;
  if (e == a + 2) {
    const float dev = PathNodeDeviation(p, t, count, a + 1);
    if (dev <= tolerance) {
      *outError = dev;
      return e;
    }
    return d;
  }
  // Bisection over the end nodes between d and e.
  int lo = d, hi = e, f = e;
  // The whole range is tried first. With line ends 0 to 8 and a = 0: 8 fails, hi = 7; 4 fits; 6
  // fails, hi = 5; 5 fits and is returned. Rounding the middle up keeps f above lo, so each round
  // makes progress. If nothing fits, d remains with error 0.
  while (lo < hi) {
    ShellWaitCursorAnimate();
    const float err = PathRangeFitError(p, t, count, a, f, samples);
    if (err <= tolerance) {
      lo = f;
      *outError = err;
    } else {
      hi = PathPrevNode(t, count, f);
    }
    if (lo >= hi) break;
    f = (lo + hi + 1) / 2;
    while (f < hi && NodeIsControl(t[f])) ++f;
  }
  return hi < lo ? lo : hi;
}

