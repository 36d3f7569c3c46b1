/*
 * Combines small paths whose results can be worked out by hand and checks both things a
 * combination yields: B minus A in a separate output, and A itself, which grows to the union when
 * asked to. The Combined helper copies A, runs the call in its constructor and keeps the buffers,
 * so each test only reads areas, contours and node counts afterwards. The cases go from paths
 * without crossings through touching and shared vertices to open outlines, exceeded limits and
 * curves.
 */
#include "geometry/kernel/combine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/kernel/primitives.h"
#include "geometry/plane.h"
#include "tests/geometry/kernel/orthogonal_paths.h"
#include "tests/geometry/path_fixture.h"

namespace {

// A path A with room to grow, and the output of a combination.
struct Combined {
  std::vector<GeoPoint> aPts;
  std::vector<uint8_t> aTypes;
  PathCountRec aCount;
  std::vector<GeoPoint> outPts;
  std::vector<uint8_t> outTypes;
  PathCountRec outCount{0, 0};
  int result = 0;

  // With add set, A becomes the union in place; with 0 it is left alone. With holes set the output
  // consists of closed contours, with 0 of open pieces. aRoom is the space beyond A's own nodes,
  // not the total capacity.
  Combined(const TestPath& a, const TestPath& b, int add, int holes, int outRoom = 4096,
           int aRoom = 4096)
      : aPts(a.pts), aTypes(a.types), aCount{a.Count(), a.Count() + aRoom} {
    // Growing the vectors keeps A's nodes at the front, where the count says they are.
    aPts.resize(size_t(aCount.capacity));
    aTypes.resize(size_t(aCount.capacity));
    outPts.resize(size_t(outRoom) + 1);
    outTypes.resize(size_t(outRoom) + 1);
    // The count starts at -1, so an output count of 0 in a test must have been written by the
    // call.
    outCount = {-1, outRoom};
    result = PathCombine(aPts.data(), aTypes.data(), &aCount, b.pts.data(), b.types.data(), b.Count(),
                         outPts.data(), outTypes.data(), &outCount, add, holes);
  }
  // Even-odd area subtracts holes, so it holds for output with several contours.
  double OutArea() const { return EvenOddArea(outPts.data(), outTypes.data(), outCount.count); }
  double AArea() const { return EvenOddArea(aPts.data(), aTypes.data(), aCount.count); }
  int OutContours() const { return TypesCountMoves(outTypes.data(), outCount.count); }
};

int Crossings(const TestPath& a, const TestPath& b) {
  std::vector<CrossRec> recs(COMBINE_MAX_CROSSINGS);
  const TracePath pa{a.pts.data(), a.types.data(), a.Count()}, pb{b.pts.data(), b.types.data(), b.Count()};
  int n = -1;
  // The crossing count, or -1 when the search itself fails, so that a failure can't pass for "no
  // crossings".
  return PathFindCrossings(&pa, &pb, recs.data(), COMBINE_MAX_CROSSINGS, &n) ? n : -1;
}

TEST(PathCombine, WithoutCrossings) {
  const TestPath a = Rect(0, 0, 100, 100);
  {
    // B inside A: nothing of B is left, and A stays as it was.
    const Combined c(a, Rect(10, 10, 20, 20), 1, 1);
    ASSERT_EQ(c.result, 1);
    EXPECT_EQ(c.outCount.count, 0);
    ASSERT_EQ(c.aCount.count, a.Count());
    EXPECT_EQ(std::vector<uint8_t>(c.aTypes.begin(), c.aTypes.begin() + 5), a.types);
  }
  {
    // B apart: copied, and appended to A.
    const TestPath b = Rect(200, 200, 210, 210);
    const Combined c(a, b, 1, 1);
    ASSERT_EQ(c.result, 1);
    ASSERT_EQ(c.outCount.count, 5);
    EXPECT_EQ(std::vector<uint8_t>(c.outTypes.begin(), c.outTypes.begin() + 5), b.types);
    ASSERT_EQ(c.aCount.count, 10);
    EXPECT_EQ(c.aPts[5], b.pts[0]);
    EXPECT_EQ(c.AArea(), 100 * 100 + 100);
  }
  {
    // A subpath of A inside B follows B as a hole.
    TestPath a2 = a;
    AddRect(a2, 300, 300, 310, 310);
    const Combined c(a2, Rect(250, 250, 400, 400), 0, 1);
    ASSERT_EQ(c.result, 1);
    ASSERT_EQ(c.outCount.count, 10);
    // B's five nodes come first, so the hole starts at index 5. A's other square lies outside B
    // and adds nothing.
    EXPECT_EQ(c.outPts[5], (GeoPoint{300, 300}));
    EXPECT_EQ(c.OutArea(), 150 * 150 - 100);
  }
  {
    // An island of A in the notch of a concave B stays out of B minus A.
    const TestPath u{{M | CL, 0, 0}, {L, 30, 0}, {L, 30, 30}, {L, 20, 30}, {L, 20, 10},
                     {L, 10, 10},    {L, 10, 30}, {L, 0, 30}, {L | CL, 0, 0}};
    // The bounding boxes overlap although the shapes do not, so a box test alone would wrongly
    // take A's rectangle for a hole. The area is 30 * 30 less the 10 * 20 notch.
    const Combined c(Rect(12, 15, 18, 25), u, 0, 1);
    ASSERT_EQ(c.result, 1);
    EXPECT_EQ(c.outCount.count, u.Count());
    EXPECT_EQ(c.OutArea(), 900 - 200);
  }
}

TEST(PathCombine, OverlappingSquares) {
  const TestPath a = Rect(0, 0, 10, 10), b = Rect(5, 5, 15, 15);
  EXPECT_EQ(Crossings(a, b), 2);
  const Combined c(a, b, 1, 1);
  ASSERT_EQ(c.result, 1);
  EXPECT_EQ(c.OutContours(), 1);
  // The squares share 5 x 5, so B keeps 100 - 25 = 75 and the union has 100 + 100 - 25 = 175.
  EXPECT_EQ(c.OutArea(), 75);
  EXPECT_EQ(PathRuleBroken(c.outTypes.data(), c.outCount.count), "");
  EXPECT_EQ(TypesCountMoves(c.aTypes.data(), c.aCount.count), 1);
  EXPECT_EQ(c.AArea(), 175);
  EXPECT_EQ(PathRuleBroken(c.aTypes.data(), c.aCount.count), "");
}

TEST(PathCombine, TouchingSquaresStayApart) {
  const TestPath a = Rect(0, 0, 10, 10), b = Rect(10, 10, 20, 20);
  EXPECT_EQ(Crossings(a, b), 1);  // at both starts, dropped by the touch filter
  const Combined c(a, b, 1, 1);
  ASSERT_EQ(c.result, 1);
  // All five nodes of B come out uncut, and A gets them appended as a second subpath instead of
  // being merged at the corner.
  EXPECT_EQ(c.outCount.count, 5);
  EXPECT_EQ(c.aCount.count, 10);
  // Touching along an edge from outside is no crossing either.
  const Combined edge(a, Rect(10, 2, 20, 8), 1, 1);
  ASSERT_EQ(edge.result, 1);
  EXPECT_EQ(edge.OutArea(), 60);
  EXPECT_EQ(edge.AArea(), 160);
}

TEST(PathCombine, CrossingAtASharedVertex) {
  // B passes into A through A's corner (10, 10), which is B's start too, and leaves it at (5, 10).
  const TestPath a = Rect(0, 0, 10, 10);
  const TestPath b{{M | CL, 10, 10}, {L, 5, 5}, {L, 5, 20}, {L | CL, 10, 10}};
  EXPECT_EQ(Crossings(a, b), 2);
  const Combined c(a, b, 1, 1);
  ASSERT_EQ(c.result, 1);
  ASSERT_EQ(c.OutContours(), 1);
  // The signed area comes doubled, hence the halving. B's triangle covers 37.5, of which 12.5 lies
  // inside A; the remaining 25 also turns A's 100 into 125 below.
  EXPECT_EQ(std::abs(GeoSignedArea(c.outPts.data(), c.outCount.count)) / 2, 25);
  ASSERT_EQ(TypesCountMoves(c.aTypes.data(), c.aCount.count), 1);
  EXPECT_EQ(std::abs(GeoSignedArea(c.aPts.data(), c.aCount.count)) / 2, 125);
}

TEST(PathCombine, OutlineModeGivesOpenPieces) {
  const Combined c(Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), 0, 0);
  ASSERT_EQ(c.result, 1);
  ASSERT_GT(c.outCount.count, 0);
  for (int i = 0; i < c.outCount.count; ++i) EXPECT_FALSE(c.outTypes[i] & NODE_CLOSED) << i;
  EXPECT_EQ(PathRuleBroken(c.outTypes.data(), c.outCount.count), "");
  // The first open piece starts at one of the two crossings, (10, 5) and (5, 10), not at B's own
  // start node.
  EXPECT_EQ(c.outPts[0], (GeoPoint{10, 5}));
}

TEST(PathCombine, LimitsGiveZeroAndKeepA) {
  // 257 teeth of a comb cross a bar four times each: 1028 crossings.
  TestPath comb;
  comb.pts.push_back({0, 0});
  comb.types.push_back(M | CL);
  for (int i = 0; i < 257; ++i) {
    // Each tooth goes up at 4i, across, down at 4i + 2 and along the base to the next one. Both of
    // its upright sides cross the bar's edges at y = 40 and y = 60, which makes four crossings.
    for (GeoPoint p : {GeoPoint{4 * i, 100}, GeoPoint{4 * i + 2, 100}, GeoPoint{4 * i + 2, 0}, GeoPoint{4 * i + 4, 0}}) {
      comb.pts.push_back(p);
      comb.types.push_back(L);
    }
  }
  comb.pts.push_back({0, 0});
  comb.types.push_back(L | CL);
  EXPECT_EQ(Combined(comb, Rect(-1, 40, 2000, 60), 0, 1).result, 0);

  // An output or an A one node too small.
  const TestPath a = Rect(0, 0, 10, 10), b = Rect(5, 5, 15, 15);
  const Combined fits(a, b, 1, 1);
  ASSERT_EQ(fits.result, 1);
  // A roomy run measures the exact needs first, so the limits below stay one short even if the
  // node counts change.
  const int need = fits.outCount.count, needA = fits.aCount.count;
  const Combined tightOut(a, b, 1, 1, need - 1);
  EXPECT_EQ(tightOut.result, 0);
  EXPECT_EQ(tightOut.aCount.count, a.Count());
  // A must be untouched even though the failure is on the output side: callers can go on using it
  // after a 0.
  EXPECT_EQ(std::vector<GeoPoint>(tightOut.aPts.begin(), tightOut.aPts.begin() + 5), a.pts);
  // The constructor adds A's own count to this argument, so the capacity comes to needA - 1.
  const Combined tightA(a, b, 1, 1, 4096, needA - a.Count() - 1);
  EXPECT_EQ(tightA.result, 0);
  EXPECT_EQ(tightA.aCount.count, a.Count());
  EXPECT_EQ(std::vector<GeoPoint>(tightA.aPts.begin(), tightA.aPts.begin() + 5), a.pts);
}

TEST(PathCombine, CurvesAreCutAtTheirCrossings) {
  // A lens over a square: B minus A keeps the square's part outside the lens.
  const TestPath lens{{M | CL, 0, 0}, {K, 0, 100}, {K, 100, 100}, {C, 100, 0}, {L | CL, 0, 0}};
  // The lens peaks at (50, 75), so its arc passes through the square's left and right sides and
  // leaves the strip up to y = 90 outside.
  const Combined c(lens, Rect(40, 50, 60, 90), 1, 1);
  ASSERT_EQ(c.result, 1);
  EXPECT_EQ(PathRuleBroken(c.outTypes.data(), c.outCount.count), "");
  EXPECT_EQ(PathRuleBroken(c.aTypes.data(), c.aCount.count), "");
  int curves = 0;
  for (int i = 0; i < c.outCount.count; ++i) curves += NodeRole(c.outTypes[i]) == NODE_CURVE;
  // Only the end node of a cubic has this role, not its two control points, so the count is one
  // per curve: the piece of arc that bounds the strip from below.
  EXPECT_EQ(curves, 1);
  int inside = -1;
  // The return value reports success and the answer comes through the pointer. (50, 85) lies above
  // the arc and belongs to B minus A; (50, 60) lies under it and was cut away.
  EXPECT_EQ(PathPointInside(c.outPts.data(), c.outTypes.data(), c.outCount.count, {50, 85}, &inside), 1);
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(PathPointInside(c.outPts.data(), c.outTypes.data(), c.outCount.count, {50, 60}, &inside), 1);
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(PathPointInside(c.aPts.data(), c.aTypes.data(), c.aCount.count, {50, 85}, &inside), 1);
  EXPECT_EQ(inside, 1);
}

}  // namespace
