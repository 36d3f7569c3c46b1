/*
 * Sets up the equations for the slopes of a cubic spline, solves them and samples the curve.
 * FxCurveSlopes fills one row per knot and passes them to FxTridiagSolve, which turns the
 * right-hand side in `slopes` into the answer in place; FxSplineSample then hands those slopes to
 * FxSplineEvaluate. Intermediate arithmetic runs in long double, while the arrays hold floats.
 */
#include "effects/engine/spline_slopes.h"

#include <cmath>

#include "effects/engine/effect_desc.h"

namespace {

using Wide = long double;

// What counts as zero inside the system.
constexpr Wide ZERO = 1e-6L;
constexpr Wide TWO = 2.0L;
constexpr Wide THREE = 3.0L;

bool IsZero(Wide v) { return std::fabs(v) < ZERO; }

}  // namespace

int FxCurvePoints(const float* x, const float* y, float* slopes, int32_t count) {
  if (count < 3) return FX_CURVE_FIRST_FAILED;
  const size_t bytes = sizeof(float) * size_t(count);
  // A failed allocation is caught by FxCurveSlopes, which tests all four pointers before it reads
  // a point.
  FxCurveWork work = {static_cast<float*>(FxAlloc(bytes)), static_cast<float*>(FxAlloc(bytes)),
                      static_cast<float*>(FxAlloc(bytes)), static_cast<float*>(FxAlloc(bytes))};
  const int result = FxCurveSlopes(&work, x, y, slopes, count);
  FxFreeBlock(work.t0);
  FxFreeBlock(work.t1);
  FxFreeBlock(work.t2);
  FxFreeBlock(work.t3);
  return result;
}

int FxCurveSlopes(const FxCurveWork* work, const float* x, const float* y, float* slopes,
                  int32_t count) {
  if (count < 3 || !work || !work->t0 || !work->t1 || !work->t2 || !work->t3)
    return FX_CURVE_FIRST_FAILED;
  float* t1 = work->t1;
  float* t2 = work->t2;
  float* t3 = work->t3;
  const auto h = [&](int32_t i) { return Wide(x[i + 1]) - Wide(x[i]); };
  const auto delta = [&](int32_t i) { return (Wide(y[i + 1]) - Wide(y[i])) / h(i); };
  const Wide h0 = h(0), h1 = h(1);
  // `delta` divides by the interval, so both are tested before the first row uses them. The test
  // is exact: an interval of 1e-7 passes here and is turned down by the loop with the later code.
  if (h0 == 0 || h1 == 0) return FX_CURVE_FIRST_FAILED;
  t1[0] = 0;
  // The not-a-knot end makes the first two segments one cubic; the third slope is eliminated so
  // that the row fits the diagonals. At spacing 1 it reads 2 s0 + 4 s1 = 5 delta(0) + delta(1).
  t2[0] = float(h1 * (h0 + h1));
  t3[0] = float((h0 + h1) * (h0 + h1));
  slopes[0] = float((TWO * h1 + THREE * h0) * h1 * delta(0) + h0 * h0 * delta(1));
  for (int32_t i = 1; i < count - 1; ++i) {
    const Wide before = h(i - 1), after = h(i);
    if (IsZero(before) || IsZero(after)) return FX_CURVE_LATER_FAILED;
    // Equal second derivatives on both sides of knot i: at spacing 1 the row is 1, 4, 1 against 3
    // (delta(i - 1) + delta(i)).
    t1[i] = float(after);
    t2[i] = float(TWO * (before + after));
    t3[i] = float(before);
    slopes[i] = float(THREE * (after * delta(i - 1) + before * delta(i)));
  }
  const int32_t n = count - 1;
  const Wide a = h(n - 2), b = h(n - 1);
  t1[n] = float((a + b) * (a + b));
  t2[n] = float(a * (a + b));
  t3[n] = 0;
  slopes[n] = float(a * (TWO * a + THREE * b) * delta(n - 1) + b * b * delta(n - 2));
  return FxTridiagSolve(work, t1, t2, t3, slopes, count);
}

int FxTridiagSolve(const FxCurveWork* work, const float* t1, const float* t2, const float* t3,
                   float* rhs, int32_t count) {
  if (!work || !work->t0 || t2[0] == 0) return FX_CURVE_FIRST_FAILED;
  float* t0 = work->t0;
  // Elimination without row exchanges, so a pivot near zero ends it with `rhs` half reduced. t0[i]
  // keeps the divided super-diagonal of row i - 1 for the backward pass; t1, t2 and t3 stay as
  // given.
  Wide pivot = t2[0];
  rhs[0] = float(Wide(rhs[0]) / pivot);
  for (int32_t i = 1; i < count; ++i) {
    t0[i] = float(Wide(t3[i - 1]) / pivot);
    pivot = Wide(t2[i]) - Wide(t0[i]) * Wide(t1[i]);
    if (IsZero(pivot)) return FX_CURVE_LATER_FAILED;
    rhs[i] = float((Wide(rhs[i]) - Wide(t1[i]) * Wide(rhs[i - 1])) / pivot);
  }
  for (int32_t i = count - 2; i >= 0; --i)
    rhs[i] = float(Wide(rhs[i]) - Wide(rhs[i + 1]) * Wide(t0[i + 1]));
  return FX_CURVE_DONE;
}

int FxSplineEvaluate(const float* knots, const float* values, const float* slopes, int32_t count,
                     float* out, int32_t samples) {
  if (count < 2 || knots[0] > 0 || knots[count - 1] < float(samples - 1))
    return FX_CURVE_FIRST_FAILED;
  // Segment a holds the samples from where the last one ended while they stay short of its end
  // knot (the last segment: all that are left); a segment that holds none is never looked at.
  int32_t a = 0;
  for (int32_t i = 0; i < samples;) {
    while (a < count - 2 && float(i) >= knots[a + 1]) ++a;
    const Wide h = Wide(knots[a + 1]) - Wide(knots[a]);
    if (h == 0) return FX_SPLINE_ZERO_SEGMENT;
    const Wide delta = (Wide(values[a + 1]) - Wide(values[a])) / h;
    // The coefficients of t squared and t cubed, with t counted from the segment's start. Length
    // 4, values 0 to 4 and zero slopes give e = 0.75 and d = -0.125, so t = 2 yields 2, half way
    // up.
    const Wide e = (THREE * delta - TWO * slopes[a] - slopes[a + 1]) / h;
    const Wide d = (slopes[a] + slopes[a + 1] - TWO * delta) / (h * h);
    const Wide start = knots[a], value = values[a], slope = slopes[a];
    const float end = knots[a + 1];
    // With knots 0, 4, 9 and ten samples, the first segment takes samples 0 to 3 and the last
    // takes 4 to 9, its end knot included.
    const bool last = a == count - 2;
    do {
      const Wide t = Wide(float(i)) - start;
      out[i] = float(value + t * (slope + t * (e + d * t)));
      ++i;
    } while (i < samples && (last || !(float(i) >= end)));
  }
  return FX_CURVE_DONE;
}

int FxSplineSample(const FxSplineWork* work, const float* knots, const float* values,
                   int32_t count, float* out, int32_t samples) {
  if (!work || !work->slopes || count < 2 || knots[0] > 0 ||
      knots[count - 1] < float(samples - 1))
    return FX_CURVE_FIRST_FAILED;
  // Two knots pass the check above but fail here, as the slopes need three; FxSplineEvaluate alone
  // accepts two.
  if (const int result = FxCurveSlopes(&work->curve, knots, values, work->slopes, count))
    return result;
  return FxSplineEvaluate(knots, values, work->slopes, count, out, samples);
}
