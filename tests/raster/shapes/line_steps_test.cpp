// Stepping along lines: a walk or a centre position sought at any step in constant time is the
// one reached by stepping there, so walks cut to the image paint what whole walks paint.
#include "raster/shapes/line_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(LineSteps, SeekingAMidpointWalkMatchesStepping) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 300; ++trial) {
    const int64_t major = 1 + rng() % 60, minor = rng() % (major + 1);
    MidpointWalk walk, sought;
    MidWalkSeek(&walk, major, minor, 0);
    ASSERT_EQ(walk.d, 2 * minor - major);
    int64_t firstOn = 0, line = 0;
    for (int64_t k = 0; k <= major; ++k) {
      MidWalkSeek(&sought, major, minor, k);
      ASSERT_EQ(sought.n, walk.n) << major << "/" << minor << " at " << k;
      ASSERT_EQ(sought.d, walk.d);
      ASSERT_EQ(sought.v, walk.v);
      if (walk.n > line) {
        line = walk.n;
        firstOn = k;
        ASSERT_EQ(MidWalkFirstStepOn(major, minor, line), firstOn);
      }
      MidWalkStep(&walk);
    }
    EXPECT_GT(MidWalkFirstStepOn(major, minor, minor + 1), major);
  }
}

TEST(LineSteps, CentrePositionsAreExactCeilings) {
  std::mt19937 rng(9);
  for (int trial = 0; trial < 300; ++trial) {
    const int64_t run = 1 + rng() % 5000, rise = rng() % (run + 1);
    const int64_t start = int64_t(rng() % 100000) - 50000, offset = int64_t(rng() % 256) - 127;
    const int32_t dir = rng() % 2 ? 1 : -1;
    CentreSteps steps;
    CentreStepsSeek(&steps, start, dir, offset, rise, run, 0);
    const int64_t lines = 1 + run / 256;
    for (int64_t i = 0; i < lines; ++i) {
      const double exact = double(offset + 256 * i) * double(rise) / double(run);
      const int64_t expected = start + dir * int64_t(std::ceil(exact - 1e-9));
      ASSERT_EQ(steps.value, expected) << run << " " << rise << " at " << i;
      CentreSteps sought;
      CentreStepsSeek(&sought, start, dir, offset, rise, run, i);
      ASSERT_EQ(sought.value, steps.value);
      CentreStepsNext(&steps);
    }
    // The last line at or below a limit, against a scan of the lines.
    if (dir < 0 || rise == 0) continue;
    const int64_t limit = start + int64_t(rng() % (rise + 256));
    int64_t last = 0;
    CentreStepsSeek(&steps, start, 1, offset, rise, run, 0);
    for (int64_t i = 0; i < lines; ++i, CentreStepsNext(&steps)) {
      if (steps.value <= limit) last = i;
    }
    EXPECT_EQ(CentreStepsLastAtOrBelow(start, offset, rise, run, lines, limit), last);
  }
}

}  // namespace
