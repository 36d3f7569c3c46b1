// The nested wait cursor on the virtual clock, window centring, interactive sizing with its
// limits, the screen's colours and texts as 16-bit character codes.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/ui/dbcs_codes.h"
#include "foundation/ui/track_frame.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/ui/wait_cursor.h"
#include "foundation/ui/window_helpers.h"
#include "platform/gdi/screen.h"
#include "platform/user/cursor.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

// Checks small user interface helpers against results worked out by hand. The wait cursor tests
// run on a virtual clock moved by HeadlessClockAdvance, so frame times are exact. The window tests
// compare screen rectangles on a 1280 by 1024 screen, and the frame test reads pixels from
// screenshots. Clock, cursor and screen depth are shared by the process, so a test that changes
// the clock or the depth puts it back for those that follow.
class WaitCursor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
    HeadlessClockStart(100000);
    WaitCursorInit();
    // A known cursor is set last, so that the tests can tell the wait cursor from the one to be
    // restored.
    before = SetCursor(LoadCursorA(0, IDC_ARROW));
  }
  void TearDown() override {
    WaitCursorFree();
    HeadlessClockStop();
  }
  HCURSOR before = 0;
};

TEST_F(WaitCursor, NestedBeginsRestoreOnlyAtTheOutermostEnd) {
  const HCURSOR arrow = GetCursor();
  // Begin returns the cursor it found: the arrow at the outer level, the wait cursor itself at the
  // inner one.
  EXPECT_EQ(WaitCursorBegin(), arrow);
  const HCURSOR wait = GetCursor();
  EXPECT_NE(wait, arrow);
  EXPECT_EQ(WaitCursorBegin(), wait);
  // End returns how many begins are still open: 1, then 0, and 0 again for one end too many, never
  // -1.
  EXPECT_EQ(WaitCursorEnd(), 1);
  EXPECT_EQ(GetCursor(), wait) << "still inside the first begin";
  EXPECT_EQ(WaitCursorEnd(), 0);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(WaitCursorEnd(), 0) << "a third end changes nothing";
  EXPECT_EQ(WaitCursorDepth(), 0);
  EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(WaitCursor, FramesFollowTheClock) {
  WaitCursorBegin();
  EXPECT_EQ(WaitCursorFrame(), 0);
  HeadlessClockAdvance(101);
  WaitCursorAnimate();
  EXPECT_EQ(WaitCursorFrame(), 1) << "after more than 100 ms the next frame";
  const HCURSOR second = GetCursor();
  // Only 50 ms have passed since the last frame change, so this call must leave the frame alone.
  HeadlessClockAdvance(50);
  WaitCursorAnimate();
  EXPECT_EQ(WaitCursorFrame(), 1);
  // A begin within 100 ms keeps the frame; after 150 ms it starts again at 0.
  WaitCursorEnd();
  WaitCursorBegin();
  EXPECT_EQ(WaitCursorFrame(), 1);
  EXPECT_EQ(GetCursor(), second);
  WaitCursorEnd();
  HeadlessClockAdvance(150);
  WaitCursorBegin();
  EXPECT_EQ(WaitCursorFrame(), 0);
  // Ten steps go round once: i = 1 to 9 show frames 1 to 9, and i = 10 gives 10 % 10 = 0. Each
  // step is 101 ms because exactly 100 would not be more than 100.
  for (int i = 1; i <= 10; ++i) {
    HeadlessClockAdvance(101);
    WaitCursorAnimate();
    EXPECT_EQ(WaitCursorFrame(), i % 10) << "frame 9 wraps to 0";
  }
  WaitCursorEnd();
  WaitCursorAnimate();
  EXPECT_EQ(WaitCursorFrame(), 0) << "no frames outside a begin";
}

class Windows : public ControlHost {
 protected:
  // For a popup the parent argument names its owner, and x and y are screen coordinates, so the
  // expected rectangles can be compared directly.
  HWND Popup(int x, int y, int cx, int cy, HWND owner = 0, DWORD style = 0) {
    return scope.Add(CreateWindowExA(0, "ControlHost", "", WS_POPUP | style, x, y, cx, cy, owner,
                                     0, 0, nullptr));
  }
  static RECT RectOf(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
  }
};

TEST_F(Windows, CentringOnTheScreenAndOnOtherWindows) {
  const HWND w = Popup(0, 0, 200, 100);
  WndCenterOnScreen(w);
  // (1280 - 200) / 2 = 540 and (1024 - 100) / 2 = 462.
  EXPECT_EQ(RectOf(w).left, 540);
  EXPECT_EQ(RectOf(w).top, 462);
  const HWND huge = Popup(0, 0, 2000, 1500);
  WndCenterOnScreen(huge);
  // Plain centring would give (1280 - 2000) / 2 = -360; a window larger than the screen is held at
  // one border outside its top left corner instead.
  EXPECT_EQ(RectOf(huge).left, -GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(RectOf(huge).top, -GetSystemMetrics(SM_CYBORDER));
  // On another window, kept on the screen within one border.
  const HWND other = Popup(1100, 900, 100, 80);
  const HWND near = Popup(0, 0, 300, 200, other);
  // Centred on (1150, 940) the window would reach from 1000 to 1300 and from 840 to 1040, past the
  // screen on both axes, so it is pushed back left and up.
  WndCenterOnParent(near);
  EXPECT_EQ(RectOf(near).right, 1280 + GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(RectOf(near).bottom, 1024 + GetSystemMetrics(SM_CYBORDER));
  // A minimised parent centres on the screen.
  const HWND minimised = Popup(100, 100, 100, 100, 0, WS_MINIMIZE);
  const HWND child = Popup(0, 0, 200, 100, minimised);
  WndCenterOnWindow(child, minimised);
  // Centring on the parent's own rectangle would have given 100 + 50 - 100 = 50.
  EXPECT_EQ(RectOf(child).left, 540);
}

TEST_F(Windows, ItemRectangleInTheDialogsClientArea) {
  Make(WC_STATICA, "", 0, 30, 40, 50, 20, 9);
  RECT r = {1, 2, 3, 4};
  DlgGetItemRect(host, 9, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.bottom, 60);
  RECT untouched = {1, 2, 3, 4};
  // With no item 99 the rectangle stays as the caller filled it, so callers should give it a value
  // first.
  DlgGetItemRect(host, 99, &untouched);
  EXPECT_EQ(untouched.left, 1);
}

TEST_F(Windows, SizingHoldsTheFrameToTheTrackingLimits) {
  const HWND w = scope.Add(CreateWindowExA(0, "ControlHost", "Sized", WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE,
                                           300, 200, 400, 300, 0, 0, 0, nullptr));
  // A press on the left edge, a move far right of it, the release.
  POINT press = {301, 350};
  // The messages are queued before the call because tracking takes them from the queue itself and
  // ends on the release. The move is in client coordinates: 600 is about 900 on the screen, beyond
  // the right edge at 300 + 400 = 700, so the width would turn negative without the limit.
  PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(900 - 300, 150));
  PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(900 - 300, 150));
  EXPECT_EQ(UiTrackWindowFrame(w, press, nullptr), 0);
  RECT r = RectOf(w);
  EXPECT_EQ(r.right, 700) << "the right edge stays";
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK)) << "held at the least width";
  // A press on the caption changes nothing.
  const RECT before = RectOf(w);
  PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  UiTrackWindowFrame(w, {before.left + 40, before.top + 8}, nullptr);
  const RECT after = RectOf(w);
  EXPECT_TRUE(EqualRect(&before, &after));
  // Neither the finished drag nor the refused one may leave the mouse captured.
  EXPECT_EQ(GetCapture(), 0u);
}

TEST(TrackFrame, TheFrameIsInvertedOnTheDesktopAndDrawnAgainIsGone) {
  ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  UiInitResources();
  // Takes a new screenshot on each call, so a colour read before drawing can be compared with one
  // read after it.
  auto pixel = [](int x, int y) {
    Surface screen;
    HeadlessScreenshot(&screen);
    return SurfaceRow(screen, y)[x];
  };
  const uint32_t before = pixel(100, 100), inside = pixel(150, 150);
  const RECT frame = {100, 100, 300, 200};
  UiDrawTrackFrame(frame);
  const int bar = GetSystemMetrics(SM_CXFRAME) - 1;
  // Either of two neighbours may be the inverted one, depending on how the pattern falls, so a
  // change in one of them is enough.
  EXPECT_TRUE(pixel(100, 100) != before || pixel(101, 100) != before)
      << "the checkerboard inverts every other pixel of the bar";
  EXPECT_EQ(pixel(100 + bar + 2, 150), inside) << "the inside is left alone";
  // Inverting twice restores the pixels, but only when the second call gets the same rectangle as
  // the first.
  UiDrawTrackFrame(frame);
  EXPECT_EQ(pixel(100, 100), before);
  EXPECT_EQ(pixel(101, 100), before);
  UiFreeResources();
}

TEST(TrackFrameStep, CornersAndTheCallback) {
  MINMAXINFO mmi = {};
  mmi.ptMinTrackSize = {50, 40};
  mmi.ptMaxTrackSize = {500, 400};
  RECT r = {100, 100, 300, 200};
  // Static, so that the lambda can write it without a capture; a capturing lambda would not
  // convert to a plain function pointer.
  static int leads = -1;
  auto square = [](HWND, SIZE* size, SIZE, int widthLeads, const MINMAXINFO*) {
    leads = widthLeads;
    size->cy = size->cx;
  };
  // The pointer asks for a width of 300 + 1000 = 1300, cut to 500, and a height of 200 - 150 = 50,
  // which is within the limits.
  ASSERT_TRUE(UiTrackFrameStep(0, HTTOPLEFT, {-1000, 150}, mmi, {8, 30}, square, &r));
  // The top moves to 150, the left to right - 500 at most; the callback makes it square.
  EXPECT_EQ(r.left, -200);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200) << "the fixed bottom edge";
  // The callback's height of 500 stands although the limit is 400: sizes are held to the limits
  // before the callback, not after it.
  EXPECT_EQ(r.top, 200 - 500);
  EXPECT_EQ(leads, 1) << "wider than high";
  RECT same = {0, 0, 100, 100};
  // False means that the rectangle did not change: the caption is no edge to drag, and the bottom
  // edge is already at 100.
  EXPECT_FALSE(UiTrackFrameStep(0, HTCAPTION, {500, 500}, mmi, {0, 0}, nullptr, &same));
  EXPECT_FALSE(UiTrackFrameStep(0, HTBOTTOM, {20, 100}, mmi, {0, 0}, nullptr, &same));
}

TEST(ScreenColors, FromTheScreensDepth) {
  EXPECT_EQ(ScreenColorCount(), 16777216) << "32 bits count as 24";
  ASSERT_TRUE(GdiSetScreen(1280, 1024, 8));
  EXPECT_EQ(ScreenColorCount(), 256) << "the palette's size";
  // The screen is shared by the whole process, and the other tests count on this size and depth.
  GdiSetScreen(1280, 1024, 32);
}

TEST(DbcsCodes, UTF8CharactersAsCodesAndBack) {
  // The literal is split because a hex escape takes every hex digit that follows, and the letter a
  // is one.
  const char text[] = "\xc3\xa9" "a";  // e acute in two bytes, then an ASCII letter
  WORD codes[8];
  ASSERT_EQ(DbcsToCodes(text, codes), codes);
  EXPECT_EQ(codes[0], 0xE9);
  EXPECT_EQ(codes[1], 'a');
  EXPECT_EQ(codes[2], 0);
  EXPECT_EQ(DbcsCodesLen(codes), 2);
  char back[8];
  // Filled with x so that the comparison proves the terminator was written and not just left over.
  memset(back, 'x', sizeof back);
  ASSERT_EQ(DbcsFromCodes(codes, back, 0, sizeof back), back);
  EXPECT_EQ(std::memcmp(back, text, 4), 0) << "the three bytes and a terminator";
  // Beyond U+FFFF a pair of codes; a broken byte is U+FFFD; the text stops where it would not fit.
  WORD wide[8];
  DbcsToCodes("\xf0\x9f\x98\x80\xff", wide);
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, are added to 0xD800 and its lower
  // ten, 0x200, to 0xDC00.
  EXPECT_EQ(wide[0], 0xD83D);
  EXPECT_EQ(wide[1], 0xDE00);
  EXPECT_EQ(wide[2], 0xFFFD);
  char out[8];
  // Four bytes, three bytes and the terminator fill the buffer of 8 exactly.
  DbcsFromCodes(wide, out, 0, sizeof out);
  EXPECT_STREQ(out, "\xf0\x9f\x98\x80\xef\xbf\xbd");
  DbcsFromCodes(wide, out, 0, 7);
  EXPECT_STREQ(out, "\xf0\x9f\x98\x80") << "U+FFFD does not fit the three bytes left";
  DbcsFromCodes(codes, out, 1, 2);
  EXPECT_STREQ(out, "") << "e acute does not fit two bytes with its terminator";
  WORD copy[8];
  EXPECT_EQ(DbcsCodesCopy(copy, codes), copy);
  EXPECT_EQ(copy[1], 'a');
  // A null text or a null buffer gives null back, and null codes count as length 0.
  EXPECT_EQ(DbcsToCodes(nullptr, codes), nullptr);
  EXPECT_EQ(DbcsFromCodes(codes, nullptr, 0, 8), nullptr);
  EXPECT_EQ(DbcsCodesLen(nullptr), 0);
}

}  // namespace
