/*
 * Maps a destination point to its source point by solving for the line through it that joins two
 * opposite edges of a destination quad. Two quads over the same piece give one parameter each, and
 * the two matching lines across the source quad are then intersected. Each quad must pass through
 * ImgWarpSetup first, and its row terms must be those of the point's own row, because the solver
 * never reads point->y.
 */
#include "raster/transforms/warp_quad.h"

#include <cmath>

namespace {

constexpr double kNoParam = 100.0;

bool Same(const POINT* a, const POINT* b) { return a->x == b->x && a->y == b->y; }

// The clamped value of a root outside 0 .. 1 and its distance from the range.
void Clamp(double t, double* value, double* distance) {
  if (t <= 0) {
    *value = 0;
    *distance = -t;
  } else {
    *value = 1;
    *distance = t - 1;
  }
}

}  // namespace

void ImgWarpSetup(WarpQuad* quad, const POINT* p0, const POINT* p1, const POINT* p2,
                  const POINT* p3) {
  quad->corner[0] = p0;
  quad->corner[1] = p1;
  quad->corner[2] = p2;
  quad->corner[3] = p3;
  ImgQuadEdgeLines(quad);
  quad->defaultParam = kNoParam;
  quad->rowTerm = quad->d0 = quad->d1 = 0;
  // A triangle repeats a corner: the parameter there is the one a clamped root must not take.
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) {
      if (!Same(quad->corner[i], quad->corner[j])) continue;
      // The solve reads the edges and cross built above and the row terms of this corner's row, so
      // both must be set before it. The row terms stay at this row until the next update.
      ImgQuadRowUpdate(quad, quad->corner[i]->y);
      double t;
      // If the repeat is p0 = p3 or p1 = p2, cross and bq are both 0 here, the solve answers 0 and
      // kNoParam stays.
      if (ImgQuadSolveParam(quad->corner[i], quad, &t)) quad->defaultParam = t;
      return;
    }
  }
}

void ImgQuadEdgeLines(WarpQuad* quad) {
  for (int i = 0; i < 4; ++i) {
    const POINT& p = *quad->corner[i];
    const POINT& q = *quad->corner[(i + 1) % 4];
    quad->edge[i] = {int64_t{q.y} - p.y, int64_t{p.x} - q.x,
                     int64_t{p.y} * q.x - int64_t{p.x} * q.y};
  }
  const WarpEdge& e1 = quad->edge[1];
  const WarpEdge& e3 = quad->edge[3];
  // The difference is taken exactly in 128 bits before rounding, so parallel edges give exactly 0,
  // which the solver tests for.
  quad->cross = double(__int128{e1.a} * e3.b - __int128{e1.b} * e3.a);
}

void ImgQuadRowUpdate(WarpQuad* quad, int64_t y) {
  const POINT* const* p = quad->corner;
  quad->d0 = p[0]->y - y;
  quad->d1 = p[1]->y - y;
  quad->rowTerm = (int64_t{p[1]->x} - p[2]->x) * quad->d0 + (int64_t{p[3]->x} - p[0]->x) * quad->d1;
}

int ImgQuadSolveParam(const POINT* point, const WarpQuad* quad, double* t) {
  const POINT* const* p = quad->corner;
  const int64_t x = point->x;
  const double bq = double(quad->edge[3].a * (p[1]->x - x) + quad->edge[1].a * (p[0]->x - x) +
                           quad->rowTerm);
  const double cq = double(quad->d1 * (p[0]->x - x) - quad->d0 * (p[1]->x - x));
  const double cross = quad->cross;
  // Here the equation is linear and its root is not clamped. Corners (0,0), (4,0), (4,4), (0,4)
  // and point (1,1) give bq = -16, cq = 4, t = 0.25.
  if (cross == 0) {
    if (bq == 0) return 0;
    *t = -cq / bq;
    return 1;
  }
  const double disc = bq * bq - 4 * cross * cq;
  if (disc < 0) return 0;
  const double s = std::sqrt(disc);
  const double t1 = (-bq - s) / (2 * cross);
  if (t1 > 0 && t1 < 1) {
    *t = t1;
    return 1;
  }
  const double t2 = (-bq + s) / (2 * cross);
  if (t2 > 0 && t2 < 1) {
    *t = t2;
    return 1;
  }
  // Both roots outside: the nearer one clamped (the second on ties), unless that is the
  // parameter of the repeated corner.
  double v1, d1, v2, d2;
  Clamp(t1, &v1, &d1);
  Clamp(t2, &v2, &d2);
  double chosen = d2 <= d1 ? v2 : v1;
  const double other = d2 <= d1 ? v1 : v2;
  // With p0 = p1, cq is 0 for every point, so 0 is always a root, at distance 0. If the other root
  // is 1.2, it would lose to that 0; defaultParam is 0 then, so 1 is taken.
  if (chosen == quad->defaultParam) chosen = other;
  *t = chosen;
  return 1;
}

int ImgQuadMapPoint(const WarpJob* job, const POINT* point, POINT* out) {
  double tb, ta;
  if (!ImgQuadSolveParam(point, &job->firstOrder, &tb) ||
      !ImgQuadSolveParam(point, &job->secondOrder, &ta)) {
    return 0;
  }
  const POINT* const* s = job->source.corner;
  const auto along = [](const POINT* a, const POINT* b, double t, double* x, double* y) {
    *x = a->x + t * (double(b->x) - a->x);
    *y = a->y + t * (double(b->y) - a->y);
  };
  double l1x, l1y, r1x, r1y, l2x, l2y, r2x, r2y;
  along(s[0], s[3], tb, &l1x, &l1y);
  along(s[1], s[2], tb, &r1x, &r1y);
  along(s[0], s[1], ta, &l2x, &l2y);
  along(s[3], s[2], ta, &r2x, &r2y);
  const double det = (l2x - r2x) * (r1y - l1y) - (r2y - l2y) * (l1x - r1x);
  double x, y;
  // Either the lines are parallel or one has shrunk to a point, as at a triangle's repeated
  // corner; that point is then the answer.
  if (det == 0) {
    if (r1x == l1x && r1y == l1y) {
      x = l1x;
      y = l1y;
    } else if (r2x == l2x && r2y == l2y) {
      x = l2x;
      y = l2y;
    } else {
      return 0;
    }
  } else {
    const double c1 = r1x * l1y - r1y * l1x, c2 = r2x * l2y - r2y * l2x;
    x = (c2 * (l1x - r1x) - (l2x - r2x) * c1) / det;
    y = (c1 * (r2y - l2y) - c2 * (r1y - l1y)) / det;
  }
  // Far outside any source: such points are skipped by the kernels.
  constexpr double kFar = 1e9;
  // The negated tests also reject NaN, and the limit keeps the casts to LONG in range.
  if (!(std::fabs(x) < kFar) || !(std::fabs(y) < kFar)) return 0;
  out->x = LONG(std::trunc(x));
  out->y = LONG(std::trunc(y));
  return 1;
}

bool ImgQuadIsClockwise(const POINT* const* points, int n) {
  __int128 sum = 0;
  for (int i = 0; i < n; ++i) {
    const POINT& prev = *points[(i + n - 1) % n];
    const POINT& cur = *points[i];
    sum += __int128{prev.y} * cur.x - __int128{cur.y} * prev.x;
  }
  // A polygon of zero area answers false.
  return sum > 0;
}

int ImgBilinearWeights(uint8_t (*table)[4]) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      uint8_t* e = table[4 * i + j];
      // The four weights sum to 16: i = 1, j = 2 gives 6, 2, 6, 2.
      e[0] = uint8_t((4 - i) * (4 - j));
      e[1] = uint8_t(i * (4 - j));
      e[2] = uint8_t(j * (4 - i));
      e[3] = uint8_t(i * j);
    }
  }
  return 1;
}
