// The rows of a one-pixel segment's pixels (the run slices of raster/painting/segment_pixels.h)
// walked upwards from any row, run by run with no division a row, so that an edge's rows cost
// the same however long and steep it is. Rows inside a run of a mostly upright segment and the
// middle runs of a mostly level one are answered inline.
#pragma once
#include <algorithm>
#include <cstdint>

#include "raster/painting/segment_pixels.h"

struct SegRows {
  const SegmentPixels* seg;
  int64_t y;       // the row Next answers
  // Sloped segments: the current run and the error term after it.
  int64_t k;
  int64_t start;   // its first offset along the major axis
  int64_t length;
  int64_t error;
  // The rows after the one last answered that Next answers inline: up to the last run of a
  // mostly upright segment (to its last offset for an upright one), or middle runs of a mostly
  // level one.
  int64_t easy;
  // Mostly upright: the rows of the current run after the one last answered, its column, and
  // where the last run starts.
  int64_t runLeft;
  int64_t lastStart;
  int32_t column;
};

// Stands the walk on row y (at or above the segment's start).
void SegRowsBegin(SegRows* rows, const SegmentPixels* seg, int64_t y);

// Stands the walk of a sloped segment on row y, which lies in run k or the run after it.
void SegRowsResume(SegRows* rows, const SegmentPixels* seg, int64_t y, int64_t k);

// SegRowsNext for the rows it does not answer inline.
bool SegRowsNextRow(SegRows* rows, int32_t* xa, int32_t* xb);

// A middle run's length from the run slices' constants, moving the error term from before it to
// after it.
inline int64_t SegMiddleRun(int64_t* error, int64_t whole, int64_t adjustUp, int64_t adjustDown) {
  const int64_t e = *error + adjustUp;
  const bool longer = e > 0;
  *error = longer ? e - adjustDown : e;
  return whole + longer;
}

// The columns xa <= xb of the current row's pixels, then moves up a row; false when the row
// holds none.
inline bool SegRowsNext(SegRows* rows, int32_t* xa, int32_t* xb) {
  if (rows->easy <= 0) return SegRowsNextRow(rows, xa, xb);
  --rows->easy;
  ++rows->y;
  const SegmentPixels& s = *rows->seg;
  if (!s.majorX && rows->runLeft > 0) {
    --rows->runLeft;
    *xa = *xb = rows->column;
    return true;
  }
  // The next middle run.
  rows->start += rows->length;
  ++rows->k;
  rows->length = SegMiddleRun(&rows->error, s.whole, s.adjustUp, s.adjustDown);
  if (!s.majorX) {
    rows->column += s.xStep;
    rows->runLeft = rows->length - 1;
    *xa = *xb = rows->column;
    return true;
  }
  const int32_t ca = int32_t(s.x0 + s.xStep * rows->start);
  const int32_t cb = int32_t(s.x0 + s.xStep * (rows->start + rows->length - 1));
  *xa = std::min(ca, cb);
  *xb = std::max(ca, cb);
  return true;
}
