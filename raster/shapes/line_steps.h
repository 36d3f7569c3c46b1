// Exact stepping along a line for the antialiased rasterisers: the midpoint (Bresenham) walk with
// the numerator of its Gupta-Sproull distance, and the 1/256-pixel position of a line at the
// centre of each pixel line it crosses. Both start at any step in constant time, so that a walk
// can be cut to the image however long its line is. Plain values; 64-bit throughout, with
// 128-bit intermediates where a product can pass 64 bits.
#pragma once
#include <cmath>
#include <cstdint>

// The midpoint walk along `major` steps of the major axis with `minor` steps of the minor axis
// (major >= minor >= 0, major > 0): at step k the walk stands on minor line n, with decision d
// for the next step and numerator v = 2 (minor k - major n), the line's distance from the pixel
// (positive towards larger minor) times twice the line's length.
struct MidpointWalk {
  int64_t major;
  int64_t minor;
  int64_t k;
  int64_t n;
  int64_t d;
  int64_t v;
};

// The walk standing at step k.
void MidWalkSeek(MidpointWalk* walk, int64_t major, int64_t minor, int64_t k);

// One step along the major axis.
inline void MidWalkStep(MidpointWalk* walk) {
  if (walk->d < 0) {
    walk->v = walk->d + walk->major;
    walk->d += 2 * walk->minor;
  } else {
    walk->v = walk->d - walk->major;
    walk->d += 2 * (walk->minor - walk->major);
    ++walk->n;
  }
  ++walk->k;
}

// The first step at which the walk stands on minor line n (0 for n <= 0; past major when the
// walk never gets there).
int64_t MidWalkFirstStepOn(int64_t major, int64_t minor, int64_t n);

// A line's minor coordinate (1/256 pixel) at the centres of the pixel lines of its major axis:
// at line i it is start + dir x ceil((offset + 256 i) x rise / run), where offset is the signed
// distance along the travel from the start to the first line's centre and rise / run the
// absolute minor and major extents (run > 0).
struct CentreSteps {
  int64_t value;
  int64_t rem;    // ceil's excess: q x run - numerator, in [0, run)
  int64_t whole;  // 256 rise div run
  int64_t part;   // 256 rise mod run
  int64_t run;
  int32_t dir;
};

void CentreStepsSeek(CentreSteps* steps, int64_t start, int32_t dir, int64_t offset, int64_t rise,
                     int64_t run, int64_t i);

inline void CentreStepsNext(CentreSteps* steps) {
  int64_t q = steps->whole;
  steps->rem -= steps->part;
  if (steps->rem < 0) {
    steps->rem += steps->run;
    ++q;
  }
  steps->value += steps->dir * q;
}

// The last line i (0 .. lines - 1) whose centre value lies at or below `limit` when the values
// grow along the lines (dir +1, rise > 0); 0 when even line 0 lies above it.
int64_t CentreStepsLastAtOrBelow(int64_t start, int64_t offset, int64_t rise, int64_t run,
                                 int64_t lines, int64_t limit);

// The length of a line of these extents.
inline double LineLength(int64_t dx, int64_t dy) {
  return std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
}

// Floor division and the low byte of 1/256-pixel coordinates: the pixel and the position in it.
inline int64_t PixelOf(int64_t v) { return v >> 8; }
inline int32_t FractionOf(int64_t v) { return int32_t(v & 255); }
