// Untangling self-crossing subpaths and merging overlapping ones: unchanged simple paths, the
// loops of a figure-eight, merged and reoriented squares, touches, and the crossing limit.
#include "geometry/kernel/untangle.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/plane.h"
#include "tests/geometry/kernel/orthogonal_paths.h"
#include "tests/geometry/path_fixture.h"

namespace {

void AddRing(TestPath& p, const std::vector<GeoPoint>& corners) {
  for (size_t k = 0; k <= corners.size(); ++k) {
    p.pts.push_back(corners[k % corners.size()]);
    p.types.push_back(k == 0 ? M | CL : k == corners.size() ? L | CL : L);
  }
}

std::vector<GeoPoint> Square(int32_t x0, int32_t y0, int32_t side) {
  return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

struct Simplified {
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
  int count = 0, changed = -1, result = 0;

  Simplified(const TestPath& p, int keep) : pts(TRACE_MAX_NODES), types(TRACE_MAX_NODES) {
    result = PathSimplify(p.pts.data(), p.types.data(), p.Count(), pts.data(), types.data(), &count,
                          1, keep, &changed);
  }
  int Contours() const {
    int n = 0;
    for (int i = 0; i < count; ++i) n += NodeRole(types[size_t(i)]) == NODE_MOVE;
    return n;
  }
  double Area() const { return EvenOddArea(pts.data(), types.data(), count); }
};

TEST(PathSimplify, SimplePathsComeBackUnchanged) {
  TestPath square;
  AddRing(square, Square(0, 0, 100));
  // Two squares that meet at one corner only.
  TestPath touching = square;
  AddRing(touching, Square(100, 100, 50));
  for (const TestPath* p : {&square, &touching}) {
    const Simplified s(*p, 0);
    ASSERT_EQ(s.result, 1);
    EXPECT_EQ(s.changed, 0);
    ASSERT_EQ(s.count, p->Count());
    for (int i = 0; i < s.count; ++i) {
      EXPECT_EQ(s.pts[size_t(i)], p->pts[size_t(i)]);
      EXPECT_EQ(s.types[size_t(i)], p->types[size_t(i)]);
    }
  }
}

TEST(PathSimplify, FigureEightKeepsTheLoopWithItsSubpath) {
  // A large lobe and a small one crossing at (160, 40); the small lobe runs against the whole.
  TestPath eight;
  AddRing(eight, {{0, 0}, {0, 120}, {240, 0}, {240, 60}});
  const double whole = GeoSignedArea(eight.pts.data(), eight.Count());
  const Simplified s(eight, 0);
  ASSERT_EQ(s.result, 1);
  EXPECT_EQ(s.changed, 1);
  ASSERT_EQ(s.Contours(), 1);
  EXPECT_EQ(s.types[0] & NODE_CLOSED, NODE_CLOSED);
  EXPECT_EQ(s.pts[0], s.pts[size_t(s.count) - 1]);
  // Twice the large lobe's area, with the sign of the whole.
  EXPECT_DOUBLE_EQ(GeoSignedArea(s.pts.data(), s.count), whole > 0 ? 19200 : -19200);
}

TEST(PathSimplify, OverlappingSquaresMergeAndNestedOnesTurn) {
  TestPath two;
  AddRing(two, Square(0, 0, 100));
  AddRing(two, Square(50, 50, 100));
  const Simplified merged(two, 0);
  ASSERT_EQ(merged.result, 1);
  EXPECT_EQ(merged.changed, 1);
  EXPECT_EQ(merged.Contours(), 1);
  EXPECT_EQ(merged.Area(), 2 * 100.0 * 100 - 50 * 50);

  TestPath nested;
  AddRing(nested, Square(0, 0, 100));
  AddRing(nested, Square(30, 30, 40));
  for (int keep : {0, 1}) {
    const Simplified s(nested, keep);
    ASSERT_EQ(s.result, 1);
    ASSERT_EQ(s.Contours(), 2);
    const double inner = GeoSignedArea(s.pts.data() + 5, 5);
    EXPECT_EQ(inner > 0, keep == 0) << keep;
  }
}

TEST(PathSimplify, TooManySelfCrossingsFail) {
  // A long edge crossed by a zigzag `crossings` times on the way back.
  auto zigzag = [](int crossings) {
    TestPath p;
    std::vector<GeoPoint> c{{0, 0}, {20 * crossings + 40, 0}};
    for (int k = 0; k <= crossings; ++k) c.push_back({20 * (crossings - k) + 20, k % 2 ? -10 : 10});
    AddRing(p, c);
    return p;
  };
  EXPECT_EQ(Simplified(zigzag(1024), 0).result, 1);
  EXPECT_EQ(Simplified(zigzag(1025), 0).result, 0);
}

}  // namespace
