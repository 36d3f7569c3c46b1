// Scroll bars: the control's arrows with their repeat, the thumb dragged, and the bars of a
// window that come and go with their range.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/backend/headless/headless.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/scroll.h"
#include "platform/user/snapshot.h"
#include "platform/user/timer.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

// Waits, on a thread that drives the owner's tracking loop, until the owner has counted `n`,
// for ten seconds at most: a step the loop missed fails the test, which then goes on to let the
// button go instead of hanging.
void AwaitCount(const std::atomic<int>& count, int n) {
  for (int ms = 0; count < n && ms < 10000; ++ms)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GE(count, n) << "the tracking loop never got that far";
}

class ScrollBars : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    HeadlessClockStart(1000);
  }
  void TearDown() override {
    HeadlessClockStop();
    ControlHost::TearDown();
  }
  // A vertical bar control `id` pressed on its lower arrow; `seen` counts the WM_VSCROLL it
  // sends the host from then on (the button stays down: the tracking loop runs in the pump).
  HWND PressLowerArrow(int id, std::atomic<int>* seen) {
    const HWND bar = Make(WC_SCROLLBARA, "", SBS_VERT, 100, 10, 16, 120, id);
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, 50, 10, 0, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    PumpIdle();
    log.handler = [this, bar, seen](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT*) {
      if (h == host && m == WM_VSCROLL && (HWND)lp == bar) ++*seen;
      return false;
    };
    log.Clear();
    POINT down = {8, 112};
    ClientToScreen(bar, &down);
    HeadlessMouseMove(down.x, down.y);
    HeadlessButton(BB_LEFT, true);
    return bar;
  }
  // The SB_ codes (and positions) the host got in WM_VSCROLL from `bar`.
  std::vector<std::pair<WORD, WORD>> Scrolls(HWND bar) const {
    std::vector<std::pair<WORD, WORD>> out;
    for (const LoggedMsg& e : log.entries)
      if (e.hwnd == host && e.message == WM_VSCROLL && (HWND)e.lParam == bar)
        out.emplace_back(LOWORD(e.wParam), HIWORD(e.wParam));
    return out;
  }
};

TEST_F(ScrollBars, HeldArrowRepeatsAfterTheFirstDelay) {
  std::atomic<int> seen{0};
  const HWND bar = PressLowerArrow(80, &seen);
  // The tracking loop runs inside the press; another thread moves the clock on as each step
  // is seen, then lets the button go.
  std::thread clock([&] {
    auto await = [&](int n) { AwaitCount(seen, n); };
    await(1);
    HeadlessClockAdvance(SCROLL_FIRST_DELAY - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(seen, 1) << "not before the first delay";
    HeadlessClockAdvance(1);
    await(2);
    HeadlessClockAdvance(SCROLL_REPEAT_DELAY);
    await(3);
    HeadlessButton(BB_LEFT, false);
  });
  PumpIdle();
  clock.join();
  const auto codes = Scrolls(bar);
  const std::vector<std::pair<WORD, WORD>> expected = {
      {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(codes, expected);
}

// The thread comes to the held arrow's ticks late (its owner painted for two seconds): the
// release brings the steps that the time held holds, one at the press and 37 repeats.
TEST_F(ScrollBars, HeldArrowStepsByTheTimeHeldWhenTheThreadComesLate) {
  std::atomic<int> seen{0};
  const HWND bar = PressLowerArrow(82, &seen);
  const DWORD held = SCROLL_FIRST_DELAY + 36 * SCROLL_REPEAT_DELAY + SCROLL_REPEAT_DELAY / 2;
  std::thread clock([&] {
    AwaitCount(seen, 1);
    HeadlessClockAdvance(held);
    HeadlessButton(BB_LEFT, false);
  });
  PumpIdle();
  clock.join();
  const auto codes = Scrolls(bar);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(std::count(codes.begin(), codes.end(), std::make_pair<WORD, WORD>(SB_LINEDOWN, 0)), 38);
  EXPECT_EQ(codes.back().first, SB_ENDSCROLL);
}

TEST_F(ScrollBars, DraggedThumbTracksThenEndsAtItsPosition) {
  const HWND bar = Make(WC_SCROLLBARA, "", SBS_VERT, 100, 10, 16, 120, 81);
  SCROLLINFO si = {sizeof si, SIF_ALL, 0, 100, 0, 0, 0};
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  PumpIdle();
  log.Clear();
  std::atomic<int> seen{0};
  log.handler = [&](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (h == host && m == WM_VSCROLL && (HWND)lp == bar) ++seen;
    return false;
  };
  POINT thumb = {8, 16 + 8};  // the thumb lies right below the upper arrow at position 0
  ClientToScreen(bar, &thumb);
  HeadlessMouseMove(thumb.x, thumb.y);
  HeadlessButton(BB_LEFT, true);
  // Moves queued together make one; another thread moves the pointer step by step.
  std::thread hand([&] {
    auto await = [&](int n) { AwaitCount(seen, n); };
    HeadlessMouseMove(thumb.x, thumb.y + 36);  // halfway down the 72 pixels the thumb travels
    await(1);
    HeadlessMouseMove(thumb.x, thumb.y + 500);  // beyond the end, and off the window
    await(2);
    HeadlessButton(BB_LEFT, false);
  });
  PumpIdle();
  hand.join();
  const std::vector<std::pair<WORD, WORD>> expected = {
      {SB_THUMBTRACK, 50}, {SB_THUMBTRACK, 100}, {SB_THUMBPOSITION, 100}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(Scrolls(bar), expected);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0) << "the parent sets the position itself";
}

// A click in the page part below the thumb: the owner moves the position as it hears of the
// step, and once the button is up the thumb is drawn where the position now is.
TEST_F(ScrollBars, APageClickLeavesTheThumbAtTheNewPosition) {
  std::atomic<int> seen{0};
  const HWND bar = Make(WC_SCROLLBARA, "", SBS_VERT, 100, 10, 16, 120, 83);
  SCROLLINFO si = {sizeof si, SIF_ALL, 0, 99, 20, 0, 0};
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  PumpIdle();
  log.handler = [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
    if (h != host || m != WM_VSCROLL || (HWND)lp != bar) return false;
    if (LOWORD(wp) == SB_PAGEDOWN) {
      SCROLLINFO step = {sizeof step, SIF_POS, 0, 0, 0, GetScrollPos(bar, SB_CTL) + 20, 0};
      SetScrollInfo(bar, SB_CTL, &step, TRUE);
    }
    ++seen;
    return false;
  };
  POINT page = {8, 100};
  ClientToScreen(bar, &page);
  HeadlessMouseMove(page.x, page.y);
  HeadlessButton(BB_LEFT, true);
  std::thread hand([&] {
    AwaitCount(seen, 1);
    HeadlessButton(BB_LEFT, false);
  });
  PumpIdle();
  hand.join();
  PumpIdle();
  ASSERT_EQ(GetScrollPos(bar, SB_CTL), 20);
  Surface after, redrawn;
  ASSERT_TRUE(WindowSnapshot(bar, false, &after));
  InvalidateRect(bar, nullptr, TRUE);
  PumpIdle();
  ASSERT_TRUE(WindowSnapshot(bar, false, &redrawn));
  ASSERT_EQ(after.width, redrawn.width);
  ASSERT_EQ(after.height, redrawn.height);
  int differing = 0;
  for (int y = 0; y < after.height; ++y)
    differing += !std::equal(SurfaceRow(after, y), SurfaceRow(after, y) + after.width,
                             SurfaceRow(redrawn, y));
  EXPECT_EQ(differing, 0) << "rows drawn with the thumb where it was before the click";
}

TEST_F(ScrollBars, WindowBarComesAndGoesWithItsRange) {
  RegisterLoggingClass("Scrolled");
  const HWND w = scope.Add(CreateWindowExA(0, "Scrolled", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 300, 0, 100, 100, 0, 0, 0, nullptr));
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 100 - GetSystemMetrics(SM_CXVSCROLL));
  SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE, 0, 9, 10, 0, 0};
  SetScrollInfo(w, SB_VERT, &si, TRUE);  // the page shows it all: no bar needed
  EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 100);
  si.nMax = 99;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 500, TRUE), 0);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 90) << "held to max - page + 1";
  si.fMask = SIF_RANGE | SIF_DISABLENOSCROLL;
  si.nMax = 0;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL) << "disabled, not hidden";
}

TEST_F(ScrollBars, WindowBarsAndTheControlHoldTheirValuesAlike) {
  struct Case {
    SCROLLINFO set;
    int min, max;
    UINT page;
    int pos;
  };
  const Case cases[] = {
      {{sizeof(SCROLLINFO), SIF_ALL, 0, 50, 10, 60, 0}, 0, 50, 10, 41},  // past max - page + 1
      {{sizeof(SCROLLINFO), SIF_ALL, 10, 5, 0, 0, 0}, 10, 10, 0, 10},    // max below min
      {{sizeof(SCROLLINFO), SIF_ALL, 0, 4, 9, 2, 0}, 0, 4, 5, 0},        // page beyond the range
      {{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, -3, 0}, 0, 4, 5, 0},       // the rest kept
  };
  RegisterLoggingClass("BarsAlike");
  const HWND w = scope.Add(CreateWindowExA(0, "BarsAlike", "", WS_POPUP | WS_HSCROLL, 300, 0, 100,
                                           100, 0, 0, 0, nullptr));
  const HWND bar = Make(WC_SCROLLBARA, "", SBS_HORZ, 10, 10, 100, 16, 73);
  for (const HWND target : {w, bar}) {
    const int which = target == bar ? SB_CTL : SB_HORZ;
    for (const Case& c : cases) {
      EXPECT_EQ(SetScrollInfo(target, which, &c.set, FALSE), c.pos) << which << " " << c.set.nPos;
      SCROLLINFO got = {sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
      ASSERT_TRUE(GetScrollInfo(target, which, &got));
      EXPECT_EQ(got.nMin, c.min) << which;
      EXPECT_EQ(got.nMax, c.max) << which;
      EXPECT_EQ(got.nPage, c.page) << which;
      EXPECT_EQ(got.nPos, c.pos) << which;
      EXPECT_EQ(got.nTrackPos, c.pos) << which << " not tracking: the position";
    }
  }
}

TEST_F(ScrollBars, SimpleComboShowsItsListAndFollowsIt) {
  const HWND combo = Make(WC_COMBOBOXA, "", CBS_SIMPLE, 10, 10, 120, 100, 82);
  for (const char* item : {"cyan", "magenta"}) SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)item);
  const HWND list = GetDlgItem(combo, COMBO_LIST_ID);
  ASSERT_NE(list, 0u);
  EXPECT_TRUE(IsWindowVisible(list));
  PumpIdle();
  RECT item;
  SendMessageA(list, LB_GETITEMRECT, 1, (LPARAM)&item);
  POINT p = {item.left + 4, item.top + 2};
  ClientToScreen(list, &p);
  log.Clear();
  HeadlessClick(p.x, p.y);
  PumpIdle();
  char text[32];
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "magenta");
  const std::vector<UINT> codes = Codes(82);
  EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)CBN_SELCHANGE), codes.end());
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
}

}  // namespace
