// The shapes of the drawing calls as sets of pixels, in surface coordinates. Polygons take
// pixel (x, y) when the point (x, y) lies inside by the alternate or winding rule, points on
// a left or top edge counting as inside and on a right or bottom edge as outside (so fills
// meet the one-pixel lines between the same points). Ellipses sample pixel centres, fill
// their box with right and bottom exclusive and always reach its four sides.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/pixel_region.h"

void ShapePolygons(RgnBuilder* out, const POINT* points, const int* counts, int polygons,
                   bool winding);

// The same pixels as spans: span(y, x0, x1) for rows top-down, each row's spans left to right and
// disjoint. Only rows in [rowTop, rowBottom) are walked. The edge lists are kept by the thread
// for the next call, so `span` must not walk polygons itself.
template <class Span>
void PolygonSpans(const POINT* points, const int* counts, int polygons, bool winding,
                  int rowTop, int rowBottom, Span&& span);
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

// Edges walk down the rows with an exact ceiling of their x on each row: x = ceil(n / d) kept
// as x * d - rest with 0 <= rest < d, stepped by whole and partial parts of the slope.
struct PolygonEdge {
  int y0, y1;  // rows [y0, y1)
  int x0;      // x at y0
  int direction;
  int64_t d, dx;
};
struct PolygonActive {
  int64_t step;    // x grows by step, and by one more when rest runs below 0
  int x;           // x * d - rest is the numerator on the current row
  int y1;
  uint32_t rest;   // 0 <= rest < d
  uint32_t stepRest;
  uint32_t d;      // rows of the edge
  int direction;
};

// Collects the non-horizontal edges of the polygons, sorted by first row.
void PolygonEdges(const POINT* points, const int* counts, int polygons,
                  std::vector<PolygonEdge>* edges);
// An edge entering the walk on row y (y0 <= y < y1).
PolygonActive PolygonActivate(const PolygonEdge& e, int y);

template <class Span>
void PolygonSpans(const POINT* points, const int* counts, int polygons, bool winding,
                  int rowTop, int rowBottom, Span&& span) {
  thread_local std::vector<PolygonEdge> edges;
  thread_local std::vector<PolygonActive> active;  // kept in order of x
  PolygonEdges(points, counts, polygons, &edges);
  active.clear();
  size_t next = 0;
  int y = rowTop;
  while (y < rowBottom) {
    if (active.empty()) {
      // Skip edges that ended above the walk; jump over rows no edge crosses.
      while (next < edges.size() && edges[next].y1 <= y) ++next;
      if (next == edges.size()) return;
      y = std::max(y, edges[next].y0);
      if (y >= rowBottom) return;
    }
    for (; next < edges.size() && edges[next].y0 <= y; ++next)
      if (edges[next].y1 > y) active.push_back(PolygonActivate(edges[next], y));
    // The list held in locals for the row (the span calls could otherwise make the compiler
    // read it from the thread's storage again).
    PolygonActive* const list = active.data();
    const size_t n = active.size();
    // Insertion sort: the order changes little from row to row, and the order of equal x does
    // not change the spans.
    for (size_t i = 1; i < n; ++i) {
      if (list[i - 1].x <= list[i].x) continue;
      const PolygonActive a = list[i];
      size_t j = i;
      for (; j > 0 && list[j - 1].x > a.x; --j) list[j] = list[j - 1];
      list[j] = a;
    }
    int count = 0, start = 0;
    bool open = false;
    for (size_t i = 0; i + 1 < n; ++i) {
      count += winding ? list[i].direction : 1;
      const bool inside = winding ? count != 0 : (count & 1) != 0;
      if (inside && !open) {
        start = list[i].x;
        open = true;
      } else if (!inside && open) {
        if (start < list[i].x) span(y, start, list[i].x);
        open = false;
      }
    }
    if (open && start < list[n - 1].x) span(y, start, list[n - 1].x);
    // Step to the next row in place (only x and rest change), dropping the edges that end on
    // it.
    ++y;
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
      PolygonActive& a = list[i];
      if (a.y1 <= y) continue;
      a.x = static_cast<int>(a.x + a.step);
      if (a.rest < a.stepRest) {
        ++a.x;
        a.rest += a.d - a.stepRest;
      } else {
        a.rest -= a.stepRest;
      }
      if (kept != i) list[kept] = a;
      ++kept;
    }
    active.resize(kept);
  }
}
