#include <gtest/gtest.h>

#include <cmath>

#include "geometry/paths/node_arrays.h"
#include "geometry/paths/node_kinds.h"
#include "geometry/paths/node_select.h"
#include "geometry/paths/node_types.h"
#include "path_fixture.h"

namespace {

constexpr uint8_t SEL = NODE_SELECTED;

TEST(NodeArrays, DeleteNodes) {
  TestPath p{{M, 0, 0}, {L, 1, 0}, {L, 2, 0}, {L, 3, 0}, {L, 4, 0}, {L, 5, 0}, {L, 6, 0}};
  EXPECT_EQ(PathDeleteNodes(p.pts.data(), p.types.data(), 7, 5, 3), 5);
  EXPECT_EQ(p.pts[5].x, 5);  // nothing moved
  EXPECT_EQ(PathDeleteNodes(p.pts.data(), p.types.data(), 7, 1, 2), 5);
  EXPECT_EQ(p.pts[1].x, 3);
  EXPECT_EQ(p.pts[4].x, 6);
  EXPECT_EQ(PathDeleteNodes(p.pts.data(), p.types.data(), 5, 5, 1), -1);
  EXPECT_EQ(PathDeleteNodes(p.pts.data(), p.types.data(), 5, -1, 1), -1);
}

TEST(NodeArrays, InsertAcceptsOnlyExistingEntries) {
  const GeoPoint src[2] = {{70, 70}, {80, 80}};
  const uint8_t srcTypes[2] = {L, L};
  const GeoPoint guard{-99, -99};
  // Three entries, room for exactly two more, and a guard entry behind the room.
  TestPath p({{M, 0, 0}, {L, 1, 0}, {L, 2, 0}}, 3);
  p.pts[5] = guard;

  // after = count - 1 appends without moving anything.
  EXPECT_EQ(PathNodesInsert(p.pts.data(), p.types.data(), 3, 2, src, srcTypes, 2), 5);
  EXPECT_EQ(p.pts[2].x, 2);
  EXPECT_EQ(p.pts[3].x, 70);
  EXPECT_EQ(p.pts[4].x, 80);
  EXPECT_EQ(p.pts[5], guard);

  // after = count would write one entry past the new end: refused, nothing written.
  TestPath q({{M, 0, 0}, {L, 1, 0}, {L, 2, 0}}, 3);
  q.pts[5] = guard;
  EXPECT_EQ(PathNodesInsert(q.pts.data(), q.types.data(), 3, 3, src, srcTypes, 2), -1);
  EXPECT_EQ(q.pts[5], guard);
  EXPECT_EQ(q.pts[4].x, 0);
  EXPECT_EQ(PathNodesInsert(q.pts.data(), q.types.data(), 3, -1, src, srcTypes, 2), -1);

  // In the middle the later entries make room.
  EXPECT_EQ(PathNodeInsertOne(q.pts.data(), q.types.data(), 3, 0, 50, 60), 4);
  EXPECT_EQ(q.pts[1], (GeoPoint{50, 60}));
  EXPECT_EQ(q.types[1], NODE_LINE);
  EXPECT_EQ(q.pts[2].x, 1);
  EXPECT_EQ(q.pts[3].x, 2);
}

TEST(NodeArrays, GapAndMove) {
  TestPath p({{M, 0, 0}, {L, 1, 0}, {L, 2, 0}}, 2);
  PathNodesOpenGap(p.types.data(), p.pts.data(), 1, 2, 3);
  EXPECT_EQ(p.pts[1].x, 1);  // old contents stay as copies
  EXPECT_EQ(p.pts[3].x, 1);
  EXPECT_EQ(p.pts[4].x, 2);
  PathNodesRemove(p.types.data(), p.pts.data(), 1, 2, 5);
  EXPECT_EQ(p.pts[1].x, 1);
  EXPECT_EQ(p.pts[2].x, 2);
}

// move, line, curve (smooth), curve, line: an open path with handles around node 5.
TestPath Mixed() {
  return TestPath{{M, 0, 0},  {L, 100, 0},  {K, 120, 40}, {K, 160, 40},
                  {C | NODE_SMOOTH, 200, 0}, {K, 240, -40}, {K, 280, -40}, {C, 300, 0},
                  {L, 400, 0}};
}

TEST(NodeSelect, CurveEndSelectsItsHandles) {
  TestPath p = Mixed();
  uint8_t* t = p.types.data();
  PathSetSelected(t, 9, 4, true);
  EXPECT_EQ(PathRefreshMarks(t, 9), 1);
  for (int i : {2, 3, 5, 6}) EXPECT_EQ(t[i], K | SEL | NODE_MARKED) << i;

  // A second selected node hides the handles but keeps them selected.
  PathSetSelected(t, 9, 8, true);
  EXPECT_EQ(PathRefreshMarks(t, 9), 2);
  for (int i : {2, 3, 5, 6}) EXPECT_EQ(t[i], K | SEL) << i;

  PathClearSelection(t, 9);
  EXPECT_EQ(PathRefreshMarks(t, 9), 0);
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(t[i] & SEL) << i;
}

TEST(NodeSelect, LineEndReachesNeighbouringHandles) {
  TestPath p = Mixed();
  uint8_t* t = p.types.data();
  // Line end 1 is a cusp before a curve: its outgoing curve's handles only.
  PathSetSelected(t, 9, 1, true);
  PathRefreshMarksOne(t, 9, 1);
  EXPECT_TRUE(t[2] & SEL);
  EXPECT_TRUE(t[3] & SEL);
  EXPECT_FALSE(t[5] & SEL);
  // Line end 8 follows curve end 7, a cusp: nothing.
  PathClearSelection(t, 9);
  PathSetSelected(t, 9, 8, true);
  PathRefreshMarksOne(t, 9, 8);
  EXPECT_FALSE(t[5] & SEL);
  // Once node 7 is smooth, its handles follow the line end after it.
  t[7] |= NODE_SMOOTH;
  PathRefreshMarksOne(t, 9, 8);
  EXPECT_TRUE(t[5] & SEL);
  EXPECT_TRUE(t[6] & SEL);
}

TEST(NodeSelect, ClosedStartSelectsClosingCurve) {
  // Two subpaths: a closed one whose closing segment is a curve, and an open line.
  TestPath p{{M | CL, 0, 0},  {L, 100, 0}, {K, 100, 50}, {K, 0, 50}, {NODE_CURVE | CL, 0, 0},
             {M, 500, 500}, {L, 600, 500}};
  uint8_t* t = p.types.data();
  PathSetSelected(t, 7, 0, true);
  EXPECT_TRUE(t[4] & SEL);  // the partner follows
  EXPECT_EQ(PathRefreshMarks(t, 7), 1);
  EXPECT_EQ(t[2], K | SEL | NODE_MARKED);
  EXPECT_EQ(t[3], K | SEL | NODE_MARKED);

  PathSetSelected(t, 7, 6, true);
  EXPECT_EQ(PathRefreshMarks(t, 7), 2);
  EXPECT_EQ(t[2], K | SEL);
  EXPECT_EQ(t[3], K | SEL);

  PathClearSelection(t, 7);
  EXPECT_EQ(PathSetSubpathSelected(t, 7, 2, true), 2);  // nodes 0 and 1 are selected and marked
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(t[i] & SEL) << i;
  EXPECT_FALSE(t[5] & SEL);
}

TEST(NodeKinds, SymmetricTakesMeanLength) {
  // move, line, line, curve, curve: kind 2 on every node.
  TestPath p{{M, 0, 0},   {L, 100, 0},  {L, 200, 0},  {K, 200, 50}, {K, 280, 30},
             {C, 300, 0}, {K, 300, -60}, {K, 380, -30}, {C, 400, 0}};
  uint8_t* t = p.types.data();
  for (int i = 0; i < 9; ++i) t[i] |= SEL;
  EXPECT_EQ(PathSetSelectedKind(p.pts.data(), t, 9, 2), 9);
  EXPECT_EQ(NodeKind(t[1]), NODE_CUSP);  // line end between two lines
  EXPECT_EQ(NodeKind(t[2]), NODE_CUSP);
  ASSERT_EQ(NodeKind(t[5]), NODE_SYMMETRIC);
  // Old lengths: |(280,30)-(300,0)| = 36.06 and |(300,-60)-(300,0)| = 60, mean 48.03; the line
  // through both handles points along (20, -90).
  const GeoPoint& h1 = p.pts[4];
  const GeoPoint& h2 = p.pts[6];
  EXPECT_NEAR(std::hypot(h1.x - 300.0, h1.y), 48, 1);
  EXPECT_NEAR(std::hypot(h2.x - 300.0, h2.y), 48, 1);
  EXPECT_EQ(h1.x - 300, -(h2.x - 300));
  EXPECT_EQ(h1.y, -h2.y);
  EXPECT_NEAR(std::atan2(double(h2.y), h2.x - 300.0), std::atan2(-90.0, 20.0), 0.03);
}

TEST(NodeKinds, SmoothCurveEndTurnsHandleOntoLine) {
  TestPath p{{M, 0, 0}, {K, 0, 50}, {K, 50, 30}, {C, 100, 0}, {L, 200, 0}};
  uint8_t* t = p.types.data();
  t[3] |= SEL;
  PathSetSelectedKind(p.pts.data(), t, 5, 1);
  EXPECT_EQ(NodeKind(t[3]), NODE_SMOOTH);
  // The incoming handle had length 58.3: it now lies against the line's direction.
  EXPECT_EQ(p.pts[2], (GeoPoint{42, 0}));
  EXPECT_EQ(p.pts[4], (GeoPoint{200, 0}));
}

TEST(NodeKinds, AlignLeavesCoincidentHandlesAndCusps) {
  TestPath p{{M, 0, 0},  {K, 0, 50},  {K, 40, 40}, {C | NODE_SMOOTH, 100, 0},
             {K, 40, 40}, {K, 150, 50}, {C, 200, 0}};
  const TestPath before = p;
  PathAlignHandles(p.pts.data(), p.types.data(), 7, 3);
  EXPECT_EQ(p.pts, before.pts);
  p.pts[4] = {130, -20};
  p.types[3] &= ~NODE_MARKED;  // unmarked nodes are left alone
  PathAlignHandles(p.pts.data(), p.types.data(), 7, 3);
  EXPECT_EQ(p.pts[2], before.pts[2]);
  p.types[3] = C;  // so are cusps
  PathAlignHandles(p.pts.data(), p.types.data(), 7, 3);
  EXPECT_EQ(p.pts[2], before.pts[2]);
}

TEST(NodeKinds, LineEndAlignsOutgoingHandle) {
  TestPath p{{M, 0, 0}, {L | NODE_SMOOTH, 100, 0}, {K, 100, 30}, {K, 180, 30}, {C, 200, 0}};
  PathAlignHandles(p.pts.data(), p.types.data(), 5, 1);
  EXPECT_EQ(p.pts[2], (GeoPoint{130, 0}));
}

TEST(NodeKinds, ClosedStartKindFollowsPartner) {
  TestPath p{{M | CL, 0, 0},  {K, 0, 50},  {K, 100, 50}, {C, 100, 0},
             {K, 100, -50}, {K, 0, -40}, {NODE_CURVE | CL, 0, 0}};
  uint8_t* t = p.types.data();
  PathSetKind(t, 7, 0, 2);
  EXPECT_EQ(NodeKind(t[6]), NODE_SYMMETRIC);
  PathDemoteSymmetric(t, 0, 3, 7);  // node 3 is a cusp: unchanged
  EXPECT_EQ(NodeKind(t[0]), NODE_SMOOTH);
  EXPECT_EQ(NodeKind(t[6]), NODE_SMOOTH);
  EXPECT_EQ(NodeKind(t[3]), NODE_CUSP);
  EXPECT_DOUBLE_EQ(PathNodeDistance(p.pts.data(), 0, 5), 40);
}

}  // namespace
