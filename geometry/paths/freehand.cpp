/*
 * Collects points into a growable track and rates how sharply the path turns at each of them. A
 * value needs two neighbours on either side, so appending fills it in two points late and leaves
 * the last two at 0. The spaced append puts interpolated points into wide gaps and goes through
 * the plain append, which drops repeats and grows the buffers. Building from an outline sizes the
 * track first, appends the points and then closes the ring, where the values at the seam are
 * computed with neighbours from both ends.
 */
#include "geometry/paths/freehand.h"

#include <cmath>
#include <cstring>

#include "foundation/memory/memory.h"
#include "geometry/paths/step_length.h"

namespace {

// Weights of the corner measure: a fourth difference gates, a second-derivative and a
// first-derivative estimate give the turn per sample in hundredths of a radian.
constexpr double CORNER_A1 = -4, CORNER_A0 = 6;
constexpr double CORNER_B1 = 2, CORNER_B0 = -3;
constexpr double CORNER_C1 = 2;
// Scales to hundredths: for evenly spaced samples b is 6 times the second derivative and c is 8
// times the first, so the quotient is 6 * 8 / 64 = 3/4 of the turn, and 3/4 * 400/3 = 100.
constexpr double CORNER_K = 400.0 / 3.0;
constexpr double CORNER_CAP = 1e7;
constexpr int32_t CORNER_RING_OF_FOUR = 250;

// The corner value of q[2] from the five points q[0] .. q[4].
int32_t CornerOf(const GeoPoint* const q[5]) {
  double a[2], b[2], c[2];
  for (int k = 0; k < 2; ++k) {
    auto v = [&](int j) { return double(k == 0 ? q[j]->x : q[j]->y); };
    a[k] = v(4) + v(0) + CORNER_A1 * (v(3) + v(1)) + CORNER_A0 * v(2);
    b[k] = v(4) + v(0) + CORNER_B1 * (v(3) + v(1) + CORNER_B0 * v(2));
    c[k] = v(4) - v(0) + CORNER_C1 * (v(3) - v(1));
  }
  // The fourth difference vanishes on evenly spaced straight runs and on samples of any cubic,
  // which therefore rate 0.
  if (a[0] * a[0] + a[1] * a[1] <= 0) return 0;
  const double len = c[0] * c[0] + c[1] * c[1];
  if (len == 0) return 0;
  // The cross product over the squared length does not depend on scale. A right angle through
  // (-20,0), (-10,0), (0,0), (0,10), (0,20) gives b = (-40,40), c = (40,40) and the value 133.
  const double d = std::fabs(CORNER_K * (b[0] * c[1] - c[0] * b[1]) / len);
  // Values above the cap become the largest int32, so the conversion from double stays in range.
  return d > CORNER_CAP ? 2147483647 : static_cast<int32_t>(d);
}

int32_t CornerAt(const GeoPoint* pts, int i0, int i1, int i2, int i3, int i4) {
  const GeoPoint* q[5] = {&pts[i0], &pts[i1], &pts[i2], &pts[i3], &pts[i4]};
  return CornerOf(q);
}

bool Grow(FreehandTrack* t) {
  if (t->growth <= 0) return false;
  const int cap = t->capacity + t->growth;
  auto* pts = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * cap));
  auto* cv = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * cap));
  // Both buffers must exist before the track is touched, so a failure leaves its points and
  // capacity intact.
  if (!pts || !cv) {
    MemFree(pts);
    MemFree(cv);
    return false;
  }
  if (t->count > 0) {
    std::memcpy(pts, t->points, sizeof(GeoPoint) * t->count);
    std::memcpy(cv, t->corners, sizeof(int32_t) * t->count);
  }
  MemFree(t->points);
  MemFree(t->corners);
  t->points = pts;
  t->corners = cv;
  t->capacity = cap;
  return true;
}

}  // namespace

int32_t FreehandCornerValue(int i, const GeoPoint* pts) {
  // The first two points have no full neighbourhood. The caller must make sure that i + 2 exists.
  if (i < 2) return 0;
  return CornerAt(pts, i - 2, i - 1, i, i + 1, i + 2);
}

int PointsStepCount(GeoPoint a, GeoPoint b, int step) {
  if (step <= 0) return 0;
  // Counts whole steps only: a length of 35 with step 10 gives 3.
  return static_cast<int>(StepLength(a, b) / step);
}

FreehandTrack* FreehandCreate(int capacity, int growth) {
  if (capacity < 1) capacity = 1;
  auto* t = static_cast<FreehandTrack*>(MemAlloc(sizeof(FreehandTrack)));
  if (!t) return nullptr;
  t->points = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * capacity));
  t->corners = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * capacity));
  if (!t->points || !t->corners) {
    // Both pointers are assigned by now, which is all that FreehandFree reads from the track.
    FreehandFree(t);
    return nullptr;
  }
  t->capacity = capacity;
  t->growth = growth;
  t->count = 0;
  return t;
}

void FreehandFree(FreehandTrack* track) {
  if (!track) return;
  MemFree(track->points);
  MemFree(track->corners);
  MemFree(track);
}

int FreehandAppend(FreehandTrack* t, int32_t x, int32_t y) {
  if (!t) return 0;
  // A repeat counts as success, so a resting pointer does not add points without direction.
  if (t->count > 0 && t->points[t->count - 1] == GeoPoint{x, y}) return 1;
  if (t->count + 1 > t->capacity && !Grow(t)) return 0;
  t->points[t->count] = GeoPoint{x, y};
  t->corners[t->count] = 0;
  const int n = ++t->count;
  if (n > 2) {
    // The new point completes the neighbourhood of the one two places earlier: at n = 5, index 2
    // is rated from points 0..4.
    t->corners[n - 3] = FreehandCornerValue(n - 3, t->points);
    t->corners[n - 2] = 0;
    t->corners[n - 1] = 0;
  }
  return 1;
}

int FreehandAppendSpaced(FreehandTrack* t, int32_t x, int32_t y, int step) {
  if (!t) return 0;
  if (step > 0 && t->count > 0) {
    // Copied by value, because an append in the loop can replace the points array.
    const GeoPoint last = t->points[t->count - 1];
    const int k = PointsStepCount(GeoPoint{x, y}, last, step);
    for (int i = 1; i <= k; ++i) {
      // The k points cut the gap into k + 1 equal parts: from x = 0 to 35 with step 10 they lie at
      // 8, 17 and 26, before 35 itself is appended.
      const int32_t px = static_cast<int32_t>((int64_t(i) * x + int64_t(k + 1 - i) * last.x) / (k + 1));
      const int32_t py = static_cast<int32_t>((int64_t(i) * y + int64_t(k + 1 - i) * last.y) / (k + 1));
      if (!FreehandAppend(t, px, py)) return 0;
      // Interpolated points are not corners.
      if (i != 2 && t->count >= 3) t->corners[t->count - 3] = 0;
    }
  }
  return FreehandAppend(t, x, y);
}

int FreehandLastPoint(const FreehandTrack* t, GeoPoint* out) {
  if (!t || !out || t->count == 0) return 0;
  *out = t->points[t->count - 1];
  return 1;
}

int FreehandNodeCount(const FreehandTrack* t) { return t ? 2 * t->count : -1; }

FreehandTrack* FreehandFromPointsRaw(const GeoPoint* pts, int n, int step, int growth, int extra) {
  if (!pts || n < 0) return nullptr;
  int64_t cap = int64_t(n) + extra;
  // Adds the points the spacing will fill in, so the buffers are sized before the first append.
  for (int i = 1; i < n; ++i) cap += PointsStepCount(pts[i - 1], pts[i], step);
  // Tested in 64 bits before the cast, so neither the int capacity nor the byte size can overflow.
  if (cap > 0x7fffffff / int64_t(sizeof(GeoPoint))) return nullptr;
  FreehandTrack* t = FreehandCreate(static_cast<int>(cap), growth);
  if (!t) return nullptr;
  for (int i = 0; i < n; ++i) {
    if (!FreehandAppendSpaced(t, pts[i].x, pts[i].y, step)) {
      FreehandFree(t);
      return nullptr;
    }
  }
  return t;
}

FreehandTrack* FreehandFromPoints(const GeoPoint* pts, int n, int step, int growth, int closed) {
  if (!pts || n < 2) return nullptr;
  const int c = PointsStepCount(pts[0], pts[1], step);
  const int g = PointsStepCount(pts[0], pts[n - 1], step);
  // Closing by appending the start again needs g filled points and one more entry.
  FreehandTrack* t = FreehandFromPointsRaw(pts, n, step, growth, closed ? g + 1 : 0);
  if (!t || !FreehandFinish(t, closed, step)) {
    FreehandFree(t);
    return nullptr;
  }
  // FreehandFinish rates points 1 and count - 2 without regard to how they arose. With c > 0,
  // point 1 was interpolated between the first two outline points, so its value is cleared
  // afterwards.
  if (c > 0) t->corners[1] = 0;
  if (g > 0) t->corners[t->count - 2] = 0;
  return t;
}

int FreehandFinish(FreehandTrack* t, int mode, int step) {
  if (!t || t->count <= 2) return 0;
  if (mode == 1) {
    if (!FreehandAppendSpaced(t, t->points[0].x, t->points[0].y, step)) return 0;
  } else {
    // Merging makes the first and last entries one point, so four entries are needed for three
    // distinct ones.
    if (t->count < 4) return 0;
    GeoPoint& a = t->points[0];
    GeoPoint& b = t->points[t->count - 1];
    const GeoPoint mid{static_cast<int32_t>((int64_t(a.x) + b.x) / 2),
                       static_cast<int32_t>((int64_t(a.y) + b.y) / 2)};
    a = b = mid;
  }
  const int n = t->count;
  // Three distinct points cannot supply the five that the measure needs, so all entries get one
  // fixed value.
  if (n == 4) {
    for (int i = 0; i < 4; ++i) t->corners[i] = CORNER_RING_OF_FOUR;
    return 1;
  }
  if (n < 5) return 1;
  // The seam as on a ring: the last point stands for the first.
  const GeoPoint* p = t->points;
  // Index n - 1 repeats index 0, so neighbours across the seam skip one of the two. With n = 6,
  // point 0 uses 3, 4, 0, 1, 2 and point 4 uses 2, 3, 4, 5, 1.
  t->corners[0] = CornerAt(p, n - 3, n - 2, 0, 1, 2);
  t->corners[1] = CornerAt(p, n - 2, 0, 1, 2, 3);
  t->corners[n - 2] = CornerAt(p, n - 4, n - 3, n - 2, n - 1, 1);
  t->corners[n - 1] = t->corners[0];
  return 1;
}
