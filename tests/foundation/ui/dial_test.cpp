// The angle dial: its range and step, angles of points around the centre with the snapping of
// full and partial dials, notifications, and typed angles that take effect after a second.
#include "foundation/ui/dial.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/user/metrics.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

class Dial : public UiHost {
 protected:
  HWND Make(DWORD style = 0) { return Control(DIAL_CLASS, "", style, 20, 20, 80, 80, 60); }
  // A drag from the centre's right to the point at `degrees` 30 pixels from the centre.
  void DragTo(HWND dial, int degrees) {
    const double a = degrees * 3.14159265358979 / 180;
    const int x = 40 + int(std::lround(30 * std::cos(a))), y = 40 - int(std::lround(30 * std::sin(a)));
    SendMessageA(dial, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 40));
    SendMessageA(dial, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(dial, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // The angles of the WM_NOTIFY messages the host gets from now on.
  void CollectAngles() {
    log.handler = [this](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT*) {
      if (h == host && m == WM_NOTIFY) angles.push_back(reinterpret_cast<const NMHDR*>(lp)->code);
      return false;
    };
  }
  std::vector<UINT> angles;
};

TEST_F(Dial, RangeHoldsMaximumAndAngleToTheStep) {
  const HWND dial = Make();
  DialSetRange(host, 60, 0, 400, 45, 100);
  EXPECT_EQ(DialGetValue(host, 60), 45) << "100 is no multiple of 45";
  DialSetRange(host, 60, 0, 400, 45, 315);
  SendMessageA(dial, WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(DialGetValue(host, 60), 0) << "held to 360, which is kept as 0";
  DialSetRange(host, 60, 0, 90, 0, 30);
  EXPECT_EQ(DialGetValue(host, 60), 30) << "step 0 is 1";
  EXPECT_EQ(DialGetValue(host, 61), 0);
}

TEST_F(Dial, AFullDialSnapsToTheNearestStep) {
  const HWND dial = Make();
  DialSetRange(host, 60, 0, 360, 45, 90);
  struct Case {
    int degrees, angle;
  } cases[] = {{350, 0}, {20, 0}, {23, 45}, {270, 270}, {90, 90}, {160, 180}};
  for (const Case& c : cases) {
    DragTo(dial, c.degrees);
    EXPECT_EQ(DialGetValue(host, 60), c.angle) << c.degrees;
  }
  // Every change is told with WM_NOTIFY, the release with WM_COMMAND.
  log.Clear();
  CollectAngles();
  DragTo(dial, 135);
  EXPECT_EQ(angles, std::vector<UINT>({0, 135}));
  EXPECT_EQ(Codes(60).size(), 1u);
}

TEST_F(Dial, AHalfDialGoesToTheNearerEnd) {
  const HWND dial = Make();
  DialSetRange(host, 60, 0, 180, 45, 90);
  DragTo(dial, 200);
  EXPECT_EQ(DialGetValue(host, 60), 180);
  DragTo(dial, 300);
  EXPECT_EQ(DialGetValue(host, 60), 0);
}

TEST_F(Dial, ATypedAngleShowsSnappedAndIsRewrittenASecondLater) {
  HeadlessClockStart(5000);
  const HWND dial = Make(DLS_EDITEND);
  DialSetRange(host, 60, 0, 360, 45, 0);
  const HWND edit = GetWindow(dial, GW_CHILD);
  ASSERT_NE(edit, 0u);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  HeadlessType("100");
  PumpIdle();
  char text[16];
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "100");
  EXPECT_EQ(DialGetValue(host, 60), 90) << "the needle at the nearest step";
  HeadlessClockAdvance(990);
  PumpIdle();
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "100");
  HeadlessClockAdvance(20);
  PumpIdle();
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "90");
  HeadlessClockStop();
}

TEST(DialMath, WholeDegreeTrigonometry) {
  EXPECT_EQ(DialCos(0), 10000);
  EXPECT_EQ(DialCos(120), -5000);
  EXPECT_EQ(DialCos(-60), 5000);
  EXPECT_EQ(DialSin(270), -10000);
  EXPECT_EQ(DialArcCos(5000), 60);
  EXPECT_EQ(DialArcCos(-5000), 120);
  EXPECT_EQ(DialArcCos(-10000), 180);
  EXPECT_EQ(DialIsqrt(3, 4), 500);
  EXPECT_EQ(DialIsqrt(1, 1), 141);
  EXPECT_EQ(DialIsqrt(0, 0), 0);
}

}  // namespace
