/*
 * Builds lines with unit normals, so an offset is a plain addition to c and a distance needs no
 * division.
 */
#include "geometry/line_geometry.h"

#include <cmath>

#include "geometry/rounding.h"

GeoLineD GeoLineThrough(GeoPointD p0, GeoPointD p1) {
  const double dx = p1.x - p0.x, dy = p1.y - p0.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) return {0, 0, 0};
  const double a = dy / len, b = -dx / len;
  return {a, b, a * p0.x + b * p0.y};
}

GeoLineD GeoLineOffset(GeoLineD line, double h) { return {line.a, line.b, line.c + h}; }

bool GeoLineIntersect(GeoLineD l1, GeoLineD l2, GeoPointD* out) {
  const double det = l1.a * l2.b - l2.a * l1.b;
  // For unit normals det is the sine of the angle between the lines. A line through two equal
  // points gives 0 and is refused too.
  if (std::fabs(det) < 1e-12) return false;
  out->x = (l1.c * l2.b - l2.c * l1.b) / det;
  out->y = (l1.a * l2.c - l2.a * l1.c) / det;
  return true;
}

int32_t GeoPointLineDist(GeoPointD p, GeoLineD line) {
  return GeoRound(std::fabs(line.a * p.x + line.b * p.y - line.c));
}
