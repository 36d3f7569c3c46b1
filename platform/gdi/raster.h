// The shapes of the drawing calls as sets of pixels, in surface coordinates. Polygons take
// pixel (x, y) when the point (x, y) lies inside by the alternate or winding rule, points on
// a left or top edge counting as inside and on a right or bottom edge as outside (so fills
// meet the one-pixel lines between the same points). Ellipses sample pixel centres, fill
// their box with right and bottom exclusive and always reach its four sides.
#pragma once
#include <vector>

#include "platform/gdi/pixel_region.h"

void ShapePolygons(RgnBuilder* out, const POINT* points, const int* counts, int polygons,
                   bool winding);
void ShapeEllipse(RgnBuilder* out, const RECT& box);
void ShapeRoundRect(RgnBuilder* out, const RECT& box, int cornerWidth, int cornerHeight);

// The pixels of `shape` that have a pixel `width` columns to the side or `height` rows above
// or below outside it (1 and 1: a 4-neighbour).
void ShapeBorder(const PixelRegion& shape, int width, int height, PixelRegion* border);

// Pixels of a one-pixel line from a to b, end point left out: calls visit(x, y) in order.
template <class Visit>
void LineVisit(POINT a, POINT b, Visit visit) {
  const int dx = b.x > a.x ? b.x - a.x : a.x - b.x;
  const int dy = b.y > a.y ? b.y - a.y : a.y - b.y;
  const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
  if (dx >= dy) {
    for (int i = 0; i < dx; ++i)
      visit(a.x + i * sx,
            a.y + static_cast<int>((2 * static_cast<int64_t>(i) * dy + dx) / (2 * dx)) * sy);
  } else {
    for (int i = 0; i < dy; ++i)
      visit(a.x + static_cast<int>((2 * static_cast<int64_t>(i) * dx + dy) / (2 * dy)) * sx,
            a.y + i * sy);
  }
}

// A line of `width` pixels with round ends and joins, as spans.
void ShapeWideLine(RgnBuilder* out, POINT a, POINT b, int width);

// The part of a filled ellipse shape between two radial directions, counter-clockwise from
// the start (through (xs, ys)) to the end (through (xe, ye)) as seen on the screen; a chord
// keeps the side of the line between the two ellipse points that the arc is on.
enum ArcKind { ARC_SECTOR, ARC_CHORD };
void ShapeArcPart(const PixelRegion& shape, const RECT& box, POINT start, POINT end,
                  bool clockwise, ArcKind kind, PixelRegion* out);
// Where the radial through `p` meets the ellipse of `box`, rounded to pixels.
POINT EllipsePoint(const RECT& box, POINT p);
POINT EllipseCentre(const RECT& box);

// A cubic Bezier curve from p[0] through p[1], p[2] to p[3] as a polyline (first point
// included).
void FlattenBezier(const POINT* p, std::vector<POINT>* out);
