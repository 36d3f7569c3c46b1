// Plane-geometry helpers shared by the path, transform and rendering code: bounding rectangles,
// rectangle union and intersection, segment crossings, signed area and angles. Rectangles are
// empty when right <= left or top <= bottom. No state; any thread may call them.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// All four fields 0 for a count of 0 or less.
void GeoRectOfPoints(const GeoPoint* pts, int count, GeoRect* out);
// r becomes the union (a copy of s when r is empty); true when r is not empty afterwards.
bool GeoRectUnion(GeoRect* r, const GeoRect* s);
// r becomes the intersection; true when it is not empty.
bool GeoRectIntersect(GeoRect* r, const GeoRect* s);
// Inclusive on every side; top and bottom may come in either order.
bool GeoPtInRect(const GeoRect* r, int32_t x, int32_t y);
// True and the crossing point of (x1, y1)-(x2, y2) with (x3, y3)-(x4, y4); parallel segments
// give false.
bool GeoSegmentIntersect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         int32_t x4, int32_t y4, int32_t* ox, int32_t* oy);
// Sum of (y[i] + y[i+1]) (x[i+1] - x[i]) without a closing edge: -2 x area for a
// counter-clockwise polygon whose first point is repeated at its end.
double GeoSignedArea(const GeoPoint* pts, int count);
// Signed angle at (ax, ay) from the vector to (bx, by) to the vector to (cx, cy), in millionths of
// a degree (-180000000..180000000); 0 when either vector has zero length.
int32_t GeoAngleBetween(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy);
// Writes 0 for a value within MTX_EPSILON of zero, else its absolute value.
void GeoAbsOrZero(double v, double* out);
void GeoSortInts(int32_t* values, int count);
// Turns (x, y) about the origin by the angle in degrees: x cos - y sin, x sin + y cos, each
// truncated toward zero.
void PointRotate(int32_t* x, int32_t* y, double degrees);
