// Node editing on screen: the selection rules of clicks, the marks they redraw, and drags of
// handles, curve points and elastic runs.
#include "geometry/paths/edit_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "geometry/paths/node_select.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/segments.h"
#include "tests/geometry/path_fixture.h"
#include "tests/geometry/paths/edit_screen.h"

namespace {

constexpr uint8_t S = NODE_SELECTED;

// Holds a path together with the screen that shows it. The constructor draws the initial marks
// because drawing toggles: a later edit can only erase a mark that is already there.
struct Shown {
  // Its callbacks keep a pointer to this very screen, so a copied or moved Shown would still draw
  // on the old one.
  EditScreen screen;
  TestPath path;
  explicit Shown(TestPath p) : path(std::move(p)) {
    PathDrawAllNodeMarks(&screen.cb, path.pts.data(), path.types.data(), path.Count());
  }
  // Selecting node 1 at (10, 0) must toggle its unselected mark off and its selected mark on.
  // Missing either step, or doing one twice, leaves the two sets different.
  void ExpectBalanced() const {
    EXPECT_EQ(screen.Shown(),
              EditScreen::Expected(path.pts.data(), path.types.data(), path.Count()));
  }
  bool Sel(int i) const { return path.types[i] & S; }
};

TEST(EditClick, ModifierRules) {
  Shown s(TestPath{{M, 0, 0}, {L, 10, 0}, {L, 20, 0}, {M, 50, 0}, {K, 55, 10}, {K, 65, 10},
                   {C, 70, 0}});
  // These pointers reach into the vectors of s.path, so clicks change the path that Sel and
  // ExpectBalanced read. Resizing the vectors would leave them dangling.
  uint8_t* t = s.path.types.data();
  const GeoPoint* p = s.path.pts.data();
  const int n = s.path.Count();
  const PathEditCallbacks* cb = &s.screen.cb;

  PathClickSelect(cb, 1, true, false, p, t, n);  // Shift toggles on
  EXPECT_TRUE(s.Sel(1));
  PathClickSelect(cb, 2, true, false, p, t, n);
  EXPECT_TRUE(s.Sel(1) && s.Sel(2));
  PathClickSelect(cb, 1, true, false, p, t, n);  // and off
  EXPECT_FALSE(s.Sel(1));
  s.ExpectBalanced();

  // Node 2 is still selected from the Shift clicks, so this also shows that the other subpath is
  // dropped.
  PathClickSelect(cb, 3, true, true, p, t, n);  // Ctrl+Shift: the subpath alone
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.Sel(i)) << i;
  EXPECT_TRUE(s.Sel(3) && s.Sel(6));
  s.ExpectBalanced();

  PathClickSelect(cb, 0, false, false, p, t, n);  // a plain click: the node alone
  EXPECT_TRUE(s.Sel(0));
  EXPECT_FALSE(s.Sel(3));
  // Entry 5 is the second control point of the curve that ends at node 6, hence the selection of
  // 6.
  PathClickSelect(cb, 5, false, false, p, t, n);  // a handle selects its node
  EXPECT_TRUE(s.Sel(6));
  EXPECT_FALSE(s.Sel(0));
  s.ExpectBalanced();
  EXPECT_EQ(PathClickSelect(cb, -1, false, false, p, t, n), -1);
}

TEST(EditClick, EmptyClickClearsUnlessShift) {
  Shown s(TestPath{{M | S, 0, 0}, {L, 10, 0}, {L | S, 20, 0}});
  PathClickState state{-1, 0, -1, -1};
  const GeoPoint far{500, 500};
  // Left, top, right, bottom, with y growing upwards, so top is the larger number. The box lies
  // far from the path and hits nothing.
  const GeoRect r{495, 505, 505, 495};
  int drag = -1;
  EXPECT_FALSE(PathEditClick(&s.screen.cb, true, false, false, &state, &drag, &far, &r, &r,
                             s.path.pts.data(), s.path.types.data(), 3));
  EXPECT_TRUE(s.Sel(0) && s.Sel(2));
  EXPECT_FALSE(PathEditClick(&s.screen.cb, false, false, false, &state, &drag, &far, &r, &r,
                             s.path.pts.data(), s.path.types.data(), 3));
  EXPECT_FALSE(s.Sel(0) || s.Sel(2));
  s.ExpectBalanced();

  // A hit on a selected node starts a drag.
  const GeoPoint q{10, 0};
  const GeoRect h{8, 2, 12, -2};
  // Nothing is selected by now, so this single click has to take node 1 and start its drag; drag
  // was -1 until then.
  EXPECT_TRUE(PathEditClick(&s.screen.cb, false, false, false, &state, &drag, &q, &h, &h,
                            s.path.pts.data(), s.path.types.data(), 3));
  EXPECT_EQ(state.hitIndex, 1);
  EXPECT_EQ(drag, 1);
  s.ExpectBalanced();
}

TEST(EditDrag, SymmetricHandleMirrors) {
  TestPath p{{M, 0, 0}, {K, 10, 10}, {K, 20, 0}, {C | 0x20 | S, 30, 0}, {K, 40, 0}, {K, 50, 10},
             {C, 60, 0}};
  // Selects and marks the handles of node 3, the only selected node, before the drag state is made
  // from these types.
  PathRefreshMarks(p.types.data(), 7);
  PathEditState* st = PathEditStateCreate(p.pts.data(), p.types.data(), 7, 2, -1, -1, 0);
  ASSERT_NE(st, nullptr);
  std::vector<GeoPoint> live = p.pts;
  // Handle 2 goes from (20, 0) to (17, 7). Node 3 at (30, 0) is the centre of the mirror, so
  // handle 4 lands on (60 - 17, 0 - 7) = (43, -7).
  PathEditDragNode(st, live.data(), 2, -3, 7);
  EXPECT_EQ(live[2], (GeoPoint{17, 7}));
  EXPECT_EQ(live[4], (GeoPoint{43, -7}));  // 2N - H
  // Offsets count from the positions at creation, not from the last step: 20 - 5 = 15, where
  // adding to the live 17 would give 12.
  PathEditApplyDrag(st, live.data(), -5, 0);
  EXPECT_EQ(live[2], (GeoPoint{15, 0}));
  EXPECT_EQ(live[4], (GeoPoint{45, 0}));
  EXPECT_EQ(live[3], p.pts[3]);
  PathEditStateFree(st);
}

TEST(EditDrag, CurvePointFollowsThePointer) {
  TestPath p{{M, 0, 0}, {K, 0, 30}, {K, 30, 30}, {C, 30, 0}};
  struct Case {
    double t;
    bool moves;
  };
  // At t = 0 and t = 1 the curve point is an end node and the control points have no weight there,
  // so no change of the handles could move it.
  for (const Case c : {Case{0.5, true}, Case{0.3, true}, Case{0.0, false}, Case{1.0, false}}) {
    PathEditState* st = PathEditStateCreate(p.pts.data(), p.types.data(), 4, -1, 3, c.t, 0);
    ASSERT_NE(st, nullptr);
    // Starts out as zeros, so the checks on the end nodes show that the drag writes the unmoved
    // points too.
    std::vector<GeoPoint> live(4);
    PathEditApplyDrag(st, live.data(), 0, 10);
    EXPECT_EQ(live[0], p.pts[0]);
    EXPECT_EQ(live[3], p.pts[3]);
    if (c.moves) {
      GeoPoint before, after;
      PathSegmentPointAt(&before, p.pts.data(), p.types.data(), 3, c.t);
      PathSegmentPointAt(&after, live.data(), p.types.data(), 3, c.t);
      // Coordinates are whole numbers, so rounding the handles and the curve point can cost up to
      // a unit. At t = 0.5 the point starts near (15, 22.5) and should rise by 10.
      EXPECT_NEAR(after.x, before.x, 1) << c.t;
      EXPECT_NEAR(after.y, before.y + 10, 1) << c.t;
    } else {
      EXPECT_EQ(live[1], p.pts[1]);
      EXPECT_EQ(live[2], p.pts[2]);
    }
    PathEditStateFree(st);
  }
}

TEST(EditDrag, ElasticRunFallsOff) {
  TestPath p{{M, 0, 0},      {L, 10, 0},     {L | S, 20, 0}, {L | S, 30, 0}, {L | S, 40, 0},
             {L | S, 50, 0}, {L | S, 60, 0}, {L, 70, 0},     {L, 80, 0}};
  PathEditState* st = PathEditStateCreate(p.pts.data(), p.types.data(), 9, 4, -1, -1, 1);
  ASSERT_NE(st, nullptr);
  // The run of selected nodes is 2 to 6; the range takes in one unselected neighbour on either
  // side, and these two stay in place.
  EXPECT_EQ(st->rangeStart, 1);
  EXPECT_EQ(st->rangeEnd, 7);
  std::vector<GeoPoint> live(9);
  PathEditApplyDrag(st, live.data(), 0, 60);
  EXPECT_EQ(live[4], (GeoPoint{40, 60}));
  for (int side : {-1, 1}) {
    const int near = 4 + side, far = 4 + 2 * side;
    // Node 4 takes the full 60 and the shift shrinks with distance: less at 3 and 5, less again at
    // 2 and 6, nothing at 1 and 7.
    EXPECT_LT(live[near].y, 60);
    EXPECT_GT(live[near].y, live[far].y);
    EXPECT_GT(live[far].y, 0);
    EXPECT_EQ(live[4 + 3 * side].y, 0);
  }
  EXPECT_EQ(live[3].y, live[5].y);
  PathEditStateFree(st);
  // Nothing selected: nothing to drag.
  TestPath none{{M, 0, 0}, {L, 10, 0}};
  EXPECT_EQ(PathEditStateCreate(none.pts.data(), none.types.data(), 2, 1, -1, -1, 0), nullptr);
}

TEST(EditDraw, DragStepsRedrawWhatTheyMove) {
  Shown s(TestPath{{M, 0, 0}, {L | S, 10, 0}, {L, 20, 0}});
  PathEditState* st =
      PathEditStateCreate(s.path.pts.data(), s.path.types.data(), 3, 1, -1, -1, 0);
  ASSERT_NE(st, nullptr);
  // Drawing toggles, so this call erases the mark at (10, 0) and the one after the drag draws it
  // at (13, 4). Without this pair around the move, a stale mark would stay or the new one would be
  // missing.
  PathEditDraw(&s.screen.cb, st, s.path.pts.data());
  PathEditApplyDrag(st, s.path.pts.data(), 3, 4);
  PathEditDraw(&s.screen.cb, st, s.path.pts.data());
  EXPECT_EQ(s.path.pts[1], (GeoPoint{13, 4}));
  s.ExpectBalanced();
  PathEditStateFree(st);
}

TEST(EditSelect, NodesInRect) {
  Shown s(TestPath{{M, 0, 0}, {L, 10, 0}, {L | S, 20, 0}, {L, 30, 0}});
  // The box covers nodes 1 and 2 and flips both, which leaves node 1 as the only selected one.
  EXPECT_EQ(PathSelectNodesInRect(&s.screen.cb, s.path.pts.data(), s.path.types.data(), 4, 5, 5,
                                  25, -5),
            1);
  EXPECT_TRUE(s.Sel(1));
  EXPECT_FALSE(s.Sel(2));  // toggled
  // A box without height is refused with -1, although nodes 1 and 2 lie right on its line, and the
  // marks stay balanced.
  EXPECT_EQ(PathSelectNodesInRect(&s.screen.cb, s.path.pts.data(), s.path.types.data(), 4, 5, 0,
                                  25, 0),
            -1);
  s.ExpectBalanced();
}

}  // namespace
