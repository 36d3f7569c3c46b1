/*
 * Finds the node or segment of a path under a small rectangle, and how far along that segment a
 * query point falls. PathSegmentAtPoint walks the nodes and takes each line or curve end as the
 * last node of its segment: lines go to LineHitsRect and PointLineParam, curves to BezHitsRect and
 * then BezParamAtPoint. The curve parameter comes from repeated halving in temporary arrays, with
 * a chord test and then a distance walk as fallbacks. The caller's path arrays are only read.
 */
#include "geometry/paths/hit_test.h"

#include <algorithm>
#include <cmath>

#include "foundation/memory/memory.h"
#include "geometry/paths/bezier.h"
#include "geometry/paths/node_arrays.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/scratch.h"
#include "geometry/plane.h"

namespace {

constexpr double kFlatness = 4;
constexpr int kMaxFlatSegments = 256;
// Tied to kParamNodes: the first cubic has 4 nodes and each of the 1 + 2 + ... + 64 = 127 splits
// adds 3, giving 385. Raising the levels alone would overrun the work arrays.
constexpr int kParamLevels = 7;
constexpr int kParamNodes = 385;  // 128 cubics after seven levels of halving
constexpr double kParamFailed = -1;

double Distance(const GeoPoint& a, const GeoPoint& b) {
  return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

// The 64-bit argument holds sums of 32-bit coordinates without overflow. Division truncates toward
// zero, so -3 gives -1.
int32_t Half(int64_t v) { return static_cast<int32_t>(v / 2); }
int32_t Eighth(int64_t v) { return static_cast<int32_t>(v / 8); }

// Splits the cubic ending at `e` at its midpoint in integers; returns the new end point.
GeoPoint SplitAtMiddle(uint8_t* types, GeoPoint* pts, int e, int count) {
  const GeoPoint p0 = pts[e - 3], p1 = pts[e - 2], p2 = pts[e - 1], p3 = pts[e];
  // Entries e - 2 .. e keep their types (control, control, end) and the moved tail carries the
  // same three, so only points need writing. The old end point lands at e + 3.
  PathNodesOpenGap(types, pts, e - 2, 3, count);
  auto coord = [](int32_t a, int32_t b, int32_t c, int32_t d, int32_t* r) {
    // m - diff / 8 equals (a + 2b + c) / 4, the second control of the left half. For 0, 0, 8, 8,
    // diff is 16, m is 4 and r becomes 0, 2, 4, 6, 8.
    int64_t diff = int64_t(d) + c - b - a;
    int32_t m = Eighth(int64_t(a) + 3 * int64_t(b) + 3 * int64_t(c) + d);
    r[0] = Half(int64_t(a) + b);
    r[1] = static_cast<int32_t>(m - Eighth(diff));
    r[2] = m;
    r[3] = static_cast<int32_t>(m + Eighth(diff));
    r[4] = Half(int64_t(c) + d);
  };
  int32_t xs[5], ys[5];
  coord(p0.x, p1.x, p2.x, p3.x, xs);
  coord(p0.y, p1.y, p2.y, p3.y, ys);
  for (int k = 0; k < 5; ++k) pts[e - 2 + k] = GeoPoint{xs[k], ys[k]};
  return pts[e];
}

// The three phases of BezParamAtPoint on work arrays of kParamNodes entries.
double ParamByHalving(const GeoPoint* query, const GeoRect* hit, const GeoPoint* ctl,
                      GeoPoint* pts, uint8_t* types) {
  const uint8_t curveEnd = NODE_CURVE | NODE_SELECTED;
  const uint8_t start[4] = {NODE_MOVE, NODE_CONTROL, NODE_CONTROL, curveEnd};
  PathNodesCopyIn(types, pts, 0, start, ctl, 4);
  int count = 4;

  // Midpoints, level by level: split r of level k lies at (2r - 1) / 2^(k + 1).
  for (int level = 0; level < kParamLevels; ++level) {
    const int cubics = 1 << level;
    for (int j = 0; j < cubics; ++j) {
      // A split cubic takes up 6 entries instead of 3, so the next unsplit one ends 6 further on.
      // A hit at level 2 with j = 1 returns 3 / 8.
      GeoPoint m = SplitAtMiddle(types, pts, 3 + 6 * j, count);
      count += 3;
      if (GeoPtInRect(hit, m.x, m.y)) return (2.0 * (j + 1) - 1) / double(2 << level);
    }
  }

  // The chords of the 128 cubics.
  const int chords = (count - 1) / 3;
  for (int s = 0; s < chords; ++s) {
    const GeoPoint& a = pts[3 * s];
    const GeoPoint& b = pts[3 * s + 3];
    if (LineHitsRect(&a, &b, hit)) {
      double len = Distance(a, b);
      // The distance from the chord's start over its length, not a projection. Halfway along chord
      // 64 this gives (0.5 + 64) / 128, about 0.504.
      double along = len > 0 ? Distance(*query, a) / len : 0;
      return (along + s) / chords;
    }
  }

  // Walk from the start while the next end node is no farther from the query point.
  for (int r = 0; r < chords - 1; ++r) {
    const GeoPoint& cur = pts[3 * r];
    const GeoPoint& next = pts[3 * r + 3];
    // Whole units are compared, so a rise from 10.2 to 10.9 does not stop the walk.
    auto here = static_cast<int64_t>(Distance(*query, cur));
    auto there = static_cast<int64_t>(Distance(*query, next));
    if (next == cur || there > here) return r / double(chords);
  }
  return 0.5;
}

}  // namespace

int PathNodeAtPoint(const GeoRect* hit, const GeoPoint* points, const uint8_t* types, int count) {
  for (int i = 0; i < count; ++i) {
    if ((types[i] & NODE_MARKED) && GeoPtInRect(hit, points[i].x, points[i].y)) return i;
  }
  return -1;
}

int PathSegmentAtPoint(const GeoRect* hit, const GeoPoint* query, double* outT,
                       const GeoPoint* points, const uint8_t* types, int count) {
  if (!hit) return -1;
  for (int i = 0; i < count; ++i) {
    switch (NodeRole(types[i])) {
      case NODE_LINE:
        if (i >= 1 && LineHitsRect(&points[i - 1], &points[i], hit)) {
          if (query && outT) *outT = PointLineParam(query->x, query->y, &points[i - 1], &points[i]);
          return i;
        }
        break;
      case NODE_CURVE:
        if (i >= 3 && BezHitsRect(points + i - 3, hit)) {
          if (!query || !outT) return i;
          // The result is stored before its range test, so *outT can change even when -1 is
          // returned. A failed allocation also yields a value outside 0..1, and the search goes on
          // with later nodes.
          double t = BezParamAtPoint(query, hit, points + i - 3);
          *outT = t;
          if (t >= 0 && t <= 1) return i;
        }
        break;
    }
  }
  return -1;
}

bool BezHitsRect(const GeoPoint* ctl, const GeoRect* hit) {
  GeoRect box;
  BezControlRect(ctl, &box);
  if (!GeoRectIntersect(&box, hit)) return false;
  // n segments have n + 1 points, and the loop reads poly[k + 1]. Without scratch memory the curve
  // counts as missed.
  auto* poly = static_cast<GeoPoint*>(BezScratchGet((kMaxFlatSegments + 1) * sizeof(GeoPoint)));
  if (!poly) return false;
  int n = BezFlatten(ctl, poly, kFlatness, kMaxFlatSegments);
  bool hits = false;
  for (int k = 0; k < n && !hits; ++k) hits = LineHitsRect(&poly[k], &poly[k + 1], hit);
  BezScratchRelease(poly);
  return hits;
}

double BezParamAtPoint(const GeoPoint* query, const GeoRect* hit, const GeoPoint* ctl) {
  auto* pts = static_cast<GeoPoint*>(MemAlloc(kParamNodes * sizeof(GeoPoint)));
  auto* types = static_cast<uint8_t*>(MemAlloc(kParamNodes));
  // ParamByHalving returns from several places, so the arrays are owned and freed here.
  double t = pts && types ? ParamByHalving(query, hit, ctl, pts, types) : kParamFailed;
  MemFree(types);
  MemFree(pts);
  return t;
}

bool LineHitsRect(const GeoPoint* a, const GeoPoint* b, const GeoRect* r) {
  // Here top is the larger y. The comparisons are strict, so a segment that just touches an edge
  // is still a candidate.
  if (std::max(a->x, b->x) < r->left || std::min(a->x, b->x) > r->right ||
      std::min(a->y, b->y) > r->top || std::max(a->y, b->y) < r->bottom) {
    return false;
  }
  // The segment's line meets the rectangle unless all four corners lie on one side of it.
  const double dx = double(b->x) - a->x, dy = double(b->y) - a->y;
  const GeoPoint corners[4] = {
      {r->left, r->top}, {r->left, r->bottom}, {r->right, r->bottom}, {r->right, r->top}};
  int sides = 0;
  for (const GeoPoint& c : corners) {
    double cross = dx * (double(c.y) - a->y) - dy * (double(c.x) - a->x);
    // The line runs through this corner, or a and b coincide and the box test above has already
    // placed the point within the rectangle.
    if (cross == 0) return true;
    // For (0,0)-(10,10) and x 0..2, y 8..10, all four products are positive: sides stays 1 and it
    // is a miss, although the boxes overlap.
    sides |= cross > 0 ? 1 : 2;
  }
  return sides == 3;
}

double PointLineParam(double x, double y, const GeoPoint* a, const GeoPoint* b) {
  double dx = double(b->x) - a->x, dy = double(b->y) - a->y;
  double len2 = dx * dx + dy * dy;
  if (len2 == 0) return 0;
  // Not clamped: from (0,0) to (10,0), x = 15 gives 1.5.
  return (dy * (y - a->y) + dx * (x - a->x)) / len2;
}

double PointLineDistance(const GeoPoint* p, const GeoPoint* a, const GeoPoint* b) {
  double dx = double(b->x) - a->x, dy = double(b->y) - a->y;
  double len = std::hypot(dx, dy);
  if (len == 0) return 0;
  // The cross product is base times height, so dividing by the base leaves the height: 40 / 10 = 4
  // for (3,4) over (0,0)-(10,0).
  return std::fabs(dx * (double(p->y) - a->y) - dy * (double(p->x) - a->x)) / len;
}
