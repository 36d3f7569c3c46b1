// The round and square nibs against the formulas evaluated pixel by pixel in doubles over the
// whole grid, for every size from 1 to 64 (one case each), flatness 0 to 99, angles 0 to 360 in
// steps of 15, softness 0, 25 and 100, with and without anti-aliasing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/tools/brushes/nib_pixels.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// Pixel (j, i) of a grid of side n, i counted from the top row: x = 2j - (n - 1),
// y = (n - 1) - 2i.
template <typename Value>
Pixels Grid(int n, Value value) {
  Pixels out(size_t(n) * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      out[size_t(n - 1 - i) * n + j] = uint8_t(value(double(2 * j - (n - 1)), double((n - 1) - 2 * i)));
  return out;
}

Pixels Round(int a, int b, int c, int d, int aa) {
  const int n = a + (aa ? 2 : 0);
  double P[256];
  for (int i = 0; i < 256; ++i)
    P[i] = d > 0 ? std::min(255.0, std::trunc((1 - std::sqrt(i / 255.0)) * 25500 / d)) : 0;
  const double theta = (c + 90) * PI / 180;
  const double f = (100 - b) / 100.0, l = 1 / f;
  const double A = l * std::cos(theta) * std::cos(theta) + std::sin(theta) * std::sin(theta);
  const double C = l * std::sin(theta) * std::sin(theta) + std::cos(theta) * std::cos(theta);
  const double X = 2 * (1 - l) * std::sin(theta) * std::cos(theta);
  return Grid(n, [&](double x, double y) {
    const double T = A * x * x + X * x * y + C * y * y;
    const double V = T * 255 / double(a * a);
    double W = V <= 0 ? 255 : V >= 255 ? 0 : d == 0 ? 255 : P[int(V)];
    if (aa) {
      const double Z = double((a + 1) * (a + 1)) - T;
      if (Z >= 0 && Z <= 4.0 * a) W = Z / (4.0 * a) * (d > 0 ? W : 255);
    }
    return std::trunc(W);
  });
}

Pixels Square(int a, int b, int c, int d, int aa) {
  const int n = NibSquareGridSide(a, aa);
  const double theta = c * PI / 180;
  const double Lb = a - 1, Ub = a * (100 - b) / 100.0 - 1;
  const double k = d > 0 ? 25500.0 / (a * d) : 0;
  return Grid(n, [&](double x, double y) {
    const double G = x * std::sin(theta) + y * std::cos(theta);
    const double H = x * std::cos(theta) - y * std::sin(theta);
    const double L = std::fabs(H) - Lb, K = std::fabs(G) - Ub;
    double W = d > 0 ? (2 - std::max(L, K)) * k : 255;
    if (L >= 2 || K >= 2) W = 0;
    W = std::clamp(W, 0.0, 255.0);
    if (aa && W != 0) {
      if (L > 0 && L < 2) W = W * (2 - L) / 2;
      if (K > 0 && K < 2) W = W * (2 - K) / 2;
    }
    return std::trunc(W);
  });
}

class NibFormula : public testing::TestWithParam<int> {};

TEST_P(NibFormula, RoundAndSquareGridsAreTheFormulas) {
  const int a = GetParam();
  int32_t profile[NIB_PROFILE_STEPS];
  for (int d : {0, 25, 100}) {
    if (d > 0) NibSoftProfile(profile, d);
    for (int aa : {0, 1})
      for (int b = 0; b <= 99; ++b)
        for (int c = 0; c <= 360; c += 15) {
          ImagePtr round(NibBuildRound(a, b, c, d, aa, profile));
          ImagePtr square(NibBuildSquare(a, b, c, d, aa));
          ASSERT_EQ(PixelsOf(round.get()), Round(a, b, c, d, aa))
              << "round flatness " << b << " angle " << c << " softness " << d << " aa " << aa;
          ASSERT_EQ(PixelsOf(square.get()), Square(a, b, c, d, aa))
              << "square flatness " << b << " angle " << c << " softness " << d << " aa " << aa;
        }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, NibFormula, testing::Range(1, 65));

}  // namespace
