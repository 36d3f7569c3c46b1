// The geometry of wide strokes: a segment's quadrilateral offset by half the pen to either side,
// the miter corners where two segments meet, the lines and crossings they are built from, and a
// polyline's neighbours of a point. Plain values in image pixels (device units for strokes at
// 1/256 pixel).
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// Corners in order: start outer, end outer, end inner, start inner. "Outer" is the side the
// segment's left normal (-dy, dx) points to.
struct StrokeQuad {
  POINT corner[4];
};
enum : int { QUAD_START_OUTER = 0, QUAD_END_OUTER = 1, QUAD_END_INNER = 2, QUAD_START_INNER = 3 };

// A line through a point with a unit direction (both 0 for a segment of no length).
struct StrokeLine {
  double dx, dy;
  double x, y;
};

// A point of an outline between pixels: where two edge lines cross.
struct StrokeSpot {
  double x, y;
};

// The quadrilateral of p0-p1 for a pen `width` wide: the normal of length width - 1 rounded to
// whole pixels (halves away from 0) is g; the edges lie at +g/2 (rounded down) and that minus g.
// A segment of no length collapses to its point.
void ImgStrokeOffsetSegment(StrokeQuad* out, const POINT& p0, const POINT& p1, int32_t width);

// The end corners of p0-p1's quadrilateral.
void StrokeEndCorners(POINT* outer, POINT* inner, const POINT& p0, const POINT& p1, int32_t width);

void StrokeLineFromPoints(StrokeLine* out, const POINT& a, const POINT& b);

// The crossing of two lines; `out` is left as it is when they are parallel.
void StrokeLineIntersect(StrokeSpot* out, const StrokeLine& a, const StrokeLine& b);

// The miter join at B of A-B and B-C: `first` gets A-B's quadrilateral with its end corners at
// the miter points, `next` B-C's with its end slots holding the corners B-C starts from (the
// miter points, or its own plain start corners where a very sharp turn cuts the miter at the
// crossing of A-B's edge with B-C's opposite edge). 0, with the plain quadrilaterals, when the
// segments turn by less than about a degree either way (nearly straight on, or back).
int ImgStrokeJoin(const POINT& a, const POINT& b, const POINT& c, StrokeQuad* first,
                  StrokeQuad* next, int32_t width);

// Index of the neighbour of point i of points first..last: in a closed polyline (flags bit 0)
// the last point's next is the first and the first's previous the last; in an open one the
// last's next is the point before it and the first's previous the point after it.
int32_t PolylineNext(int32_t i, int32_t first, int32_t last, int32_t flags);
int32_t PolylinePrev(int32_t i, int32_t first, int32_t last, int32_t flags);
