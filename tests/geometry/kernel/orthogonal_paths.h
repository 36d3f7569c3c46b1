// Random orthogonal test paths and their even-odd area, for checks that pieces of a cut or of a
// combination fill exactly what they should.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "geometry/geo_types.h"
#include "geometry/paths/node_types.h"
#include "tests/geometry/path_fixture.h"

// Appends the closed axis-aligned rectangle with corners (x0, y0) and (x1, y1).
inline void AddRect(TestPath& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const GeoPoint c[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  for (int k = 0; k < 5; ++k) {
    p.pts.push_back(c[k]);
    p.types.push_back(k == 0 ? M | CL : k == 4 ? L | CL : L);
  }
}

inline TestPath Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  TestPath p;
  AddRect(p, x0, y0, x1, y1);
  return p;
}

// Appends a closed orthogonal subpath of about `vertices` vertices whose coordinates are
// lo + parity plus twice a value in [0, range / 2). Every edge turns by a right angle from the
// one before, so no two edges in a row overlap.
inline void AddOrthogonalSubpath(TestPath& p, std::mt19937& rng, int vertices, int64_t lo,
                                 int64_t range, int parity) {
  std::uniform_int_distribution<int64_t> d(0, range / 2 - 1);
  auto coord = [&](int32_t avoid0, int32_t avoid1) {
    int32_t v;
    do v = int32_t(lo + 2 * d(rng) + parity);
    while (v == avoid0 || v == avoid1);
    return v;
  };
  const int32_t x0 = coord(INT32_MIN, INT32_MIN), y0 = coord(INT32_MIN, INT32_MIN);
  GeoPoint at{x0, y0};
  p.pts.push_back(at);
  p.types.push_back(M | CL);
  const int pairs = std::max(1, (vertices - 3) / 2);
  for (int k = 0; k < pairs; ++k) {
    const bool lastPair = k + 1 == pairs;
    at.x = coord(at.x, lastPair ? x0 : at.x);
    p.pts.push_back(at);
    p.types.push_back(L);
    at.y = coord(at.y, lastPair ? y0 : at.y);
    p.pts.push_back(at);
    p.types.push_back(L);
  }
  p.pts.push_back({x0, at.y});
  p.types.push_back(L);
  p.pts.push_back({x0, y0});
  p.types.push_back(L | CL);
}

// The even-odd area of the closed subpaths of an orthogonal path (lines only).
inline double EvenOddArea(const GeoPoint* pts, const uint8_t* types, int count) {
  struct Edge {
    int64_t x, y0, y1;
  };
  std::vector<Edge> edges;
  std::vector<int64_t> ys;
  for (int s = 0; s < count;) {
    int e = s + 1;
    while (e < count && NodeRole(types[e]) != NODE_MOVE) ++e;
    const bool closed = e - 1 > s && (types[e - 1] & NODE_CLOSED) && pts[e - 1] == pts[s];
    for (int i = s + 1; closed && i < e; ++i) {
      if (pts[i].y == pts[i - 1].y) continue;
      edges.push_back({pts[i].x, std::min(pts[i].y, pts[i - 1].y), std::max(pts[i].y, pts[i - 1].y)});
      ys.push_back(pts[i].y);
      ys.push_back(pts[i - 1].y);
    }
    s = e;
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  double area = 0;
  std::vector<int64_t> xs;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    xs.clear();
    for (const Edge& e : edges) {
      if (e.y0 <= ys[k] && e.y1 >= ys[k + 1]) xs.push_back(e.x);
    }
    std::sort(xs.begin(), xs.end());
    int64_t width = 0;
    for (size_t i = 0; i + 1 < xs.size(); i += 2) width += xs[i + 1] - xs[i];
    area += double(width) * double(ys[k + 1] - ys[k]);
  }
  return area;
}
