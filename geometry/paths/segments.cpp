/*
 * Evaluates, splits and measures single segments directly on the node arrays. A line takes its
 * start from the entry before its end node; a cubic occupies four entries, i - 3 to i, which is
 * why the index checks differ by role.
 */
#include "geometry/paths/segments.h"

#include <cmath>

#include "geometry/paths/bezier.h"
#include "geometry/paths/node_arrays.h"
#include "geometry/paths/node_types.h"

namespace {

int32_t Trunc(double v) { return static_cast<int32_t>(v); }

double Distance(const GeoPoint& a, const GeoPoint& b) {
  return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

}  // namespace

bool PathSegmentPointAt(GeoPoint* out, const GeoPoint* points, const uint8_t* types, int i,
                        double t) {
  switch (NodeRole(types[i])) {
    case NODE_LINE: {
      if (i < 1) return false;
      const double s = 1 - t;
      const GeoPoint& a = points[i - 1];
      const GeoPoint& b = points[i];
      *out = GeoPoint{Trunc(s * a.x + t * b.x), Trunc(s * a.y + t * b.y)};
      return true;
    }
    case NODE_CURVE: {
      if (i < 3) return false;
      double x, y;
      BezPointAt(points + i - 3, t, &x, &y);
      *out = GeoPoint{Trunc(x), Trunc(y)};
      return true;
    }
    default:
      return false;
  }
}

void PathSplitCurveAt(uint8_t* types, GeoPoint* points, int i, int count, double t) {
  const double s = 1 - t;
  // Copied before the gap opens, because the shift moves the entries from i - 2 on.
  const GeoPoint p0 = points[i - 3], p1 = points[i - 2], p2 = points[i - 1], p3 = points[i];
  PathNodesOpenGap(types, points, i - 2, 3, count);
  // De Casteljau at t, one coordinate at a time.
  auto split = [&](int32_t a, int32_t b, int32_t c, int32_t d, int32_t* r) {
    // r[0], r[1] and r[3], r[4] are the handles of the two halves, r[2] the point on the curve.
    // For 0, 30, 60, 90 at t = 0.5 they are 15, 30, 45, 60, 75.
    r[0] = a + Trunc(t * (double(b) - a));
    r[1] = a + Trunc(t * t * (double(a) - 2.0 * b + c) + 2 * t * (double(b) - a));
    r[2] = Trunc(s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d);
    r[3] = d + Trunc(s * s * (double(d) - 2.0 * c + b) + 2 * s * (double(c) - d));
    r[4] = d + Trunc(s * (double(c) - d));
  };
  int32_t xs[5], ys[5];
  split(p0.x, p1.x, p2.x, p3.x, xs);
  split(p0.y, p1.y, p2.y, p3.y, ys);
  for (int k = 0; k < 5; ++k) points[i - 2 + k] = GeoPoint{xs[k], ys[k]};
  points[i + 3] = p3;
}

double PathSegmentLength(const GeoPoint* points, const uint8_t* types, int i, int count) {
  // A closed node whose partner lies earlier is measured from that partner.
  if (i >= 0 && i < count && (types[i] & NODE_CLOSED)) {
    int p = PathClosingPartner(types, count, i);
    if (p >= 0 && p < i) i = p;
  }
  if (i < 0 || i >= count - 1) return 0;
  if (!NodeIsControl(types[i + 1])) return Distance(points[i], points[i + 1]);
  if (i + 3 >= count) return 0;
  GeoPoint poly[9];
  // Eight chords between nine points approximate the curve's length; a failed expansion counts as
  // 0.
  if (BezExpand(points + i, poly, 8) < 0) return 0;
  double len = 0;
  for (int k = 0; k < 8; ++k) len += Distance(poly[k], poly[k + 1]);
  return len;
}
