/*
 * Checks how a cubic's size sets its step count, how its control rectangle and chords come out,
 * and how scratch blocks are handed out and reused. Expansion takes a requested power-of-two
 * count, while flattening picks its own count under a limit. Both return the number of chords n
 * and fill n + 1 points, so the buffers hold one point more than the largest count. The last test
 * computes its results on one thread first, then compares what two concurrent threads produce with
 * them.
 */
#include "geometry/paths/bezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "geometry/paths/hit_test.h"
#include "geometry/paths/scratch.h"

namespace {

const GeoPoint kArch[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};

TEST(Bezier, StepsForSize) {
  struct Case { int32_t size; int steps; };
  const Case cases[] = {{29, 4}, {30, 8}, {159, 8}, {160, 16}, {649, 16}, {650, 32}, {0, 4}};
  // The sizes sit on both sides of each threshold: 29 still gives 4 steps and 30 gives 8. Size 0
  // gets 4 as well, so an empty extent is still divided.
  for (const auto& c : cases) EXPECT_EQ(BezStepsForSize(c.size, 32), c.steps) << c.size;
  EXPECT_EQ(BezStepsForBounds(0, -200, 100, 0, 32), 16);  // the height decides
  EXPECT_EQ(BezStepCount(kArch, 32), 8);                  // 100 x 100 control rectangle
}

TEST(Bezier, ControlRectIsAtLeastOneUnit) {
  const GeoPoint same[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
  GeoRect r;
  BezControlRect(same, &r);
  // Coincident points would span nothing, so right and top are pushed out by one, from 7 to 8. The
  // fields run left, top, right, bottom, with top the larger y.
  EXPECT_EQ(r, (GeoRect{7, 8, 8, 7}));
  BezControlRect(kArch, &r);
  EXPECT_EQ(r, (GeoRect{0, 100, 100, 0}));
}

TEST(Bezier, ExpandByMidpoints) {
  GeoPoint out[33];
  ASSERT_EQ(BezExpand(kArch, out, 2), 2);
  EXPECT_EQ(out[0], (GeoPoint{0, 0}));
  // The two chords meet at t = 0.5: x = (3 * 100 + 100) / 8 = 50 and y = (3 * 100 + 3 * 100) / 8 =
  // 75.
  EXPECT_EQ(out[1], (GeoPoint{50, 75}));
  EXPECT_EQ(out[2], (GeoPoint{100, 0}));
  ASSERT_EQ(BezExpand(kArch, out, 1), 1);
  EXPECT_EQ(out[0], (GeoPoint{0, 0}));
  EXPECT_EQ(out[1], (GeoPoint{100, 0}));

  // Every point of a finer expansion lies on the curve, up to what the integer halvings lose.
  ASSERT_EQ(BezExpand(kArch, out, 32), 32);
  EXPECT_EQ(out[32], (GeoPoint{100, 0}));
  for (int i = 0; i <= 32; ++i) {
    double t = i / 32.0, s = 1 - t;
    EXPECT_NEAR(out[i].x, 300 * s * t * t + 100 * t * t * t, 5) << i;
    EXPECT_NEAR(out[i].y, 300 * s * s * t + 300 * s * t * t, 5) << i;
  }
  EXPECT_EQ(BezExpand(kArch, out, 3), -1);  // not a power of two
  EXPECT_EQ(BezExpand(kArch, out, 0), -1);
}

TEST(Bezier, FlattenKeepsWithinToleranceAndLimit) {
  const GeoPoint wide[4] = {{0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}};
  std::vector<GeoPoint> out(257);
  int n = BezFlatten(wide, out.data(), 4, 256);
  ASSERT_GE(n, 1);
  ASSERT_LE(n, 256);
  EXPECT_EQ(out[0], wide[0]);
  EXPECT_EQ(out[n], wide[3]);
  // Sample the curve finely: every sample lies near some chord.
  for (int i = 0; i <= 1000; ++i) {
    double t = i / 1000.0, s = 1 - t;
    GeoPoint p{int32_t(std::lround(300000 * s * t * t + 100000 * t * t * t)),
               int32_t(std::lround(300000 * s * s * t + 300000 * s * t * t))};
    double best = 1e9;
    for (int k = 0; k < n; ++k) {
      double d = PointLineDistance(&p, &out[k], &out[k + 1]);
      double along = PointLineParam(p.x, p.y, &out[k], &out[k + 1]);
      // A distance counts only where the sample projects onto the chord itself, with 1% slack at
      // both ends so that samples at a joint are not lost.
      if (along >= -0.01 && along <= 1.01) best = std::min(best, d);
    }
    EXPECT_LT(best, 8) << i;  // within the limit of 256 chords the tolerance is not reachable
  }
  std::vector<GeoPoint> small(257);
  n = BezFlatten(kArch, small.data(), 4, 256);
  EXPECT_GT(n, 2);
  EXPECT_LT(n, 16);
  // The limit wins over the tolerance: the arch needs more than 2 chords above, yet becomes a
  // single one here.
  EXPECT_EQ(BezFlatten(kArch, small.data(), 4, 1), 1);
}

TEST(BezScratch, GrowsOnlyAndReusesTheBlock) {
  void* big = BezScratchGet(2056);
  ASSERT_NE(big, nullptr);
  BezScratchRelease(big);
  void* small = BezScratchGet(100);
  EXPECT_EQ(small, big);
  BezScratchRelease(small);
}

TEST(BezScratch, NestedGetKeepsTheOuterBlock) {
  auto* outer = static_cast<uint8_t*>(BezScratchGet(64));
  ASSERT_NE(outer, nullptr);
  std::memset(outer, 0xA5, 64);
  // A nested user asks for more than the block holds: it gets a block of its own.
  auto* inner = static_cast<uint8_t*>(BezScratchGet(1 << 16));
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(inner, outer);
  std::memset(inner, 0x5A, 1 << 16);
  // Released before the outer block is checked, so the loop below covers both the inner fill and
  // the inner release.
  BezScratchRelease(inner);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(outer[i], 0xA5) << i;
  BezScratchRelease(outer);
  EXPECT_EQ(BezScratchGet(64), outer);
  BezScratchRelease(outer);
}

TEST(BezScratch, RecordRules) {
  ScratchBuffer buf;
  ScratchBufferInit(&buf);
  void* a = ScratchBufferGet(&buf, 10);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(buf.inUse, 1);
  EXPECT_EQ(buf.size, 10u);
  ScratchBufferRelease(&buf, a);
  EXPECT_EQ(buf.inUse, 0);
  void* b = ScratchBufferGet(&buf, 4000);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(buf.size, 4000u);
  ScratchBufferRelease(&buf, b);
  ScratchBufferFree(&buf);
  EXPECT_EQ(buf.block, nullptr);
  EXPECT_EQ(buf.size, 0u);
}

// Expansion and hit tests from two threads at once, each with changing sizes that make the
// buffer grow, checked against results computed before the threads start.
TEST(BezScratch, TwoThreadStressShowsNoCorruption) {
  struct Job {
    GeoPoint ctl[4];
    int n;
    std::vector<GeoPoint> expected;
  };
  std::vector<Job> jobs;
  for (int k = 0; k < 24; ++k) {
    // The counts cycle through 1, 2, 4 up to 256, so neighbouring jobs ask for different sizes.
    Job j{{{k, -k}, {k * 7, 300 + k}, {500 - k, 300 - k * 3}, {600 + k, k}}, 1 << (k % 9), {}};
    j.expected.resize(j.n + 1);
    EXPECT_EQ(BezExpand(j.ctl, j.expected.data(), j.n), j.n);
    jobs.push_back(j);
  }
  // With k = 0 the curve passes about (304, 223) at t = 0.55, inside this rectangle.
  const GeoRect onCurve{295, 230, 305, 220};
  const bool hitExpected = BezHitsRect(jobs[0].ctl, &onCurve);
  EXPECT_TRUE(hitExpected);

  auto work = [&](int seed, int* failures) {
    std::vector<GeoPoint> out(257);
    for (int round = 0; round < 2000; ++round) {
      // A step of 5 shares no factor with 24, so each thread meets all the jobs every 24 rounds,
      // starting from a different one.
      const Job& j = jobs[(round * 5 + seed) % jobs.size()];
      if (BezExpand(j.ctl, out.data(), j.n) != j.n ||
          !std::equal(j.expected.begin(), j.expected.end(), out.begin())) {
        ++*failures;
      }
      if (BezHitsRect(jobs[0].ctl, &onCurve) != hitExpected) ++*failures;
    }
  };
  int failuresA = 0, failuresB = 0;
  std::thread a(work, 1, &failuresA);
  std::thread b(work, 2, &failuresB);
  a.join();
  b.join();
  EXPECT_EQ(failuresA, 0);
  EXPECT_EQ(failuresB, 0);
}

}  // namespace
