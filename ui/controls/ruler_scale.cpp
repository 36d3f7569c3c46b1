/*
 * Chooses the spacing, heights and texts of ruler ticks by plain arithmetic, without drawing or
 * keeping state. RulerComputeStep turns an axis into a step held twice, as a double that places
 * the ticks and as integers from which RulerLabelText writes exact fractions, so the two forms
 * must change together. The mappings between owner pixels and ruler values undo one another, apart
 * from rounding to whole pixels.
 */
#include "ui/controls/ruler_scale.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "foundation/units.h"

namespace {

// Targets beyond this keep their exponent from overflowing the integer power.
constexpr double LARGEST_TARGET = 1e15;
constexpr int MOST_DOUBLINGS = 64;

// Tick heights in sixteenths of the major tick, for subdivision 1 to n - 1.
constexpr int TICKS_2[] = {8};
constexpr int TICKS_3[] = {8, 8};
constexpr int TICKS_4[] = {6, 10, 6};
constexpr int TICKS_5[] = {6, 6, 6, 6};
constexpr int TICKS_6[] = {6, 6, 10, 6, 6};
// In eighths the half is tallest at 10, the quarters get 6 and the rest 4.
constexpr int TICKS_8[] = {4, 6, 4, 10, 4, 6, 4};
constexpr int TICKS_12[] = {4, 4, 6, 4, 4, 10, 4, 4, 6, 4, 4};
constexpr int TICKS_16[] = {3, 4, 3, 6, 3, 4, 3, 10, 3, 4, 3, 6, 3, 4, 3};

}  // namespace

// Needs a base of at least 2, or the first loop would not end; RulerNiceStep turns smaller ones
// away.
int RulerFloorExponent(int base, double x) {
  int e = 0;
  if (x >= 1) {
    // 250 in base 10 passes 10 and 100 and stops at 1000, giving 2.
    for (double p = base; p <= x; p *= base) ++e;
    return e;
  }
  e = -1;
  // Equality counts, so an exact power lands one lower: 0.1 in base 10 gives -2, and RulerNiceStep
  // climbs back. For x = 0 the loop ends when p underflows to 0.
  for (double p = 1.0 / base; p >= x && p > 0; p /= base) --e;
  return e;
}

int RulerNextDivisor(int base, int m) {
  // From 1, base 10 runs through 2, 5 and 10, and base 8 through 2, 4 and 8.
  for (int d = m + 1; d <= base; ++d)
    if (base % d == 0) return d;
  return 0;
}

RulerStep RulerNiceStep(int base, double target) {
  RulerStep s = {base, 0, 1, 1, 1.0};
  // Negated so that NaN is caught as well; the fallback is a step of 1.
  if (base < 2 || !(target > 0)) return s;
  if (target > LARGEST_TARGET) target = LARGEST_TARGET;
  auto value = [&s]() {
    s.power = 1;
    for (int i = 0; i < std::abs(s.exponent); ++i) s.power *= s.base;
    s.step = s.exponent >= 0 ? double(s.power) * s.multiplier : double(s.multiplier) / s.power;
  };
  s.exponent = RulerFloorExponent(base, target);
  value();
  // Base 8 with target 0.4167 starts at 1/8 and climbs over 2/8 to 4/8, a step of 0.5.
  while (s.multiplier < base && s.step < target) {
    s.multiplier = RulerNextDivisor(base, s.multiplier);
    value();
  }
  // A multiplier that reached the base is carried into the exponent: for 0.8333 in base 8, 8/8
  // becomes 8^0 x 1.
  if (s.multiplier >= base) {
    s.multiplier = 1;
    ++s.exponent;
    value();
  }
  return s;
}

int RulerSubdivisionsForUnit(int unit) {
  switch (unit) {
    case UNIT_INCH:
    case UNIT_YARD: return 8;
    case UNIT_PICA:
    case UNIT_METRE:
    case UNIT_FOOT:
    case UNIT_CICERO:
    case UNIT_DECIMETRE:
    case UNIT_TWIP: return 6;
    default: return 10;
  }
}

int RulerTickHeight(int n, int j) {
  // A j outside the table gets height 0.
  auto pick = [j](const int* table, int size) { return j >= 1 && j <= size ? table[j - 1] : 0; };
  switch (n) {
    case 2: return pick(TICKS_2, 1);
    case 3: return pick(TICKS_3, 2);
    case 4: return pick(TICKS_4, 3);
    case 5: return pick(TICKS_5, 4);
    case 6: return pick(TICKS_6, 5);
    case 8: return pick(TICKS_8, 7);
    case 12: return pick(TICKS_12, 11);
    case 16: return pick(TICKS_16, 15);
    default: return 2 * j == n ? 10 : 5;  // tens, and any other count
  }
}

void RulerReduceFraction(int64_t* numerator, int64_t* denominator) {
  // The divisor is 0 when both numbers are 0; the test below then avoids dividing by it.
  const int64_t g = std::gcd(*numerator, *denominator);
  if (g > 1) {
    *numerator /= g;
    *denominator /= g;
  }
}

double RulerValueAt(const RulerAxis& axis, double device) {
  return UnitConvert(axis.unit, UNIT_PIXEL, axis.resolution, device - axis.origin) / axis.scale;
}

// The origin is in owner pixels: with origin 100, 96 pixels to the inch and scale 2, the value 1
// inch lands at 192 + 100 = 292.
int RulerDeviceOf(const RulerAxis& axis, double value) {
  return (int)std::lround(UnitConvert(UNIT_PIXEL, axis.unit, axis.resolution, value * axis.scale) +
                          axis.origin);
}

bool RulerComputeStep(const RulerAxis& axis, int n, RulerStep* step, double* stepPx) {
  // Written so that NaN, zero and negative scales fail here, before the division.
  if (!(axis.scale >= RULER_S0) || n < 1) return false;
  const double target = UnitConvert(axis.unit, UNIT_PIXEL, axis.resolution, RULER_P0 / axis.scale);
  *step = RulerNiceStep(n, target);
  *stepPx = UnitConvert(UNIT_PIXEL, axis.unit, axis.resolution, axis.scale * step->step);
  if (!(*stepPx > 0)) return false;  // a unit that is not a length
  // This matters for n = 1, where RulerNiceStep falls back to a step of 1 at whatever scale: a
  // unit one pixel long is doubled to 4.
  for (int i = 0; *stepPx / n < RULER_P1; ++i) {
    if (i == MOST_DOUBLINGS) return false;
    *stepPx *= 2;
    step->multiplier *= 2;
    step->step *= 2;
  }
  return true;
}

RulerLabel RulerLabelText(int64_t index, const RulerStep& step, int labelStyle, int n,
                          const char* suffix) {
  const int64_t i = index < 0 ? -index : index;
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", double(i) * step.step);
  // Trailing zeros and a bare point go: whole values read as integers.
  std::string plain = text;
  // The six decimals guarantee a point, and it stops the erasing: 10.000000 becomes 10. and then
  // 10, not 1.
  plain.erase(plain.find_last_not_of('0') + 1);
  if (plain.back() == '.') plain.pop_back();
  RulerLabel label;
  const size_t point = plain.find('.');
  if (point == std::string::npos) {
    label.text = plain;
    return label;
  }
  // The value 2.5 with a suffix of cm reads 2cm5.
  if (labelStyle == 0 || (labelStyle == 2 && n == 10)) {
    label.before = plain.substr(0, point);
    label.suffix = suffix ? suffix : "";
    label.text = label.before + label.suffix + plain.substr(point + 1);
    return label;
  }
  if (step.exponent >= 0) {
    label.text = std::to_string(i * step.multiplier * step.power);
    return label;
  }
  // Index 3 with base 8, exponent -1 and multiplier 4 is 12 eighths: whole 1 and rest 4/8, written
  // as 1 1/2.
  const int64_t units = i * step.multiplier;
  const int64_t whole = units / step.power;
  int64_t rest = units % step.power, denominator = step.power;
  if (rest == 0) {
    label.text = std::to_string(whole);
    return label;
  }
  RulerReduceFraction(&rest, &denominator);
  const std::string fraction = std::to_string(rest) + "/" + std::to_string(denominator);
  label.text = whole ? std::to_string(whole) + " " + fraction : fraction;
  return label;
}

int RulerLabelEvery(int labelWidth, int room) {
  if (room <= 0 || labelWidth <= room) return 1;
  // Rounds up: width 50 and room 23 give 72 / 23 = 3. The result is never 0, so callers can divide
  // by it.
  return (labelWidth + room - 1) / room;
}
