// Slopes at the knots of the cubic spline through a list of points, with not-a-knot ends, from
// a tridiagonal system; and the spline sampled at integer positions. Every array is the
// caller's; nothing returned needs freeing.
#pragma once
#include <cstdint>

// The four temporaries of the system, each at least `count` floats: t1 the sub-diagonal, t2 the
// diagonal, t3 the super-diagonal, t0 the eliminated super-diagonal factors.
struct FxCurveWork {
  float* t0;
  float* t1;
  float* t2;
  float* t3;
};

// Results of the slope routines.
enum : int { FX_CURVE_DONE = 0, FX_CURVE_FIRST_FAILED = -1, FX_CURVE_LATER_FAILED = 254 };

// The slopes at the `count` points (x, y) into `slopes`, with temporaries of its own: 0; -1 when
// fewer than three points are given (nothing is read), the first or second interval is zero or
// memory runs out; 254 for a later zero interval or pivot (the slopes are then incomplete).
int FxCurvePoints(const float* x, const float* y, float* slopes, int32_t count);
// As FxCurvePoints with the caller's temporaries (-1 when one is missing).
int FxCurveSlopes(const FxCurveWork* work, const float* x, const float* y, float* slopes,
                  int32_t count);
// Solves the system (t1, t2, t3) with the right-hand side in `rhs`, which receives the
// solution; the work record's t0 takes the factors. Results as FxCurveSlopes.
int FxTridiagSolve(const FxCurveWork* work, const float* t1, const float* t2, const float* t3,
                   float* rhs, int32_t count);

// The temporaries and the slopes of one spline.
struct FxSplineWork {
  FxCurveWork curve;
  float* slopes;
};

// Results of the sampling beyond those of the slopes.
enum : int { FX_SPLINE_ZERO_SEGMENT = -2 };

// The spline through the knots (positions rising, the first at or below 0 and the last at or
// above samples - 1) evaluated at the integer positions 0 .. samples - 1 into `out`: 0; -1 when
// the work arrays are missing or the knots do not cover the samples, -2 for a segment of zero
// length, or the slopes' failure.
int FxSplineSample(const FxSplineWork* work, const float* knots, const float* values,
                   int32_t count, float* out, int32_t samples);
// The evaluation alone, with slopes already in `slopes`: the same checks of the knots, then the
// cubic Hermite segments.
int FxSplineEvaluate(const float* knots, const float* values, const float* slopes, int32_t count,
                     float* out, int32_t samples);
