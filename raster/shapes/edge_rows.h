// The rows of a polygon edge in the plain quality, walked upwards: the pixels of Bresenham's run
// slices (raster/painting/segment_pixels.h) with the upper end's pixel left to the next edge
// unless the runs are level, and the crossing at each row's leftmost pixel. Standing the walk on
// its first row costs a few divisions (a search when it starts below the image); each row after
// costs a few additions and selects, however long, steep or far the edge.
#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/base/types.h"

struct EdgeRows {
  int64_t x;      // mostly upright: the current column; mostly level: the current run's first
  int64_t run;    // mostly upright: the current run's rows from this one on; mostly level: its
                  // length
  int64_t error;  // the run slices' error term after the current run
  int64_t whole, adjustUp, adjustDown;
  int64_t xEnd;   // the upper end's column, where the last run of a mostly level edge ends
  int32_t last;   // the last row it holds pixels in
  int32_t upper;  // the upper end's row: the rows below it hold a crossing
  int32_t xa, xb;  // the current row's pixels, held to -1 .. width
  int8_t xStep;   // +1 or -1: the way x goes upwards
  int8_t level;   // mostly level: a run a row
  int8_t winding;
  int8_t cross;   // the current row's crossing at xa: the winding, or 0 on the upper end's row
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

// The current row's pixels and crossing from the current run.
inline void EdgeRowsPlace(EdgeRows* e, int32_t y, int32_t width) {
  const int64_t far = y == e->upper ? e->xEnd : e->x + e->xStep * (e->level ? e->run - 1 : 0);
  e->xa = int32_t(std::clamp<int64_t>(std::min(e->x, far), -1, width));
  e->xb = int32_t(std::clamp<int64_t>(std::max(e->x, far), -1, width));
  e->cross = y < e->upper ? e->winding : 0;
}

// Moves the walk up from row y - 1 to row y (at most its last row): a mostly level edge takes
// its next run, a mostly upright one when its current run ends there.
inline void EdgeRowsNext(EdgeRows* e, int32_t y, int32_t width) {
  const bool next = e->level || e->run == 1;
  int64_t error = e->error + e->adjustUp;
  const bool longer = error > 0;
  error -= longer ? e->adjustDown : 0;
  const int64_t advance = e->level ? e->run : 1;
  e->x = next ? e->x + e->xStep * advance : e->x;
  e->error = next ? error : e->error;
  e->run = next ? e->whole + longer : e->run - 1;
  EdgeRowsPlace(e, y, width);
}
