#include "geometry/paths/node_types.h"

#include <gtest/gtest.h>

#include "geometry/paths/normalize.h"
#include "path_fixture.h"

namespace {

// Closed ring A, B, C stored as move A, line B, line C, line A'.
TestPath Ring() { return TestPath{{M | CL, 0, 0}, {L, 10, 0}, {L, 10, 10}, {NODE_LINE | CL, 0, 0}}; }

// Closed subpath whose closing segment is a curve: move, line, control, control, curve (closed).
TestPath CurveClosed() {
  return TestPath{{M | CL, 0, 0}, {L, 100, 0}, {K, 100, 50}, {K, 0, 50}, {NODE_CURVE | CL, 0, 0}};
}

TEST(NodeTypes, RingWalk) {
  TestPath r = Ring();
  const uint8_t* t = r.types.data();
  EXPECT_EQ(PathNextIndex(t, 4, 3), 1);  // A' continues at B
  EXPECT_EQ(PathPrevIndex(t, 4, 1), 3);  // B comes after A'
  EXPECT_EQ(PathPrevIndex(t, 4, 0), 3);
  EXPECT_EQ(PathNextIndex(t, 4, 1), 2);
  EXPECT_EQ(PathClosingPartner(t, 4, 0), 3);
  EXPECT_EQ(PathClosingPartner(t, 4, 3), 0);
  EXPECT_EQ(PathClosingPartner(t, 4, 1), -1);
  EXPECT_EQ(PathMarkedNodeOf(t, 4, 3), 0);
  EXPECT_EQ(PathSubpathLast(t, 4, 1), 3);
  EXPECT_EQ(PathSubpathLast(t, 4, 4), -1);

  TestPath open{{M, 0, 0}, {L, 5, 0}, {L, 9, 9}};
  const uint8_t* o = open.types.data();
  EXPECT_EQ(PathNextIndex(o, 3, 2), 2);  // an open end is its own successor
  EXPECT_EQ(PathPrevIndex(o, 3, 0), 0);
  EXPECT_TRUE(PathIsOpenEndpoint(o, 3, 0));
  EXPECT_TRUE(PathIsOpenEnd(o, 3, 2));
  EXPECT_FALSE(PathIsOpenEndpoint(o, 3, 1));
  EXPECT_FALSE(PathIsOpenEnd(t, 4, 3));
}

TEST(NodeTypes, ControlNeighbours) {
  TestPath c = CurveClosed();
  const uint8_t* t = c.types.data();
  EXPECT_EQ(PathPrevControl(t, 5, 0), 3);  // the closing curve's second control
  EXPECT_EQ(PathNextControl(t, 5, 1), 2);
  EXPECT_EQ(PathNextControl(t, 5, 0), -1);
  EXPECT_EQ(PathPrevNode(t, 5, 1), 4);  // the closing end stands for the start
  EXPECT_EQ(PathNextNode(t, 5, 1), 4);
  EXPECT_EQ(PathNextNode(t, 5, 4), 1);

  TestPath open{{M, 0, 0}, {K, 0, 9}, {K, 9, 9}, {C, 9, 0}};
  EXPECT_EQ(PathPrevControl(open.types.data(), 4, 0), -1);
  EXPECT_EQ(PathPrevControl(open.types.data(), 4, 3), 2);
}

TEST(NodeTypes, NextUnselected) {
  const uint8_t S = NODE_SELECTED;
  TestPath p{{M | S, 0, 0}, {L | S, 1, 0}, {M, 5, 5}, {L, 6, 6}, {L | S, 7, 7}, {L, 8, 8}};
  const uint8_t* t = p.types.data();
  EXPECT_EQ(PathNextUnselected(t, 6, 1), -1);  // the next node is a move
  EXPECT_EQ(PathNextUnselected(t, 6, 4), 5);
  EXPECT_EQ(PathNextUnselected(t, 6, 3), 3);
  EXPECT_EQ(PathCountSelectedMarked(t, 6), 3);
  EXPECT_EQ(PathCountSelectedLines(t, 6), 2);
  EXPECT_EQ(PathCountSelectedOpen(t, 6), 3);
  EXPECT_EQ(PathCountSelectedCurves(t, 6), 0);
}

TEST(NodeTypes, KindRules) {
  // move, line, curve, line, curve, curve (open end)
  TestPath p{{M, 0, 0},  {L, 10, 0}, {K, 12, 3}, {K, 18, 3}, {C, 20, 0},
             {L, 30, 0}, {K, 32, 3}, {K, 38, 3}, {C, 40, 0}, {K, 42, 3},
             {K, 48, 3}, {C, 50, 0}};
  const uint8_t* t = p.types.data();
  const int n = p.Count();
  struct Case { int i; bool smooth, symmetric; };
  const Case cases[] = {
      {0, false, false},  // open start
      {1, true, false},   // line end before a curve
      {4, true, false},   // curve end before a line
      {8, true, true},    // curve end between curves
      {11, false, false}, // open end
      {2, false, false},  // control point
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathCanBeSmooth(t, n, c.i), c.smooth) << c.i;
    EXPECT_EQ(PathCanBeSymmetric(t, n, c.i), c.symmetric) << c.i;
  }
  TestPath r = Ring();
  EXPECT_FALSE(PathCanBeSmooth(r.types.data(), 4, 0));
  TestPath cc = CurveClosed();
  EXPECT_TRUE(PathCanBeSmooth(cc.types.data(), 5, 0));
  EXPECT_FALSE(PathCanBeSymmetric(cc.types.data(), 5, 0));
  EXPECT_EQ(PathSplitNodeCount(L), 1);
  EXPECT_EQ(PathSplitNodeCount(C), 3);
  EXPECT_EQ(PathSplitNodeCount(K), 0);
}

struct NormalizeCase {
  const char* what;
  TestPath in;
  std::vector<uint8_t> types;  // expected bytes; empty for a result of 0
  std::vector<int32_t> xs;     // expected x of each point
};

TEST(NodeTypes, Normalize) {
  const uint8_t SYM = NODE_SYMMETRIC, SM = NODE_SMOOTH;
  const NormalizeCase cases[] = {
      {"lone move", TestPath{{M, 0, 0}}, {}, {}},
      {"move run", TestPath{{M, 1, 0}, {M, 2, 0}, {L, 3, 0}}, {M, L}, {2, 3}},
      {"first node becomes a move", TestPath{{L | NODE_SELECTED, 1, 0}, {L, 2, 0}},
       {M | NODE_SELECTED, L}, {1, 2}},
      {"symmetric curve end before a line", TestPath{{M, 0, 0}, {K, 0, 5}, {K, 5, 5}, {C | SYM, 5, 0},
                                                     {L, 9, 0}},
       {M, K, K, C | SM, L}, {0, 0, 5, 5, 9}},
      {"symmetric curve end before a curve",
       TestPath{{M, 0, 0}, {K, 0, 5}, {K, 5, 5}, {C | SYM, 5, 0}, {K, 5, -5}, {K, 9, -5}, {C, 9, 0}},
       {M, K, K, C | SYM, K, K, C}, {0, 0, 5, 5, 5, 9, 9}},
      {"open end and line between lines become cusps",
       TestPath{{M, 0, 0}, {L | SM, 1, 0}, {L | SM, 2, 0}}, {M, L, L}, {0, 1, 2}},
      {"second control makes the next node a curve end",
       TestPath{{M, 0, 0}, {K | SM, 1, 1}, {K, 2, 1}, {L, 3, 0}}, {M, K, K, C}, {0, 1, 2, 3}},
      {"trailing move dropped", TestPath{{M, 0, 0}, {L, 1, 0}, {M, 5, 5}}, {M, L}, {0, 1}},
      {"too few marked nodes", TestPath{{M, 0, 0}, {NODE_LINE, 1, 0}}, {}, {}},
      {"curve end without controls becomes a line",
       TestPath{{M, 0, 0}, {C, 5, 5}, {L, 9, 0}}, {M, L, L}, {0, 5, 9}},
      {"lone control dropped", TestPath{{M, 0, 0}, {K, 1, 1}, {L, 9, 0}}, {M, L}, {0, 9}},
      {"dangling pair at the end dropped",
       TestPath{{M, 0, 0}, {L | SM, 4, 0}, {K, 5, 5}, {K, 6, 6}}, {M, L}, {0, 4}},
      {"closed start without closing node opens",
       TestPath{{M | CL, 0, 0}, {L, 5, 0}, {L, 5, 5}, {M | CL, 9, 9}, {L, 10, 9}, {L | CL, 9, 9}},
       {M, L, L, M | CL, L, L | CL}, {0, 5, 5, 9, 10, 9}},
      {"closing node repeats the start",
       TestPath{{M | CL, 0, 0}, {L, 5, 0}, {L | CL, 1, 0}}, {M | CL, L, L | CL}, {0, 5, 0}},
      {"stray closed bits cleared",
       TestPath{{M, 0, 0}, {L | CL, 5, 0}, {L | CL, 0, 0}}, {M, L, L}, {0, 5, 0}},
  };
  for (const auto& c : cases) {
    TestPath p = c.in;
    int n = PathNormalize(p.types.data(), p.pts.data(), p.Count());
    ASSERT_EQ(n, int(c.types.size())) << c.what;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(p.types[i], c.types[i]) << c.what << " at " << i;
      EXPECT_EQ(p.pts[i].x, c.xs[i]) << c.what << " at " << i;
    }
  }
}

TEST(NodeTypes, NormalizeAnyBytesGivesValidPath) {
  // Every node-type byte pattern of a short path, read as if from a damaged file, comes out
  // valid (or empty), so that segment code can rely on the rules.
  const uint8_t bytes[] = {M, L, C, K, M | CL, L | CL, C | CL | NODE_SYMMETRIC, L | NODE_SMOOTH};
  const int kinds = sizeof bytes;
  for (int code = 0; code < kinds * kinds * kinds * kinds * kinds; ++code) {
    TestPath p;
    for (int i = 0, c = code; i < 5; ++i, c /= kinds) {
      p.types.push_back(bytes[c % kinds]);
      p.pts.push_back({i, i});
    }
    int n = PathNormalize(p.types.data(), p.pts.data(), p.Count());
    ASSERT_GE(n, 0);
    EXPECT_EQ(PathRuleBroken(p.types.data(), n), "") << "pattern " << code;
  }
}

}  // namespace
