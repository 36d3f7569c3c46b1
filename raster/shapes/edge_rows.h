// The rows of a polygon edge in the plain quality, walked upwards: the pixels of Bresenham's run
// slices (raster/painting/segment_pixels.h) with the upper end's pixel left to the next edge
// unless the runs are level, and the crossing at each row's leftmost pixel. Standing the walk on
// its first row costs a few divisions (a search when it starts below the image); each row after
// costs a few additions and masks, however long, steep or far the edge. One walk fills a cache
// line.
#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/base/types.h"

struct EdgeRows {
  int64_t run;    // mostly upright: the current run's rows from this one on; mostly level: its
                  // length
  int64_t error;  // the run slices' error term after the current run
  int64_t whole, adjustUp, adjustDown;
  int32_t x;      // mostly upright: the current column; mostly level: the current run's first
  int32_t xEnd;   // the upper end's column, where the last run of a mostly level edge ends
  int32_t last;   // the last row it holds pixels in
  int32_t upper;  // the upper end's row
  int8_t xStep;   // +1 or -1: the way x goes upwards
  int8_t level;   // mostly level: a run a row
  int8_t winding;  // the current row's crossing at its first column: the edge's winding, 0 on
                   // the upper end's row
  int8_t inside;  // its columns lie in -1 .. width: none needs holding
};

// The last row an edge from `lower` up to `upper` (lower.y < upper.y) holds pixels in: the upper
// end's own row when the runs are level, else the row below it.
inline int32_t EdgeRowsLast(POINT lower, POINT upper) {
  const int64_t dx = int64_t{upper.x} - lower.x;
  const bool level = (dx < 0 ? -dx : dx) > int64_t{upper.y} - lower.y;
  return level ? upper.y : upper.y - 1;
}

// Stands the walk of the edge from `lower` up to `upper` (lower.y < upper.y) on row y, at or
// above the lower end's, with the edge's winding; columns are held to -1 .. width. False when
// the edge holds no pixel from row y on (it then ends below y).
bool EdgeRowsBegin(EdgeRows* e, POINT lower, POINT upper, int32_t winding, int32_t y,
                   int32_t width);

// The last run of a mostly level edge, on the upper end's row: to the upper end, no crossing.
void EdgeRowsTop(EdgeRows* e);

// Moves the walk up from row y - 1 to row y (at most its last row): a mostly level edge takes
// its next run, a mostly upright one when its current run ends there. Edges of every kind and
// slope take their turns in any order, so the kinds are told apart by masks, not branches.
inline void EdgeRowsNext(EdgeRows* e, int32_t y) {
  const int64_t level = -int64_t{e->level};
  const int64_t next = level | -int64_t{e->run == 1};
  int64_t error = e->error + e->adjustUp;
  const int64_t longer = error > 0;
  error -= e->adjustDown & -longer;
  const int64_t advance = 1 + ((e->run - 1) & level);
  e->x = int32_t(e->x + (e->xStep * advance & next));
  e->error = (error & next) | (e->error & ~next);
  e->run = ((e->whole + longer) & next) | ((e->run - 1) & ~next);
  if (y == e->upper) EdgeRowsTop(e);
}

// The current row's pixels xa <= xb, held to -1 .. width.
inline void EdgeRowsColumns(const EdgeRows& e, int32_t width, int32_t* xa, int32_t* xb) {
  const int64_t far = e.x + e.xStep * ((e.run - 1) & -int64_t{e.level});
  int64_t a = std::min<int64_t>(e.x, far), b = std::max<int64_t>(e.x, far);
  if (!e.inside) {
    a = std::clamp<int64_t>(a, -1, width);
    b = std::clamp<int64_t>(b, -1, width);
  }
  *xa = int32_t(a);
  *xb = int32_t(b);
}
