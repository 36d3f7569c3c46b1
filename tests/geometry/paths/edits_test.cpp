// Structural node edits and node reduction: joins, breaks, curves and lines, splits, deletion
// with refitting, and the reduction's reach, protections and straightening.
#include "geometry/paths/edits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/paths/node_types.h"
#include "geometry/paths/reduce.h"
#include "geometry/paths/refit.h"
#include "tests/geometry/path_fixture.h"

namespace {

constexpr uint8_t S = NODE_SELECTED;
constexpr uint8_t CLOSING = NODE_LINE | NODE_CLOSED;  // the closing node, its mark on the start

int Subpaths(const TestPath& p, int n) {
  int k = 0;
  for (int i = 0; i < n; ++i) k += NodeRole(p.types[i]) == NODE_MOVE;
  return k;
}

TEST(Join, EndsOfOneSubpathCloseIt) {
  TestPath p{{M | S, 0, 0}, {L, 10, 0}, {L, 10, 10}, {L | S, 2, 2}};
  ASSERT_EQ(PathJoinSelectedNoLine(p.pts.data(), p.types.data(), 4), 4);
  EXPECT_EQ(p.pts[0], (GeoPoint{1, 1}));
  EXPECT_EQ(p.pts[3], (GeoPoint{1, 1}));
  EXPECT_EQ(p.types[0] & (NODE_CLOSED | NODE_MARKED), NODE_CLOSED | NODE_MARKED);
  EXPECT_EQ(p.types[3] & (NODE_CLOSED | NODE_MARKED), NODE_CLOSED);
  EXPECT_EQ(PathRuleBroken(p.types.data(), 4), "");
}

TEST(Join, StartWithStartReversesTheFirst) {
  TestPath p{{M, 0, 0}, {L, 10, 0}, {M, 0, 10}, {L, 30, 10}};
  int index = -1, revI = -1, revJ = -1;
  ASSERT_EQ(PathJoinEnds(p.pts.data(), p.types.data(), 4, 0, 2, &index, &revI, &revJ), 3);
  EXPECT_EQ(revI, 1);
  EXPECT_EQ(revJ, 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(p.pts[0], (GeoPoint{10, 0}));
  EXPECT_EQ(p.pts[1], (GeoPoint{0, 5}));
  EXPECT_EQ(p.pts[2], (GeoPoint{30, 10}));
  EXPECT_EQ(PathRuleBroken(p.types.data(), 3), "");
  // An inner node is no end.
  TestPath q{{M, 0, 0}, {L, 10, 0}, {L, 20, 0}};
  EXPECT_EQ(PathJoinEnds(q.pts.data(), q.types.data(), 3, 1, 2, nullptr, nullptr, nullptr), -2);
}

TEST(Join, SelectedEnds) {
  // The two ends of one straight segment are left alone.
  TestPath seg{{M | S, 0, 0}, {L | S, 10, 0}};
  EXPECT_EQ(PathJoinSelectedNoLine(seg.pts.data(), seg.types.data(), 2), 2);
  EXPECT_FALSE(seg.types[0] & NODE_CLOSED);
  // Fewer than two candidates.
  TestPath one{{M | S, 0, 0}, {L, 10, 0}};
  EXPECT_EQ(PathJoinSelectedNoLine(one.pts.data(), one.types.data(), 2), -2);
  // With a line: two open subpaths end to end through a new segment.
  TestPath two({{M, 0, 0}, {L | S, 10, 0}, {M | S, 20, 0}, {L, 30, 0}}, 1);
  const int n = PathJoinSelectedEnds(two.pts.data(), two.types.data(), 4, true);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(Subpaths(two, n), 1);
  EXPECT_EQ(two.pts[2], (GeoPoint{20, 0}));
  EXPECT_EQ(PathRuleBroken(two.types.data(), n), "");
}

TEST(Break, ClosedStartAndInnerNode) {
  TestPath ring{{M | CL | S, 0, 0}, {L, 10, 0}, {L, 10, 10}, {CLOSING | S, 0, 0}};
  ASSERT_EQ(PathBreakAtSelected(ring.pts.data(), ring.types.data(), 4), 4);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(ring.types[i] & NODE_CLOSED) << i;
  EXPECT_EQ(PathRuleBroken(ring.types.data(), 4), "");

  TestPath open({{M, 0, 0}, {L, 10, 0}, {L | S, 20, 0}, {L, 30, 0}}, 1);
  const int n = PathBreakAtSelected(open.pts.data(), open.types.data(), 4);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(Subpaths(open, n), 2);
  EXPECT_EQ(open.pts[3], (GeoPoint{20, 0}));
  EXPECT_EQ(PathRuleBroken(open.types.data(), n), "");
}

TEST(CurvesAndLines, ConvertBothWays) {
  TestPath p({{M, 0, 0}, {L | S, 10, 5}}, 2);
  ASSERT_EQ(PathLinesToCurves(p.pts.data(), p.types.data(), 2), 4);
  EXPECT_EQ(p.pts[1], (GeoPoint{3, 1}));
  EXPECT_EQ(p.pts[2], (GeoPoint{6, 3}));
  EXPECT_EQ(p.types[1], 0xC0);
  EXPECT_EQ(p.types[2], 0xC0);
  EXPECT_EQ(NodeRole(p.types[3]), NODE_CURVE);
  ASSERT_EQ(PathCurvesToLines(p.pts.data(), p.types.data(), 4), 2);
  EXPECT_EQ(p.types[1] & ~S, NODE_LINE | NODE_MARKED);
  EXPECT_EQ(p.pts[1], (GeoPoint{10, 5}));
  // A node that ends no line stays.
  EXPECT_EQ(PathLineToCurveAt(p.pts.data(), p.types.data(), 2, 0), 2);
}

TEST(Split, LinesAndCurves) {
  TestPath line({{M, 0, 0}, {L, 10, 0}}, 1);
  ASSERT_EQ(PathSplitSegmentAt(line.pts.data(), line.types.data(), 2, 1, 0.5), 1);
  EXPECT_EQ(line.pts[1], (GeoPoint{5, 0}));
  EXPECT_EQ(line.pts[2], (GeoPoint{10, 0}));
  EXPECT_EQ(PathSplitSegmentAt(line.pts.data(), line.types.data(), 3, 0, 0.5), 0);

  TestPath curve({{M, 0, 0}, {K, 0, 100}, {K, 100, 100}, {C, 100, 0}}, 3);
  ASSERT_EQ(PathSplitSegmentAt(curve.pts.data(), curve.types.data(), 4, 3, 0.5), 3);
  EXPECT_EQ(curve.pts[3], (GeoPoint{50, 75}));
  EXPECT_EQ(NodeKind(curve.types[3]), NODE_SMOOTH);
  EXPECT_EQ(PathRuleBroken(curve.types.data(), 7), "");

  TestPath mids({{M, 0, 0}, {L | S, 10, 0}, {L | S, 20, 0}}, 2);
  const int n = PathAddMidpoints(mids.pts.data(), mids.types.data(), 3, false, true);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(mids.pts[1], (GeoPoint{5, 0}));
  EXPECT_TRUE(mids.types[1] & S);
  EXPECT_FALSE(mids.types[2] & S);
  EXPECT_EQ(PathSplitAtRefresh(mids.pts.data(), mids.types.data(), n, 0, 0.5), -1);
}

TEST(Delete, KeepsTheShape) {
  // B of A-B-C.
  TestPath abc{{M, 0, 0}, {L | S, 10, 10}, {L, 20, 0}};
  ASSERT_EQ(PathDeleteSelectedNodes(abc.pts.data(), abc.types.data(), 3), 2);
  EXPECT_EQ(abc.pts[1], (GeoPoint{20, 0}));
  EXPECT_EQ(NodeRole(abc.types[1]), NODE_LINE);

  // B and C of A-B-C-D: one curve from A to D.
  TestPath abcd{{M, 0, 0}, {L | S, 10, 10}, {L | S, 20, 10}, {L, 30, 0}};
  ASSERT_EQ(PathDeleteSelectedNodes(abcd.pts.data(), abcd.types.data(), 4), 4);
  EXPECT_EQ(abcd.types[1], NODE_CONTROL);
  EXPECT_EQ(abcd.types[2], NODE_CONTROL);
  EXPECT_EQ(NodeRole(abcd.types[3]), NODE_CURVE);
  EXPECT_EQ(abcd.pts[3], (GeoPoint{30, 0}));
  EXPECT_GT(abcd.pts[1].y, 0);  // the bulge survives

  // Every node of a ring.
  TestPath ring{{M | CL | S, 0, 0}, {L | S, 10, 0}, {L | S, 10, 10}, {CLOSING | S, 0, 0}};
  EXPECT_EQ(PathDeleteSelectedNodes(ring.pts.data(), ring.types.data(), 4), 0);

  // Open ends go with their curve's control points.
  TestPath tail{{M, 0, 0}, {L, 10, 0}, {K, 12, 5}, {K, 18, 5}, {C | S, 20, 0}};
  ASSERT_EQ(PathDeleteSelectedNodes(tail.pts.data(), tail.types.data(), 5), 2);
  EXPECT_EQ(tail.pts[1], (GeoPoint{10, 0}));
}

TEST(Refit, ErrorsOfRanges) {
  TestPath p{{M, 0, 0}, {L, 10, 0}, {L, 20, 0}, {L, 30, 0}, {L, 40, 7}};
  GeoPoint samples[32];
  EXPECT_EQ(PathRangeFitError(p.pts.data(), p.types.data(), 5, 0, 1, samples), 3.4028235e38f);
  EXPECT_EQ(PathRangeFitError(p.pts.data(), p.types.data(), 5, 1, 3, samples), 0.0f);
  EXPECT_NEAR(PathNodeDeviation(p.pts.data(), p.types.data(), 5, 3), 7 * 10 / std::hypot(20, 7),
              1e-4);
  EXPECT_EQ(PathNodeDeviation(p.pts.data(), p.types.data(), 5, 4), PATH_FIT_NONE);

  // A straight run is reached whole.
  float err = -1;
  EXPECT_EQ(PathFitReach(p.pts.data(), p.types.data(), 0, 2, 5, &err, samples, 4), 2);
  EXPECT_EQ(err, 0.0f);
  EXPECT_EQ(PathFitReach(p.pts.data(), p.types.data(), 0, 3, 5, &err, samples, 4), 3);
  EXPECT_LT(err, 1.0f);

  // Nodes at the two ends of the coordinates (as far-out handles leave them): the tangents keep
  // their directions without overflowing, and the fit still ends on the end nodes.
  TestPath far{{M, INT32_MIN + 1, 0}, {L, INT32_MAX, 10}, {L, INT32_MIN + 1, 20}};
  BezCubic c;
  uint8_t types[2];
  PathFitRun(far.pts.data(), far.types.data(), 3, 0, 2, &c, types, samples);
  EXPECT_EQ(c.p[0].x, INT32_MIN + 1);
  EXPECT_EQ(c.p[3].y, 20);
}

TEST(Reduce, KeepsEndsAndCornersAndStraightens) {
  // Open ends never go; the inner nodes of a straight run do.
  TestPath run{{M | S, 0, 0}, {L | S, 10, 0}, {L | S, 20, 0}, {L | S, 30, 0}};
  const int n = PathReduceNodes(run.pts.data(), run.types.data(), 4, 4);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(run.pts[0], (GeoPoint{0, 0}));
  EXPECT_EQ(run.pts[1], (GeoPoint{30, 0}));
  EXPECT_EQ(NodeRole(run.types[1]), NODE_LINE);

  // A spike's tip stays.
  TestPath spike{{M, 0, 0}, {L | S, 50, 0}, {L | S, 100, 0}, {L | S, 101, 80}, {L | S, 102, 0},
                 {L, 150, 0}};
  const int m = PathReduceNodes(spike.pts.data(), spike.types.data(), 6, 4);
  bool tip = false;
  for (int i = 0; i < m; ++i) tip |= spike.pts[i] == GeoPoint{101, 80};
  EXPECT_TRUE(tip);
  EXPECT_EQ(PathRuleBroken(spike.types.data(), m), "");

  // A ring keeps its start and one node more, however well one cubic would do.
  TestPath ring{{M | CL | S, 0, 0}, {L | S, 10, 0}, {L | S, 10, 10}, {L | S, 0, 10},
                {CLOSING | S, 0, 0}};
  const int r = PathReduceNodes(ring.pts.data(), ring.types.data(), 5, 4);
  ASSERT_GE(r, 3);
  EXPECT_TRUE(ring.types[0] & NODE_CLOSED);
  EXPECT_EQ(PathRuleBroken(ring.types.data(), r), "");

  // A curve whose handles lie on its chord becomes a line.
  TestPath flat{{M, 0, 0}, {K, 10, 0}, {K, 20, 0}, {C | S, 30, 0}};
  ASSERT_EQ(PathReduceNodes(flat.pts.data(), flat.types.data(), 4, 4), 2);
  EXPECT_EQ(NodeRole(flat.types[1]), NODE_LINE);
}

}  // namespace
