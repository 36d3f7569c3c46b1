/*
 * Turns two end points into a start, a direction and a closed rule for where each run begins, so
 * that a row is found without stepping along the line. SegPixelsInit must run first: it fills the
 * extents, the slice constants and the trimmed range, which the queries then only read. RunStart
 * maps a run to its first offset, RunOf inverts that by bisection, and AlongX turns a step count
 * into a column.
 */
#include "raster/painting/segment_pixels.h"

#include <algorithm>

namespace {

using Wide = __int128;

// Integer division truncates toward zero, so a negative quotient with a remainder is lowered by
// one: -1 / 4 gives 0 and becomes -1. Needs d > 0.
int64_t FloorDiv(Wide n, int64_t d) {
  const Wide q = n / d;
  return static_cast<int64_t>((n % d != 0 && n < 0) ? q - 1 : q);
}

// The offset at which run k starts, for k = 0 .. minor + 1.
int64_t RunStart(const SegmentPixels* s, int64_t k) {
  if (k <= 0) return 0;
  if (k > s->minor) return s->major + 1;
  if (s->minor == s->major) return k;
  // Middle runs 1 .. j each add `whole` pixels and one more whenever the error passes 0. With a
  // remainder the error stays in (-adjustDown, 0] between runs, so the extras so far are a
  // ceiling; without one there are none.
  const int64_t j = k - 1;
  // Extents 7 and 2 give whole 3, adjustUp 2, adjustDown 4, error -1 and firstRun 2. Run 2 has j =
  // 1, the ceiling of 1 / 4 is one extra, and it starts at 2 + 3 + 1 = 6. The product can pass 64
  // bits, hence Wide. With no remainder and an even whole the ceiling would be -1, so that case is
  // set apart.
  const int64_t extras =
      s->adjustUp == 0
          ? 0
          : -FloorDiv(-(Wide{s->error} + Wide{j} * s->adjustUp), s->adjustDown);
  return s->firstRun + j * s->whole + extras;
}

// The run holding offset t (0 <= t <= major).
int64_t RunOf(const SegmentPixels* s, int64_t t) {
  if (s->minor == 0) return 0;
  if (s->minor == s->major) return t;
  int64_t lo = 0, hi = s->minor;
  while (lo < hi) {
    // Rounding up makes lo = mid advance even when hi = lo + 1; RunStart(lo) <= t holds
    // throughout.
    const int64_t mid = lo + (hi - lo + 1) / 2;
    if (RunStart(s, mid) <= t) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

int32_t AlongX(const SegmentPixels* s, int64_t steps) {
  return static_cast<int32_t>(s->x0 + s->xStep * steps);
}

}  // namespace

bool SegPixelsInit(SegmentPixels* seg, const POINT* p, const POINT* q, int32_t skipP,
                   int32_t skipQ) {
  POINT a = *p, b = *q;
  int64_t s0 = std::max(skipP, 0), s1 = std::max(skipQ, 0);
  if (b.y < a.y) {
    std::swap(a, b);
    std::swap(s0, s1);
  }
  const int64_t dx = int64_t{b.x} - a.x;
  const int64_t dy = int64_t{b.y} - a.y;
  const int64_t adx = dx < 0 ? -dx : dx;
  *seg = {};
  seg->x0 = a.x;
  seg->y0 = a.y;
  seg->xStep = dx < 0 ? -1 : 1;
  seg->majorX = adx > dy;
  seg->major = std::max(adx, dy);
  seg->minor = std::min(adx, dy);
  const int64_t m = seg->minor, big = seg->major;
  seg->first = s0;
  seg->last = big - s1;
  if (SegPixelsSloped(seg)) {
    SegPixelsSlices(seg);
    // Skips shorten the first and the last run only.
    const int64_t lastStart = RunStart(seg, m);
    // With extents 7 and 2, skips of 5 and 9 leave offsets 2 .. 5, the middle run. With minor = 1
    // the end runs are neighbours, and skipping both leaves first = last + 1.
    seg->first = std::min(s0, seg->firstRun);
    seg->last = std::max(big - s1, lastStart - 1);
  }
  seg->firstRunIndex = RunOf(seg, seg->first);
  seg->lastRunIndex = RunOf(seg, seg->last);
  return seg->first <= seg->last;
}

void SegPixelsSlices(SegmentPixels* seg) {
  const int64_t m = seg->minor, big = seg->major;
  seg->whole = big / m;
  seg->adjustUp = 2 * (big % m);
  seg->adjustDown = 2 * m;
  seg->error = big % m - 2 * m + (seg->whole % 2 ? m : 0);
  seg->firstRun = seg->whole / 2 + 1 - (seg->adjustUp == 0 && seg->whole % 2 == 0 ? 1 : 0);
}

bool SegPixelsSloped(const SegmentPixels* seg) {
  return seg->minor != 0 && seg->minor != seg->major;
}

void SegPixelsBounds(const SegmentPixels* seg, RectL* out) {
  int32_t xa, xb, ya, yb;
  if (seg->majorX) {
    xa = AlongX(seg, seg->first);
    xb = AlongX(seg, seg->last);
    ya = static_cast<int32_t>(seg->y0 + seg->firstRunIndex);
    yb = static_cast<int32_t>(seg->y0 + seg->lastRunIndex);
  } else {
    xa = AlongX(seg, seg->firstRunIndex);
    xb = AlongX(seg, seg->lastRunIndex);
    ya = static_cast<int32_t>(seg->y0 + seg->first);
    yb = static_cast<int32_t>(seg->y0 + seg->last);
  }
  *out = {std::min(xa, xb), yb, std::max(xa, xb), ya};
}

bool SegPixelsRow(const SegmentPixels* seg, int32_t y, int32_t* xa, int32_t* xb) {
  const int64_t row = int64_t{y} - seg->y0;
  int64_t ta, tb;
  if (seg->majorX) {
    if (row < seg->firstRunIndex || row > seg->lastRunIndex) return false;
    ta = std::max(RunStart(seg, row), seg->first);
    tb = std::min(RunStart(seg, row + 1) - 1, seg->last);
    // A level segment skipped away entirely still has run 0 as both indices, so its emptiness
    // shows only here.
    if (ta > tb) return false;
  } else {
    if (row < seg->first || row > seg->last) return false;
    ta = tb = RunOf(seg, row);
  }
  const int32_t a = AlongX(seg, ta), b = AlongX(seg, tb);
  *xa = std::min(a, b);
  *xb = std::max(a, b);
  return true;
}

int64_t SegPixelsRunStart(const SegmentPixels* seg, int64_t k) { return RunStart(seg, k); }

// Steps along the major axis alone, keeping the last run's row or column, even on a diagonal.
POINT SegPixelsBeyondEnd(const SegmentPixels* seg) {
  const int64_t k = seg->lastRunIndex;
  if (seg->majorX) {
    return {AlongX(seg, seg->last + 1), static_cast<LONG>(seg->y0 + k)};
  }
  return {AlongX(seg, k), static_cast<LONG>(seg->y0 + seg->last + 1)};
}
