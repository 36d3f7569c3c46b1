// The ruler control: the nice major steps, the subdivisions of the units, the label texts on
// both sides of the origin, the record's defaults and floors, the short column copies, the
// rulers sized and held inside their reference window, the press, drag and double-click
// notifications with the 3-pixel threshold, and the context menus' commands.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/units.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/ruler.h"
#include "ui/controls/ruler_internal.h"
#include "ui/controls/ruler_scale.h"

namespace {

struct StepCase {
  int base;
  double target;
  int exponent, multiplier;
  double step;
};

TEST(RulerScale, NiceStepReachesTheTargetWithADivisorOfTheBase) {
  const StepCase cases[] = {
      {10, 37, 1, 5, 50},     {10, 0.3, -1, 5, 0.5}, {10, 1, 0, 1, 1},
      {10, 0.1, -1, 1, 0.1},  // below the power, multiplied up to the base, back to 0.1
      {8, 0.3, -1, 4, 0.5},   {6, 2.5, 0, 3, 3},     {10, 1000, 3, 1, 1000},
  };
  for (const StepCase& c : cases) {
    const RulerStep s = RulerNiceStep(c.base, c.target);
    EXPECT_EQ(s.exponent, c.exponent) << c.base << " " << c.target;
    EXPECT_EQ(s.multiplier, c.multiplier) << c.base << " " << c.target;
    EXPECT_DOUBLE_EQ(s.step, c.step) << c.base << " " << c.target;
  }
  // Targets that are no length give the step of 1.
  EXPECT_DOUBLE_EQ(RulerNiceStep(10, 0).step, 1.0);
  EXPECT_DOUBLE_EQ(RulerNiceStep(10, -3).step, 1.0);
}

TEST(RulerScale, SubdivisionsByUnit) {
  for (int unit = 0; unit < UNIT_CODES; ++unit) {
    const int expected = unit == 1 || unit == 8                                          ? 8
                         : unit == 3 || unit == 4 || unit == 7 || unit == 12 || unit == 13 ||
                                   unit == 16
                             ? 6
                             : 10;
    EXPECT_EQ(RulerSubdivisionsForUnit(unit), expected) << unit;
  }
  // The half tick is the tallest of a subdivided step.
  for (int n : {2, 4, 6, 8, 10, 12, 16})
    for (int j = 1; j < n; ++j) EXPECT_LE(RulerTickHeight(n, j), RulerTickHeight(n, n / 2)) << n;
}

struct LabelCase {
  int64_t index;
  RulerStep step;
  int style, n;
  const char* text;
};

TEST(RulerScale, LabelsCountUpOnBothSidesAndWriteFractionsOrSuffixes) {
  const RulerStep ones = {10, 0, 1, 1, 1.0}, halves8 = {8, -1, 4, 8, 0.5},
                  halves10 = {10, -1, 5, 10, 0.5}, twenties = {10, 1, 2, 10, 20.0};
  const LabelCase cases[] = {
      {3, ones, 2, 10, "3"},         {-3, ones, 2, 10, "3"},  // no sign left of the origin
      {1, halves8, 1, 8, "1/2"},     {2, halves8, 1, 8, "1"},
      {3, halves8, 1, 8, "1 1/2"},   {-3, halves8, 2, 8, "1 1/2"},
      {3, halves10, 0, 10, "1in5"},  {3, halves10, 2, 10, "1in5"},
      {-1, halves10, 0, 10, "0in5"}, {4, twenties, 1, 10, "80"},
  };
  for (const LabelCase& c : cases)
    EXPECT_EQ(RulerLabelText(c.index, c.step, c.style, c.n, "in").text, c.text) << c.index;
  const RulerLabel suffixed = RulerLabelText(3, halves10, 0, 10, "in");
  EXPECT_EQ(suffixed.before, "1");
  EXPECT_EQ(suffixed.suffix, "in");
  EXPECT_EQ(RulerLabelText(3, ones, 0, 10, "in").suffix, "");
}

TEST(RulerScale, LabelsGoOnEveryKthTickAndNeverLoopWithoutRoom) {
  EXPECT_EQ(RulerLabelEvery(30, 10), 3);
  EXPECT_EQ(RulerLabelEvery(31, 10), 4);
  EXPECT_EQ(RulerLabelEvery(5, 10), 1);
  EXPECT_EQ(RulerLabelEvery(30, 0), 1);
  EXPECT_EQ(RulerLabelEvery(30, -7), 1);
}

TEST(RulerScale, StepsFollowTheScaleAndStopBelowIt) {
  const double dpi72 = 72 / 0.0254 * 1000;
  RulerStep step;
  double px = 0;
  // 80 pixels at 72 dots an inch are 1.1 inches: eighths give 2 inches of 144 pixels.
  ASSERT_TRUE(RulerComputeStep({UNIT_INCH, dpi72, 1.0, 0}, 8, &step, &px));
  EXPECT_DOUBLE_EQ(step.step, 2.0);
  EXPECT_NEAR(px, 144.0, 1e-6);
  // Zoomed in 4 times the step is half an inch.
  ASSERT_TRUE(RulerComputeStep({UNIT_INCH, dpi72, 4.0, 0}, 8, &step, &px));
  EXPECT_DOUBLE_EQ(step.step, 0.5);
  ASSERT_TRUE(RulerComputeStep({UNIT_PIXEL, dpi72, 0.25, 0}, 10, &step, &px));
  EXPECT_DOUBLE_EQ(step.step, 500.0);
  for (double scale : {0.0, -1.0, RULER_S0 / 2})
    EXPECT_FALSE(RulerComputeStep({UNIT_INCH, dpi72, scale, 0}, 8, &step, &px)) << scale;
  // Positions and values meet at the origin.
  const RulerAxis axis = {UNIT_INCH, dpi72, 2.0, 30.0};
  EXPECT_EQ(RulerDeviceOf(axis, 0), 30);
  EXPECT_EQ(RulerDeviceOf(axis, 1), 174);
  EXPECT_EQ(RulerDeviceOf(axis, -0.5), -42);
  EXPECT_NEAR(RulerValueAt(axis, 174), 1.0, 1e-9);
}

TEST(RulerRecord, DefaultsFloorsAndRounding) {
  RulerState* s = RulerCreate();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->unitH, UNIT_INCH);
  EXPECT_EQ(s->unitV, UNIT_INCH);
  EXPECT_DOUBLE_EQ(s->resolutionX, UNIT_DEFAULT_RESOLUTION);
  EXPECT_DOUBLE_EQ(s->scaleY, 1.0);
  EXPECT_EQ(s->labelStyle, 2);
  EXPECT_EQ(s->trackPt.x, -1);
  EXPECT_EQ(s->dragState, 0);
  RulerSetResolution(s, 0.5, 300);
  EXPECT_DOUBLE_EQ(s->resolutionX, UNIT_DEFAULT_RESOLUTION);
  EXPECT_DOUBLE_EQ(s->resolutionY, 300);
  RulerSetOrigin(s, 2.5, -2.5, RULER_FLAG_BOTH);
  POINT o;
  RulerGetOrigin(s, &o);
  EXPECT_EQ(o.x, 3);
  EXPECT_EQ(o.y, -3);
  // A line from the horizontal ruler sets the y origin only.
  RulerSetOriginFromDrop(s, POINT{40, 50}, RULER_FLAG_HORZ);
  EXPECT_DOUBLE_EQ(s->originX, 2.5);
  EXPECT_DOUBLE_EQ(s->originY, 50);
  // Units stay while their ruler has no window.
  RulerSetUnits(s, UNIT_PIXEL, RULER_FLAG_BOTH);
  EXPECT_EQ(s->unitH, UNIT_INCH);
  RulerFree(s);
  // Nothing happens to a missing record.
  RulerSetScale(nullptr, 1, 1);
  RulerLayout(nullptr, POINT{1, 1}, RULER_FLAG_BOTH);
  RulerBeginDrag(nullptr, RULER_DRAG_LINE, 1, nullptr);
  EXPECT_EQ(RulerShow(nullptr, RULER_FLAG_BOTH, TRUE), 0);
  EXPECT_EQ(RulerGetNotifyValue(nullptr), 0);
}

TEST(RulerRecord, ColumnCountsAreHeldToTheRecord) {
  RulerState* s = RulerCreate();
  int32_t pairs[40][2];
  for (int i = 0; i < 40; ++i) {
    pairs[i][0] = 100 + i;
    pairs[i][1] = i;
  }
  RulerSetVertColumns(s, {40, 1, pairs});
  EXPECT_EQ(s->vertColumns.count, RULER_MAX_COLUMNS);
  EXPECT_EQ(s->vertColumns.pairs[31][0], 131);
  const RulerColumnsCopy copy = RulerCopyVertColumns(s);
  EXPECT_EQ(copy.count, RULER_COPY_COLUMNS);
  EXPECT_EQ(copy.equalWidths, 1);
  EXPECT_EQ(copy.pairs[7][1], 7);
  RulerSetHorzColumns(s, {-3, 0, pairs});
  EXPECT_EQ(RulerCopyHorzColumns(s).count, 0);
  RulerSetHorzColumns(s, {3, 0, pairs});
  EXPECT_EQ(RulerCopyHorzColumns(s).count, 3);
  RulerFree(s);
}

struct Heard {
  int code;
  int value;
};
std::vector<Heard> g_heard;
RulerState* g_state = nullptr;

// Records the notifications and begins the drags a host would.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != RULER_NOTIFY_MSG) return DefWindowProcA(window, message, wParam, lParam);
  const int code = HIWORD(wParam), value = RulerGetNotifyValue(g_state);
  EXPECT_EQ(LOWORD(wParam), 77);
  EXPECT_EQ((HWND)lParam, window);
  if (code != RULER_N_MOVE) g_heard.push_back({code, value});
  if (code == RULER_N_PRESS) RulerBeginDrag(g_state, RULER_DRAG_LINE, value, nullptr);
  if (code == RULER_N_PRESS_SHIFT) RulerBeginDrag(g_state, RULER_DRAG_MOVE, value, nullptr);
  return 0;
}

constexpr int THICK = 20;

class RulerWindows : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    ASSERT_TRUE(RulerRegisterClass(AfxGetInstanceHandle(), AfxGetResourceHandle()));
    saved_ = g_rulerMetrics.thickness;
    g_rulerMetrics.thickness = THICK;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = "RulerHostTest";
    RegisterClassA(&wc);
    host_ = CreateWindowExA(0, "RulerHostTest", "", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, 0, 0,
                            0, nullptr);
    ASSERT_NE(host_, 0u);
    g_state = state_ = RulerCreate();
    RulerSetReferenceWnd(RulerSetOwnerWnd(state_, host_), host_);
    RulerSetNotify(state_, host_, 77);
    for (int32_t kind : {RULER_CORNER, RULER_HORZ, RULER_VERT}) {
      RulerCreateParam param = {state_, kind};
      ASSERT_NE(CreateWindowExA(0, RULER_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, host_, 0,
                                AfxGetInstanceHandle(), &param),
                0u);
    }
    RulerResize(state_, RULER_FLAG_BOTH);
    Pump();
    g_heard.clear();
  }
  void TearDown() override {
    if (IsWindow(host_)) DestroyWindow(host_);
    RulerFree(state_);
    g_state = nullptr;
    UnregisterClassA("RulerHostTest", 0);
    g_rulerMetrics.thickness = saved_;
    RulerUnregisterClass(AfxGetInstanceHandle(), AfxGetResourceHandle());
    FieldTest::TearDown();
  }
  static RECT Placed(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(0, GetParent(w), (POINT*)&r, 2);
    return r;
  }
  // The pointer to a point of the host's client area.
  void MoveTo(int x, int y) {
    POINT p = {x, y};
    ClientToScreen(host_, &p);
    HeadlessMouseMove(p.x, p.y);
    Pump();
  }
  void Button(bool down) {
    HeadlessButton(BB_LEFT, down);
    Pump();
  }

  HWND host_ = 0;
  RulerState* state_ = nullptr;
  int saved_ = 0;
};

TEST_F(RulerWindows, RulersSpanTheReferenceAndCrossInsideIt) {
  EXPECT_EQ(state_->dragState, 1);
  RECT client;
  GetClientRect(host_, &client);
  const RECT h = Placed(state_->horzWnd), v = Placed(state_->vertWnd), c = Placed(state_->cornerWnd);
  EXPECT_EQ(h.right - h.left, client.right);
  EXPECT_EQ(h.bottom - h.top, THICK);
  EXPECT_EQ(v.bottom - v.top, client.bottom);
  EXPECT_EQ(c.right - c.left, THICK);
  // Whatever the point, the crossing stays inside: x to R - w + 1, y to B - h + 1.
  struct Case {
    POINT asked, crossing;
  };
  const Case cases[] = {{{500, -50}, {client.right - THICK + 1, 0}},
                        {{-9, 900}, {0, client.bottom - THICK + 1}},
                        {{120, 70}, {120, 70}}};
  for (const Case& k : cases) {
    RulerLayout(state_, k.asked, RULER_FLAG_BOTH);
    EXPECT_EQ(state_->crossing.x, k.crossing.x) << k.asked.x;
    EXPECT_EQ(state_->crossing.y, k.crossing.y) << k.asked.y;
    EXPECT_EQ(Placed(state_->horzWnd).top, k.crossing.y);
    EXPECT_EQ(Placed(state_->horzWnd).left, 0);
    EXPECT_EQ(Placed(state_->vertWnd).left, k.crossing.x);
    EXPECT_EQ(Placed(state_->cornerWnd).left, k.crossing.x);
    EXPECT_EQ(Placed(state_->cornerWnd).top, k.crossing.y);
  }
  // One axis at a time: bit 1 moves the horizontal ruler only.
  RulerLayout(state_, POINT{10, 30}, RULER_FLAG_HORZ);
  EXPECT_EQ(state_->crossing.x, 120);
  EXPECT_EQ(state_->crossing.y, 30);
  POINT crossing = {-1, -1};
  RulerGetCrossing(state_, &crossing, RULER_FLAG_VERT);
  EXPECT_EQ(crossing.x, 120);
  EXPECT_EQ(crossing.y, -1);
}

TEST_F(RulerWindows, WindowsGoneLeaveTheRecordIdle) {
  RulerSetUnits(state_, UNIT_PIXEL, RULER_FLAG_HORZ);
  EXPECT_EQ(state_->unitH, UNIT_PIXEL);
  EXPECT_EQ(RulerShow(state_, RULER_FLAG_HORZ, FALSE), 1);
  EXPECT_FALSE(IsWindowVisible(state_->horzWnd));
  EXPECT_FALSE(IsWindowVisible(state_->cornerWnd));
  RulerDestroyWindows(state_, RULER_FLAG_HORZ);
  EXPECT_EQ(state_->horzWnd, 0u);
  EXPECT_NE(state_->cornerWnd, 0u);
  RulerDestroyWindows(state_, RULER_FLAG_VERT);
  EXPECT_EQ(state_->cornerWnd, 0u);
  EXPECT_EQ(state_->dragState, 0);
  EXPECT_EQ(RulerShow(state_, RULER_FLAG_BOTH, TRUE), 0);
  // A window destroyed with its parent forgets itself too.
  DestroyWindow(host_);
  EXPECT_EQ(state_->vertWnd, 0u);
}

TEST_F(RulerWindows, ALineDragEndsOnlyAfterThreePixels) {
  RulerLayout(state_, POINT{0, 0}, RULER_FLAG_BOTH);
  // A press on the horizontal ruler arms a line drag; 2 pixels and a release send nothing.
  MoveTo(100, 10);
  Button(true);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].code, RULER_N_PRESS);
  EXPECT_EQ(g_heard[0].value, 1);
  EXPECT_EQ(state_->dragState, 3);
  MoveTo(102, 12);
  EXPECT_EQ(state_->dragState, 3);
  Button(false);
  EXPECT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(state_->dragState, 1);
  // Three pixels make it a drag, which ends where the button comes up (pressed away from the
  // last click, so as not to make a double click).
  g_heard.clear();
  MoveTo(200, 10);
  Button(true);
  MoveTo(200, 13);
  EXPECT_EQ(state_->dragState, 2);
  MoveTo(150, 120);
  Button(false);
  ASSERT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(g_heard[1].code, RULER_N_LINE_END);
  EXPECT_EQ(g_heard[1].value, 1);
  POINT drop;
  RulerGetDropPoint(state_, &drop);
  EXPECT_EQ(drop.x, 150);
  EXPECT_EQ(drop.y, 120);
  EXPECT_EQ(state_->dragState, 1);
}

TEST_F(RulerWindows, ShiftPressesMoveAndDoubleClicksNotify) {
  RulerLayout(state_, POINT{0, 0}, RULER_FLAG_BOTH);
  HeadlessKey(VK_SHIFT, true);
  MoveTo(10, 100);  // the vertical ruler
  Button(true);
  EXPECT_EQ(state_->dragState, 5);
  MoveTo(90, 100);
  EXPECT_EQ(state_->dragState, 4);
  Button(false);
  HeadlessKey(VK_SHIFT, false);
  Pump();
  ASSERT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(g_heard[0].code, RULER_N_PRESS_SHIFT);
  EXPECT_EQ(g_heard[0].value, 2);
  EXPECT_EQ(g_heard[1].code, RULER_N_MOVE_END);
  EXPECT_EQ(g_heard[1].value, 2);
  // Double clicks on the corner: Shift docks (value 3), a plain one is the corner's own (0).
  struct Case {
    bool shift;
    int code, value;
  };
  for (const Case& c : {Case{true, RULER_N_SHIFT_DBLCLK, 3}, Case{false, RULER_N_CORNER_DBLCLK, 0}}) {
    g_heard.clear();
    HeadlessKey(VK_SHIFT, c.shift);
    Pump();
    SendMessageA(state_->cornerWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    HeadlessKey(VK_SHIFT, false);
    Pump();
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].code, c.code);
    EXPECT_EQ(g_heard[0].value, c.value);
  }
}

// A right click on a ruler opens its context menu, whose commands come back as notifications
// with the window kind; the variant menu has no guide item; without a menu the host is told.
TEST_F(RulerWindows, ARightClickOffersTheContextMenusCommands) {
  struct Case {
    HWND RulerState::*window;
    int variant;
    std::vector<UINT> keys;
    int code, value;
  };
  const Case cases[] = {
      {&RulerState::horzWnd, 0, {VK_DOWN, VK_RETURN}, RULER_N_MENU_3, RULER_HORZ},
      {&RulerState::vertWnd, 0, {VK_DOWN, VK_DOWN, VK_RETURN}, RULER_N_MENU_1, RULER_VERT},
      {&RulerState::cornerWnd, 0, {VK_UP, VK_RETURN}, RULER_N_MENU_2, RULER_CORNER},
      // The variant's second item is its help.
      {&RulerState::vertWnd, 1, {VK_DOWN, VK_DOWN, VK_RETURN}, RULER_N_MENU_2, RULER_VERT},
  };
  for (const Case& c : cases) {
    g_heard.clear();
    RulerSetMenuVariant(state_, c.variant);
    const HWND window = state_->*c.window;
    // The menu that the button's release opens reads the keys waiting in the queue.
    for (UINT vk : c.keys) PostMessageA(window, WM_KEYDOWN, vk, 1);
    SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    ASSERT_EQ(g_heard.size(), 1u) << c.code;
    EXPECT_EQ(g_heard[0].code, c.code);
    EXPECT_EQ(g_heard[0].value, c.value);
  }
  // Escape chooses nothing.
  g_heard.clear();
  RulerSetMenuVariant(state_, 0);
  PostMessageA(state_->horzWnd, WM_KEYDOWN, VK_ESCAPE, 1);
  SendMessageA(state_->horzWnd, WM_CONTEXTMENU, (WPARAM)state_->horzWnd, MAKELPARAM(60, 60));
  Pump();
  EXPECT_TRUE(g_heard.empty());
  // A resource module without the menus: the host hears that none could be shown.
  const HINSTANCE resources = AfxGetResourceHandle();
  AfxSetResourceHandle(0);
  SendMessageA(state_->vertWnd, WM_CONTEXTMENU, (WPARAM)state_->vertWnd, MAKELPARAM(60, 60));
  AfxSetResourceHandle(resources);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].code, RULER_N_NO_MENU);
  EXPECT_EQ(g_heard[0].value, 2);
}

}  // namespace
