/*
 * Breaks a subpath into straight pieces, with one shared point array and a record per segment that
 * locates its points, and supplies the box tests, touching included, that let a crossing search
 * skip distant pieces.
 */
#include "geometry/kernel/flat_segments.h"

#include <cstddef>

#include "geometry/kernel/primitives.h"
#include "geometry/plane.h"

void FlattenSubpath(const GeoPoint* points, const uint8_t* types, int count, FlatSegments* out) {
  out->segments.clear();
  out->points.clear();
  out->segments.reserve(size_t(count));
  out->points.reserve(size_t(count) * 2);
  GeoPoint flat[33];
  for (int node = TypesNextSegEnd(types, 1, count); node < count;
       node = TypesNextSegEnd(types, node + 1, count)) {
    const int n = SegFlatten(points, types, node, flat);
    GeoRect box;
    GeoRectOfPoints(flat, n + 1, &box);
    out->segments.push_back({node, int32_t(out->points.size()), n, box});
    // Each segment stores its own first point, so a joint appears twice and no segment needs its
    // neighbour's points.
    out->points.insert(out->points.end(), flat, flat + n + 1);
  }
}

bool RectsMeet(const GeoRect& a, const GeoRect& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

GeoRect PieceBox(GeoPoint p, GeoPoint q) {
  GeoRect r{p.x, p.y, p.x, p.y};
  BoundsAddPoint(&r, q);
  return r;
}
