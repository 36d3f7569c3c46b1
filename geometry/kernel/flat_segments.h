// The segments of one subpath flattened once into straight pieces (curves by their size, lines
// as one piece), with the box of each, for the crossing searches of untangling and merging.
#pragma once
#include <cstdint>
#include <vector>

#include "geometry/geo_types.h"

struct FlatSegment {
  int32_t node;    // the segment's end node within the subpath
  int32_t offset;  // its first point in FlatSegments::points; pieces + 1 points
  int32_t pieces;
  GeoRect box;
};

struct FlatSegments {
  std::vector<FlatSegment> segments;
  std::vector<GeoPoint> points;
};

void FlattenSubpath(const GeoPoint* points, const uint8_t* types, int count, FlatSegments* out);
bool RectsMeet(const GeoRect& a, const GeoRect& b);
GeoRect PieceBox(GeoPoint p, GeoPoint q);
