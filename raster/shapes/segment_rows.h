// The rows of a one-pixel segment's pixels (the run slices of raster/painting/segment_pixels.h)
// walked upwards from any row, run by run with no division a row, so that an edge's rows cost
// the same however long and steep it is.
#pragma once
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
};

// Stands the walk on row y (at or above the segment's start).
void SegRowsBegin(SegRows* rows, const SegmentPixels* seg, int64_t y);

// The columns xa <= xb of the current row's pixels, then moves up a row; false when the row
// holds none.
bool SegRowsNext(SegRows* rows, int32_t* xa, int32_t* xb);
