/*
 * Checks integer plane geometry against figures small enough to work out by hand. Most helpers are
 * called directly and their results compared exactly, while the subpath tests build outlines with
 * SquarePath, which appends them to one pair of point and type arrays. Add returns the start index
 * that Inside needs to pick the subpath under test, and the other outlines added so far act as
 * possible containers. Rectangles are left, top, right, bottom with y upward, so top is normally
 * the larger value.
 */
#include "geometry/plane.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/paths/node_types.h"
#include "geometry/subpath_inside.h"
#include "geometry/text_blanks.h"

namespace {

TEST(Plane, AngleBetween) {
  struct Case { int32_t cx, cy, expected; };
  // Angles are in millionths of a degree, positive from the x axis towards positive y. Straight
  // back gives +180 rather than -180 degrees, and a vector of no length gives 0.
  const Case cases[] = {
      {0, 1000, 90000000}, {0, -1000, -90000000}, {-1000, 0, 180000000},
      {1000, 0, 0},        {0, 0, 0},             {1000, 1000, 45000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GeoAngleBetween(0, 0, 1000, 0, c.cx, c.cy), c.expected) << c.cx << "," << c.cy;
  }
  // Parallel vectors of very different lengths stay at 0 rather than failing.
  EXPECT_EQ(GeoAngleBetween(0, 0, 3, 7, 300000003, 700000007), 0);
}

TEST(Plane, SignedAreaCountsOrientation) {
  const GeoPoint ccw[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  // The result is twice the area, negative for counter-clockwise: the unit square gives -2, and
  // the clockwise one of side 10 gives 200.
  EXPECT_EQ(GeoSignedArea(ccw, 5), -2);
  const GeoPoint cw[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
  EXPECT_EQ(GeoSignedArea(cw, 5), 200);
  EXPECT_EQ(GeoSignedArea(ccw, 1), 0);
}

TEST(Plane, SegmentIntersect) {
  int32_t x = 0, y = 0;
  EXPECT_TRUE(GeoSegmentIntersect(0, 0, 10, 10, 0, 10, 10, 0, &x, &y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5);
  // Touching at an end point gives that point.
  EXPECT_TRUE(GeoSegmentIntersect(0, 0, 10, 10, 10, 10, 20, 0, &x, &y));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  // Collinear overlap, disjoint boxes and a miss beyond the end.
  EXPECT_FALSE(GeoSegmentIntersect(0, 0, 10, 0, 5, 0, 15, 0, &x, &y));
  EXPECT_FALSE(GeoSegmentIntersect(0, 0, 1, 1, 5, 5, 6, 7, &x, &y));
  // Extended, the lines y = x and x + y = 30 meet at (15, 15), past the ends of both segments.
  EXPECT_FALSE(GeoSegmentIntersect(0, 0, 10, 10, 0, 30, 9, 21, &x, &y));
}

TEST(Plane, Rectangles) {
  GeoRect r;
  GeoRectOfPoints(nullptr, 0, &r);
  EXPECT_EQ(r, (GeoRect{0, 0, 0, 0}));
  const GeoPoint pts[] = {{5, -3}, {-2, 8}, {4, 1}};
  GeoRectOfPoints(pts, 1, &r);
  EXPECT_EQ(r, (GeoRect{5, -3, 5, -3}));
  GeoRectOfPoints(pts, 3, &r);
  EXPECT_EQ(r, (GeoRect{-2, 8, 5, -3}));

  // A zero-size rectangle counts as empty: union copies the other one.
  GeoRect point{5, -3, 5, -3};
  GeoRect box{0, 10, 10, 0};
  EXPECT_TRUE(GeoRectUnion(&point, &box));
  EXPECT_EQ(point, box);
  GeoRect empty{3, 3, 3, 3};
  GeoRect alsoEmpty{7, 1, 2, 5};
  // With both empty the union reports false, yet the first rectangle still takes the second one's
  // values, reversed sides included.
  EXPECT_FALSE(GeoRectUnion(&empty, &alsoEmpty));
  EXPECT_EQ(empty, alsoEmpty);
  GeoRect grown = box;
  EXPECT_TRUE(GeoRectUnion(&grown, &alsoEmpty));
  EXPECT_EQ(grown, box);
  const GeoRect far{20, 30, 25, 22};
  EXPECT_TRUE(GeoRectUnion(&grown, &far));
  EXPECT_EQ(grown, (GeoRect{0, 30, 25, 0}));

  GeoRect cut = box;
  const GeoRect overlap{5, 20, 15, 5};
  EXPECT_TRUE(GeoRectIntersect(&cut, &overlap));
  // The larger left and bottom and the smaller top and right remain. Below, sharing just the edge
  // x = 10 is no intersection.
  EXPECT_EQ(cut, (GeoRect{5, 10, 10, 5}));
  GeoRect touch = box;
  const GeoRect beside{10, 10, 20, 0};
  EXPECT_FALSE(GeoRectIntersect(&touch, &beside));

  const GeoRect flipped{0, 0, 10, 10};
  EXPECT_TRUE(GeoPtInRect(&box, 10, 0));
  // The edges belong to the rectangle, and top and bottom may come in either order.
  EXPECT_TRUE(GeoPtInRect(&flipped, 0, 10));
  EXPECT_FALSE(GeoPtInRect(&box, 11, 5));
  EXPECT_FALSE(GeoPtInRect(&flipped, 5, -1));
}

TEST(Plane, SmallHelpers) {
  double v = 1;
  GeoAbsOrZero(1e-15, &v);
  EXPECT_EQ(v, 0);
  GeoAbsOrZero(-2.5, &v);
  EXPECT_EQ(v, 2.5);
  int32_t values[] = {5, -1, 3, 3, 0};
  GeoSortInts(values, 5);
  EXPECT_EQ(std::vector<int32_t>(values, values + 5), (std::vector<int32_t>{-1, 0, 3, 3, 5}));
  char text[] = " a\tb  c\t";
  EXPECT_STREQ(TextStripBlanks(text), "abc");
}

// Paths of axis-aligned squares: a closed or open subpath per square.
struct SquarePath {
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
  // Appends five nodes, the first corner repeated as the last, and returns the index of the first.
  // A closed square carries NODE_CLOSED on both its end nodes.
  int Add(int x0, int y0, int size, bool closed) {
    int start = static_cast<int>(pts.size());
    uint8_t flag = closed ? NODE_CLOSED : 0;
    const GeoPoint corners[] = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size},
                                {x0, y0 + size}, {x0, y0}};
    for (int i = 0; i < 5; ++i) {
      pts.push_back(corners[i]);
      types.push_back(i == 0 ? uint8_t(NODE_MOVE | flag) : i == 4 ? uint8_t(NODE_LINE | flag)
                                                                  : NODE_LINE);
    }
    return start;
  }
  int Inside(int start, int k = 0) const {
    return GeoSubpathIsInside(pts.data(), types.data(), int(pts.size()), start, k);
  }
};

TEST(Plane, SubpathInsideByEvenOdd) {
  SquarePath one;
  one.Add(0, 0, 100, true);
  int inner = one.Add(30, 30, 20, true);
  EXPECT_EQ(one.Inside(inner), 1);
  EXPECT_EQ(one.Inside(0), 0);

  SquarePath nested;
  nested.Add(0, 0, 100, true);
  nested.Add(10, 10, 80, true);
  // Two containers make an even count, so the innermost square is not inside. Add finishes before
  // Inside takes the array pointers, so growing the vectors does no harm.
  EXPECT_EQ(nested.Inside(nested.Add(30, 30, 20, true)), 0);

  SquarePath open;
  open.Add(0, 0, 100, false);
  EXPECT_EQ(open.Inside(open.Add(30, 30, 20, true)), 0);

  SquarePath apart;
  apart.Add(0, 0, 100, true);
  EXPECT_EQ(apart.Inside(apart.Add(200, 30, 20, true)), 0);
  EXPECT_EQ(GeoSubpathLength(apart.types.data(), 5, 10), 5);
}

TEST(Plane, SubpathInsideThroughAVertex) {
  // The ray from the tested point runs exactly through the diamond's top vertex: the touches on
  // both sides make one crossing.
  SquarePath path;
  path.pts = {{50, 0}, {100, 50}, {50, 100}, {0, 50}, {50, 0}};
  path.types = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
  // Counting the touch once for each edge at (50, 100) would give two crossings, and the answer
  // would be 0.
  EXPECT_EQ(path.Inside(path.Add(50, 40, 5, true)), 1);
}

TEST(Plane, SubpathInsideCurvedContainer) {
  // A closed outline of two cubics bulging out from the segment x = 0..100 at y = 0, with a
  // small square inside the upper bulge.
  SquarePath path;
  path.pts = {{0, 0},    {0, 80},   {100, 80},  {100, 0},
              {100, -80}, {0, -80}, {0, 0}};
  path.types = {NODE_MOVE | NODE_CLOSED, NODE_CONTROL, NODE_CONTROL, NODE_CURVE,
                NODE_CONTROL,           NODE_CONTROL, NODE_CURVE | NODE_CLOSED};
  int inner = path.Add(45, 20, 10, true);
  EXPECT_EQ(path.Inside(inner, 0), 1);
  int outside = path.Add(45, 70, 5, true);
  // The upper curve peaks at y = 60 although its controls are at 80. A point at y = 70 is
  // therefore outside the curve but would be inside its control polygon.
  EXPECT_EQ(path.Inside(outside, 0), 0);
}

}  // namespace
