#include "document/stroke_sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Dab {
  int32_t x, y, amount, level;
  bool operator==(const Dab& o) const {
    return x == o.x && y == o.y && amount == o.amount && level == o.level;
  }
};

// The dabs reported by calls that return 1, up to the first call that returns 0; `last` gets
// what that call reported.
std::vector<Dab> Drain(CStrokeSampler& s, int32_t lookAhead, int32_t step, Dab* last = nullptr) {
  std::vector<Dab> dabs;
  Dab d{};
  for (int guard = 0; guard < 10000; ++guard) {
    if (!s.NextDab(&d.x, &d.y, lookAhead, step, &d.amount, &d.level)) break;
    dabs.push_back(d);
  }
  if (last) *last = d;
  return dabs;
}

std::vector<int32_t> Xs(const std::vector<Dab>& dabs) {
  std::vector<int32_t> xs;
  for (const Dab& d : dabs) xs.push_back(d.x);
  return xs;
}

TEST(StrokeSampler, EvenSpacingAlongASegment) {
  CStrokeSampler s(32);
  s.Reset();
  s.AddPoint(0, 0, 0);
  s.AddPoint(100, 0, 0);
  Dab last{};
  std::vector<Dab> dabs = Drain(s, 0, 10, &last);
  EXPECT_EQ(Xs(dabs), (std::vector<int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
  for (const Dab& d : dabs) EXPECT_EQ(d.y, 0);
  EXPECT_EQ(last.x, 100);  // reached, waiting
  Dab again{};
  EXPECT_EQ(s.NextDab(&again.x, &again.y, 0, 10, &again.amount, &again.level), 0);
  EXPECT_EQ(s.Count(), 1);

  // More points carry the stroke on from where it stopped.
  s.AddPoint(130, 0, 0);
  EXPECT_EQ(Xs(Drain(s, 0, 10)), (std::vector<int32_t>{100, 110, 120}));
}

TEST(StrokeSampler, FlaggedPointGetsItsDab) {
  struct Case { int32_t flaggedX; const char* what; };
  const Case cases[] = {
      {5, "segment shorter than the spacing"},
      {25, "spacing would pass over the point"},
  };
  for (const auto& c : cases) {
    CStrokeSampler s(32);
    s.Reset();
    s.AddPoint(0, 0, 0);
    s.AddPoint(c.flaggedX, 0, 1);
    s.AddPoint(100, 0, 0);
    std::vector<int32_t> xs = Xs(Drain(s, 0, 10));
    EXPECT_NE(std::find(xs.begin(), xs.end(), c.flaggedX), xs.end()) << c.what;
    // The spacing starts again from the flagged point.
    auto at = std::find(xs.begin(), xs.end(), c.flaggedX);
    if (at != xs.end() && at + 1 != xs.end()) {
      EXPECT_EQ(*(at + 1), c.flaggedX + 10) << c.what;
    }
  }
}

double Angle(double ax, double ay, double bx, double by) {
  return std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
}

TEST(StrokeSampler, EndEasesIntoTheLastPoint) {
  // A look-ahead of 100 keeps the dabs behind; the stroke turns sharply at (300, 0).
  CStrokeSampler s(32);
  s.Reset();
  s.AddPoint(0, 0, 0);
  s.AddPoint(300, 0, 0);
  s.AddPoint(0, 300, 0);
  Dab stop{};
  std::vector<Dab> walk = Drain(s, 100, 20, &stop);
  ASSERT_GE(walk.size(), 2u);
  const Dab& beforeStop = walk.back();
  s.End();
  Dab last{};
  std::vector<Dab> ease = Drain(s, 100, 20, &last);

  // The rest of the way is cut into steps of the spacing, as many as fit.
  const double rest = std::hypot(0.0 - stop.x, 300.0 - stop.y);
  std::vector<Dab> path = ease;
  path.push_back(last);
  EXPECT_EQ(int(path.size()) - 2, int(rest / 20));
  for (size_t i = 0; i + 2 < path.size(); ++i) {
    double len = std::hypot(path[i + 1].x - path[i].x, path[i + 1].y - path[i].y);
    EXPECT_NEAR(len, 20, 1.5) << i;
  }
  EXPECT_LT(std::hypot(0.0 - last.x, 300.0 - last.y), 20);

  // The first step goes on in the last direction; later steps turn towards the end point.
  const int lastDx = stop.x - beforeStop.x, lastDy = stop.y - beforeStop.y;
  EXPECT_EQ(path[1].x - path[0].x, lastDx);
  EXPECT_EQ(path[1].y - path[0].y, lastDy);
  const size_t k = path.size() - 3;
  double firstOff = Angle(lastDx, lastDy, 0.0 - path[0].x, 300.0 - path[0].y);
  double lastOff = Angle(path[k + 1].x - path[k].x, path[k + 1].y - path[k].y,
                         0.0 - path[k].x, 300.0 - path[k].y);
  EXPECT_LT(lastOff, firstOff);
  EXPECT_EQ(s.Count(), 0);
  EXPECT_TRUE(Drain(s, 100, 20).empty());
}

TEST(StrokeSampler, FlaggedEndPointIsReachedExactly) {
  CStrokeSampler s(32);
  s.Reset();
  s.AddPoint(0, 0, 0);
  s.AddPoint(200, 0, 0);
  s.AddPoint(200, 60, 1);
  Dab last{};
  Drain(s, 30, 10, &last);
  s.End();
  Drain(s, 30, 10, &last);
  EXPECT_EQ(last.x, 200);
  EXPECT_EQ(last.y, 60);
}

TEST(StrokeSampler, AmountsAndLevels) {
  CStrokeSampler s(32);
  s.Reset();
  s.AddPoint(0, 0, 0);
  s.AddValue(0, 5);
  s.AddPoint(10, 0, 0);
  s.AddValue(40, 9);
  s.AddValue(60, 7);  // amounts add up, the level is the last one set
  s.AddPoint(20, 0, 0);
  s.AddValue(100, 3);
  std::vector<Dab> dabs = Drain(s, 0, 5);
  ASSERT_GE(dabs.size(), 3u);
  EXPECT_EQ(dabs[0], (Dab{0, 0, 0, 5}));
  // Halfway along the first segment: half of its end amount, the level in between.
  EXPECT_EQ(dabs[1], (Dab{5, 0, 50, 6}));
  int32_t amount = -1, speed = -1, level = -1;
  s.GetProgress(&amount, &speed, &level);
  EXPECT_GT(amount, 0);
  EXPECT_EQ(speed, 5 / amount);
  s.GetProgress(nullptr, nullptr, nullptr);

  CStrokeSampler still(4);
  still.Reset();
  still.GetProgress(&amount, &speed, &level);
  EXPECT_EQ(amount, 0);
  EXPECT_EQ(speed, 0);
  EXPECT_EQ(still.AddValue(1, 1), 0);  // no point to add to
}

TEST(StrokeSampler, RingLimits) {
  CStrokeSampler s(32);
  s.Reset();
  for (int i = 0; i < 32; ++i) ASSERT_EQ(s.AddPoint(i, 0, 0), 1);
  EXPECT_EQ(s.AddPoint(99, 99, 0), 0);
  EXPECT_EQ(s.Count(), 32);
  // Dabs consume points and make room again; the ring wraps.
  Drain(s, 0, 1);
  EXPECT_EQ(s.Count(), 1);
  for (int i = 0; i < 31; ++i) ASSERT_EQ(s.AddPoint(31 + i, 0, 0), 1) << i;
  EXPECT_EQ(s.AddPoint(0, 0, 0), 0);
  std::vector<int32_t> xs = Xs(Drain(s, 0, 1));
  ASSERT_EQ(xs.size(), 30u);  // a last piece no longer than the spacing is passed over
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], 30 + int32_t(i));

  CStrokeSampler tiny(1);  // below the minimum: holds nothing
  tiny.Reset();
  EXPECT_EQ(tiny.AddPoint(1, 1, 0), 0);
  Dab d{};
  EXPECT_EQ(tiny.NextDab(&d.x, &d.y, 0, 1, &d.amount, &d.level), 0);
}

TEST(StrokeSampler, RestartAndReset) {
  CStrokeSampler s(8);
  EXPECT_EQ(s.Restart(), 1);  // before the first reset: a reset
  s.AddPoint(0, 0, 0);
  s.AddPoint(50, 0, 0);
  EXPECT_EQ(Xs(Drain(s, 0, 20)), (std::vector<int32_t>{0, 20}));
  // A restart goes on from the same points, skipping the position it stands on.
  s.Restart();
  s.AddPoint(50, 50, 0);
  std::vector<Dab> dabs = Drain(s, 0, 20);
  ASSERT_FALSE(dabs.empty());
  EXPECT_NE(dabs.front().x, 40);
  s.Reset();
  EXPECT_EQ(s.Count(), 0);
  s.AddPoint(7, 7, 0);
  Dab last{};
  EXPECT_TRUE(Drain(s, 0, 20, &last).empty());
  EXPECT_EQ(last.x, 7);  // a new stroke starts at its first point
}

TEST(StrokeSampler, ACopyWalksAheadAndLeavesTheOriginalAsItWas) {
  CStrokeSampler s(8), ahead(8), other(4);
  s.Reset();
  s.AddPoint(0, 0, 0);
  s.AddPoint(50, 0, 0);
  EXPECT_EQ(Xs(Drain(s, 0, 20)), (std::vector<int32_t>{0, 20}));
  ASSERT_EQ(ahead.CopyFrom(s), 1);
  ahead.End();
  EXPECT_EQ(Xs(Drain(ahead, 0, 20)), (std::vector<int32_t>{40})) << "as the end would go on";
  // The original still waits at 40 for more points.
  s.AddPoint(100, 0, 0);
  EXPECT_EQ(Xs(Drain(s, 0, 20)), (std::vector<int32_t>{40, 60, 80}));
  EXPECT_EQ(other.CopyFrom(s), 0) << "rings of other sizes";
}

TEST(StrokeSampler, ZeroStepNeverLoops) {
  // The tool may change the spacing between calls. Dabs 100 behind a sharp turn leave the
  // position far from the next segment; asked again with no step, the sampler must stop rather
  // than report the same position for ever.
  CStrokeSampler s(8);
  s.Reset();
  s.AddPoint(0, 0, 0);
  s.AddPoint(300, 0, 0);
  s.AddPoint(0, 300, 0);
  Drain(s, 100, 20);
  s.AddPoint(0, -300, 0);
  EXPECT_LT(Drain(s, 5, 0).size(), 100u);
  s.End();
  EXPECT_LT(Drain(s, 5, 0).size(), 100u);
}

}  // namespace
