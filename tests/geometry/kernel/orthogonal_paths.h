// Random orthogonal test paths and their even-odd area, for checks that pieces of a cut or of a
// combination fill exactly what they should.
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "geometry/geo_types.h"
#include "geometry/paths/node_types.h"
#include "tests/geometry/path_fixture.h"

// Appends a closed orthogonal subpath of about `vertices` vertices whose coordinates are
// lo + parity plus twice a value in [0, range / 2); no edge has zero length.
inline void AddOrthogonalSubpath(TestPath& p, std::mt19937& rng, int vertices, int64_t lo,
                                 int64_t range, int parity) {
  std::uniform_int_distribution<int64_t> d(0, range / 2 - 1);
  auto coord = [&] { return int32_t(lo + 2 * d(rng) + parity); };
  const GeoPoint start{coord(), coord()};
  GeoPoint at = start;
  p.pts.push_back(at);
  p.types.push_back(M | CL);
  for (int i = 0; i + 2 < vertices; ++i) {
    int32_t& moved = i % 2 == 0 ? at.x : at.y;
    const int32_t was = moved;
    while (moved == was) moved = coord();
    p.pts.push_back(at);
    p.types.push_back(L);
  }
  if (at == start) {
    p.types.back() = L | CL;
    return;
  }
  if (at.x != start.x && at.y != start.y) {
    at.x = start.x;
    p.pts.push_back(at);
    p.types.push_back(L);
  }
  p.pts.push_back(start);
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
