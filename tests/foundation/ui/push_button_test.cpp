// The arrow push button: clicks inside it, cancelled by leaving it, the fire-on-press style,
// reversing its arrow and its disabled look.
#include "foundation/ui/push_button.h"

#include <gtest/gtest.h>

#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

// Drives one arrow button in a host window with simulated mouse and keyboard input and reads the
// result from three places: the notifications logged for id 50, the mouse capture and the state
// word kept in the window. Press and Release pump the queue, so the button has handled its input
// before anything is checked.
class PushButton : public UiHost {
 protected:
  void SetUp() override {
    UiHost::SetUp();
    // Covers x 20 to 59 and y 20 to 49 of the host, so (30, 30) is inside and (150, 150) outside.
    button = Control(PUSH_BUTTON_CLASS, "", 0, 20, 20, 40, 30, 50);
  }
  DWORD State() { return DWORD(GetWindowLongPtrA(button, 0)); }
  void Press(int x, int y) {
    HeadlessMouseMove(x, y);
    HeadlessButton(BB_LEFT, true);
    PumpIdle();
  }
  void Release(int x, int y) {
    HeadlessMouseMove(x, y);
    // Pumped before the button goes up, so that the control sees the move as a step of its own.
    PumpIdle();
    HeadlessButton(BB_LEFT, false);
    PumpIdle();
  }
  HWND button = 0;
};

TEST_F(PushButton, AClickCountsOnlyWhenReleasedInside) {
  EXPECT_EQ(State(), PBS_UP) << "an up arrow at first";
  Press(30, 30);
  EXPECT_EQ(GetCapture(), button);
  EXPECT_TRUE(Codes(50).empty()) << "nothing on the press";
  Release(150, 150);
  EXPECT_TRUE(Codes(50).empty()) << "left and released outside";
  EXPECT_EQ(GetCapture(), 0u);
  Press(30, 30);
  HeadlessMouseMove(150, 150);
  PumpIdle();
  Release(35, 35);
  EXPECT_EQ(Codes(50).size(), 1u) << "back inside: one click";
  log.Clear();
  SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(Codes(50).size(), 1u) << "Space clicks";
}

TEST_F(PushButton, FireOnPressNotifiesOnceOnThePress) {
  DlgSetButtonState(host, 50, PBS_RIGHT | PBS_FIREONPRESS);
  Press(30, 30);
  EXPECT_EQ(Codes(50).size(), 1u);
  EXPECT_EQ(GetCapture(), 0u) << "the capture is given back at once";
  Release(30, 30);
  EXPECT_EQ(Codes(50).size(), 1u) << "nothing more on the release";
}

TEST_F(PushButton, CyclingReversesTheArrow) {
  struct Case {
    // A state without a known arrow, such as 0 or 6, becomes an up arrow, and the text flag is
    // kept throughout.
    DWORD from, to;
  } cases[] = {{PBS_RIGHT, PBS_LEFT}, {PBS_LEFT, PBS_RIGHT}, {PBS_UP, PBS_DOWN},
               {PBS_DOWN, PBS_UP}, {0, PBS_UP}, {6 | PBS_TEXT, PBS_UP | PBS_TEXT}};
  for (const Case& c : cases) {
    DlgSetButtonState(host, 50, c.from);
    DlgCycleButtonState(host, 50);
    EXPECT_EQ(State(), c.to) << c.from;
  }
  DlgCycleButtonState(host, 99);  // a missing item
}

TEST_F(PushButton, FocusRectangleOnlyWhenEnabled) {
  // The focus frame's dots lie on the rectangle 2 in from the top left.
  SetFocus(button);
  PumpIdle();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  bool dotted = false;
  // A dotted line leaves gaps, so eight pixels are looked at and one that differs is enough.
  for (int x = 22; x < 30; ++x) dotted = dotted || PixelOf(host, x, 22) != face;
  EXPECT_TRUE(dotted);
  EnableWindow(button, FALSE);
  SetFocus(button);
  UpdateWindow(button);
  PumpIdle();
  // For the disabled button every one of them must show the plain face.
  for (int x = 22; x < 30; ++x) EXPECT_EQ(PixelOf(host, x, 22), face) << x;
}

}  // namespace
