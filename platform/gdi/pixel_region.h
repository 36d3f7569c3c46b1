// Sets of pixels as horizontal bands of spans: the engine under region objects and clipping.
// Bands are sorted top-down and never touch with equal spans; spans in a band are sorted,
// disjoint and not adjacent; right and bottom edges are exclusive.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

struct RgnBand {
  int top;
  int bottom;
  uint32_t first;  // index of the band's first span in `xs` (pairs of x0, x1)
  uint32_t count;
};

struct PixelRegion {
  std::vector<RgnBand> bands;
  std::vector<int> xs;
  RECT box = {0, 0, 0, 0};
};

// Ways of combining two sets (the values of CombineRgn).
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

void RgnSetEmpty(PixelRegion* region);
// The rectangle with its corners put in order; empty when it has no area.
void RgnSetRect(PixelRegion* region, RECT rect);
// NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
int RgnKind(const PixelRegion& region);
// out = a op b (RGN_COPY: a); `out` may be `a` or `b`.
void RgnCombine(PixelRegion* out, const PixelRegion& a, const PixelRegion& b, int op);
void RgnOffset(PixelRegion* region, int dx, int dy);
bool RgnContains(const PixelRegion& region, int x, int y);
bool RgnIntersectsRect(const PixelRegion& region, const RECT& rect);
bool RgnEqual(const PixelRegion& a, const PixelRegion& b);
// Index of the band holding row y, or -1.
int RgnBandAt(const PixelRegion& region, int y);

// Calls run(a, e) for each part [a, e) of the span [x0, x1) that lies in band `band`, left to
// right.
template <typename Run>
void RgnBandRuns(const PixelRegion& region, int band, int x0, int x1, Run&& run) {
  const RgnBand& b = region.bands[band];
  for (uint32_t i = 0; i < b.count; ++i) {
    const int a = std::max(x0, region.xs[2 * (b.first + i)]);
    const int e = std::min(x1, region.xs[2 * (b.first + i) + 1]);
    if (a < e) run(a, e);
  }
}

// The same for row y; nothing when the row is outside the region.
template <typename Run>
void RgnRowRuns(const PixelRegion& region, int y, int x0, int x1, Run&& run) {
  const int band = RgnBandAt(region, y);
  if (band >= 0) RgnBandRuns(region, band, x0, x1, run);
}

// Calls span(y, x0, x1) for every span of every row of the region, top-down.
template <typename Span>
void RgnRowSpans(const PixelRegion& region, Span&& span) {
  for (const RgnBand& band : region.bands) {
    for (int y = band.top; y < band.bottom; ++y) {
      for (uint32_t i = 0; i < band.count; ++i)
        span(y, region.xs[2 * (band.first + i)], region.xs[2 * (band.first + i) + 1]);
    }
  }
}

// Collects spans row by row in any order, overlapping or not, and makes the set of them.
class RgnBuilder {
 public:
  void AddSpan(int y, int x0, int x1);  // x1 exclusive; empty spans are ignored
  void Finish(PixelRegion* out);

 private:
  struct Span {
    int y, x0, x1;
  };
  std::vector<Span> spans_;
  bool sorted_ = true;  // the spans so far came in row order, left to right within a row
};
