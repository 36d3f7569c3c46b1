// The spin field: an arrow held steps at once, after 500 ms and then every 100 ms while the
// pointer is on it; a drag on the strip steps by the distance; the field's split.
#include "foundation/ui/spin.h"

#include <gtest/gtest.h>

#include "platform/user/cursor.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

// A window procedure is a plain function with no object behind it, so the field's state and the
// window to notify live in globals. SetUp resets both before the control is created.
SpinState g_spin;
HWND g_owner = 0;

// A control that is all spin field and sends its steps to the host.
LRESULT CALLBACK SpinControlProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_LBUTTONDOWN: SpinButtonTrack(w, p, &g_spin); return 0;
    case WM_MOUSEMOVE: SpinButtonSetCursor(w, g_owner, p, &g_spin, 0); return 0;
    case WM_TIMER: SpinButtonTimer(w, g_owner, wParam, &g_spin); return 0;
    case WM_LBUTTONUP:
    // One release can arrive as both messages, since giving up the capture sends WM_CAPTURECHANGED
    // too. The first test therefore counts the SB_ENDSCROLL messages and wants exactly one.
    case WM_CAPTURECHANGED: SpinButtonRelease(w, g_owner, &g_spin); return 0;
    case WM_PAINT: SpinButtonDraw(w, &g_spin.field); return 0;
    default: return DefWindowProcA(w, message, wParam, lParam);
  }
}

class Spin : public UiHost {
 protected:
  void SetUp() override {
    UiHost::SetUp();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SpinControlProc;
    wc.lpszClassName = "SpinControl";
    UnregisterClassA("SpinControl", 0);
    RegisterClassA(&wc);
    // State and owner are set before CreateWindowExA because messages sent during creation already
    // reach SpinControlProc. The field matches the 13 x 40 window, so client points are field
    // points.
    g_spin = SpinState{};
    g_spin.field = {0, 0, 13, 40};
    g_owner = host;
    spin = CreateWindowExA(0, "SpinControl", "", WS_CHILD | WS_VISIBLE, 100, 50, 13, 40, host, 0, 0, nullptr);
    PumpIdle();
    HeadlessClockStart(1000);
  }
  void TearDown() override {
    HeadlessClockStop();
    UiHost::TearDown();
  }
  // The WM_VSCROLL messages the host got as (low word, high word).
  std::vector<std::pair<int, int>> Scrolls() {
    std::vector<std::pair<int, int>> out;
    for (const LoggedMsg& e : log.entries)
      if (e.hwnd == host && e.message == WM_VSCROLL) out.push_back({LOWORD(e.wParam), HIWORD(e.wParam)});
    return out;
  }
  // Counts messages, not distance: the high word of a scroll is ignored.
  int Steps() {
    int n = 0;
    for (const auto& s : Scrolls()) n += s.first == SB_LINEUP;
    return n;
  }
  // The pump is needed because a due timer takes effect only when its WM_TIMER is dispatched.
  void Advance(DWORD ms) {
    HeadlessClockAdvance(ms);
    PumpIdle();
  }
  HWND spin = 0;
};

TEST_F(Spin, AHeldArrowRepeatsAfter500msThenEvery100ms) {
  // The control sits at (100, 50) in the host, so this is point (6, 5) of the field.
  HeadlessMouseMove(106, 55);  // on the up arrow
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  EXPECT_EQ(Steps(), 1) << "at once";
  Advance(499);
  EXPECT_EQ(Steps(), 1);
  Advance(1);
  EXPECT_EQ(Steps(), 2) << "500 ms later";
  // Two advances, not one of 200 ms: WM_TIMER messages do not pile up, so a single long advance
  // could give a single step.
  Advance(100);
  Advance(100);
  EXPECT_EQ(Steps(), 4) << "then every 100 ms";
  HeadlessMouseMove(160, 55);  // off the arrow: the steps pause
  Advance(100);
  Advance(100);
  EXPECT_EQ(Steps(), 4);
  // The move alone is not expected to step; the next 100 ms tick does, taking the count from 4 to
  // 5.
  HeadlessMouseMove(106, 56);
  Advance(100);
  EXPECT_EQ(Steps(), 5) << "back on the arrow";
  HeadlessButton(BB_LEFT, false);
  PumpIdle();
  const auto scrolls = Scrolls();
  EXPECT_EQ(std::count(scrolls.begin(), scrolls.end(), std::make_pair(SB_ENDSCROLL, 0)), 1);
  Advance(300);
  EXPECT_EQ(Steps(), 5) << "the timer is gone";
}

TEST_F(Spin, ADragStepsByTheRowsMoved) {
  RECT up, strip, down;
  SpinSplitRect(&g_spin.field, &up, &strip, &down);
  // A step takes half the strip's height, and at least one row.
  const int h = std::max<int>((strip.bottom - strip.top) / 2, 1);
  // The strip's first row is also the up arrow's last one. No step follows the press, so the strip
  // wins there.
  const int y = 50 + strip.top;
  HeadlessMouseMove(106, y);
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  EXPECT_TRUE(Scrolls().empty()) << "a press on the strip makes no step";
  HeadlessMouseMove(106, y + 3 * h);
  PumpIdle();
  // Three steps of travel come as one message whose high word holds the steps beyond the first: 3
  // - 1 = 2.
  EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 2}}));
  HeadlessMouseMove(106, y + 2 * h);
  PumpIdle();
  HeadlessButton(BB_LEFT, false);
  PumpIdle();
  // Going from 3h back to 2h is one step up, though the pointer is still below the press: distance
  // counts from the last step.
  EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 2}, {SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
}

TEST(SpinSplit, ArrowsOfEvenAndOddFieldsDifferByAPixelAtMost) {
  for (int height = 12; height <= 41; ++height) {
    const RECT field = {0, 0, 13, height};
    RECT up, strip, down;
    SpinSplitRect(&field, &up, &strip, &down);
    const int a = up.bottom - up.top, b = down.bottom - down.top;
    EXPECT_LE(std::abs(a - b), 1) << height;
    EXPECT_EQ(up.top, 0);
    EXPECT_EQ(down.bottom, height) << height;
    EXPECT_EQ(strip.top, up.bottom - 1) << "the strip and the arrows share a row";
    EXPECT_GT(strip.bottom, strip.top);
  }
}

}  // namespace
