/*
 * Checks sampling, splitting and measuring single segments of paths made of lines and cubic
 * curves. Sampling and splitting name a segment by its end node, but PathSegmentLength takes the
 * node it starts from. A split works in the caller's arrays and adds three nodes, so the paths to
 * be split are built with room for 3 more.
 */
#include "geometry/paths/segments.h"

#include <gtest/gtest.h>

#include <cmath>

#include "path_fixture.h"

namespace {

TEST(Segments, PointAtTruncates) {
  TestPath p{{M, 0, 0}, {L, 3, 3}, {K, 3, 103}, {K, 103, 103}, {C, 103, 3}};
  GeoPoint out{};
  ASSERT_TRUE(PathSegmentPointAt(&out, p.pts.data(), p.types.data(), 1, 0.5));
  EXPECT_EQ(out, (GeoPoint{1, 1}));
  ASSERT_TRUE(PathSegmentPointAt(&out, p.pts.data(), p.types.data(), 4, 0.5));
  // x is (3 + 3*3 + 3*103 + 103) / 8 = 53, and y likewise 78.
  EXPECT_EQ(out, (GeoPoint{53, 78}));
  EXPECT_FALSE(PathSegmentPointAt(&out, p.pts.data(), p.types.data(), 0, 0.5));
  EXPECT_FALSE(PathSegmentPointAt(&out, p.pts.data(), p.types.data(), 2, 0.5));
  TestPath early{{M, 0, 0}, {C, 5, 5}};
  // A curve end needs three nodes before it; from index 1 its start would be at -2.
  EXPECT_FALSE(PathSegmentPointAt(&out, early.pts.data(), early.types.data(), 1, 0.5));
}

TEST(Segments, SplitCurveAtHalf) {
  TestPath p({{M, 0, 0}, {K, 0, 100}, {K, 100, 100}, {C, 100, 0}, {L, 200, 0}}, 3);
  PathSplitCurveAt(p.types.data(), p.pts.data(), 3, 5, 0.5);
  const GeoPoint expected[] = {{0, 0},   {0, 50},   {25, 75}, {50, 75},
                               {75, 75}, {100, 50}, {100, 0}, {200, 0}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p.pts[i], expected[i]) << i;
  const uint8_t roles[] = {M, K, K, C, K, K, C, L};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p.types[i], roles[i]) << i;
}

TEST(Segments, SplitCurveOffCentre) {
  TestPath p({{M, 0, 0}, {K, 0, 100}, {K, 100, 100}, {C, 100, 0}}, 3);
  PathSplitCurveAt(p.types.data(), p.pts.data(), 3, 4, 0.25);
  // The point on the curve at 0.25 and the outer controls on the old control lines.
  EXPECT_EQ(p.pts[3], (GeoPoint{15, 56}));
  EXPECT_EQ(p.pts[1], (GeoPoint{0, 25}));
  EXPECT_EQ(p.pts[5], (GeoPoint{100, 75}));
  EXPECT_EQ(p.pts[6], (GeoPoint{100, 0}));
}

TEST(Segments, Length) {
  TestPath p{{M | NODE_CLOSED, 0, 0}, {L, 30, 40}, {K, 30, 140}, {K, 130, 140},
             {C, 130, 40}, {NODE_LINE | NODE_CLOSED, 0, 0}};
  const int n = p.Count();
  EXPECT_DOUBLE_EQ(PathSegmentLength(p.pts.data(), p.types.data(), 0, n), 50);
  // The arch of height 75 and width 100: about 200 units long.
  EXPECT_NEAR(PathSegmentLength(p.pts.data(), p.types.data(), 1, n), 200, 4);
  // The closing end stands for the start; past the end nothing starts.
  EXPECT_DOUBLE_EQ(PathSegmentLength(p.pts.data(), p.types.data(), 5, n), 50);
  TestPath open{{M, 0, 0}, {L, 3, 4}};
  EXPECT_EQ(PathSegmentLength(open.pts.data(), open.types.data(), 1, 2), 0);
}

}  // namespace
