// Double-precision plane geometry for outline offsetting: lines a x + b y = c with (a, b) the
// unit normal on the right of their direction, their parallels at a signed distance, meeting
// points, vectors, turn signs and point-to-line distances. No state; any thread may call them.
#pragma once
#include <cstdint>

struct GeoPointD {
  double x;
  double y;
};

struct GeoLineD {
  double a;
  double b;
  double c;
};

// The line through p0 and p1; its normal (a, b) points to the right of p0 -> p1. A line through
// two equal points has the normal (0, 0).
GeoLineD GeoLineThrough(GeoPointD p0, GeoPointD p1);
// The parallel at distance h: to the right of the line's direction for h above 0.
GeoLineD GeoLineOffset(GeoLineD line, double h);
// False when the lines are parallel (|determinant| below 1e-12).
bool GeoLineIntersect(GeoLineD l1, GeoLineD l2, GeoPointD* out);
inline GeoPointD GeoVector(GeoPointD from, GeoPointD to) { return {to.x - from.x, to.y - from.y}; }
// The sign of the cross product u x v: 1 for a left turn from u to v, -1 for a right turn.
inline int GeoTurnSign(GeoPointD u, GeoPointD v) {
  const double cross = u.x * v.y - u.y * v.x;
  return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}
// The distance of p from the line, rounded half away from zero.
int32_t GeoPointLineDist(GeoPointD p, GeoLineD line);
