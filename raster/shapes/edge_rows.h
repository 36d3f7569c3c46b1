// The rows of a polygon edge in the plain quality, walked upwards: the pixels of Bresenham's run
// slices (raster/painting/segment_pixels.h) with the upper end's pixel left to the next edge
// unless the runs are level, and the crossing at each row's leftmost pixel. Standing the walk on
// any row costs a few divisions; each row after costs a few additions and masks, however long,
// steep or far the edge. One walk fills a cache line.
#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/base/types.h"

// Both kinds of edge step the same way: x moves by `step` a row, and a term that passes 0 adds
// one pixel to the next step. A mostly level edge's row holds the run from x up to the next
// row's x; a mostly upright edge's row holds x alone.
struct EdgeRows {
  int64_t step;       // from this row's x to the next row's
  int64_t error;      // passes 0 when the step after this row's is one pixel longer
  int64_t adjustUp, adjustDown;
  int64_t wholeStep;  // the shorter step: whole runs of a mostly level edge, 0 for an upright one
  int32_t x;          // mostly upright: the row's column; mostly level: its run's first
  int32_t xEnd;       // the upper end's column, where the last run of a mostly level edge ends
  int32_t last;       // the last row it holds pixels in
  int32_t upper;      // the upper end's row
  int8_t xStep;       // +1 or -1: the way x goes upwards
  int8_t level;       // mostly level: a run a row
  int8_t winding;     // the row's crossing at its first column: the edge's winding, 0 on the
                      // upper end's row
  int8_t inside;      // its columns lie in -1 .. width: none needs holding
};

// The last row an edge from `lower` up to `upper` (lower.y < upper.y) holds pixels in: the upper
// end's own row when the runs are level, else the row below it.
inline int32_t EdgeRowsLast(POINT lower, POINT upper) {
  const int64_t dx = int64_t{upper.x} - lower.x;
  const bool level = (dx < 0 ? -dx : dx) > int64_t{upper.y} - lower.y;
  return level ? upper.y : upper.y - 1;
}

// Stands the walk of the edge from `lower` up to `upper` (lower.y < upper.y) on row y, at or
// above the lower end's, with the edge's winding; `width` tells whether its columns need
// holding. False when the edge holds no pixel from row y on (it then ends below y).
bool EdgeRowsBegin(EdgeRows* e, POINT lower, POINT upper, int32_t winding, int32_t y,
                   int32_t width);

// The last run of a mostly level edge, on the upper end's row: to the upper end, no crossing.
void EdgeRowsTop(EdgeRows* e);

// The step after the current row's, from the error term.
inline void EdgeRowsStep(EdgeRows* e) {
  const int64_t error = e->error + e->adjustUp;
  const int64_t longer = -int64_t{error > 0};
  e->error = error - (e->adjustDown & longer);
  e->step = e->wholeStep + (e->xStep & longer);
}

// Moves the walk up from row y - 1 to row y (at most its last row).
inline void EdgeRowsNext(EdgeRows* e, int32_t y) {
  e->x = int32_t(e->x + e->step);
  EdgeRowsStep(e);
  if (y == e->upper) EdgeRowsTop(e);
}

// The current row's pixels xa <= xb, held to -1 .. width. Edges of both kinds take their turns
// in any order, so the kinds are told apart by a mask, not a branch.
inline void EdgeRowsColumns(const EdgeRows& e, int32_t width, int32_t* xa, int32_t* xb) {
  const int64_t reach = (e.step - e.xStep) & -int64_t{e.level};  // to the run's other end
  const int64_t left = reach >> 63;
  int64_t a = e.x + (reach & left), b = e.x + (reach & ~left);
  if (!e.inside) {
    a = std::clamp<int64_t>(a, -1, width);
    b = std::clamp<int64_t>(b, -1, width);
  }
  *xa = int32_t(a);
  *xb = int32_t(b);
}
