/*
 * Edits a fountain's colour stops together with a parallel array of selection flags, and converts
 * between stop positions and pixels on the bar. Stops and flags share indexes, so code that shifts
 * or sorts the stops must also shift or rebuild the flags. Adding builds on placing: the new stop
 * is appended, selected alone, then moved to its position, where merging and sorting happen. The
 * first and last slots count as the ends, which relies on the stops being sorted.
 */
#include "tools/settings/fountain_dialog_stops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "color/ramp.h"

namespace {

void RemoveStop(FountainDesc* f, FountainStopSelection* s, int stop) {
  const int count = f->stopCount;
  for (int i = stop; i + 1 < count; ++i) {
    f->stops[i] = f->stops[i + 1];
    s->on[i] = s->on[i + 1];
  }
  // Clears the vacated slot's flag, so that a stop appended there later does not start out
  // selected.
  s->on[count - 1] = 0;
  --f->stopCount;
}

bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

int FountainFirstSelected(const FountainDesc& f, const FountainStopSelection& s) {
  for (int i = 0; i < f.stopCount; ++i)
    if (s.on[i]) return i;
  return -1;
}

int FountainSelectedCount(const FountainDesc& f, const FountainStopSelection& s) {
  int n = 0;
  for (int i = 0; i < f.stopCount; ++i) n += s.on[i] ? 1 : 0;
  return n;
}

void FountainSelectOnly(FountainStopSelection* s, int stop) {
  std::memset(s->on, 0, sizeof s->on);
  if (stop >= 0 && stop < FOUNTAIN_MAX_STOPS) s->on[stop] = 1;
}

void FountainPlaceStop(FountainDesc* f, FountainStopSelection* s, int position) {
  const int moved = FountainFirstSelected(*f, *s);
  if (moved < 0) return;
  f->stops[moved].position = int16_t(position);
  for (int j = 0; j < f->stopCount; ++j) {
    if (j == moved || f->stops[j].position != position) continue;
    // The other stop keeps its slot (an end stays an end) and takes the moved colour.
    f->stops[j].color = f->stops[moved].color;
    // The removal shifts later stops down, so `moved` and `j` may no longer name the same stops
    // and the loop has to end here.
    RemoveStop(f, s, moved);
    break;
  }
  std::stable_sort(f->stops, f->stops + f->stopCount,
                   [](const FountainStop& a, const FountainStop& b) {
                     return a.position < b.position;
                   });
  // The sort moves stops without their flags, so the selection is rebuilt from the position, with
  // unused slots cleared.
  for (int i = 0; i < FOUNTAIN_MAX_STOPS; ++i)
    s->on[i] = i < f->stopCount && f->stops[i].position == position;
}

int FountainAddStop(FountainDesc* f, FountainStopSelection* s, int position, int steps) {
  if (f->stopCount < 2 || f->stopCount >= FOUNTAIN_MAX_STOPS || position < 1 || position > 99 ||
      steps < 1)
    return 0;
  // The last stop's colour is the fallback when the ramp cannot be built.
  FountainStop added = f->stops[f->stopCount - 1];
  FountainDesc ramp = *f;
  ramp.steps = int16_t(steps);
  MemBlock* block = nullptr;
  if (ClrFountainRamp(0, &ramp, steps, &block)) {
    // Position 50 with 100 steps gives 49.5, cut to entry 49; the clamp covers short ramps.
    const int index = std::clamp(int(position * steps / 100.0 - 0.5), 0, steps - 1);
    added.color = static_cast<const ColorRec*>(MemBlockLock(block))[index];
    added.color.name = nullptr;
    MemBlockRelease(&block);
  }
  // When a stop already sits at the position, placing merges the two and the count drops back.
  const int stop = f->stopCount++;
  f->stops[stop] = added;
  FountainSelectOnly(s, stop);
  FountainPlaceStop(f, s, position);
  return 1;
}

int FountainDeleteStops(FountainDesc* f, FountainStopSelection* s) {
  int deleted = 0;
  // Runs downwards so that a removal shifts only stops already visited.
  for (int i = f->stopCount - 2; i >= 1; --i) {
    if (!s->on[i]) continue;
    RemoveStop(f, s, i);
    ++deleted;
  }
  FountainSelectOnly(s, 0);
  return deleted;
}

RECT FountainStopTrack(const FountainStopBar& bar) {
  RECT t = bar.client;
  t.left += bar.half;
  // For a client 0..109 and half 4 the track is 4..104, so the marker at 100 covers 100..109 and
  // ends flush with the client.
  t.right -= bar.half + 1;
  return t;
}

RECT FountainStopMarker(const FountainStopBar& bar, int position) {
  const RECT t = FountainStopTrack(bar);
  const int x = t.left + position * (t.right - t.left) / 100;
  return {x - bar.half, bar.client.top, x + bar.half + 1, bar.client.bottom};
}

int FountainStopHit(const FountainStopBar& bar, const FountainDesc& f, POINT point) {
  int best = -1, bestDistance = bar.half + 2;
  for (int i = 1; i + 1 < f.stopCount; ++i) {
    const int position = f.stops[i].position;
    POINT p = point;
    // The markers next to the end squares are tested with the point moved one pixel towards
    // the end, so the squares' outer edges still reach the ends.
    if (position == 1) p.x -= 1;
    if (position == 99) p.x += 1;
    const RECT r = FountainStopMarker(bar, position);
    if (!Inside(r, p)) continue;
    const int distance = std::abs(p.x - (r.left + bar.half));
    // On equal distances the lower index wins.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  if (best >= 0) return best;
  if (Inside(FountainStopMarker(bar, 0), point)) return 0;
  if (Inside(FountainStopMarker(bar, 100), point)) return f.stopCount - 1;
  return -1;
}

int FountainStopPosition(const FountainStopBar& bar, POINT point) {
  const RECT t = FountainStopTrack(bar);
  // At least 1, as it is a divisor below.
  const int width = std::max(1, int(t.right - t.left));
  const int x = std::clamp(int(point.x), int(t.left), int(t.right));
  return std::clamp((x - int(t.left)) * 100 / width, 1, 99);
}
