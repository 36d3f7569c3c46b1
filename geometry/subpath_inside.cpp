/*
 * Decides by parity whether a point lies inside: a vertical ray goes up from it, and its crossings
 * with the other closed subpaths are added up in one RayCount. GeoSubpathIsInside chooses the
 * subpaths by their bounds and feeds their lines to Piece and their cubics to Curve, which
 * flattens them into Piece calls. Touches are settled only after the last subpath.
 */
#include "geometry/subpath_inside.h"

#include <algorithm>

#include "geometry/paths/bezier.h"
#include "geometry/paths/node_types.h"
#include "geometry/plane.h"
#include "geometry/rounding.h"

namespace {

// Crossings of the ray from q straight up (towards larger y), and the touches of pieces that end
// exactly on the ray, counted by the side the piece leaves to.
struct RayCount {
  GeoPoint q;
  int crossings = 0;
  int rightTouches = 0;
  int leftTouches = 0;

  void Piece(const GeoPoint& a, const GeoPoint& b) {
    // A piece ending on the ray's line counts by the side of its other end; a vertical piece on
    // that line counts nowhere.
    if (a.x == q.x) {
      if (a.y > q.y) {
        if (b.x > q.x) ++rightTouches;
        if (b.x < q.x) ++leftTouches;
      }
    } else if (b.x == q.x) {
      if (b.y > q.y) ++(a.x > q.x ? rightTouches : leftTouches);
    } else if ((a.x < q.x) != (b.x < q.x)) {
      if (a.y > q.y && b.y > q.y) {
        ++crossings;
      } else if (a.y >= q.y || b.y >= q.y) {
        int32_t ox, oy;
        // One end is not above q, so the height at q.x decides. For q = (5, 0) the piece (0,
        // -4)-(10, 6) passes at y = 1 and counts; a piece through q itself does not.
        if (GeoSegmentIntersect(a.x, a.y, b.x, b.y, q.x, q.y, q.x, std::max(a.y, b.y), &ox, &oy) &&
            oy > q.y) {
          ++crossings;
        }
      }
    }
  }

  // The cubic p0..p3 cut into m pieces by its span, unless it lies wholly beside or below q.
  void Curve(const GeoPoint* p) {
    // A cubic stays within the hull of its four points, so if all lie to one side or below, it
    // cannot meet the ray.
    bool allLeft = true, allRight = true, allBelow = true;
    int32_t minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int j = 0; j < 4; ++j) {
      allLeft &= p[j].x < q.x;
      allRight &= p[j].x > q.x;
      allBelow &= p[j].y < q.y;
      minX = std::min(minX, p[j].x);
      maxX = std::max(maxX, p[j].x);
      minY = std::min(minY, p[j].y);
      maxY = std::max(maxY, p[j].y);
    }
    if (allLeft || allRight || allBelow) return;
    int64_t span = std::max(int64_t(maxX) - minX, int64_t(maxY) - minY);
    // A span of 100 gives 25 pieces, 4 gives 2 and 1000 gives 32.
    int m = static_cast<int>(std::clamp<int64_t>(span / 4, 2, 32));
    GeoPoint from = p[0];
    for (int j = 1; j <= m; ++j) {
      // The last piece ends on p[3] itself, so that it joins the next segment exactly.
      GeoPoint to = p[3];
      if (j < m) {
        double x, y;
        BezPointAt(p, double(j) / m, &x, &y);
        to = GeoPoint{GeoRound(x), GeoRound(y)};
      }
      Piece(from, to);
      from = to;
    }
  }
};

bool Contains(const GeoRect& outer, const GeoRect& inner) {
  // The inner rectangle is contained if the union leaves the outer one unchanged.
  GeoRect u = outer;
  GeoRectUnion(&u, &inner);
  return u == outer;
}

}  // namespace

int GeoSubpathLength(const uint8_t* types, int start, int count) {
  return PathSubpathLast(types, count, start) - start + 1;
}

int GeoSubpathIsInside(const GeoPoint* points, const uint8_t* types, int count, int start, int k) {
  GeoRect tested;
  GeoRectOfPoints(points + start, GeoSubpathLength(types, start, count), &tested);
  RayCount ray;
  ray.q = points[start + k];

  for (int s = 0; s < count - 1; ++s) {
    if (NodeRole(types[s]) != NODE_MOVE || s == start || !(types[s] & NODE_CLOSED)) continue;
    const int len = GeoSubpathLength(types, s, count);
    GeoRect box;
    GeoRectOfPoints(points + s, len, &box);
    if (!Contains(box, tested)) continue;
    for (int i = s + 1; i < s + len; ++i) {
      uint8_t role = NodeRole(types[i]);
      if (role == NODE_LINE) {
        ray.Piece(points[i - 1], points[i]);
      } else if (role == NODE_CURVE && i - s > 2) {
        ray.Curve(points + i - 3);
      }
    }
  }
  // An outline passing through the ray at a node leaves one touch on each side and counts as a
  // crossing; a tip that only touches leaves two on the same side and does not.
  if ((ray.rightTouches & 1) && (ray.leftTouches & 1)) ++ray.crossings;
  return ray.crossings % 2;
}
