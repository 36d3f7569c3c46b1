// The spline slopes: the tridiagonal rows, refusals of repeated and too few points, and the
// slopes of random knots against a dense solve of the not-a-knot conditions; the sampled
// spline through its knots.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "effects/engine/spline_slopes.h"

namespace {

using Wide = long double;

// The not-a-knot spline's slopes written from its conditions: the second derivative
// continuous at every inner knot, the third continuous at the second and the last but one;
// solved densely by elimination with partial pivoting.
std::vector<Wide> NotAKnotSlopes(const std::vector<float>& x, const std::vector<float>& y) {
  // The knots must increase strictly, or a spacing of 0 is divided by. At least four are needed:
  // with three, the first and last rows state the same condition and the system has no single
  // solution.
  const size_t n = x.size();
  std::vector<Wide> h(n - 1), d(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    h[i] = Wide(x[i + 1]) - x[i];
    d[i] = (Wide(y[i + 1]) - y[i]) / h[i];
  }
  // One row per knot, with the right-hand side in the extra column n.
  std::vector<std::vector<Wide>> a(n, std::vector<Wide>(n + 1, 0));
  // A segment's third derivative is 6 (s_i + s_i+1 - 2 d_i) / h_i^2.
  const auto third = [&](size_t row, size_t i, Wide sign) {
    // Adding lets two calls share a row: the slope between two segments collects a term from each.
    // The common factor 6 is left out.
    a[row][i] += sign / (h[i] * h[i]);
    a[row][i + 1] += sign / (h[i] * h[i]);
    a[row][n] += sign * 2 * d[i] / (h[i] * h[i]);
  };
  // The third derivatives of the first two segments must be equal, so their difference is 0.
  third(0, 0, 1);
  third(0, 1, -1);
  for (size_t i = 1; i + 1 < n; ++i) {
    // Continuity of the second derivative at knot i. With all spacings 1 the row reads s_i-1 + 4
    // s_i + s_i+1 = 3 (d_i-1 + d_i).
    a[i][i - 1] = h[i];
    a[i][i] = 2 * (h[i - 1] + h[i]);
    a[i][i + 1] = h[i - 1];
    a[i][n] = 3 * (h[i] * d[i - 1] + h[i - 1] * d[i]);
  }
  third(n - 1, n - 3, 1);
  third(n - 1, n - 2, -1);
  for (size_t c = 0; c < n; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    std::swap(a[c], a[p]);
    // Clearing the column above the pivot as well as below leaves a diagonal matrix, so each slope
    // is one division at the end.
    for (size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const Wide f = a[r][c] / a[c][c];
      for (size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
    }
  }
  std::vector<Wide> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = a[i][n] / a[i][i];
  return s;
}

// Owns the buffers; curve() only hands out pointers into them, so a Work must outlive each
// FxCurveWork taken from it.
struct Work {
  explicit Work(int32_t n) : t0(n), t1(n), t2(n), t3(n), slopes(n) {}
  std::vector<float> t0, t1, t2, t3, slopes;
  FxCurveWork curve() { return {t0.data(), t1.data(), t2.data(), t3.data()}; }
};

TEST(Spline, PointsOnALineHaveItsSlopeEverywhere) {
  const std::vector<float> x = {-3, -1, 0.5f, 2, 7, 8, 12.25f};
  std::vector<float> y, slopes(x.size());
  for (float v : x) y.push_back(1.75f * v - 4);
  ASSERT_EQ(FxCurvePoints(x.data(), y.data(), slopes.data(), int32_t(x.size())), 0);
  for (float s : slopes) EXPECT_NEAR(s, 1.75f, 1e-5);
}

TEST(Spline, TheFirstRowAndTheLastFollowTheEndConditions) {
  // The spacings are 2, 3, 1 and 4, all different, so a mixed-up spacing changes a coefficient.
  const std::vector<float> x = {0, 2, 5, 6, 10}, y = {1, 4, 2, 2, 7};
  Work work(5);
  FxCurveWork curve = work.curve();
  ASSERT_EQ(FxCurveSlopes(&curve, x.data(), y.data(), work.slopes.data(), 5), 0);
  // Adding h0 times the row of knot 1 to the end condition removes the third slope, which leaves
  // two coefficients, here 3 * 5 = 15 and 5 * 5 = 25. The last row mirrors this.
  const float h0 = 2, h1 = 3;
  EXPECT_EQ(work.t1[0], 0);
  EXPECT_EQ(work.t2[0], h1 * (h0 + h1));
  EXPECT_EQ(work.t3[0], (h0 + h1) * (h0 + h1));
  const float a = 1, b = 4;
  EXPECT_EQ(work.t1[4], (a + b) * (a + b));
  EXPECT_EQ(work.t2[4], a * (a + b));
  EXPECT_EQ(work.t3[4], 0);
  // An inner row holds the next spacing, twice the sum of both, and the previous spacing.
  EXPECT_EQ(work.t1[2], 1);
  EXPECT_EQ(work.t2[2], 2 * (3 + 1));
  EXPECT_EQ(work.t3[2], 3);
}

TEST(Spline, RepeatedAndTooFewPointsAreRefused) {
  struct Case {
    std::vector<float> x;
    int expected;
  };
  // With five points, a repeat in the first two spacings gives -1 and one in the last two gives
  // 254.
  const Case cases[] = {
      {{1, 1, 2, 3, 4}, -1}, {{0, 2, 2, 3, 4}, -1}, {{0, 1, 2, 2, 4}, 254},
      {{0, 1, 2, 3, 3}, 254}, {{0, 1}, -1},         {{5}, -1},
  };
  for (const Case& c : cases) {
    std::vector<float> y(c.x.size(), 1), slopes(c.x.size(), 0);
    EXPECT_EQ(FxCurvePoints(c.x.data(), y.data(), slopes.data(), int32_t(c.x.size())),
              c.expected)
        << c.x.size() << " points";
  }
  // Too few points are refused before anything is read.
  EXPECT_EQ(FxCurvePoints(nullptr, nullptr, nullptr, 2), -1);
  Work work(3);
  FxCurveWork missing = work.curve();
  // Only this pointer is missing; the points themselves are distinct.
  missing.t0 = nullptr;
  const float x[] = {0, 1, 2}, y[] = {0, 1, 4};
  EXPECT_EQ(FxCurveSlopes(&missing, x, y, work.slopes.data(), 3), -1);
}

TEST(Spline, RandomKnotsGiveTheNotAKnotSlopes) {
  std::mt19937 rng(7);
  // Steps of at least 0.2 keep the knots strictly increasing.
  std::uniform_real_distribution<float> step(0.2f, 5.0f), value(-50.0f, 50.0f);
  for (int trial = 0; trial < 40; ++trial) {
    // Runs through 4 to 12 knots, never fewer than the dense solve needs.
    const int32_t n = 4 + trial % 9;
    std::vector<float> x(n), y(n), slopes(n);
    float at = value(rng);
    for (int32_t i = 0; i < n; ++i) {
      x[i] = at;
      y[i] = value(rng);
      at += step(rng);
    }
    ASSERT_EQ(FxCurvePoints(x.data(), y.data(), slopes.data(), n), 0);
    const std::vector<Wide> expected = NotAKnotSlopes(x, y);
    // The tolerance grows with the largest slope: 50 allows an error of 0.005, and slopes below 1
    // still allow 0.0001.
    Wide scale = 0;
    for (Wide s : expected) scale = std::max(scale, std::fabs(s));
    for (int32_t i = 0; i < n; ++i)
      EXPECT_NEAR(double(slopes[i]), double(expected[i]), 1e-4 * double(std::max(Wide(1), scale)))
          << "trial " << trial << " knot " << i;
  }
}

TEST(Spline, SamplesPassThroughTheKnotsAndRefuseShortCover) {
  // Samples lie at 0, 1, 2 and so on, so whole-number knots fall on samples and can index the
  // output. Eleven samples end at the last knot, 10; a twelfth would need 11.
  const std::vector<float> knots = {0, 3, 7, 10}, values = {2, -1, 5, 4};
  Work work(4);
  FxSplineWork spline = {work.curve(), work.slopes.data()};
  std::vector<float> out(11);
  ASSERT_EQ(FxSplineSample(&spline, knots.data(), values.data(), 4, out.data(), 11), 0);
  for (size_t k = 0; k < knots.size(); ++k)
    EXPECT_NEAR(out[size_t(knots[k])], values[k], 1e-5) << "knot " << k;
  // The knots must reach every sample.
  EXPECT_EQ(FxSplineSample(&spline, knots.data(), values.data(), 4, out.data(), 12), -1);
  // Starting at 0.5 leaves sample 0 before the first knot.
  const std::vector<float> late = {0.5f, 3, 7, 10};
  EXPECT_EQ(FxSplineSample(&spline, late.data(), values.data(), 4, out.data(), 11), -1);
  FxSplineWork none = {work.curve(), nullptr};
  EXPECT_EQ(FxSplineSample(&none, knots.data(), values.data(), 4, out.data(), 11), -1);
}

}  // namespace
