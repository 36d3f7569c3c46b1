/*
 * Evaluates and cuts cubics, classifies how two straight segments meet, and decides whether a
 * point lies inside a path. Differences are widened to 64 bits and side products to 128, so sign
 * decisions are exact; parameters and computed points go through double and are rounded at the
 * end. The bits and point from SegClassify are the input of SegIntersectParams, so the two run in
 * that order on the same segments. Both inside tests share one ray walk, which feeds lines and
 * flattened curves into a RayCount and reads the parity of its tallies once the subpaths are done.
 */
#include "geometry/kernel/primitives.h"

#include <algorithm>
#include <cstdlib>

#include "geometry/kernel/kernel.h"
#include "geometry/paths/bezier.h"
#include "geometry/paths/node_types.h"
#include "geometry/rounding.h"

namespace {

using Wide = __int128;

int SignOf(Wide v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Side of p against the line through a with direction d: d.x (p.y - a.y) - d.y (p.x - a.x).
Wide SideValue(GeoPoint a, int64_t dx, int64_t dy, GeoPoint p) {
  // The differences are widened before subtracting and the products held in 128 bits, so the sign
  // cannot be spoiled by overflow. With a = (0, 0), d = (4, 0) and p = (1, 2) the value is 4 * 2 -
  // 0 * 1 = 8, positive for a point on the left.
  return Wide(dx) * (int64_t(p.y) - a.y) - Wide(dy) * (int64_t(p.x) - a.x);
}

}  // namespace

GeoPoint LinePointAtT(GeoPoint p0, GeoPoint p1, double t) {
  double unused;
  return LinePointAtTEx(p0, p1, t, &unused);
}

GeoPoint LinePointAtTEx(GeoPoint p0, GeoPoint p1, double t, double* exactX) {
  const double ox = double(int64_t(p1.x) - p0.x) * t;
  const double oy = t * double(int64_t(p1.y) - p0.y);
  *exactX = p0.x + ox;
  // Rounding the offset instead of the sum makes the result depend on direction: halfway from 10
  // to 13 the offset 1.5 becomes 2 and gives 12, while halfway from 13 to 10 it becomes -2 and
  // gives 11. Swapping the ends can therefore move a point by one unit.
  return GeoPoint{p0.x + GeoRound(ox), p0.y + GeoRound(oy)};
}

void BezPowerPointAt(const GeoPoint* c, double t, double* x, double* y) {
  auto at = [t](double p0, double p1, double p2, double p3) {
    // Horner form of the cubic. The integer coordinates arrive as doubles, so the factors of 3
    // cannot overflow. For 0, 0, 8, 8 at t = 0.5 it gives 0.5 * (0.5 * (24 - 8)) = 4.
    return p0 + t * (3 * (p1 - p0) + t * (3 * (p0 - 2 * p1 + p2) + t * (3 * p1 - 3 * p2 + p3 - p0)));
  };
  *x = at(c[0].x, c[1].x, c[2].x, c[3].x);
  *y = at(c[0].y, c[1].y, c[2].y, c[3].y);
}

// Computes de Casteljau's intermediate points straight from the original controls, so no rounded
// value feeds another. The x values 0, 0, 8, 8 cut at 0.5 give 0, 0, 2, 4 and 4, 6, 8, 8. `first`
// must not overlap `c`, because first[1] is written before c[1] is read again.
void BezSplitAtT(const GeoPoint* c, double t, GeoPoint* first, GeoPoint* second) {
  const double s = 1 - t;
  double x0123, y0123;
  BezPowerPointAt(c, t, &x0123, &y0123);
  // Both halves take this one rounded point, so they join without a gap.
  const GeoPoint p0123{GeoRound(x0123), GeoRound(y0123)};
  auto p01 = [&](double a, double b) { return a + (b - a) * t; };
  auto p012 = [&](double a, double b, double d) { return a + t * (2 * (b - a) + t * (a - 2 * b + d)); };
  if (first) {
    first[0] = c[0];
    first[1] = GeoPoint{GeoRound(p01(c[0].x, c[1].x)), GeoRound(p01(c[0].y, c[1].y))};
    first[2] = GeoPoint{GeoRound(p012(c[0].x, c[1].x, c[2].x)), GeoRound(p012(c[0].y, c[1].y, c[2].y))};
    first[3] = p0123;
  }
  if (second) {
    // The second half is worked out backwards from p3 with s = 1 - t, so its controls approach
    // c[3] as t nears 1.
    auto p123 = [&](double p1, double p2, double p3) { return p3 + s * (2 * (p2 - p3) + s * (p3 - 2 * p2 + p1)); };
    auto p23 = [&](double p2, double p3) { return p3 + s * (p2 - p3); };
    second[0] = p0123;
    second[1] = GeoPoint{GeoRound(p123(c[1].x, c[2].x, c[3].x)), GeoRound(p123(c[1].y, c[2].y, c[3].y))};
    second[2] = GeoPoint{GeoRound(p23(c[2].x, c[3].x)), GeoRound(p23(c[2].y, c[3].y))};
    second[3] = c[3];
  }
}

void BezSubcurve(const GeoPoint* c, double t1, double t2, GeoPoint* out) {
  double x, y;
  BezPowerPointAt(c, t1, &x, &y);
  const GeoPoint start{GeoRound(x), GeoRound(y)};
  // The part of the parameter range left after t1. It is a divisor below, hence the test against
  // zero first.
  const double v = 1 - t1;
  if (v > -PATH_T_EPSILON && v < PATH_T_EPSILON) {
    // Nothing of the curve is left after t1: the piece is the point there.
    out[0] = out[1] = out[2] = out[3] = start;
    return;
  }
  BezPowerPointAt(c, t2, &x, &y);
  // Both ends are evaluated on the original curve, so two pieces that share a parameter share the
  // same rounded point, which is also the one BezSplitAtT produces there.
  const GeoPoint end{GeoRound(x), GeoRound(y)};
  // t2 expressed on the remaining curve t1..1, equal to (t2 - t1) / (1 - t1). For t1 = 0.25 and t2
  // = 0.75 it is 1 - 0.25 / 0.75 = 2/3.
  const double d = 1 - (1 - t2) / v;
  // Cuts twice: c0, c1 and c2 are the leading controls of the curve from t1 to 1, and k1 and k2
  // are the inner controls of its first part up to d. The p0 passed in is the point at t1, not the
  // original start.
  auto controls = [&](double p0, double p1, double p2, double p3, double* k1, double* k2) {
    const double c0 = p0;
    const double c1 = p3 + v * (2 * (p2 - p3) + v * (p1 - 2 * p2 + p3));
    const double c2 = p3 + v * (p2 - p3);
    *k1 = c0 + (c1 - c0) * d;
    *k2 = c0 + d * (2 * (c1 - c0) + d * (c0 - 2 * c1 + c2));
  };
  double x0, y0;
  // x and y hold the end point by now, so the start is evaluated again; its unrounded value keeps
  // rounding out of the inner controls.
  BezPowerPointAt(c, t1, &x0, &y0);
  double x1, x2, y1, y2;
  controls(x0, c[1].x, c[2].x, c[3].x, &x1, &x2);
  controls(y0, c[1].y, c[2].y, c[3].y, &y1, &y2);
  out[0] = start;
  out[1] = GeoPoint{GeoRound(x1), GeoRound(y1)};
  out[2] = GeoPoint{GeoRound(x2), GeoRound(y2)};
  out[3] = end;
}

GeoRect BezControlBounds(const GeoPoint* c) {
  GeoRect r{c[0].x, c[0].y, c[0].x, c[0].y};
  for (int i = 1; i < 4; ++i) BoundsAddPoint(&r, c[i]);
  return r;
}

int BezStepCountByBounds(const GeoPoint* c) { return BezStepCount(c, 32); }

int SegFlatten(const GeoPoint* points, const uint8_t* types, int node, GeoPoint* out) {
  // Roles other than a curve end are treated as a line from the previous node, so `node` must be a
  // segment end with a node before it.
  if (NodeRole(types[node]) != NODE_CURVE) {
    out[0] = points[node - 1];
    out[1] = points[node];
    return 1;
  }
  const GeoPoint* c = points + node - 3;
  const int n = BezExpand(c, out, BezStepCountByBounds(c));
  // If the expansion yields no pieces, the chord stands in and the segment still joins its
  // neighbours.
  if (n > 0) return n;
  out[0] = c[0];
  out[1] = c[3];
  return 1;
}

// The box must already contain a point; an all-zero box would draw the origin in.
void BoundsAddPoint(GeoRect* box, GeoPoint p) {
  box->left = std::min(box->left, p.x);
  box->right = std::max(box->right, p.x);
  box->bottom = std::min(box->bottom, p.y);
  box->top = std::max(box->top, p.y);
}

bool PathCurveBounds(const GeoPoint* points, const uint8_t* types, int count, GeoRect* out) {
  // `out` stays untouched when this fails.
  if (count <= 0 || !PathKernelNodesValid(points, types, count)) return false;
  GeoRect r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 0; i < count; ++i) {
    const uint8_t role = NodeRole(types[i]);
    // Control points may lie well off the curve, so they do not widen the box by themselves.
    if (role == NODE_CONTROL) continue;
    if (role != NODE_CURVE || i < 3) {
      BoundsAddPoint(&r, points[i]);
      continue;
    }
    GeoPoint flat[9];
    if (BezExpand(points + i - 3, flat, 8) != 8) {
      for (int k = 0; k < 4; ++k) BoundsAddPoint(&r, points[i - 3 + k]);  // the hull holds it
      continue;
    }
    // flat[0] is the curve's start and was added as the end node before it.
    for (int k = 1; k <= 8; ++k) BoundsAddPoint(&r, flat[k]);
  }
  *out = r;
  return true;
}

int SegClassify(GeoPoint a0, GeoPoint a1, GeoPoint b0, GeoPoint b1, GeoPoint* cross) {
  const int64_t dax = int64_t(a1.x) - a0.x, day = int64_t(a1.y) - a0.y;
  const int64_t dbx = int64_t(b1.x) - b0.x, dby = int64_t(b1.y) - b0.y;
  // Cross product of the two directions, zero when they are parallel or one segment is a point. It
  // also equals sA1 - sA0 below, so when it is not zero the two ends of a segment cannot both lie
  // on the other line, and the else-if chains miss no case.
  const Wide c = Wide(dbx) * day - Wide(dby) * dax;
  const Wide sB0 = SideValue(a0, dax, day, b0), sB1 = SideValue(a0, dax, day, b1);
  int bits = 0;
  if (c != 0) {
    const Wide sA0 = SideValue(b0, dbx, dby, a0), sA1 = SideValue(b0, dbx, dby, a1);
    if (sA0 == 0) bits |= SEG_A_STRADDLES | SEG_A0_ON_B;
    else if (sA1 == 0) bits |= SEG_A_STRADDLES | SEG_A1_ON_B;
    else if (SignOf(sA0) != SignOf(sA1)) bits |= SEG_A_STRADDLES;
    if (sB0 == 0) bits |= SEG_B_STRADDLES | SEG_B0_ON_A;
    else if (sB1 == 0) bits |= SEG_B_STRADDLES | SEG_B1_ON_A;
    else if (SignOf(sB0) != SignOf(sB1)) bits |= SEG_B_STRADDLES;
  }
  const bool aS = bits & SEG_A_STRADDLES, bS = bits & SEG_B_STRADDLES;
  // One straddling segment means that its span reaches the other's line but the meeting point is
  // outside the other segment. Parallel segments get no straddle bits and are told apart by the
  // side values of b.
  if (aS && bS) bits |= SEG_CROSS;
  else if (aS || bS) bits |= SEG_LINES_MEET;
  else if (sB0 != 0 || sB1 != 0) bits |= SEG_NONE;
  else bits |= SEG_COLLINEAR;
  if (bits & (SEG_CROSS | SEG_LINES_MEET)) {
    // An end on the other line is the meeting point itself; otherwise compute it.
    if (bits & SEG_A0_ON_B) *cross = a0;
    else if (bits & SEG_A1_ON_B) *cross = a1;
    else if (bits & SEG_B0_ON_A) *cross = b0;
    else if (bits & SEG_B1_ON_A) *cross = b1;
    else {
      const Wide num = Wide(dbx) * (int64_t(b0.y) - a0.y) - Wide(dby) * (int64_t(b0.x) - a0.x);
      // Position along a; the straddle bits that lead here are set only when c is not zero. For a
      // from (0, 0) to (4, 4) and b from (0, 4) to (4, 0), num = 16 and c = 32, so t = 0.5 and the
      // point is (2, 2).
      const double t = double(num) / double(c);
      *cross = GeoPoint{GeoRound(a0.x + double(dax) * t), GeoRound(a0.y + double(day) * t)};
    }
  }
  return bits;
}

int SegIntersectParams(GeoPoint a0, GeoPoint a1, GeoPoint b0, GeoPoint b1, GeoPoint* point,
                       double* tA, double* tB, int bits, int* touch) {
  // `point` is read here and must hold the crossing from SegClassify, while the collinear case
  // below writes it. On a 0 answer the outputs are left as they were.
  if ((bits & SEG_CROSS) && !(bits & (SEG_A1_ON_B | SEG_B1_ON_A))) {
    // A meeting at the very end of either segment is left to the segment that starts there.
    *tA = SegParamOfPoint(a0, a1, *point);
    *tB = SegParamOfPoint(b0, b1, *point);
    // Lines that are not parallel meet once, so when both starts lie on the other's line they are
    // the same point.
    const bool onB0 = bits & SEG_B0_ON_A, onA0 = bits & SEG_A0_ON_B;
    *touch = onB0 && onA0 ? TOUCH_BOTH_STARTS
             : onB0       ? TOUCH_B_START
             : onA0       ? TOUCH_A_START
                          : TOUCH_NONE;
    return 1;
  }
  // B must start within A and end beyond it; B wholly inside A gives 0, so the order of the
  // segments matters. For A from (0, 0) to (10, 0) and B from (4, 0) to (15, 0), tA = 0.4 and tB =
  // 0.
  if ((bits & SEG_COLLINEAR) && SegContainsPoint(b0, a0, a1) && !SegContainsPoint(b1, a0, a1)) {
    // The segments overlap from B's start on.
    *point = b0;
    *tB = 0;
    *tA = SegParamOfPoint(a0, a1, b0);
    *touch = b0 == a0 ? TOUCH_BOTH_STARTS : TOUCH_B_START;
    return 1;
  }
  return 0;
}

double SegParamOfPoint(GeoPoint p0, GeoPoint p1, GeoPoint p) {
  const int64_t gx = std::llabs(int64_t(p1.x) - p0.x), gy = std::llabs(int64_t(p1.y) - p0.y);
  if (gx == 0 && gy == 0) return 0;
  // The larger extent loses least to rounding: on (0, 0) to (10, 3) the point (4, 1) gives 4/10,
  // where y would give 1/3. Distances are absolute, so a point behind p0 also gets a positive
  // parameter.
  if (gx >= gy) return double(std::llabs(int64_t(p.x) - p0.x)) / double(gx);
  return double(std::llabs(int64_t(p.y) - p0.y)) / double(gy);
}

// Compares squared distances and does not test that p is on the line: for (0, 0) to (10, 0) the
// point (5, 8) passes with 89 and 89 against 100. It means "between the ends" only for collinear
// points, which SegIntersectParams checks first.
bool SegContainsPoint(GeoPoint p, GeoPoint p0, GeoPoint p1) {
  auto d2 = [](GeoPoint a, GeoPoint b) {
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return Wide(dx) * dx + Wide(dy) * dy;
  };
  const Wide len = d2(p0, p1);
  return d2(p, p0) <= len && d2(p, p1) <= len;
}

int SegTurnSign(GeoPoint a0, GeoPoint a1, GeoPoint b0, GeoPoint b1) {
  // Positive for a left turn: direction (1, 0) followed by (0, 1) gives 1 * 1 - 0 * 0 = 1.
  const Wide v = Wide(int64_t(b1.y) - b0.y) * (int64_t(a1.x) - a0.x) -
                 Wide(int64_t(a1.y) - a0.y) * (int64_t(b1.x) - b0.x);
  return SignOf(v);
}

int SegSideSign(GeoPoint p0, GeoPoint p1, GeoPoint p) {
  return SignOf(SideValue(p0, int64_t(p1.x) - p0.x, int64_t(p1.y) - p0.y, p));
}

int TypesNextSegEnd(const uint8_t* types, int start, int count) {
  // A negative start counts as 0. Moves and control points are passed over, so a curve is reported
  // by its end node.
  for (int i = std::max(start, 0); i < count; ++i) {
    const uint8_t role = NodeRole(types[i]);
    if (role == NODE_LINE || role == NODE_CURVE) return i;
  }
  return count;
}

int TypesCountMoves(const uint8_t* types, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i) n += NodeRole(types[i]) == NODE_MOVE;
  return n;
}

namespace {

// The ray test's tallies: crossings, and the vertices on the ray with a neighbour above or below.
struct RayCount {
  GeoPoint p;
  double px;       // the point's exact x
  bool roundedX;   // crossing x values are rounded before they are compared
  // An outline passing through a vertex on the ray adds to both up and down; one that only touches
  // it there adds two to the same tally.
  int cross = 0, up = 0, down = 0;
};

// False when the point lies on the line v0-v1.
bool RayLine(RayCount& rc, GeoPoint v0, GeoPoint v1) {
  const GeoPoint p = rc.p;
  const double px = rc.px;
  // The ray runs towards greater x. A vertex at its height is tallied by its neighbour's side
  // instead of as a crossing, since the segments on both sides of it will report it. A horizontal
  // neighbour adds nothing.
  if (p.y == v0.y) {
    if (px == v0.x) return false;
    if (v1.y == p.y && px >= std::min(v0.x, v1.x) && px <= std::max(v0.x, v1.x)) return false;
    if (px < v0.x) {
      if (v1.y > p.y) ++rc.up;
      else if (v1.y < p.y) ++rc.down;
    }
    return true;
  }
  if (p.y == v1.y) {
    if (px == v1.x) return false;
    if (px < v1.x) {
      if (v0.y > p.y) ++rc.up;
      else ++rc.down;
    }
    return true;
  }
  if ((p.y > v0.y) == (p.y > v1.y)) return true;
  // With both ends to the right, the crossing is certain without computing where it is.
  if (px < v0.x && px < v1.x) {
    ++rc.cross;
    return true;
  }
  if (v0.x >= px || v1.x >= px) {
    double x = v0.x + double(int64_t(p.y) - v0.y) / double(int64_t(v1.y) - v0.y) *
                          double(int64_t(v1.x) - v0.x);
    // For (0, 0) to (10, 4) and p = (3, 1) the crossing is at x = 2.5. Rounded it becomes 3 and
    // the point counts as on the outline; unrounded it lies left of the point and is not counted.
    if (rc.roundedX) x = GeoRound(x);
    if (x == px) return false;
    if (x > px) ++rc.cross;
  }
  return true;
}

bool RayCurve(RayCount& rc, const GeoPoint* c) {
  const GeoRect box = BezControlBounds(c);
  const GeoPoint p = rc.p;
  // The curve stays within its control box, so a box above, below or left of the point cannot meet
  // the ray.
  if (p.y < box.bottom || p.y > box.top || box.right < rc.px) return true;
  // A curve wholly to the right whose ends lie on opposite sides crosses the ray an odd number of
  // times; as parity decides, one crossing stands for them without flattening.
  if (box.left > rc.px && ((c[0].y < p.y && c[3].y > p.y) || (c[0].y > p.y && c[3].y < p.y))) {
    ++rc.cross;
    return true;
  }
  GeoPoint flat[33];
  const int n = BezExpand(c, flat, BezStepCountByBounds(c));
  if (n < 0) return RayLine(rc, c[0], c[3]);
  for (int k = 0; k < n; ++k) {
    if (!RayLine(rc, flat[k], flat[k + 1])) return false;
  }
  return true;
}

// The ray test over the subpaths; `closedOnly` takes only closed subpaths and adds no closing
// segment.
int RayTest(const GeoPoint* pts, const uint8_t* types, int count, RayCount& rc, bool closedOnly,
            int* inside) {
  *inside = 0;
  if (!PathKernelNodesValid(pts, types, count)) return 0;
  bool anyClosed = false;
  for (int i = 0; i < count; ++i) anyClosed |= (types[i] & NODE_CLOSED) != 0;
  // With no closed flag in the whole path the answer is outside, before any segment is looked at.
  if (!anyClosed) return 1;
  for (int s = 0; s < count;) {
    int e = s + 1;
    while (e < count && NodeRole(types[e]) != NODE_MOVE) ++e;
    const int last = e - 1;
    // The flag alone is not enough: the last point must also coincide with the first.
    const bool closed = (types[last] & NODE_CLOSED) && pts[last] == pts[s];
    if (last > s && (!closedOnly || closed)) {
      for (int i = s + 1; i <= last; ++i) {
        const uint8_t role = NodeRole(types[i]);
        bool off = true;
        if (role == NODE_LINE) off = RayLine(rc, pts[i - 1], pts[i]);
        else if (role == NODE_CURVE && i - 3 >= s) off = RayCurve(rc, pts + i - 3);
        if (!off) return 0;
      }
      // The closing line completes the outline; without it the parity of the tallies would mean
      // nothing for an open subpath.
      if (!closedOnly && !(pts[last] == pts[s]) && !RayLine(rc, pts[last], pts[s])) return 0;
    }
    s = e;
  }
  int crossings = rc.cross;
  // A pass through a vertex leaves up = 1 and down = 1 and adds one crossing; a peak touching the
  // ray leaves down = 2 and adds none.
  if (rc.up & 1) crossings += rc.down & 1;
  *inside = crossings & 1;
  return 1;
}

}  // namespace

int PathPointInside(const GeoPoint* points, const uint8_t* types, int count, GeoPoint p,
                    int* inside) {
  // Whole coordinates are compared, so a crossing that rounds to p.x puts the point on the
  // outline.
  RayCount rc{p, double(p.x), true};
  return RayTest(points, types, count, rc, false, inside);
}

int PathPointInsideF(const GeoPoint* points, const uint8_t* types, int count, GeoPoint p,
                     double exactX, int* inside) {
  // The exact x is compared with unrounded crossings, which separates points less than a unit
  // apart.
  RayCount rc{p, exactX, false};
  return RayTest(points, types, count, rc, true, inside);
}
