#include "raster/fills/atan_table.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// atan(x) for 0 <= x <= 1: above tan(pi / 8) through atan(x) = pi / 4 + atan((x - 1) / (x + 1)),
// which leaves an argument of at most 0.415 for the series; forty terms reach double precision.
constexpr double AtanUnit(double x) {
  double base = 0.0;
  if (x > 0.41421356237309503) {
    base = kPi / 4;
    x = (x - 1.0) / (x + 1.0);
  }
  const double square = x * x;
  double power = x, sum = 0.0;
  for (int n = 0; n < 40; ++n, power *= square) sum += (n % 2 ? -power : power) / (2 * n + 1);
  return base + sum;
}

constexpr std::array<int16_t, ATAN_TABLE_STEPS + 1> BuildAtanTable() {
  std::array<int16_t, ATAN_TABLE_STEPS + 1> table{};
  for (int32_t i = 0; i <= ATAN_TABLE_STEPS; ++i) {
    table[i] = int16_t(AtanUnit(double(i) / ATAN_TABLE_STEPS) * 23040 / (2 * kPi));
  }
  return table;
}

}  // namespace

constexpr std::array<int16_t, ATAN_TABLE_STEPS + 1> g_atanTable = BuildAtanTable();
