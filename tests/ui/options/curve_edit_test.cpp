// The curve editor under the mouse on the headless screen: which point a press takes, how a
// dragged point meets its neighbours and the graph's edges, Ctrl, Alt and the end points, the
// power curve, the notices to the parent, the pointer's shape and confinement, and the picture.
#include "ui/options/curve_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/res_module.h"
#include "platform/user/snapshot.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/user/script_module.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// A 256-level curve from (0, 0) to (255, 255) in an editor whose inner area is 255 pixels
// square, so that a curve coordinate is one pixel: client (x + 2, 257 - y).
class CurveEditor : public ControlHost {
 protected:
  // The resource module is swapped before the editor exists, so that its cursor comes from the
  // script below. The curve is made before the window too, because the start message needs one. Of
  // the 259 pixels 2 on each side are border, which leaves the 255 of the inner area.
  void SetUp() override {
    ControlHost::SetUp();
    previous_ = g_resModule;
    g_resModule = module_.handle();
    SetWindowPos(host, 0, 0, 0, 300, 300, SWP_NOZORDER);
    Fresh({});
    editor = Make("Static", "", 0, 10, 10, 259, 259, 80);
    ASSERT_TRUE(CurveEditSubclass(editor));
    // The first parameter is the number of curves and the second an array of pointers to them;
    // with one curve the address of the member serves as that array.
    ASSERT_EQ(SendMessageA(editor, CURVE_MSG_START, 1, LPARAM(&curve)), 1);
    PumpIdle();
  }
  // The window goes first, while the curve it edits still exists. A test that destroys the editor
  // itself sets the handle to 0.
  void TearDown() override {
    DestroyWindow(editor);
    CurveFree(curve);
    g_resModule = previous_;
    ControlHost::TearDown();
  }

  // A new smooth curve with the given inner points, edited from now on.
  void Fresh(const Points& inner) {
    CurveFree(curve);
    const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
    curve = CurveCreate(256, &black, 100, CURVE_SMOOTH, 1);
    ASSERT_NE(curve, nullptr);
    // The end points already exist in a new curve and only get their values here. Writing them
    // directly does not touch the table, hence the rebuild below once the inner points are in.
    curve->first->y = 0;
    curve->last->y = 255;
    for (const auto& [x, y] : inner) ASSERT_NE(CurveInsertPoint(curve, POINT{x, y}), nullptr);
    CurveBuildTable(curve);
    // Tells a running editor to leave the old curve, which was freed above, for the new one. In
    // the first call, from SetUp, there is no editor yet.
    SendMessageA(editor, CURVE_MSG_SELECT, 0, LPARAM(curve));
  }
  // Follows the linked list from end to end, so a point that a drag has taken out of the list is
  // missing here too.
  Points PointsOf() const {
    Points out;
    for (const CurveNode* p = curve->first; p; p = p->next) out.push_back({p->x, p->y});
    return out;
  }
  // The pointer to client point (cx, cy) of the editor; to curve point (x, y) with MoveTo.
  void MoveClient(int cx, int cy) {
    POINT p = {cx, cy};
    ClientToScreen(editor, &p);
    HeadlessMouseMove(p.x, p.y);
    PumpIdle();
  }
  // Curve values grow upwards and client rows downwards: curve point (100, 150) is client (102,
  // 107).
  void MoveTo(int x, int y) { MoveClient(x + 2, 257 - y); }
  void Button(bool down) {
    HeadlessButton(BB_LEFT, down);
    PumpIdle();
  }
  void Drag(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    Button(true);
    MoveTo(x1, y1);
    Button(false);
  }
  // Pumps after each key change, so that the editor sees the key down for the whole of the body
  // and up again after it.
  void WithKey(UINT vk, const std::function<void()>& body) {
    HeadlessKey(vk, true);
    PumpIdle();
    body();
    HeadlessKey(vk, false);
    PumpIdle();
  }
  // Whether client pixel (x, y) of the editor is a grid line (the shadow grey).
  bool GridAt(int x, int y) {
    Surface picture;
    EXPECT_TRUE(WindowSnapshot(editor, true, &picture));
    // The mask drops the top byte, which is no part of the colour compared.
    return (SurfaceRow(picture, y)[x] & 0xFFFFFF) == 0x808080;
  }
  // Gives the wParams in order of arrival and counts only what reached the host, the editor's
  // parent.
  std::vector<WPARAM> Notices(UINT message) const {
    std::vector<WPARAM> out;
    for (const LoggedMsg& e : log.entries)
      if (e.hwnd == host && e.message == message) out.push_back(e.wParam);
    return out;
  }

  // Owned by the fixture; the editor only works on it. Fresh replaces it, so a pointer taken
  // earlier is stale after that call.
  CurveRec* curve = nullptr;
  HWND editor = 0;

 private:
  HMODULE previous_ = 0;
  ScriptModule module_{"cursor 21 \"" + std::string(LIMNER_TEST_DATA) +
                       "/../../res/images/handle_move.cur\"\n"};
};

// Only the horizontal distance counts: the press at (104, 150) is 50 above the point (100, 100)
// and still takes it. The point keeps its x of 100, so a press alone never shifts it sideways.
TEST_F(CurveEditor, APressWithinFourOfAPointTakesIt) {
  const struct {
    int x;
    Points after;
  } cases[] = {
      {104, {{0, 0}, {100, 150}, {255, 255}}},             // within 4: the point's y follows
      {96, {{0, 0}, {100, 150}, {255, 255}}},
      {105, {{0, 0}, {100, 100}, {105, 150}, {255, 255}}},  // 5 away: a new point
  };
  for (const auto& c : cases) {
    Fresh({{100, 100}});
    MoveTo(c.x, 150);
    Button(true);
    Button(false);
    EXPECT_EQ(PointsOf(), c.after) << c.x;
  }
  // Looks at the curve of the last case, whose new point is (105, 150).
  EXPECT_EQ(curve->table[105], 150) << "the table follows the points";
}

TEST_F(CurveEditor, APointDraggedPastItsNeighbourJumpsWhereThereIsRoomElseStopsShort) {
  const struct {
    int from, to;
    Points after;
  } cases[] = {
      {100, 130, {{0, 0}, {130, 80}, {150, 150}, {255, 255}}},  // between its neighbours
      {100, 170, {{0, 0}, {150, 150}, {170, 80}, {255, 255}}},  // past 150 with room: it jumps
      {100, 148, {{0, 0}, {146, 100}, {150, 150}, {255, 255}}},  // no room: 4 short, x only
      {100, 253, {{0, 0}, {146, 100}, {150, 150}, {255, 255}}},  // none beside the end either
      {150, 253, {{0, 0}, {100, 100}, {251, 80}, {255, 255}}},  // held to n - 5
  };
  for (const auto& c : cases) {
    Fresh({{100, 100}, {150, 150}});
    // The inner points lie on the diagonal, so one number gives both coordinates of the press. A
    // point blocked by an inner neighbour keeps its old y of 100, while the one held before the
    // end, at 255 - 4 = 251, does take the new y of 80.
    Drag(c.from, c.from, c.to, 80);
    EXPECT_EQ(PointsOf(), c.after) << c.from << " to " << c.to;
  }
}

TEST_F(CurveEditor, DraggingOutSidewaysParksThePointAndReleasingOutsideRemovesIt) {
  Fresh({{100, 100}});
  MoveTo(100, 100);
  Button(true);
  // The pointer may leave the window by 3 pixels on each side, so -3 is the outermost column on
  // the left and 261 the one on the right.
  MoveClient(-3, 150);  // left of the graph, inside the confinement
  EXPECT_EQ(curve->pointCount, 2) << "parked out of the list";
  MoveTo(120, 90);
  EXPECT_EQ(PointsOf(), (Points{{0, 0}, {120, 90}, {255, 255}})) << "back in: restored";
  MoveClient(261, 150);
  EXPECT_EQ(curve->pointCount, 2);
  Button(false);
  EXPECT_EQ(PointsOf(), (Points{{0, 0}, {255, 255}})) << "released outside: gone";
  // With the ends alone the smooth curve is the diagonal again, so entry 100 holds 100.
  EXPECT_EQ(curve->table[100], 100) << "the table without it";

  // Above the graph the point is hidden; let go there it is removed as well.
  Fresh({{100, 100}});
  MoveTo(100, 100);
  Button(true);
  MoveClient(102, -3);
  // Leaving at the top works differently from leaving sideways: the point stays in the list at its
  // x, and a y of -1 marks it hidden.
  EXPECT_EQ(PointsOf(), (Points{{0, 0}, {100, -1}, {255, 255}}));
  MoveTo(100, 60);
  EXPECT_EQ(PointsOf(), (Points{{0, 0}, {100, 60}, {255, 255}})) << "back in: shown";
  MoveClient(102, -3);
  Button(false);
  EXPECT_EQ(PointsOf(), (Points{{0, 0}, {255, 255}}));
}

TEST_F(CurveEditor, CtrlAndTheEndPointsMoveOnlyTheValue) {
  Fresh({{100, 100}});
  // The pointer ends 80 to the right, but with Ctrl the point keeps x 100 and takes only the 40.
  WithKey(VK_CONTROL, [&] { Drag(100, 100, 180, 40); });
  EXPECT_EQ(PointsOf(), (Points{{0, 0}, {100, 40}, {255, 255}}));
  WithKey(VK_CONTROL, [&] {
    MoveTo(100, 40);
    Button(true);
    MoveClient(-3, 150);
    Button(false);
  });
  // The value still follows the pointer outside: client row 150 is 257 - 150 = 107.
  EXPECT_EQ(PointsOf(), (Points{{0, 0}, {100, 107}, {255, 255}}))
      << "out sideways with Ctrl: neither parked nor removed";
  // No key is needed here: an end point keeps its x of 0 or 255 whatever the pointer does.
  Drag(0, 0, 60, 30);
  Drag(255, 255, 200, 220);
  EXPECT_EQ(PointsOf(), (Points{{0, 30}, {100, 107}, {255, 220}}));
  MoveTo(255, 220);
  Button(true);
  MoveClient(261, 200);
  Button(false);
  EXPECT_EQ(PointsOf(), (Points{{0, 30}, {100, 107}, {255, 57}})) << "an end stays out there";
}

TEST_F(CurveEditor, AltClickTogglesTheGridAndLeavesTheCurve) {
  Fresh({{100, 100}});
  const Points before = PointsOf();
  // Line 1 of 4 divisions stands at x 2 + 64, of 10 at x 2 + 26.
  EXPECT_TRUE(GridAt(66, 100));
  // Row 100 is clear of the curve, which would hide a grid line: the diagonal passes column 28 at
  // row 231 and column 66 at row 193.
  EXPECT_FALSE(GridAt(28, 100));
  WithKey(VK_MENU, [&] {
    MoveTo(130, 30);
    Button(true);
    Button(false);
  });
  EXPECT_TRUE(GridAt(28, 100)) << "10 divisions";
  EXPECT_FALSE(GridAt(66, 100));
  // The pointer has not moved since the first click, so the second one falls on the same spot.
  WithKey(VK_MENU, [&] {
    Button(true);
    Button(false);
  });
  EXPECT_TRUE(GridAt(66, 100)) << "4 again";
  EXPECT_EQ(PointsOf(), before);
  EXPECT_TRUE(Notices(CURVE_MSG_DRAGGING).empty());
  EXPECT_TRUE(Notices(CURVE_MSG_CHANGED).empty());
  EXPECT_EQ(GetCapture(), 0u) << "no drag";
}

// The parameter is a hundred times ln(x / 255) / ln(y / 255), held between 10 and 1000. For (64,
// 128) that is 1.382 / 0.689 = 2.006, so 201. On the left edge the quotient grows without bound
// and on the bottom edge it falls to 0, which gives the two limits.
TEST_F(CurveEditor, APowerCurveTakesItsParameterFromThePointer) {
  CurveRebuild(curve, CURVE_POWER);
  MoveTo(128, 128);
  Button(true);
  EXPECT_EQ(curve->parameter, 100) << "the diagonal";
  MoveTo(0, 128);
  EXPECT_EQ(curve->parameter, 1000) << "the left edge";
  MoveTo(128, 0);
  EXPECT_EQ(curve->parameter, 10) << "the bottom edge";
  MoveTo(64, 128);
  Button(false);
  // For a power curve the notice carries the parameter. The press and the three moves send one
  // each; the release adds none.
  EXPECT_EQ(Notices(CURVE_MSG_DRAGGING), (std::vector<WPARAM>{100, 1000, 10, 201}));
  EXPECT_EQ(curve->table[64], 128) << "the table passes through the pointer";
}

TEST_F(CurveEditor, TheParentHearsDuringTheDragAndOnceAfterTheRelease) {
  Fresh({{100, 100}});
  MoveTo(50, 200);  // a move without the button tells nothing
  MoveTo(100, 100);
  Button(true);
  EXPECT_EQ(Notices(CURVE_MSG_DRAGGING).size(), 1u) << "the press";
  MoveTo(110, 120);
  MoveTo(120, 130);
  EXPECT_EQ(Notices(CURVE_MSG_DRAGGING).size(), 3u);
  EXPECT_TRUE(Notices(CURVE_MSG_CHANGED).empty()) << "not before the release";
  Button(false);
  // Moved after the release to show that the drag is over: neither list of notices grows.
  MoveTo(30, 30);
  // A curve of points has no parameter to report, so its notices carry 0.
  EXPECT_EQ(Notices(CURVE_MSG_DRAGGING), (std::vector<WPARAM>{0, 0, 0}));
  EXPECT_EQ(Notices(CURVE_MSG_CHANGED).size(), 1u);
}

TEST_F(CurveEditor, ThePointerHidesAndStaysNearTheGraphWhileDragging) {
  Fresh({{100, 100}});
  // Two pixels off the point in both directions, which is near enough for a press to take it and
  // so for the cursor to change.
  MoveTo(102, 98);
  EXPECT_TRUE(HeadlessCursorShown());
  EXPECT_EQ(HeadlessCursorId(), 0u) << "the point cursor over a point";
  MoveTo(150, 30);
  EXPECT_EQ(HeadlessCursorId(), 32512u) << "the arrow elsewhere";
  MoveTo(100, 100);
  Button(true);
  EXPECT_FALSE(HeadlessCursorShown());
  RECT held, window;
  ASSERT_TRUE(HeadlessConfinement(&held));
  GetWindowRect(editor, &window);
  // The confinement is in screen coordinates and reaches 3 pixels past the window, which leaves
  // room to drag a point out of the graph.
  EXPECT_EQ(held.left, window.left - 3);
  EXPECT_EQ(held.bottom, window.bottom + 3);
  EXPECT_EQ(GetCapture(), editor);
  EXPECT_EQ(GetFocus(), editor);
  // Tries to take the focus away in the middle of the drag; the editor must fetch it back.
  SetFocus(host);
  EXPECT_EQ(GetFocus(), editor) << "the focus stays while dragging";
  Button(false);
  EXPECT_TRUE(HeadlessCursorShown());
  EXPECT_FALSE(HeadlessConfinement(&held));
  EXPECT_EQ(GetCapture(), 0u);
  // The pointer was never moved from (100, 100), so the shape shown again is that for a point.
  EXPECT_EQ(HeadlessCursorId(), 0u) << "released over the point";
}

// The pointer jumps from (10, 10) to (20, 30) with no moves between, so the entries between are
// filled in along a line of slope 2: entry 15 gets 10 + 5 * 2 = 20.
TEST_F(CurveEditor, AFreehandDragDrawsStraightRuns) {
  CurveRebuild(curve, CURVE_FREEHAND);
  Drag(10, 10, 20, 30);
  EXPECT_EQ(curve->table[10], 10);
  EXPECT_EQ(curve->table[15], 20);
  EXPECT_EQ(curve->table[20], 30);
  EXPECT_EQ(Notices(CURVE_MSG_CHANGED).size(), 1u);
}

TEST_F(CurveEditor, Picture) {
  Fresh({{64, 40}, {160, 200}});
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  CurveRec* other = CurveCreate(256, &red, 100, CURVE_LINEAR, 1);
  ASSERT_NE(other, nullptr);
  // A falling line that crosses the edited curve. As in Fresh, the values are written directly and
  // the table is built afterwards.
  other->first->y = 255;
  other->last->y = 0;
  CurveBuildLinear(other);
  CurveRec* both[2] = {curve, other};
  // The fixture's editor has to go first, since a second one cannot start while it runs. The new
  // one is smaller and not square, so the picture also covers scaling.
  DestroyWindow(editor);
  editor = Make("Static", "", 0, 10, 10, 160, 120, 80);
  ASSERT_TRUE(CurveEditSubclass(editor));
  ASSERT_EQ(SendMessageA(editor, CURVE_MSG_START, 2, LPARAM(both)), 1);
  SendMessageA(editor, CURVE_MSG_SHOW_OTHERS, 0, 0);
  PumpIdle();
  EXPECT_EQ(CompareWindowGolden(editor, "effects/dialogs", "curve_editor_points"), "");
  // Closed before the second curve is freed and before the local array ends, as the editor was
  // started on both.
  DestroyWindow(editor);
  editor = 0;
  CurveFree(other);
}

// A refused start leaves the second window usable: the same window starts once the first editor is
// destroyed.
TEST_F(CurveEditor, OneEditorAtATime) {
  const HWND second = Make("Static", "", 0, 10, 10, 40, 40, 81);
  ASSERT_TRUE(CurveEditSubclass(second));
  EXPECT_EQ(SendMessageA(second, CURVE_MSG_START, 1, LPARAM(&curve)), 0) << "while one runs";
  DestroyWindow(editor);
  editor = 0;
  EXPECT_EQ(SendMessageA(second, CURVE_MSG_START, 1, LPARAM(&curve)), 1) << "once it is gone";
  DestroyWindow(second);
}

// The press takes capture, hides the pointer and confines it. Destroying the window ends the drag
// with no button release, so all three must be undone on that path too.
TEST_F(CurveEditor, AnEditorClosedDuringADragGivesThePointerBack) {
  MoveTo(0, 0);
  Button(true);
  DestroyWindow(editor);
  editor = 0;
  RECT held;
  EXPECT_TRUE(HeadlessCursorShown());
  EXPECT_FALSE(HeadlessConfinement(&held));
  EXPECT_EQ(GetCapture(), 0u);
  // Lifts the button, which is still down on the headless screen.
  Button(false);
}

TEST(CurveEditMapping, ClientPointsToCurvePointsWithTheirCodes) {
  CurveRec up = {};
  up.size = 256;
  up.flag = 1;
  CurveRec across = up;
  across.flag = 0;
  // Points outside are clamped to the graph while the code tells how they lay. With the flag at 0
  // the axes change places: client (12, 57) gives x 57 - 2 = 55 and y 12 - 2 = 10. In the
  // 132-pixel window the inner area is 128, so 64 * 255 / 128 is cut to 127, and y is 255 - 127 =
  // 128.
  const struct {
    const CurveRec* curve;
    bool reversed;
    int width, height;
    POINT mouse;
    bool ctrl;
    int code;
    POINT at;
  } cases[] = {
      {&up, false, 259, 259, {2, 257}, false, CURVE_AT_INSIDE, {0, 0}},
      {&up, false, 259, 259, {257, 2}, false, CURVE_AT_INSIDE, {255, 255}},
      {&up, false, 259, 259, {-3, 100}, false, CURVE_AT_OUT_X, {0, 157}},
      {&up, false, 259, 259, {100, -3}, false, CURVE_AT_OUT_Y, {98, 255}},
      {&up, false, 259, 259, {-3, -3}, false, CURVE_AT_OUT_X, {0, 255}},  // x wins
      {&up, false, 259, 259, {-3, -3}, true, CURVE_AT_CTRL, {0, 255}},
      {&up, true, 259, 259, {12, 57}, false, CURVE_AT_INSIDE, {245, 55}},
      {&across, false, 259, 259, {12, 57}, false, CURVE_AT_INSIDE, {55, 10}},
      {&up, false, 132, 132, {66, 66}, false, CURVE_AT_INSIDE, {127, 128}},
      {&up, false, 4, 3, {2, 2}, false, CURVE_AT_INSIDE, {0, 255}},  // no inside: no division by 0
  };
  for (const auto& c : cases) {
    POINT at;
    EXPECT_EQ(CurveMapPoint(*c.curve, c.reversed, c.width, c.height, c.mouse, c.ctrl, &at), c.code)
        << c.mouse.x << "," << c.mouse.y;
    EXPECT_EQ(at.x, c.at.x) << c.mouse.x << "," << c.mouse.y;
    EXPECT_EQ(at.y, c.at.y) << c.mouse.x << "," << c.mouse.y;
  }
  // The way back for the reversed case of the table: x is 2 + (255 - 245) = 12 and y is 2 + 55 =
  // 57.
  const POINT back = CurveClientPoint(up, true, 259, 259, 245, 55);
  EXPECT_EQ(back.x, 12);
  EXPECT_EQ(back.y, 57);
}

TEST(CurveEditPower, ParameterFromAPoint) {
  // Corners and edges have no usable logarithm quotient: (0, 0) and (255, 255) count as the
  // diagonal, the left and top edges give 1000, the bottom and right edges 10. The points (1, 254)
  // and (254, 1) do have one, but it lies beyond the limits.
  const struct {
    int x, y, power;
  } cases[] = {
      {0, 0, 100},    {255, 255, 100}, {128, 128, 100}, {0, 100, 1000}, {100, 255, 1000},
      {100, 0, 10},   {255, 100, 10},  {64, 128, 201},  {128, 64, 50},  {1, 254, 1000},
      {254, 1, 10},
  };
  for (const auto& c : cases) EXPECT_EQ(CurvePowerFromPoint(256, c.x, c.y), c.power) << c.x << "," << c.y;
}

}  // namespace
