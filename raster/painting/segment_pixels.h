// The pixels of a one-pixel segment between two integer points: the run-length slice form of
// Bresenham's line, cut into one run per step along the minor axis, with pixels skipped at
// either end, answered row by row in constant or logarithmic time, however long the segment.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

// Pixels are named by their offset t along the major axis from the start (0 .. major); run k of
// the minor axis holds the offsets runStart(k) .. runStart(k + 1) - 1.
struct SegmentPixels {
  int32_t x0;      // the start: the end with the smaller y (the first end when both are level)
  int32_t y0;
  int32_t xStep;   // +1 or -1: the way x goes from the start
  int32_t majorX;  // runs are horizontal: |dx| > dy, or dy = 0
  int64_t major;   // the extents, major >= minor >= 0
  int64_t minor;
  // Run slices of a sloped segment (0 < minor < major).
  int64_t whole;
  int64_t adjustUp;
  int64_t adjustDown;
  int64_t error;
  int64_t firstRun;
  // The offsets left after the skips; empty when first > last.
  int64_t first;
  int64_t last;
  // The runs that hold them, found once for every row asked.
  int64_t firstRunIndex;
  int64_t lastRunIndex;
};

// Orders the ends (start = the lower one) with their skips and trims the skips: on sloped
// segments a skip shortens only the first or the last run (a skip of a whole run or more
// removes that run alone); on level, upright and diagonal ones it removes that many pixels.
// Negative skips count as 0. False when nothing is left.
bool SegPixelsInit(SegmentPixels* seg, const POINT* p, const POINT* q, int32_t skipP,
                   int32_t skipQ);

// The run slices' constants (whole .. firstRun) from the extents, 0 < minor <= major; a
// diagonal one gets runs of one pixel.
void SegPixelsSlices(SegmentPixels* seg);

// 1 for a segment that is neither level, upright nor diagonal.
bool SegPixelsSloped(const SegmentPixels* seg);

// The bounds of the pixels left.
void SegPixelsBounds(const SegmentPixels* seg, RectL* out);

// The columns xa <= xb of the pixels left in row y; false when the row holds none.
bool SegPixelsRow(const SegmentPixels* seg, int32_t y, int32_t* xa, int32_t* xb);

// The offset at which run k starts (0 for k <= 0, major + 1 past the last run), before skips.
int64_t SegPixelsRunStart(const SegmentPixels* seg, int64_t k);

// The point one step beyond the last pixel left along the major axis.
POINT SegPixelsBeyondEnd(const SegmentPixels* seg);
