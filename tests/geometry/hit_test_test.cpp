#include "geometry/paths/hit_test.h"

#include <gtest/gtest.h>

#include "path_fixture.h"

namespace {

const GeoPoint kArch[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};

GeoRect Around(int32_t x, int32_t y, int32_t r) { return {x - r, y + r, x + r, y - r}; }

TEST(HitTest, LineHitsRect) {
  const GeoRect r{10, 20, 20, 10};
  struct Case { GeoPoint a, b; bool hit; const char* what; };
  const Case cases[] = {
      {{0, 0}, {30, 30}, true, "diagonal through"},
      {{0, 30}, {10, 20}, true, "ends exactly on a corner"},
      {{0, 10}, {10, 0}, false, "box overlaps, line misses"},
      {{0, 0}, {5, 5}, false, "x range left of the rectangle"},
      {{15, 25}, {15, 40}, false, "y range above"},
      {{12, 12}, {14, 14}, true, "inside"},
      {{0, 40}, {40, 0}, true, "through the corner (20, 20) only"},
      {{-5, 15}, {40, 15}, true, "horizontal across"},
  };
  for (const auto& c : cases) EXPECT_EQ(LineHitsRect(&c.a, &c.b, &r), c.hit) << c.what;
}

TEST(HitTest, BezHitsRect) {
  const GeoRect onCurve = Around(50, 75, 2);
  EXPECT_TRUE(BezHitsRect(kArch, &onCurve));
  const GeoRect underArch = Around(50, 40, 5);  // inside the control box, off the curve
  EXPECT_FALSE(BezHitsRect(kArch, &underArch));
  const GeoRect outside = Around(300, 300, 5);
  EXPECT_FALSE(BezHitsRect(kArch, &outside));
}

TEST(HitTest, ParamByHalvingLevels) {
  const GeoPoint q{50, 75};
  GeoRect mid = Around(50, 75, 1);
  EXPECT_EQ(BezParamAtPoint(&q, &mid, kArch), 0.5);  // level 0
  // The point at 0.25 of the arch, found by the second level's first split.
  const GeoPoint q2{15, 56};
  GeoRect quarter = Around(15, 56, 1);
  EXPECT_EQ(BezParamAtPoint(&q2, &quarter, kArch), 0.25);
}

TEST(HitTest, ParamFromChordsAndWalk) {
  const GeoPoint line[4] = {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}};
  // Between the midpoints: a chord of the 128 pieces hits, and the parameter is read along it.
  const GeoPoint q{996, 0};
  GeoRect r{994, 1, 998, -1};
  double t = BezParamAtPoint(&q, &r, line);
  EXPECT_NEAR(t, 996.0 / 3000.0, 0.002);
  // A rectangle beside every chord: the walk stops before the query point turns away.
  const GeoPoint far{1500, 400};
  GeoRect off{1490, 410, 1510, 390};
  EXPECT_NEAR(BezParamAtPoint(&far, &off, line), 0.5, 2.0 / 128);
}

TEST(HitTest, NodeAtPointOnlyMarked) {
  TestPath p{{M | NODE_CLOSED, 10, 10}, {L, 50, 10}, {K, 50, 30}, {K, 10, 30},
             {NODE_CURVE | NODE_CLOSED, 10, 10}};
  const GeoRect r = Around(10, 10, 3);
  EXPECT_EQ(PathNodeAtPoint(&r, p.pts.data(), p.types.data(), 5), 0);
  p.types[0] &= ~NODE_MARKED;
  EXPECT_EQ(PathNodeAtPoint(&r, p.pts.data(), p.types.data(), 5), -1);  // the closing end is unmarked
  const GeoRect handle = Around(50, 30, 3);
  EXPECT_EQ(PathNodeAtPoint(&handle, p.pts.data(), p.types.data(), 5), -1);
  p.types[2] |= NODE_MARKED;
  EXPECT_EQ(PathNodeAtPoint(&handle, p.pts.data(), p.types.data(), 5), 2);
}

TEST(HitTest, SegmentAtPoint) {
  // A straight cubic along y = 0 from 0 to 300, then a line up from its end.
  TestPath p{{M, 0, 0}, {K, 100, 0}, {K, 200, 0}, {C, 300, 0}, {L, 300, 50}};
  const GeoRect nearEnd{299, 1, 300, -1};
  const GeoPoint far{1000, 0};
  double t = -5;
  // Without a query point the curve is the answer.
  EXPECT_EQ(PathSegmentAtPoint(&nearEnd, nullptr, nullptr, p.pts.data(), p.types.data(), 5), 3);
  // With one, the curve's parameter comes out above 1, so the line after it is taken.
  EXPECT_EQ(PathSegmentAtPoint(&nearEnd, &far, &t, p.pts.data(), p.types.data(), 5), 4);
  EXPECT_DOUBLE_EQ(t, PointLineParam(1000, 0, &p.pts[3], &p.pts[4]));

  const GeoRect onLine = Around(300, 25, 2);
  const GeoPoint q{300, 25};
  EXPECT_EQ(PathSegmentAtPoint(&onLine, &q, &t, p.pts.data(), p.types.data(), 5), 4);
  EXPECT_DOUBLE_EQ(t, 0.5);
  const GeoRect onCurve = Around(150, 0, 2);
  const GeoPoint qc{150, 0};
  EXPECT_EQ(PathSegmentAtPoint(&onCurve, &qc, &t, p.pts.data(), p.types.data(), 5), 3);
  EXPECT_EQ(t, 0.5);
  EXPECT_EQ(PathSegmentAtPoint(nullptr, &q, &t, p.pts.data(), p.types.data(), 5), -1);
  const GeoRect nowhere = Around(-500, -500, 2);
  EXPECT_EQ(PathSegmentAtPoint(&nowhere, &q, &t, p.pts.data(), p.types.data(), 5), -1);
}

TEST(HitTest, PointLineQueries) {
  const GeoPoint a{0, 0}, b{10, 0}, p{5, 7};
  EXPECT_DOUBLE_EQ(PointLineDistance(&p, &a, &b), 7);
  EXPECT_DOUBLE_EQ(PointLineParam(5, 7, &a, &b), 0.5);
  EXPECT_DOUBLE_EQ(PointLineParam(20, 0, &a, &b), 2);
  EXPECT_EQ(PointLineDistance(&p, &a, &a), 0);
  EXPECT_EQ(PointLineParam(5, 7, &a, &a), 0);
}

}  // namespace
