#include "geometry/paths/freehand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/shell_services.h"
#include "geometry/paths/bezier.h"
#include "geometry/paths/hit_test.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/step_length.h"

namespace {

// Relative deviation of the handles from the chord in the units of the flatness factor: with
// d = 1 a piece whose handles stay within 2 % of its chord is straight.
constexpr double FLATNESS_SCALE = 100;
constexpr double HANDLE_LIMIT = 1 << 30;

// Sums over the samples of powers of the raw chord length s and of s^j X (X = sample - first
// sample); dividing by the total length S^j gives the moments of u = s / S.
struct ChordSums {
  double s[7];      // sum of s^j, j = 2 .. 6
  double sx[4][2];  // sum of s^j X, j = 1 .. 3
  double xx;        // sum of |X|^2
  double length;    // chord length up to the last sample summed
  GeoPoint last;
  int summed;  // samples taken in
};

// Moments of the parameters u of one solution.
struct Moments {
  double u[7];      // sum of u^j, j = 2 .. 6
  double ux[4][2];  // sum of u^j X, j = 1 .. 3
  double xx;
};

thread_local ChordSums g_fitSums;

void SumsReset(ChordSums* c, GeoPoint first) {
  *c = ChordSums{};
  c->last = first;
}

void SumsAdd(ChordSums* c, const GeoPoint* d, int from, int to) {
  // Summed in locals, out of reach of the wait cursor's call, so that they stay in registers.
  double s2 = c->s[2], s3 = c->s[3], s4 = c->s[4], s5 = c->s[5], s6 = c->s[6];
  double x1 = c->sx[1][0], x2 = c->sx[2][0], x3 = c->sx[3][0];
  double y1 = c->sx[1][1], y2 = c->sx[2][1], y3 = c->sx[3][1];
  double xx = c->xx, length = c->length;
  GeoPoint last = c->last;
  for (int k = from; k < to; ++k) {
    if ((k & 63) == 0) ShellWaitCursorAnimate();
    if (k > 0) length += StepLength(last, d[k]);
    last = d[k];
    const double x = double(d[k].x) - d[0].x, y = double(d[k].y) - d[0].y;
    const double p1 = length, p2 = p1 * p1, p3 = p2 * p1, p4 = p3 * p1, p5 = p4 * p1, p6 = p5 * p1;
    s2 += p2;
    s3 += p3;
    s4 += p4;
    s5 += p5;
    s6 += p6;
    x1 += p1 * x;
    y1 += p1 * y;
    x2 += p2 * x;
    y2 += p2 * y;
    x3 += p3 * x;
    y3 += p3 * y;
    xx += x * x + y * y;
  }
  c->s[2] = s2, c->s[3] = s3, c->s[4] = s4, c->s[5] = s5, c->s[6] = s6;
  c->sx[1][0] = x1, c->sx[2][0] = x2, c->sx[3][0] = x3;
  c->sx[1][1] = y1, c->sx[2][1] = y2, c->sx[3][1] = y3;
  c->xx = xx;
  c->length = length;
  c->last = last;
  c->summed = to;
}

Moments MomentsOfChords(const ChordSums& c) {
  Moments m{};
  const double S = c.length;
  double p = S * S;
  for (int j = 2; j <= 6; ++j, p *= S) m.u[j] = c.s[j] / p;
  p = S;
  for (int j = 1; j <= 3; ++j, p *= S) {
    m.ux[j][0] = c.sx[j][0] / p;
    m.ux[j][1] = c.sx[j][1] / p;
  }
  m.xx = c.xx;
  return m;
}

Moments MomentsOfParams(const GeoPoint* d, const double* u, int n) {
  Moments m{};
  for (int k = 0; k < n; ++k) {
    const double x = double(d[k].x) - d[0].x, y = double(d[k].y) - d[0].y;
    double p = u[k];
    for (int j = 1; j <= 6; ++j, p *= u[k]) {
      if (j >= 2) m.u[j] += p;
      if (j <= 3) {
        m.ux[j][0] += p * x;
        m.ux[j][1] += p * y;
      }
    }
    m.xx += x * x + y * y;
  }
  return m;
}

double Dot(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

// Sums of b1 = u (1 - u)^2, b2 = u^2 (1 - u) and h = 3u^2 - 2u^3 products, from the moments.
struct BasisSums {
  double b1b1, b1b2, b2b2, b1h, b2h, hh;
  double b1x[2], b2x[2], hx[2];
};

BasisSums BasisOf(const Moments& m) {
  const double* u = m.u;
  BasisSums b;
  b.b1b1 = u[2] - 4 * u[3] + 6 * u[4] - 4 * u[5] + u[6];
  b.b1b2 = u[3] - 3 * u[4] + 3 * u[5] - u[6];
  b.b2b2 = u[4] - 2 * u[5] + u[6];
  b.b1h = 3 * u[3] - 8 * u[4] + 7 * u[5] - 2 * u[6];
  b.b2h = 3 * u[4] - 5 * u[5] + 2 * u[6];
  b.hh = 9 * u[4] - 12 * u[5] + 4 * u[6];
  for (int k = 0; k < 2; ++k) {
    b.b1x[k] = m.ux[1][k] - 2 * m.ux[2][k] + m.ux[3][k];
    b.b2x[k] = m.ux[2][k] - m.ux[3][k];
    b.hx[k] = 3 * m.ux[2][k] - 2 * m.ux[3][k];
  }
  return b;
}

// The handle `from` + f t, each offset truncated toward zero; false when it leaves the range
// of coordinates.
bool HandleAt(GeoPoint from, GeoPoint t, double f, GeoPoint* out) {
  const double x = from.x + std::trunc(t.x * f), y = from.y + std::trunc(t.y * f);
  if (!(std::fabs(x) <= HANDLE_LIMIT && std::fabs(y) <= HANDLE_LIMIT)) return false;
  *out = GeoPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
  return true;
}

// Solves for the handles along t0 and t1; false for a singular system.
bool SolveHandles(const BasisSums& b, GeoPoint t0, GeoPoint t1, BezCubic* out) {
  const double wx = double(out->p[3].x) - out->p[0].x, wy = double(out->p[3].y) - out->p[0].y;
  const double c11 = b.b1b1 * Dot(t0.x, t0.y, t0.x, t0.y);
  const double c12 = b.b1b2 * Dot(t0.x, t0.y, t1.x, t1.y);
  const double c22 = b.b2b2 * Dot(t1.x, t1.y, t1.x, t1.y);
  const double r1 = Dot(t0.x, t0.y, b.b1x[0], b.b1x[1]) - b.b1h * Dot(t0.x, t0.y, wx, wy);
  const double r2 = Dot(t1.x, t1.y, b.b2x[0], b.b2x[1]) - b.b2h * Dot(t1.x, t1.y, wx, wy);
  const double det = c11 * c22 - c12 * c12;
  if (c11 == 0 || det == 0) return false;
  double z2 = (c11 * r2 - c12 * r1) / det;
  if (!(z2 >= 0)) z2 = 3;
  double z1 = (r1 - c12 * z2) / c11;
  if (!(z1 >= 0)) z1 = 3;
  // A nearly singular system throws a handle off the plane: no fit either.
  GeoPoint h1, h2;
  if (!HandleAt(out->p[0], t0, z1 / 3, &h1) || !HandleAt(out->p[3], t1, z2 / 3, &h2)) return false;
  out->p[1] = h1;
  out->p[2] = h2;
  return true;
}

// Sum of squared distances of the samples from the cubic at their parameters.
double SquaredError(const BasisSums& b, double xx, const BezCubic& c) {
  const double v1[2] = {3.0 * (c.p[1].x - c.p[0].x), 3.0 * (c.p[1].y - c.p[0].y)};
  const double v2[2] = {3.0 * (c.p[2].x - c.p[3].x), 3.0 * (c.p[2].y - c.p[3].y)};
  const double w[2] = {double(c.p[3].x) - c.p[0].x, double(c.p[3].y) - c.p[0].y};
  const double yy = Dot(v1[0], v1[1], v1[0], v1[1]) * b.b1b1 +
                    Dot(v2[0], v2[1], v2[0], v2[1]) * b.b2b2 + Dot(w[0], w[1], w[0], w[1]) * b.hh +
                    2 * Dot(v1[0], v1[1], v2[0], v2[1]) * b.b1b2 +
                    2 * Dot(v1[0], v1[1], w[0], w[1]) * b.b1h +
                    2 * Dot(v2[0], v2[1], w[0], w[1]) * b.b2h;
  const double yx = Dot(v1[0], v1[1], b.b1x[0], b.b1x[1]) + Dot(v2[0], v2[1], b.b2x[0], b.b2x[1]) +
                    Dot(w[0], w[1], b.hx[0], b.hx[1]);
  const double sse = yy - 2 * yx + xx;
  return sse > 0 ? sse : 0;
}

double SquaredDistance(const GeoPoint& a, const GeoPoint& b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  return dx * dx + dy * dy;
}

// New parameters of the samples from their nearest points on an eight-chord expansion.
bool Reparametrise(const BezCubic& c, const GeoPoint* d, int n, double* u) {
  GeoPoint r[9];
  if (BezExpand(c.p, r, 8) < 0) return false;
  u[0] = 0;
  for (int k = 1; k < n; ++k) {
    int best = 0;
    double bestD = SquaredDistance(d[k], r[0]);
    for (int i = 1; i < 9; ++i) {
      const double dd = SquaredDistance(d[k], r[i]);
      if (dd < bestD) bestD = dd, best = i;
    }
    u[k] = best / 8.0;
    if (best > 0) {
      const double m = PointLineParam(d[k].x, d[k].y, &r[best], &r[best - 1]);
      if (m > 0 && m < 1) {
        u[k] = (best - m) / 8;
        continue;
      }
    }
    if (best < 8) {
      const double m = PointLineParam(d[k].x, d[k].y, &r[best], &r[best + 1]);
      if (m > 0 && m < 1) u[k] = (best + m) / 8;
    }
  }
  return true;
}

// Writes the ends of the cubic with the handles on them, which a fit that fails leaves so; true
// for 2 samples or fewer (nothing to fit).
bool SetEnds(int n, const GeoPoint* d, BezCubic* out) {
  out->p[0] = d[0];
  out->p[3] = d[n - 1];
  out->p[1] = out->p[0];
  out->p[2] = out->p[3];
  return n <= 2;
}

// The fit of n samples (3 or more) from the chord sums of all of them.
double FitFromSums(int n, const GeoPoint* d, const ChordSums& all, BezCubic* out, GeoPoint t0,
                   GeoPoint t1, int iterations) {
  if (n == 3) {
    const double third = all.length / 3;
    auto handle = [&](GeoPoint from, GeoPoint t) {
      const double len = std::hypot(double(t.x), double(t.y));
      if (len == 0) return from;
      return GeoPoint{from.x + static_cast<int32_t>(t.x / len * third),
                      from.y + static_cast<int32_t>(t.y / len * third)};
    };
    out->p[1] = handle(out->p[0], t0);
    out->p[2] = handle(out->p[3], t1);
    return 0;
  }
  if (all.length == 0) return BEZ_FIT_FAILED;

  Moments m = MomentsOfChords(all);
  BasisSums basis = BasisOf(m);
  if (!SolveHandles(basis, t0, t1, out)) return BEZ_FIT_FAILED;
  if (iterations > 1) {
    auto* u = new double[n];
    for (int it = 1; it < iterations; ++it) {
      if (!Reparametrise(*out, d, n, u)) break;
      m = MomentsOfParams(d, u, n);
      basis = BasisOf(m);
      if (!SolveHandles(basis, t0, t1, out)) {
        delete[] u;
        return BEZ_FIT_FAILED;
      }
    }
    delete[] u;
  }
  return std::sqrt(SquaredError(basis, m.xx, *out) / std::sqrt(double(n - 2)));
}

// The driver fits ever shorter runs of the samples from one start: the chord sums of the
// longest run summed so far, and those of its first multiples of SPAN_SUMS_STEP samples, from
// which a shorter run's sums go on (summing in one pass or resuming gives the same sums).
constexpr int SPAN_SUMS_STEP = 8;

struct Span {
  const GeoPoint* d;
  ChordSums head;
  std::vector<ChordSums> kept;  // kept[i]: the sums of the first i * SPAN_SUMS_STEP samples
};

void SpanStart(Span* span, const GeoPoint* d) {
  span->d = d;
  SumsReset(&span->head, d[0]);
  span->kept.clear();
  span->kept.push_back(span->head);
}

ChordSums SpanSumsOf(Span* span, int n) {
  ChordSums& head = span->head;
  while (head.summed < n) {
    const int to = std::min(n, (head.summed / SPAN_SUMS_STEP + 1) * SPAN_SUMS_STEP);
    SumsAdd(&head, span->d, head.summed, to);
    if (to % SPAN_SUMS_STEP == 0) span->kept.push_back(head);
  }
  if (head.summed == n) return head;
  ChordSums sums = span->kept[size_t(n / SPAN_SUMS_STEP)];
  SumsAdd(&sums, span->d, sums.summed, n);
  return sums;
}

// One iteration's fit of the first n samples from the span's start.
double FitSpan(Span* span, int n, BezCubic* out, GeoPoint t0, GeoPoint t1) {
  if (SetEnds(n, span->d, out)) return 0;
  return FitFromSums(n, span->d, SpanSumsOf(span, n), out, t0, t1, 1);
}

bool IsCorner(const int32_t* v, int j, int f) {
  return v[j] > 8 * f + 20 && v[j] >= v[j - 1] && v[j] >= v[j + 1];
}

}  // namespace

double BezFitPoints(int n, int first, int split, const GeoPoint* d, BezCubic* out, GeoPoint t0,
                    GeoPoint t1, int iterations) {
  if (SetEnds(n, d, out)) return 0;
  // Chord-length parameters: the kept sums grow by first .. split - 1, the rest is summed on a
  // copy.
  if (split > n) split = n;
  if (first <= 0 || first != g_fitSums.summed) {
    SumsReset(&g_fitSums, d[0]);
    first = 0;
  }
  if (split > first) SumsAdd(&g_fitSums, d, first, split);
  ChordSums all = g_fitSums;
  SumsAdd(&all, d, all.summed, n);
  return FitFromSums(n, d, all, out, t0, t1, iterations);
}

GeoPoint FreehandTangent(int i, int direction, int n, const GeoPoint* q, const int32_t* v, int f) {
  const int thr = 8 * f + 20;
  struct Wide {
    int64_t x, y;
  };
  auto diff = [&](int a, int b) { return Wide{int64_t(q[a].x) - q[b].x, int64_t(q[a].y) - q[b].y}; };
  // Long tracks far out keep the direction, within the range of points.
  auto narrow = [](Wide w) {
    while (w.x > HANDLE_LIMIT || w.x < -HANDLE_LIMIT || w.y > HANDLE_LIMIT || w.y < -HANDLE_LIMIT) {
      w.x /= 2;
      w.y /= 2;
    }
    return GeoPoint{static_cast<int32_t>(w.x), static_cast<int32_t>(w.y)};
  };
  const bool inner = i > 0 && i < n - 1;
  Wide t{0, 0};
  if (inner && !(v[i] > thr && v[i] > v[i - 1] && v[i] > v[i + 1])) {
    // Central estimate.
    const Wide d1 = diff(i + 1, i - 1);
    t = Wide{7 * d1.x, 7 * d1.y};
    if (i > 1 && i < n - 2) {
      const Wide d2 = diff(i + 2, i - 2);
      t.x += 3 * d2.x;
      t.y += 3 * d2.y;
    }
    if (direction != 1) t = Wide{-t.x, -t.y};
    return narrow(t);
  }
  // One-sided estimate.
  const int s = direction == 1 ? 1 : -1;
  if (direction == 1 ? i < n - 1 : i >= 1) t = diff(i + s, i);
  if (direction == 1 ? i < n - 2 : i > 1) {
    const Wide d2 = diff(i + 2 * s, i);
    t.x += d2.x / 2;
    t.y += d2.y / 2;
  }
  return narrow(t);
}

int FreehandNextCorner(const int32_t* v, int start, int n, int f) {
  for (int j = start + 1; j <= n - 2; ++j) {
    if (IsCorner(v, j, f)) return j;
  }
  return n - 1;
}

int FreehandSplitIndex(const int32_t* v, int start, int end) {
  int best = -1;
  for (int j = end - 1; j > start + 3; --j) {
    if (v[j] > 0 && (best < 0 || v[j] > v[best])) best = j;
  }
  return best >= 0 ? best : (start + 2 * end) / 3;
}

void FreehandBlocksBuild(FreehandCornerBlocks* blocks, const int32_t* v, int n) {
  blocks->corners = v;
  blocks->most.assign(size_t((n + FREEHAND_SPLIT_BLOCK - 1) / FREEHAND_SPLIT_BLOCK), INT32_MIN);
  for (int j = 0; j < n; ++j) {
    int32_t& most = blocks->most[size_t(j / FREEHAND_SPLIT_BLOCK)];
    if (v[j] > most) most = v[j];
  }
}

int FreehandBlocksSplit(const FreehandCornerBlocks& blocks, int start, int end) {
  const int32_t* v = blocks.corners;
  const int lo = start + 4;
  int best = -1;
  int32_t bestValue = 0;  // only positive values count
  int j = end - 1;
  for (; j >= lo && (j + 1) % FREEHAND_SPLIT_BLOCK != 0; --j) {
    if (v[j] > bestValue) bestValue = v[j], best = j;
  }
  // Whole blocks, highest first: the last of a block's largest values is its candidate.
  for (; j - FREEHAND_SPLIT_BLOCK + 1 >= lo; j -= FREEHAND_SPLIT_BLOCK) {
    const int32_t most = blocks.most[size_t(j / FREEHAND_SPLIT_BLOCK)];
    if (most <= bestValue) continue;
    best = j;
    while (v[best] != most) --best;
    bestValue = most;
  }
  for (; j >= lo; --j) {
    if (v[j] > bestValue) bestValue = v[j], best = j;
  }
  return best >= 0 ? best : (start + 2 * end) / 3;
}

int FreehandFitRun(const GeoPoint* pts, const int32_t* v, int n, GeoPoint* outPts,
                   uint8_t* outTypes, int first, int capacity, int d, int e, int f) {
  const int thr = 8 * f + 20;
  int b = first;
  int s = 0;
  if (n < 2 || b >= capacity) return 0;
  Span span;
  span.kept.reserve(size_t(n / SPAN_SUMS_STEP) + 1);
  FreehandCornerBlocks blocks;
  FreehandBlocksBuild(&blocks, v, n);
  outPts[b] = pts[0];
  outTypes[b] = NODE_MOVE | NODE_MARKED;
  ++b;
  while (s < n - 1 && b < capacity) {
    int h = FreehandNextCorner(v, s, n, f);
    int q = FreehandBlocksSplit(blocks, s, h);
    if (q <= s) q = s + 1;
    const GeoPoint t0 = FreehandTangent(s, 1, n, pts, v, f);
    SpanStart(&span, pts + s);
    BezCubic c;
    double err = FitSpan(&span, h - s + 1, &c, t0, FreehandTangent(h, 2, n, pts, v, f));
    // Too far off: try the split, then ever shorter spans, until one fits.
    while (!(err < e) && h > s + 1) {
      if (q < h) {
        err = FitSpan(&span, q - s + 1, &c, t0, FreehandTangent(q, 2, n, pts, v, f));
        if (err <= e) {
          h = q;
          break;
        }
      }
      const int nh = FreehandBlocksSplit(blocks, s, q);
      h = nh > s ? (nh < h ? nh : h - 1) : s + 1;
      q = FreehandBlocksSplit(blocks, s, h);
      if (q <= s || q > h) q = s + 1;
      err = FitSpan(&span, h - s + 1, &c, t0, FreehandTangent(h, 2, n, pts, v, f));
      if (err <= e) break;
    }
    // A flat piece is written as a line.
    double flat = 0;
    if (!(c.p[0] == c.p[3])) {
      const double chord = std::sqrt(SquaredDistance(c.p[0], c.p[3]));
      flat = FLATNESS_SCALE *
             (PointLineDistance(&c.p[1], &c.p[0], &c.p[3]) +
              PointLineDistance(&c.p[2], &c.p[0], &c.p[3])) /
             chord;
    }
    const uint8_t kind = v[h] < thr ? NODE_SMOOTH : NODE_CUSP;
    if (h == s + 1 || 2 * d > flat) {
      outPts[b] = pts[h];
      outTypes[b++] = NODE_LINE | NODE_MARKED | kind;
    } else {
      if (b + 3 > capacity) break;
      outPts[b] = c.p[1];
      outTypes[b++] = NODE_CONTROL;
      outPts[b] = c.p[2];
      outTypes[b++] = NODE_CONTROL;
      outPts[b] = pts[h];
      outTypes[b++] = NODE_CURVE | NODE_MARKED | kind;
    }
    s = h;
  }
  outTypes[b - 1] &= static_cast<uint8_t>(~NODE_KIND_MASK);
  return b - first;
}

int FreehandFit(const FreehandTrack* t, GeoPoint* outPts, uint8_t* outTypes, int capacity, int d,
                int e, int f) {
  if (!t || !outPts || !outTypes) return -1;
  return FreehandFitRun(t->points, t->corners, t->count, outPts, outTypes, 0, capacity, d, e, f);
}

int FreehandFitClosed(const FreehandTrack* t, GeoPoint* outPts, uint8_t* outTypes, int capacity,
                      int d, int e, int f) {
  const int n = FreehandFit(t, outPts, outTypes, capacity, d, e, f);
  if (n <= 0) return n;
  outTypes[0] |= NODE_CLOSED;
  outTypes[n - 1] = static_cast<uint8_t>((outTypes[n - 1] | NODE_CLOSED) & ~NODE_MARKED);
  return n;
}
