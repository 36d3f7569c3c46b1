// The rulers' arithmetic, free of windows: the nice major step for a scale, the subdivisions of
// a unit and their tick heights, the mapping between device positions and ruler values, and
// the label texts of the major ticks.
#pragma once
#include <cstdint>
#include <string>

// Thickness factor over the label font's base height, the wanted major-step spacing, the least
// subdivision spacing (pixels), and the scale below which no ticks are drawn.
inline constexpr double RULER_K = 1.6;
inline constexpr double RULER_P0 = 80.0;
inline constexpr double RULER_P1 = 4.0;
inline constexpr double RULER_S0 = 1e-6;

struct RulerStep {
  int32_t base;
  int32_t exponent;
  int32_t multiplier;
  int64_t power;  // base to the exponent's magnitude
  double step;    // base^exponent x multiplier
};

// For x >= 1 the largest e >= 0 with b^e <= x; for x < 1 the largest e < 0 with b^e below x.
int RulerFloorExponent(int base, double x);
// The smallest divisor of b above m; 0 when m >= b.
int RulerNextDivisor(int base, int m);
// The smallest step b^e x m (m a divisor of b) that reaches the target.
RulerStep RulerNiceStep(int base, double target);
// 8 for inches and yards, 6 for units counted in sixes or twelves, 10 for the rest.
int RulerSubdivisionsForUnit(int unit);
// Height of subdivision tick j (1 to n - 1) in sixteenths of the major tick.
int RulerTickHeight(int n, int j);
// Divides numerator and denominator by their common divisors.
void RulerReduceFraction(int64_t* numerator, int64_t* denominator);

// One axis: unit, resolution, scale and the owner position of the value 0.
struct RulerAxis {
  int unit;
  double resolution;
  double scale;
  double origin;
};
double RulerValueAt(const RulerAxis& axis, double device);
// Rounded half away from zero.
int RulerDeviceOf(const RulerAxis& axis, double value);

// The major step of an axis with n subdivisions, doubled until a subdivision is at least P1
// pixels; false (no ticks) below the scale S0.
bool RulerComputeStep(const RulerAxis& axis, int n, RulerStep* step, double* stepPx);

// The label of major index i: the text and the offset of its anchor from the tick.
struct RulerLabel {
  std::string text;
  std::string before;  // with a suffix: the digits before it, for measuring the anchor
  std::string suffix;
};
// Labels carry no sign. Style 0 (or 2 with ten subdivisions) puts the unit's suffix in place of
// the decimal point; style 1 (or 2 otherwise) writes fractions of the step's base.
RulerLabel RulerLabelText(int64_t index, const RulerStep& step, int labelStyle, int n,
                          const char* suffix);
// The least k with k x room >= width (labels on every k-th major tick); 1 when there is no
// room at all, since the labels never overlap anyway.
int RulerLabelEvery(int labelWidth, int room);
