// The path object: growth, bounds, the node types it writes, flattening, the walk along a
// polyline, and editing commands that redraw around their change or refuse without drawing.
#include "geometry/paths/path_points.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/memory/mem_helpers.h"
#include "geometry/paths/node_types.h"
#include "tests/geometry/path_fixture.h"
#include "tests/geometry/paths/edit_screen.h"

namespace {

// The path comes from new and the caller owns it, which is why the tests here wrap the result in a
// unique_ptr.
CPathPoints* PathOf(const TestPath& t) {
  return new CPathPoints(t.Count(), t.pts.data(), t.types.data());
}

TEST(PathPoints, GrowsBy32AndWritesItsNodeTypes) {
  CPathPoints p;
  EXPECT_EQ(p.count, 0);
  EXPECT_EQ(p.capacity, 32);
  // The capacity starts at 32, so the 33rd append is the one that must grow the arrays; its node
  // is at index 32.
  for (int i = 0; i < 33; ++i) EXPECT_EQ(p.AppendPoint(i, 0), 1);
  EXPECT_EQ(p.capacity, 64);
  EXPECT_EQ(p.types[32], 0x44);
  EXPECT_TRUE(p.Reserve(10));
  EXPECT_EQ(p.capacity, 64);
  EXPECT_FALSE(p.Grow(0));

  CPathPoints q(1);
  q.AppendPoint(0, 0);
  // The curve goes in after entry 0 as three nodes, two controls (0xC0) and the end (0x84), so the
  // count rises from 1 to 4.
  EXPECT_EQ(q.InsertCurve(0, 1, 2, 3, 4, 5, 6), 1);
  ASSERT_EQ(q.count, 4);
  EXPECT_EQ(q.types[1], 0xC0);
  EXPECT_EQ(q.types[2], 0xC0);
  EXPECT_EQ(q.types[3], 0x84);
  EXPECT_EQ(q.InsertNodes(0, GeoPoint{9, 9}), 1);
  EXPECT_EQ(q.types[1], 0x44);
  EXPECT_EQ(q.InsertNodes(7, GeoPoint{9, 9}), 0);  // no such entry
  EXPECT_EQ(q.count, 5);
}

TEST(PathPoints, SetPointsAndBounds) {
  CPathPoints p;
  const GeoPoint pts[] = {{10, 20}, {30, 5}, {0, 0}};
  ASSERT_TRUE(p.SetPoints(pts, 3));
  EXPECT_EQ(p.capacity, 6);
  EXPECT_EQ(p.types[0], 0x04);
  EXPECT_EQ(p.types[1], 0x44);
  EXPECT_EQ(p.types[2], 0x44);
  EXPECT_FALSE(p.SetPoints(pts, 0));
  ASSERT_TRUE(p.SetPoints(pts, 1));
  GeoRect r;
  p.GetBounds(&r);
  // The order is left, top, right, bottom with y upward, and a margin of 5 is added: (10, 20)
  // gives x 5 to 15 and y 15 to 25.
  EXPECT_EQ(r, (GeoRect{5, 25, 15, 15}));
  p.GetBounds(nullptr);
  p.GetSelectionBounds(&r, 0);
  EXPECT_EQ(r, (GeoRect{0, 0, -1, 0}));

  // The selection and one node on each side of it.
  std::unique_ptr<CPathPoints> q(PathOf(TestPath{
      {M, 0, 0}, {L, 10, 0}, {L | NODE_SELECTED, 20, 40}, {L, 30, 0}, {L, 100, 100}}));
  // Nodes 1 to 3 span x 10 to 30 and y 0 to 40, before the margin of 5. Taking in node 0 as well
  // would move the left edge to -5.
  q->GetSelectionBounds(&r, 1);
  EXPECT_EQ(r, (GeoRect{5, 45, 35, -5}));
}

TEST(PathPoints, FlattenAndCanEndSegment) {
  std::unique_ptr<CPathPoints> p(PathOf(TestPath{{M, 0, 0}, {K, 5, 10}, {K, 10, 10}, {C, 15, 0}}));
  // Flatten is given no buffer size, so the caller must provide the room, here 32 points for each
  // of the 4 nodes.
  std::vector<GeoPoint> out(32 * 4);
  ASSERT_EQ(p->Flatten(out.data()), 6);
  EXPECT_EQ(out[1], (GeoPoint{0, 0}));
  EXPECT_EQ(out[5], (GeoPoint{15, 0}));
  EXPECT_FALSE(p->CanEndSegment(-1, 2));
  EXPECT_TRUE(p->CanEndSegment(4, 7));
  EXPECT_TRUE(p->CanEndSegment(3, 0));  // an open end
}

TEST(PathPoints, WalkAlongAPolyline) {
  const GeoPoint line[] = {{0, 0}, {0, 0}, {10, 0}, {10, 10}};
  double len[3];
  EXPECT_EQ(PathSegmentLengths(line, len, 4), 20);
  EXPECT_EQ(PathSegmentLengths(line, len, 1), 0);
  int index = -1;
  GeoPoint at{-1, -1};
  ASSERT_EQ(PathWalkAlong(line, len, 0, 0, &index, &at, 4), 1);
  EXPECT_EQ(index, 1);  // past the repeated start
  // From point 1, the first 10 units reach (10, 0) and the other 5 go up the last segment.
  ASSERT_EQ(PathWalkAlong(line, len, 1, 15, &index, &at, 4), 1);
  EXPECT_EQ(at, (GeoPoint{10, 5}));
  // Only the contents of index and at differ from the call before, so the result depends on what
  // they hold on entry.
  EXPECT_EQ(PathWalkAlong(line, len, 1, 15, &index, &at, 4), 0);
  EXPECT_EQ(at, (GeoPoint{10, 5}));
}

TEST(PathPoints, CommandsRedrawOrRefuse) {
  EditScreen screen;
  std::unique_ptr<CPathPoints> p(PathOf(TestPath({{M, 0, 0}, {L, 10, 10}, {L, 20, 0}}, 0)));
  p->DrawAll(&screen.cb);
  const int drawn = screen.calls;
  EXPECT_EQ(p->DeleteSelected(&screen.cb), -1);
  EXPECT_EQ(p->LinesToCurves(&screen.cb), -1);
  EXPECT_EQ(p->AddNodesAtMidpoints(&screen.cb), -1);
  EXPECT_EQ(screen.calls, drawn);

  p->SetNodeSelected(&screen.cb, 1, true);
  EXPECT_EQ(p->LinesToCurves(&screen.cb), 5);
  EXPECT_EQ(p->count, 5);
  // The expected picture is worked out from the nodes as they are now, so remains of the outline
  // before the edit would fail the comparison.
  EXPECT_EQ(screen.Shown(), EditScreen::Expected(p->points, p->types, p->count));
  EXPECT_EQ(p->DeleteSelected(&screen.cb), 4);
  EXPECT_EQ(screen.Shown(), EditScreen::Expected(p->points, p->types, p->count));

  // A copy carries the words but no list links or drag.
  p->aux = 7;
  CPathPoints q;
  // A link that is not null shows that Copy clears it.
  q.next = &q;
  q.Copy(*p);
  EXPECT_EQ(q.aux, 7);
  EXPECT_EQ(q.count, 4);
  EXPECT_EQ(q.next, nullptr);
}

TEST(PathPoints, FromFreehandClosesATracedOutline) {
  std::vector<POINT> ring;
  for (int k = 0; k <= 40; ++k) ring.push_back(POINT{k * 5, 0});
  for (int k = 1; k <= 40; ++k) ring.push_back(POINT{200, k * 5});
  for (int k = 1; k <= 40; ++k) ring.push_back(POINT{200 - k * 5, 200});
  // Stopping before k = 40 leaves out a second (0, 0), so closing the outline is left to
  // FromFreehand.
  for (int k = 1; k < 40; ++k) ring.push_back(POINT{0, 200 - k * 5});
  const uint32_t n = static_cast<uint32_t>(ring.size());
  PolyList* list = PolyListNew(ring.data(), &n, nullptr, 1);
  ASSERT_NE(list, nullptr);
  CPathPoints p;
  ASSERT_TRUE(p.FromFreehand(list, 0, 1, 5));
  EXPECT_TRUE(p.types[0] & NODE_CLOSED);
  EXPECT_EQ(p.points[0], p.points[p.count - 1]);
  EXPECT_EQ(PathRuleBroken(p.types, p.count), "");
  EXPECT_FALSE(p.FromFreehand(list, 1, 1, 5));
  PolyListFree(&list);
}

}  // namespace
