/*
 * Exercises the path helpers on short hand-written paths: the open and closed queries, closing,
 * cutting into runs of limited length, reversing, and the shared cache with its user counter. The
 * run tests pass Collect as the callback, which stores a copy of each run in the test's vector, so
 * the runs can be examined together once the enumeration has returned.
 */
#include "geometry/kernel/kernel.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/geometry/path_fixture.h"

namespace {

struct RunCopy {
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
};

int32_t Collect(const GeoPoint* p, const uint8_t* t, int32_t n, void* user) {
  static_cast<std::vector<RunCopy>*>(user)->push_back({{p, p + n}, {t, t + n}});
  return 1;
}

TEST(PathKernel, OpenAndClosedSubpaths) {
  const TestPath open{{M, 0, 0}, {L, 5, 0}};
  EXPECT_TRUE(PathHasOpenSubpath(open.types.data(), open.Count()));
  EXPECT_FALSE(PathHasClosedSubpath(open.types.data(), open.Count()));
  const TestPath closed{{M | CL, 0, 0}, {L, 5, 0}, {L, 5, 5}, {L | CL, 0, 0}};
  EXPECT_FALSE(PathHasOpenSubpath(closed.types.data(), closed.Count()));
  EXPECT_TRUE(PathHasClosedSubpath(closed.types.data(), closed.Count()));
}

TEST(PathKernel, CloseOpenSubpaths) {
  struct Case {
    const char* what;
    TestPath in;
    TestPath expected;
  };
  // The last case also loses its final node: a move with nothing after it is dropped, so 5 nodes
  // become 3.
  const Case cases[] = {
      {"open: closed by a line",
       {{M, 0, 0}, {L, 5, 0}, {L, 5, 5}},
       {{M | CL, 0, 0}, {L, 5, 0}, {L, 5, 5}, {NODE_LINE | CL, 0, 0}}},
      {"closed: the move gains the bit",
       {{M, 0, 0}, {L, 5, 0}, {L, 5, 5}, {L | CL, 0, 0}},
       {{M | CL, 0, 0}, {L, 5, 0}, {L, 5, 5}, {L | CL, 0, 0}}},
      {"two moves in a row keep the second",
       {{M, 9, 9}, {M, 0, 0}, {L, 5, 0}, {L | CL, 0, 0}, {M, 7, 7}},
       {{M | CL, 0, 0}, {L, 5, 0}, {L | CL, 0, 0}}},
  };
  for (const auto& c : cases) {
    // Closing can add nodes, as in the first case, where 3 become 4; the 8 spare ones leave room
    // for that.
    std::vector<GeoPoint> pts(c.in.Count() + 8);
    std::vector<uint8_t> types(c.in.Count() + 8);
    int n = -1;
    ASSERT_EQ(PathCloseOpenSubpaths(c.in.pts.data(), c.in.types.data(), c.in.Count(), pts.data(),
                                    types.data(), &n),
              1)
        << c.what;
    ASSERT_EQ(n, c.expected.Count()) << c.what;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(types[i], c.expected.types[i]) << c.what << " node " << i;
      EXPECT_EQ(pts[i], c.expected.pts[i]) << c.what << " node " << i;
    }
  }
}

// A closed ring of lines and curves with 12 nodes.
TestPath Ring() {
  return {{M | CL, 0, 0},  {L, 100, 0},    {K, 120, 10},  {K, 120, 40}, {C, 100, 50},
          {L, 80, 60},     {L, 60, 60},    {K, 40, 80},   {K, 20, 80},  {C, 0, 60},
          {L, 0, 30},      {L | CL, 0, 0}};
}

TEST(PathKernel, SegmentRunsWholeSubpaths) {
  TestPath p{{M, 0, 0}, {L, 5, 0}, {L, 5, 5}, {M | CL, 10, 10}, {L, 20, 10}, {L | CL, 10, 10}};
  std::vector<RunCopy> runs;
  // The limit of 7 would hold all 6 nodes, yet each subpath comes as a run of its own.
  ASSERT_EQ(PathEnumSegmentRuns(p.pts.data(), p.types.data(), p.Count(), 3 + 4, -1, Collect, &runs), 1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].types.size(), 3u);
  EXPECT_EQ(runs[1].types.size(), 3u);
  for (const auto& r : runs) {
    EXPECT_EQ(NodeRole(r.types.front()), NODE_MOVE);
    EXPECT_TRUE(r.types.front() & NODE_MARKED);
    EXPECT_TRUE(r.types.back() & NODE_MARKED);
  }
  EXPECT_TRUE(runs[1].types.back() & NODE_CLOSED);
}

TEST(PathKernel, SegmentRunsCutLongSubpaths) {
  const TestPath ring = Ring();
  struct Case {
    int n;
    int32_t pen;
  };
  // Every limit is below the ring's 12 nodes, so it has to be cut; 4 is just enough for a move and
  // one curve.
  const Case cases[] = {{4, -1}, {5, -1}, {5, 2}, {5, 1}, {6, -1}, {7, 3}, {11, -1}};
  for (const auto& c : cases) {
    std::vector<RunCopy> runs;
    ASSERT_EQ(PathEnumSegmentRuns(ring.pts.data(), ring.types.data(), ring.Count(), c.n, c.pen,
                                  Collect, &runs),
              1)
        << "N " << c.n;
    // A negative pen or one whose low three bits are 2 makes the runs overlap; of the pens above,
    // 1 and 3 do not.
    const bool overlap = c.pen < 0 || (c.pen & 7) == 2;
    ASSERT_GE(runs.size(), 2u);
    for (const auto& r : runs) {
      ASSERT_LE(int(r.types.size()), c.n);
      // A run ending on a control node would have cut a curve apart.
      EXPECT_FALSE(NodeIsControl(r.types.back())) << "N " << c.n;
      EXPECT_EQ(NodeRole(r.types.front()), NODE_MOVE);
      EXPECT_EQ(PathRuleBroken(r.types.data(), int(r.types.size())), "") << "N " << c.n;
    }
    if (overlap) {
      // The first run begins with the closing segment and closes nothing.
      EXPECT_EQ(runs[0].pts[0], (GeoPoint{0, 30}));
      EXPECT_EQ(runs[0].pts[1], (GeoPoint{0, 0}));
      for (uint8_t t : runs[0].types) EXPECT_FALSE(t & NODE_CLOSED);
    } else {
      EXPECT_EQ(runs[0].pts[0], (GeoPoint{0, 0}));
    }
    // Every run moves on: the last one ends at the subpath's end.
    EXPECT_EQ(runs.back().pts.back(), (GeoPoint{0, 0})) << "N " << c.n;
  }
}

TEST(PathKernel, SegmentRunsRefuseTinyLimits) {
  const TestPath ring = Ring();
  std::vector<RunCopy> runs;
  // A curve with its move needs 4 nodes, so 3 is refused before the first call.
  EXPECT_EQ(PathEnumSegmentRuns(ring.pts.data(), ring.types.data(), ring.Count(), 3, -1, Collect, &runs), 0);
  EXPECT_TRUE(runs.empty());
  const TestPath broken{{L, 0, 0}, {L, 1, 1}};
  // A limit of 8 is ample for two nodes, so here it is the path itself that is refused.
  EXPECT_EQ(PathEnumSegmentRuns(broken.pts.data(), broken.types.data(), 2, 8, -1, Collect, &runs), 0);
}

TEST(PathKernel, ReverseKeepsSegmentRoles) {
  TestPath p{{M | CL, 0, 0}, {K, 1, 5}, {K, 4, 5}, {C, 5, 0}};
  // The points swap ends but the roles are dealt out anew: (5, 0), the curve's end before, becomes
  // the move, and (0, 0) becomes the curve's end. The first node still has the closed bit
  // afterwards.
  ASSERT_EQ(PathReverseAll(p.pts.data(), p.types.data(), p.Count()), 1);
  EXPECT_EQ(p.pts[0], (GeoPoint{5, 0}));
  EXPECT_EQ(p.pts[1], (GeoPoint{4, 5}));
  EXPECT_EQ(p.pts[2], (GeoPoint{1, 5}));
  EXPECT_EQ(p.pts[3], (GeoPoint{0, 0}));
  EXPECT_EQ(NodeRole(p.types[0]), NODE_MOVE);
  EXPECT_EQ(p.types[1], K);
  EXPECT_EQ(p.types[2], K);
  EXPECT_EQ(NodeRole(p.types[3]), NODE_CURVE);
  EXPECT_TRUE(p.types[0] & NODE_CLOSED);
}

TEST(PathKernel, CacheAndCounter) {
  ASSERT_EQ(PathKernelEnter(), 1);
  ASSERT_EQ(PathKernelCreateCache(), 1);
  EXPECT_NE(g_pathKernelCache, nullptr);
  // Exactly 1 holds only while nobody else has entered the kernel. The cache is freed before the
  // matching leave.
  EXPECT_EQ(g_pathKernelUsers.load(), 1);
  EXPECT_EQ(PathKernelFreeCache(), 1);
  EXPECT_EQ(g_pathKernelCache, nullptr);
  EXPECT_EQ(PathKernelLeave(), 1);
  EXPECT_EQ(g_pathKernelUsers.load(), 0);
}

}  // namespace
