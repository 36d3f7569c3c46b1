// The value slider: limits, clamping, dragging and clicking on the track, the buddy edit, and
// tick marks.
#include "foundation/ui/slider.h"

#include <gtest/gtest.h>

#include "foundation/ui/ui_resources.h"
#include "platform/user/metrics.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

class Slider : public UiHost {
 protected:
  HWND EditOf(HWND slider) { return GetWindow(slider, GW_CHILD); }
  std::string TextOf(HWND w) {
    char text[32];
    GetWindowTextA(w, text, sizeof text);
    return text;
  }
  RECT ChildRect(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(0, host, (LPPOINT)&r, 2);
    return r;
  }
  // A press, moves and the release at host client points.
  void Drag(POINT from, POINT to) {
    HeadlessMouseMove(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    PumpIdle();
    HeadlessMouseMove(to.x, to.y);
    PumpIdle();
    HeadlessButton(BB_LEFT, false);
    PumpIdle();
  }
};

TEST_F(Slider, RangeStepAndValueAreHeldAndShown) {
  const HWND s = Control(SLIDER_CLASS, "", SLS_EDITEND, 10, 10, 200, 24, 40);
  SliderSetRange(host, 40, 0, 100, 0, 150);
  EXPECT_EQ(SliderGetValue(host, 40), 100);
  EXPECT_EQ(TextOf(EditOf(s)), "100") << "the clamped value is shown";
  SliderSetValue(host, 40, -5);
  EXPECT_EQ(SliderGetValue(host, 40), 0);
  EXPECT_EQ(TextOf(EditOf(s)), "0");
  // Step 0 became 1: a key steps by one; the parent hears on the key's release.
  SetFocus(s);
  SendMessageA(s, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SliderGetValue(host, 40), 1);
  log.Clear();
  SendMessageA(s, WM_KEYUP, VK_RIGHT, 0);
  EXPECT_EQ(Codes(40).size(), 1u);
  SendMessageA(s, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(SliderGetValue(host, 40), 100);
  EXPECT_EQ(SliderGetValue(host, 99), 0) << "a missing item reads 0";
  SliderSetValue(host, 99, 5);
}

TEST_F(Slider, AVerticalSliderDraggedToItsTopGivesTheMaximum) {
  const HWND s = Control(SLIDER_CLASS, "", SLS_VERT | SLS_NOLAYOUT, 20, 20, 30, 150, 41);
  SliderSetRange(host, 41, 0, 100, 1, 0);
  RECT r = ChildRect(s);
  // The thumb at 0 lies at the bottom of the track.
  Drag({r.left + 15, r.bottom - 10}, {r.left + 15, r.top - 40});
  EXPECT_EQ(SliderGetValue(host, 41), 100);
  Drag({r.left + 15, r.top + 10}, {r.left + 15, r.bottom + 40});
  EXPECT_EQ(SliderGetValue(host, 41), 0);
}

TEST_F(Slider, AClickOnTheTrackStopsAStepShort) {
  // 1008 wide and 23 high: half a thumb is 4, so the track's 1000 pixels hold 0..100.
  const HWND s = Control(SLIDER_CLASS, "", SLS_NOLAYOUT, 0, 100, 1008, 23, 42);
  SetWindowPos(host, 0, 0, 0, 1100, 200, SWP_NOMOVE | SWP_NOZORDER);
  SliderSetRange(host, 42, 0, 100, 10, 20);
  log.Clear();
  HeadlessClick(4 + 573, 100 + 11);  // the position of 57.3
  PumpIdle();
  EXPECT_EQ(SliderGetValue(host, 42), 50);
  EXPECT_GE(Codes(42).size(), 1u) << "the parent hears of the click";
  EXPECT_EQ(GetCapture(), 0u) << "the release ends the drag";
  EXPECT_EQ(GetFocus(), s);
}

TEST_F(Slider, WiderLimitsWidenTheEdit) {
  const HWND s = Control(SLIDER_CLASS, "", SLS_EDITEND, 10, 10, 250, 24, 43);
  SliderSetRange(host, 43, 0, 100, 1, 50);
  const RECT narrow = ChildRect(EditOf(s));
  SliderSetRange(host, 43, -1000, 1000, 1, 50);
  const RECT wide = ChildRect(EditOf(s));
  EXPECT_GT(wide.right - wide.left, narrow.right - narrow.left);
  EXPECT_LT(wide.left, narrow.left) << "the track ends earlier";
  EXPECT_EQ(wide.right, narrow.right) << "the edit stays at the end";
}

// Lined up, the narrower number's edit takes the wider one's width, and keeps it when its own
// limits are set again; wider limits still widen it.
TEST_F(Slider, LinedUpEditsKeepTheWidestWidth) {
  const HWND wide = Control(SLIDER_CLASS, "", SLS_EDITEND, 10, 10, 250, 24, 43);
  const HWND narrow = Control(SLIDER_CLASS, "", SLS_EDITEND, 10, 40, 250, 24, 44);
  SliderSetRange(host, 43, 0, 100, 1, 50);
  SliderSetRange(host, 44, 1, 20, 1, 5);
  EXPECT_LT(ChildRect(EditOf(wide)).left, ChildRect(EditOf(narrow)).left) << "before";
  const int ids[] = {43, 44};
  SliderLineUpEdits(host, ids, 2);
  EXPECT_EQ(ChildRect(EditOf(narrow)).left, ChildRect(EditOf(wide)).left);
  SliderSetRange(host, 44, 1, 30, 1, 5);
  EXPECT_EQ(ChildRect(EditOf(narrow)).left, ChildRect(EditOf(wide)).left);
  SliderSetRange(host, 44, -1000, 1000, 1, 5);
  EXPECT_LT(ChildRect(EditOf(narrow)).left, ChildRect(EditOf(wide)).left);
}

TEST_F(Slider, TypedValuesBelowTheLowerLimitWaitAndTooLargeOnesAreHeld) {
  const HWND s = Control(SLIDER_CLASS, "", SLS_EDITEND, 10, 10, 250, 24, 44);
  SliderSetRange(host, 44, 10, 100, 1, 40);
  const HWND edit = EditOf(s);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  log.Clear();
  HeadlessType("5");
  PumpIdle();
  EXPECT_EQ(SliderGetValue(host, 44), 40) << "still typing";
  EXPECT_TRUE(Codes(44).empty()) << "and nothing sent";
  EXPECT_EQ(TextOf(edit), "5");
  HeadlessType("00");
  PumpIdle();
  EXPECT_EQ(SliderGetValue(host, 44), 100);
  EXPECT_EQ(TextOf(edit), "100") << "the text shows the limit";
  EXPECT_FALSE(Codes(44).empty());
}

// The columns of the row `y` of the host that show the button text colour, counted as runs.
int TickRuns(HWND host, int y, int x0, int x1) {
  int runs = 0;
  bool in = false;
  for (int x = x0; x < x1; ++x) {
    const bool tick = PixelOf(host, x, y) == GetSysColor(COLOR_BTNTEXT);
    runs += tick && !in;
    in = tick;
  }
  return runs;
}

TEST_F(Slider, StepTicksUnlessTheyCrowd) {
  Control(SLIDER_CLASS, "", SLS_NOLAYOUT | SLS_STEPTICKS, 0, 10, 300, 23, 45);
  Control(SLIDER_CLASS, "", SLS_NOLAYOUT | SLS_STEPTICKS, 0, 50, 40, 23, 46);
  SliderSetRange(host, 45, 0, 100, 10, 50);
  SliderSetRange(host, 46, 0, 100, 10, 50);
  PumpIdle();
  // Ticks begin two pixels below the thumb, whose bottom is 23 less the tick and 2.
  const int row = 23 - SLIDER_TICK_LENGTH - 2 + 2 + 1;
  EXPECT_EQ(TickRuns(host, 10 + row, 0, 300), 11);
  // 32 pixels of travel would put 11 ticks 3.2 pixels apart: 9 ticks 4 pixels apart instead.
  static_assert(SLIDER_MIN_TICK_SPACING == 4);
  EXPECT_EQ(TickRuns(host, 50 + row, 0, 40), 9);
}

}  // namespace

TEST_F(Slider, TypingOnAfterARewrittenNumberGoesOnWhereTheUserTyped) {
  const HWND s = Control(SLIDER_CLASS, "", SLS_EDITEND, 10, 10, 250, 24, 44);
  SliderSetRange(host, 44, -180, 180, 1, 0);
  const HWND edit = EditOf(s);
  // The caret after the "0" shown: "01" is rewritten as "1", and the next keys follow it.
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 1, 1);
  HeadlessType("120");
  PumpIdle();
  EXPECT_EQ(TextOf(edit), "120");
  EXPECT_EQ(SliderGetValue(host, 44), 120);
  // A number held to the limit is rewritten too; a key typed after it comes after it.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  HeadlessType("999");
  PumpIdle();
  EXPECT_EQ(TextOf(edit), "180");
  HeadlessPress(VK_BACK);
  PumpIdle();
  EXPECT_EQ(TextOf(edit), "18");
}

// A fast typist lets go of the last digit after Tab or Enter: the number typed is still taken
// as the focus leaves, and leaving without typing tells the parent nothing.
TEST_F(Slider, TheFocusLeavingTakesANumberWhoseKeyIsStillDown) {
  const HWND s = Control(SLIDER_CLASS, "", SLS_EDITEND, 10, 10, 250, 24, 44);
  SliderSetRange(host, 44, -180, 180, 1, 0);
  const HWND edit = EditOf(s);
  for (const UINT leave : {UINT(VK_TAB), UINT(VK_RETURN)}) {
    SliderSetValue(host, 44, 0);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    HeadlessType("2");
    HeadlessKey('5', true);
    PumpIdle();
    log.Clear();
    HeadlessPress(leave);
    HeadlessKey('5', false);
    PumpIdle();
    EXPECT_EQ(SliderGetValue(host, 44), 25) << leave;
    EXPECT_EQ(TextOf(edit), "25") << leave;
    EXPECT_FALSE(Codes(44).empty()) << leave;
  }
  SetFocus(edit);
  PumpIdle();
  log.Clear();
  SetFocus(host);
  PumpIdle();
  EXPECT_TRUE(Codes(44).empty()) << "nothing typed, nothing sent";
  EXPECT_EQ(SliderGetValue(host, 44), 25);
}
