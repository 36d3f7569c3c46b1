// The trackbar: keys, clicks beside the thumb and thumb drags as scroll codes to the parent,
// the position held to the range, and the ticks on the side the style asks for.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/comctl/trackbar.h"
#include "platform/gdi/draw.h"
#include "platform/user/paint.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

using ScrollList = std::vector<std::pair<int, int>>;  // scroll code, position word

// Each test makes its bar as a child of the fixture's host window, drives it by messages or
// headless input, then checks two things: the position the bar reports and the scroll messages the
// host has logged.
class Trackbar : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    ASSERT_TRUE(TrackbarRegisterClass());
  }
  HWND MakeBar(DWORD style, int x, int y, int cx, int cy) {
    return Make(TRACKBAR_CLASSA, "", style, x, y, cx, cy, 7);
  }
  // Picks the host's logged messages of one kind, so the answer covers what came since the last
  // log.Clear(). Horizontal bars are read with the default; a TBS_VERT bar needs WM_VSCROLL.
  ScrollList Scrolls(UINT message = WM_HSCROLL) const {
    ScrollList out;
    for (const LoggedMsg& m : log.entries)
      if (m.hwnd == host && m.message == message) out.push_back({LOWORD(m.wParam), HIWORD(m.wParam)});
    return out;
  }
  // Pixels of the button text colour in the columns x0..x1 of the control, below the thumb
  // (which stands at the range's start).
  static int InkInColumns(HWND control, int x0, int x1) {
    RECT r;
    GetClientRect(control, &r);
    // Reads what is already painted, so callers run UpdateWindow first; otherwise a pending
    // repaint would leave old pixels to be counted. Rows above 20 are skipped, and with them the
    // tick at the range's start.
    const HDC dc = GetDC(control);
    int n = 0;
    for (int x = x0; x <= x1; ++x)
      for (int y = 20; y < r.bottom; ++y) n += GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT);
    ReleaseDC(control, dc);
    return n;
  }
};

TEST_F(Trackbar, KeysClicksAndDragsTellTheParentWhatMoved) {
  // 120 wide at (10, 10): the range's ends lie at x 8 and 111 of the control.
  const HWND bar = MakeBar(0, 10, 10, 120, 30);
  // Integer division rounds down: pixel(50) is 10 + 8 + 51 = 69 and pixel(80) is 10 + 8 + 82 =
  // 100.
  auto pixel = [](int pos) { return 10 + 8 + pos * 103 / 100; };
  struct Case {
    const char* what;
    UINT key;        // 0: the mouse
    int pressX;      // screen x of the press
    int releaseX;    // screen x of the release (a drag when it differs)
    // The position word is 0 except for the two thumb codes, which carry the position dragged to.
    ScrollList codes;
    int pos;
  };
  const Case cases[] = {
      {"right", VK_RIGHT, 0, 0, {{TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}}, 51},
      {"left", VK_LEFT, 0, 0, {{TB_LINEUP, 0}, {TB_ENDTRACK, 0}}, 49},
      {"up", VK_UP, 0, 0, {{TB_LINEUP, 0}, {TB_ENDTRACK, 0}}, 49},
      {"down", VK_DOWN, 0, 0, {{TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}}, 51},
      {"page down", VK_NEXT, 0, 0, {{TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}, 70},
      {"page up", VK_PRIOR, 0, 0, {{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}, 30},
      {"home", VK_HOME, 0, 0, {{TB_TOP, 0}, {TB_ENDTRACK, 0}}, 0},
      {"end", VK_END, 0, 0, {{TB_BOTTOM, 0}, {TB_ENDTRACK, 0}}, 100},
      {"click left", 0, pixel(10), pixel(10), {{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}, 30},
      {"click right", 0, pixel(95), pixel(95), {{TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}, 70},
      {"drag", 0, pixel(50), pixel(80),
       {{TB_THUMBTRACK, 80}, {TB_THUMBPOSITION, 80}, {TB_ENDTRACK, 0}}, 80},
  };
  for (const Case& c : cases) {
    // Every case starts from 50 again, so the results don't build on each other: a line of 1 gives
    // 49 or 51, a page of 20 gives 30 or 70. The log is cleared after this, leaving just the
    // case's own messages.
    SendMessageA(bar, TBM_SETPOS, TRUE, 50);
    PumpIdle();
    log.Clear();
    if (c.key) {
      SendMessageA(bar, WM_KEYDOWN, c.key, 0);
      SendMessageA(bar, WM_KEYUP, c.key, 0);
    } else {
      HeadlessMouseMove(c.pressX, 25);
      HeadlessButton(BB_LEFT, true);
      // The press is handled before the pointer moves on, so a drag begins with the thumb taken at
      // 50. For a plain click the second move goes to the same place.
      PumpIdle();
      HeadlessMouseMove(c.releaseX, 25);
      PumpIdle();
      HeadlessButton(BB_LEFT, false);
    }
    PumpIdle();
    EXPECT_EQ(Scrolls(), c.codes) << c.what;
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), c.pos) << c.what;
  }
}

TEST_F(Trackbar, HeldBesideTheThumbItPagesUntilItReachesThePointer) {
  const HWND bar = MakeBar(0, 10, 10, 120, 30);
  // The test's own clock drives the repeats, so the page count does not depend on how fast the
  // machine runs.
  HeadlessClockStart(1000);
  SendMessageA(bar, TBM_SETPOS, TRUE, 0);
  log.Clear();
  HeadlessMouseMove(10 + 8 + 90 * 103 / 100, 25);
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 20) << "one page on the press";
  // After the press at 20 the bar needs four repeats, 40, 60, 80 and the shortened last step to
  // 89, since 92 * 100 / 103 is 89. The remaining rounds show that it then stays there and does
  // not swing past the pointer.
  for (int i = 0; i < 10; ++i) {
    HeadlessClockAdvance(i == 0 ? 500 : 100);
    PumpIdle();
  }
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 89) << "stops under the pointer (92 of 103 px)";
  HeadlessButton(BB_LEFT, false);
  PumpIdle();
  HeadlessClockStop();
  const ScrollList codes = Scrolls();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back().first, TB_ENDTRACK);
}

TEST_F(Trackbar, ThePositionStaysInTheRange) {
  const HWND bar = MakeBar(TBS_VERT, 10, 10, 30, 100);
  auto pos = [&] { return int(SendMessageA(bar, TBM_GETPOS, 0, 0)); };
  SendMessageA(bar, TBM_SETPOS, TRUE, 500);
  EXPECT_EQ(pos(), 100);
  SendMessageA(bar, TBM_SETPOS, FALSE, -5);
  EXPECT_EQ(pos(), 0);
  SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELONG(10, 40));
  EXPECT_EQ(pos(), 10) << "a new range pulls the position in";
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), 10);
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), 40);
  SendMessageA(bar, TBM_SETPOS, TRUE, 35);
  SendMessageA(bar, TBM_SETRANGEMAX, TRUE, 30);
  EXPECT_EQ(pos(), 30);
  // The new minimum of 31 lies above the maximum of 30 set just before; the position follows the
  // minimum.
  SendMessageA(bar, TBM_SETRANGEMIN, TRUE, 31);
  EXPECT_EQ(pos(), 31);
  // Both messages answer with the size they replace, here the defaults of 1 and 20.
  EXPECT_EQ(SendMessageA(bar, TBM_SETLINESIZE, 0, 5), 1);
  EXPECT_EQ(SendMessageA(bar, TBM_SETPAGESIZE, 0, 7), 20);
  SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
  log.Clear();
  // Widening the range leaves the position at 31, and the new sizes add 5 and 7 to make 43. No
  // WM_KEYUP is sent, so no TB_ENDTRACK is expected.
  SendMessageA(bar, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(bar, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(pos(), 31 + 5 + 7);
  EXPECT_EQ(Scrolls(WM_VSCROLL), (ScrollList{{TB_LINEDOWN, 0}, {TB_PAGEDOWN, 0}})) << "vertical bars scroll vertically";
}

TEST_F(Trackbar, TicksStandOnTheSideTheStyleSays) {
  // Ticks right of a vertical bar, left with TBS_LEFT; a style change shows at once.
  const HWND bar = MakeBar(TBS_VERT | TBS_AUTOTICKS, 10, 10, 30, 100);
  SendMessageA(bar, TBM_SETTICFREQ, 10, 0);
  UpdateWindow(bar);
  EXPECT_GT(InkInColumns(bar, 26, 29), 20);
  EXPECT_EQ(InkInColumns(bar, 0, 4), 0);
  SetWindowLongA(bar, GWL_STYLE, GetWindowLongA(bar, GWL_STYLE) | TBS_LEFT);
  UpdateWindow(bar);
  EXPECT_EQ(InkInColumns(bar, 26, 29), 0);
  EXPECT_GT(InkInColumns(bar, 0, 4), 20);
  // Cleared, only the ends keep their ticks.
  SendMessageA(bar, TBM_CLEARTICS, TRUE, 0);
  UpdateWindow(bar);
  // The count is exact: one tick, three pixels long. The start keeps its tick too, but that lies
  // above the rows counted.
  EXPECT_EQ(InkInColumns(bar, 0, 4), 3) << "the tick of the range's end";
}

TEST_F(Trackbar, GoldenClassicLook) {
  const HWND bar = MakeBar(TBS_AUTOTICKS, 10, 10, 120, 30);
  SendMessageA(bar, TBM_SETTICFREQ, 10, 0);
  SendMessageA(bar, TBM_SETPOS, TRUE, 30);
  UpdateWindow(bar);
  EXPECT_EQ(CompareWindowGolden(bar, "trackbar_classic"), "");
}

}  // namespace
