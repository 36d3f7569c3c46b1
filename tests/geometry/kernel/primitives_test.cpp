/*
 * Checks the kernel's basic geometry on integer points against values worked out by hand: points
 * on lines and curves, curve splitting, step counts, bounds, segment meetings and point-in-path
 * tests. A segment meeting takes two calls: SegClassify finds the bits and a meeting point, and
 * SegIntersectParams takes both and gives the parameters. The point tests return 0 for a point on
 * the outline, and otherwise 1 with a separate inside flag.
 */
#include "geometry/kernel/primitives.h"

#include <gtest/gtest.h>

#include "tests/geometry/path_fixture.h"

namespace {

TEST(KernelPrimitives, PointsOnSegmentsRoundEachOffset) {
  // The offset 1.5 becomes 2 and -1.5 becomes -2: halves go away from zero on both sides.
  EXPECT_EQ(LinePointAtT({0, 0}, {3, -3}, 0.5), (GeoPoint{2, -2}));
  double x = 0;
  EXPECT_EQ(LinePointAtTEx({1, 0}, {4, 0}, 0.5, &x), (GeoPoint{3, 0}));
  EXPECT_EQ(x, 2.5);
}

TEST(KernelPrimitives, CubicSplitAndSubcurve) {
  const GeoPoint c[4] = {{0, 0}, {10, 30}, {40, 30}, {50, 0}};
  GeoPoint a[4], b[4];
  BezSplitAtT(c, 0, a, b);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a[i], c[0]);
    EXPECT_EQ(b[i], c[i]);
  }
  BezSplitAtT(c, 0.5, a, b);
  EXPECT_EQ(a[3], (GeoPoint{25, 23}));  // 22.5 rounded away from zero
  EXPECT_EQ(b[0], a[3]);
  EXPECT_EQ(b[3], c[3]);
  // A piece from t1 to t2 ends on the curve's points there.
  GeoPoint s[4];
  BezSubcurve(c, 0.25, 0.75, s);
  BezSplitAtT(c, 0.25, nullptr, b);
  EXPECT_EQ(s[0], b[0]);
  BezSplitAtT(c, 0.75, a, nullptr);
  EXPECT_EQ(s[3], a[3]);
  // Nothing of the curve left after t1: the point there, not the whole curve.
  BezSubcurve(c, 1 - 1e-12, 1, s);
  for (const GeoPoint& p : s) EXPECT_EQ(p, c[3]);
}

TEST(KernelPrimitives, StepCountsByExtent) {
  struct Case {
    int32_t extent;
    int steps;
  };
  // The extents stand on both sides of each change: 29 and 30, 159 and 160, 649 and 650. The
  // largest one still gives 32.
  const Case cases[] = {{0, 4}, {29, 4}, {30, 8}, {159, 8}, {160, 16}, {649, 16}, {650, 32}, {1 << 30, 32}};
  for (const auto& c : cases) {
    const GeoPoint ctl[4] = {{0, 0}, {c.extent / 2, 1}, {c.extent, 0}, {c.extent / 3, -1}};
    EXPECT_EQ(BezStepCountByBounds(ctl), c.steps) << c.extent;
  }
}

TEST(KernelPrimitives, CurveBoundsFollowTheCurve) {
  const TestPath p{{M, 0, 0}, {K, 0, 100}, {K, 100, 100}, {C, 100, 0}, {L, 50, -10}};
  GeoRect r;
  ASSERT_TRUE(PathCurveBounds(p.pts.data(), p.types.data(), p.Count(), &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, -10);
  EXPECT_EQ(r.top, 75);  // the curve's peak, not its control points
}

struct SegCase {
  const char* what;
  GeoPoint a0, a1, b0, b1;
  int bits;    // expected bits of SegClassify (all of them)
  int meets;   // SegIntersectParams result
  GeoPoint at; // the meeting point
  double tA, tB;
  int touch;
};

TEST(KernelPrimitives, SegmentMeetings) {
  // A meeting at a segment's start counts and one at its end is left to the next segment, so a
  // shared vertex counts once: B starting at (5, 0) gives tB 0, while B ending at (5, 0) gives no
  // meeting.
  const SegCase cases[] = {
      {"interior crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 0x4 | 0x10 | 0x200, 1, {5, 5}, 0.5, 0.5, TOUCH_NONE},
      {"B ends on A: left to the next segment", {0, 0}, {10, 0}, {5, 5}, {5, 0}, 0x4 | 0x10 | 0x2200, 0, {5, 0}, 0, 0, 0},
      {"B starts on A", {0, 0}, {10, 0}, {5, 0}, {5, -5}, 0x4 | 0x10 | 0x1200, 1, {5, 0}, 0.5, 0, TOUCH_B_START},
      {"A starts on B", {5, 0}, {5, -5}, {0, 0}, {10, 0}, 0x4 | 0x90 | 0x200, 1, {5, 0}, 0, 0.5, TOUCH_A_START},
      {"both start at one point", {0, 0}, {10, 0}, {0, 0}, {0, 10}, 0x4 | 0x90 | 0x1200, 1, {0, 0}, 0, 0, TOUCH_BOTH_STARTS},
      {"apart", {0, 0}, {10, 0}, {0, 5}, {10, 6}, 0x1, 0, {0, 0}, 0, 0, 0},
      {"one straddles only", {0, 0}, {10, 0}, {20, 5}, {20, -5}, 0x2 | 0x200, 0, {20, 0}, 0, 0, 0},
      {"parallel apart", {0, 0}, {10, 0}, {0, 5}, {10, 5}, 0x1, 0, {0, 0}, 0, 0, 0},
      {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, 0x8, 1, {5, 0}, 0.5, 0, TOUCH_B_START},
      {"collinear from A's start", {0, 0}, {10, 0}, {0, 0}, {15, 0}, 0x8, 1, {0, 0}, 0, 0, TOUCH_BOTH_STARTS},
      {"collinear nested", {0, 0}, {10, 0}, {2, 0}, {8, 0}, 0x8, 0, {0, 0}, 0, 0, 0},
      {"steep: measured along y", {0, 0}, {1, 1000}, {-5, 500}, {5, 500}, 0x4 | 0x10 | 0x200, 1, {1, 500}, 0.5, 0.6, TOUCH_NONE},
  };
  for (const auto& c : cases) {
    GeoPoint at{0, 0};
    const int bits = SegClassify(c.a0, c.a1, c.b0, c.b1, &at);
    EXPECT_EQ(bits, c.bits) << c.what;
    double tA = -1, tB = -1;
    int touch = -1;
    ASSERT_EQ(SegIntersectParams(c.a0, c.a1, c.b0, c.b1, &at, &tA, &tB, bits, &touch), c.meets) << c.what;
    // Where just the extended lines meet, the point is still set: B at x = 20 lies past A's end at
    // 10, and the point is (20, 0) without a meeting.
    if (bits & (SEG_CROSS | SEG_LINES_MEET)) {
      EXPECT_EQ(at, c.at) << c.what;
    }
    if (!c.meets) continue;
    EXPECT_EQ(at, c.at) << c.what;
    EXPECT_DOUBLE_EQ(tA, c.tA) << c.what;
    EXPECT_DOUBLE_EQ(tB, c.tB) << c.what;
    EXPECT_EQ(touch, c.touch) << c.what;
  }
  // The segment passes y = 500 at x = 0.5, which is rounded to 1. Along x that point would give 1,
  // along y it gives 500 / 1000 = 0.5.
  EXPECT_DOUBLE_EQ(SegParamOfPoint({0, 0}, {1, 1000}, {1, 500}), 0.5);
}

TEST(KernelPrimitives, SideValuesAreExactFarOut) {
  // Each of these points is one unit of side value away from the line (doubles give 0).
  const GeoPoint a0{-(1 << 29), -(1 << 29)}, a1{(1 << 29) - 1, (1 << 29) - 3};
  const GeoPoint left{0, -1}, right{-1, -2}, farRight0{0, -(1 << 28)}, farRight1{-1, -(1 << 28)};
  GeoPoint at;
  int bits = SegClassify(a0, a1, left, farRight0, &at);
  EXPECT_TRUE(bits & SEG_B_STRADDLES);
  EXPECT_FALSE(bits & SEG_B0_ON_A);
  bits = SegClassify(a0, a1, right, farRight1, &at);
  EXPECT_FALSE(bits & SEG_B_STRADDLES);
  EXPECT_EQ(SegSideSign(a0, a1, left), 1);
  EXPECT_EQ(SegSideSign(a0, a1, right), -1);
  EXPECT_EQ(SegTurnSign(a0, a1, a0, left), 1);
  EXPECT_EQ(SegTurnSign(a0, a1, a0, right), -1);
  EXPECT_EQ(SegTurnSign(a0, a1, a0, a1), 0);
}

TEST(KernelPrimitives, PointInside) {
  // A square with a notch whose lowest vertex (10, 10) touches the ray from (2, 10) from above.
  const TestPath notch{{M | CL, 0, 0}, {L, 20, 0}, {L, 20, 20}, {L, 15, 20}, {L, 10, 10},
                       {L, 5, 20},     {L, 0, 20}, {L | CL, 0, 0}};
  struct Case {
    GeoPoint p;
    int result, inside;
  };
  // Result 0 means that the point lies on the outline, and inside is then not looked at. (12, 14)
  // is such a point: the notch's side from (10, 10) to (15, 20) rises 2 for each step in x.
  const Case cases[] = {
      {{2, 10}, 1, 1},  {{5, 5}, 1, 1},   {{10, 15}, 1, 0}, {{25, 10}, 1, 0}, {{-1, 0}, 1, 0},
      {{10, 0}, 0, 0},  {{0, 0}, 0, 0},   {{10, 10}, 0, 0}, {{20, 7}, 0, 0},  {{-5, 20}, 1, 0},
      {{2, 20}, 0, 0},  {{12, 14}, 0, 0},
  };
  for (const auto& c : cases) {
    int inside = -1;
    EXPECT_EQ(PathPointInside(notch.pts.data(), notch.types.data(), notch.Count(), c.p, &inside),
              c.result)
        << c.p.x << "," << c.p.y;
    if (c.result) {
      EXPECT_EQ(inside, c.inside) << c.p.x << "," << c.p.y;
    }
  }
  // A point whose x has a fraction: on the outline only at the exact x.
  int inside = -1;
  // The fractional x takes the place of the point's own: 19.5 is inside, though (20, 7) lies on
  // the right edge.
  EXPECT_EQ(PathPointInsideF(notch.pts.data(), notch.types.data(), notch.Count(), {20, 7}, 19.5, &inside), 1);
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(PathPointInsideF(notch.pts.data(), notch.types.data(), notch.Count(), {20, 7}, 20.0, &inside), 0);
  // Without any closed node nothing is inside.
  const TestPath open{{M, 0, 0}, {L, 20, 0}, {L, 20, 20}};
  // (15, 5) would be inside the triangle if it were closed.
  EXPECT_EQ(PathPointInside(open.pts.data(), open.types.data(), open.Count(), {15, 5}, &inside), 1);
  EXPECT_EQ(inside, 0);
}

TEST(KernelPrimitives, PointInsideCurves) {
  const TestPath lens{{M | CL, 0, 0}, {K, 0, 100}, {K, 100, 100}, {C, 100, 0}, {L | CL, 0, 0}};
  int inside = -1;
  EXPECT_EQ(PathPointInside(lens.pts.data(), lens.types.data(), lens.Count(), {50, 70}, &inside), 1);
  EXPECT_EQ(inside, 1);
  // The curve peaks at y = 75 for x = 50, so 70 is inside and 80 outside, although the control
  // points reach 100.
  EXPECT_EQ(PathPointInside(lens.pts.data(), lens.types.data(), lens.Count(), {50, 80}, &inside), 1);
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(PathPointInside(lens.pts.data(), lens.types.data(), lens.Count(), {-20, 30}, &inside), 1);
  EXPECT_EQ(inside, 0);
}

}  // namespace
