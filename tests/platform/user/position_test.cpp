// Moving, sizing, showing, minimising and maximising, the limits of WM_GETMINMAXINFO and point
// mapping.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/headless/headless.h"
#include "platform/user/metrics.h"
#include "platform/user/snapshot.h"
#include "tests/platform/user/user_fixture.h"

namespace {

// Windows are moved, sized and shown through the user calls, and the tests compare three views of
// the result: the messages logged, the rectangle the window reports and the rectangle the headless
// display holds. Handlers installed in the log change a request while it is under way by writing
// into the structure behind lParam. They return false, so the usual handling still runs and picks
// up the changed values. A handler stays installed until it is replaced, so later steps in a test
// still pass through it.
TEST(UserPosition, SetWindowPosMessagesAndChangedValues) {
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("Pos");
  WindowScope scope;
  const HWND top = scope.Add(CreateWindowExA(0, "Pos", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr));
  const HWND child = CreateWindowExA(0, "Pos", "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 40, top, (HMENU)1, 0, nullptr);
  // A handler of WM_WINDOWPOSCHANGING may alter the change.
  log.handler = [child](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (h == child && m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lp)->cx = 60;
    return false;
  };
  log.Clear();
  EXPECT_TRUE(SetWindowPos(child, 0, 10, 20, 80, 40, SWP_NOZORDER));
  // The order is fixed: the change can be altered first, then the client area is worked out, then
  // the window is told the outcome. WM_MOVE and WM_SIZE come after WM_WINDOWPOSCHANGED.
  EXPECT_EQ(log.Of(child, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  RECT r;
  GetWindowRect(child, &r);
  // A RECT has the layout of two POINTs, so a count of 2 maps both corners. Going from window 0,
  // the screen, to `top` gives the child's place in its parent's client area, the coordinates
  // SetWindowPos was given.
  MapWindowPoints(0, top, (LPPOINT)&r, 2);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 60) << "the width the handler gave";
  for (const LoggedMsg& e : log.entries) {
    if (e.hwnd == child && e.message == WM_SIZE) {
      // WM_SIZE packs the client width in the low word and the height in the high word. The child
      // has no border, so these equal the window's own 60 by 40.
      EXPECT_EQ(LOWORD(e.lParam), 60);
      EXPECT_EQ(HIWORD(e.lParam), 40);
    }
  }
  // Nothing changes: no WM_MOVE or WM_SIZE.
  log.Clear();
  // The handler above still forces the width to 60, so the request has to name 60 as well to match
  // the present state.
  SetWindowPos(child, 0, 10, 20, 60, 40, SWP_NOZORDER);
  EXPECT_EQ(log.Count(child, WM_MOVE) + log.Count(child, WM_SIZE), 0);
  // Hiding says so in the flags, as a slider that repaints its parent watches for (read while
  // the message is handled: the record is the sender's).
  log.Clear();
  bool hideSeen = false;
  // The earlier result is kept with `||`, so a later WM_WINDOWPOSCHANGING without the hide flag
  // cannot clear what was seen.
  log.handler = [child, &hideSeen](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (h == child && m == WM_WINDOWPOSCHANGING)
      hideSeen = (reinterpret_cast<WINDOWPOS*>(lp)->flags & SWP_HIDEWINDOW) != 0 || hideSeen;
    return false;
  };
  ShowWindow(child, SW_HIDE);
  EXPECT_TRUE(hideSeen);
  EXPECT_EQ(log.Of(child, {WM_SHOWWINDOW}), std::vector<UINT>{WM_SHOWWINDOW});
  EXPECT_FALSE(IsWindowVisible(child));
}

TEST(UserPosition, APlaceTheDisplayReportsIsTakenButNotToldBackToIt) {
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("Reported");
  WindowScope scope;
  const HWND top = scope.Add(CreateWindowExA(0, "Reported", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr));
  const BackendSurface surface = WindowDisplaySurface(top);
  // `shown` reads the place the display holds and `place` the one the window believes it has. The
  // test is about the moments when the two differ.
  auto shown = [surface] {
    HeadlessSurfaceState state;
    EXPECT_TRUE(HeadlessGetSurface(surface, &state));
    return state.rect;
  };
  auto place = [top] {
    RECT r;
    GetWindowRect(top, &r);
    return r;
  };
  // A move asked for by the program goes to the display: 10 + 300 = 310 on the right and 10 + 200
  // = 210 at the bottom, in both views.
  SetWindowPos(top, 0, 10, 10, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT moved = shown(), now = place();
  ASSERT_EQ(moved.right, now.right);
  ASSERT_EQ(moved.bottom, now.bottom);
  // A report older than the move: the window takes it, the display keeps the newer place, and
  // its own report of that place follows.
  HeadlessReportMoved(surface, {0, 0, 200, 200});
  PumpIdle();
  // The window now ends at 200 while the display still ends at 310. Passing the reported place
  // back to the display would undo the newer move there.
  EXPECT_EQ(place().right, 200);
  EXPECT_EQ(shown().right, 310) << "the old place is not asked of the display again";
  HeadlessReportMoved(surface, {10, 10, 310, 210});
  PumpIdle();
  EXPECT_EQ(place().right, 310);
  // A window that will not take the place reported has its own told to the display.
  log.handler = [top](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (h == top && m == WM_WINDOWPOSCHANGING) {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lp);
      // With SWP_NOSIZE the width in the record does not count, so only a real size change is
      // raised to at least 250.
      if (!(wp->flags & SWP_NOSIZE)) wp->cx = std::max(wp->cx, 250);
    }
    return false;
  };
  // The report is 100 wide and the handler turns it into max(100, 250) = 250. The window's place
  // then differs from the reported one, so this time the display is told and both views end up 250
  // wide.
  HeadlessReportMoved(surface, {0, 0, 100, 100});
  PumpIdle();
  EXPECT_EQ(place().right - place().left, 250);
  EXPECT_EQ(shown().right - shown().left, 250);
}

TEST(UserPosition, FramedWindowsKeepTheirTrackingLimits) {
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("Limits");
  // The system fills in the structure before it sends it and reads it back afterwards, so writing
  // the fields is enough to set the limits.
  log.handler = [](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m != WM_GETMINMAXINFO) return false;
    auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
    mmi->ptMinTrackSize = {150, 120};
    mmi->ptMaxTrackSize = {400, 300};
    return false;
  };
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "Limits", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, 0, 0, 0, nullptr));
  struct Case {
    int cx, cy, expectedX, expectedY;
  };
  // One size below both limits, one above both and one between them: 50 by 50 becomes 150 by 120,
  // 900 by 900 becomes 400 by 300, and 250 by 200 stays as asked.
  for (const Case& c : {Case{50, 50, 150, 120}, Case{900, 900, 400, 300}, Case{250, 200, 250, 200}}) {
    SetWindowPos(w, 0, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, c.expectedX) << c.cx;
    EXPECT_EQ(r.bottom - r.top, c.expectedY) << c.cy;
  }
}

TEST(UserPosition, MinimiseMaximiseAndRestore) {
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("States");
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "States", "", WS_OVERLAPPEDWINDOW, 30, 40, 200, 150, 0, 0, 0, nullptr));
  // The window was created without WS_VISIBLE, so the first call answers FALSE although it
  // succeeds in showing the window.
  EXPECT_FALSE(ShowWindow(w, SW_SHOWNORMAL)) << "answers whether it was visible before";
  log.Clear();
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  const int frame = GetSystemMetrics(SM_CXFRAME);
  EXPECT_EQ(r.left, -frame) << "the frame lies off the screen";
  // The frame hangs over on both sides. With a frame of 4 on a screen 640 wide, the window would
  // run from -4 to 644, which is 648 wide.
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN) + 2 * frame);
  bool maximised = false;
  for (const LoggedMsg& e : log.entries) maximised |= e.message == WM_SIZE && e.wParam == SIZE_MAXIMIZED;
  EXPECT_TRUE(maximised);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_FALSE(IsZoomed(w));
  WINDOWPLACEMENT wp = {};
  // The caller sets the length before the call; it tells GetWindowPlacement which structure it was
  // given.
  wp.length = sizeof wp;
  GetWindowPlacement(w, &wp);
  EXPECT_EQ(wp.showCmd, (UINT)SW_SHOWMINIMIZED);
  // The normal position is kept apart from the present one, so the left edge of 30 from creation
  // outlasts both maximising and minimising.
  EXPECT_EQ(wp.rcNormalPosition.left, 30);
  ShowWindow(w, SW_RESTORE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.bottom - r.top, 150);
}

TEST(UserPosition, MappingPointsBetweenWindows) {
  RegisterLoggingClass("Map");
  WindowScope scope;
  const HWND top = scope.Add(CreateWindowExA(0, "Map", "", WS_POPUP | WS_BORDER, 100, 50, 200, 200, 0, 0, 0, nullptr));
  const HWND child = CreateWindowExA(0, "Map", "", WS_CHILD, 10, 20, 50, 50, top, (HMENU)1, 0, nullptr);
  POINT p = {1, 2};
  ClientToScreen(child, &p);
  // Adds up to x = 112 and, on the next line, y = 50 + 1 + 20 + 2 = 73. The child has no border,
  // so its client area starts at its own corner.
  EXPECT_EQ(p.x, 100 + 1 + 10 + 1) << "the border of the top-level window comes before its client area";
  EXPECT_EQ(p.y, 50 + 1 + 20 + 2);
  POINT q = {0, 0};
  const int offset = MapWindowPoints(child, top, &q, 1);
  // Both sides are client coordinates here, so the border of `top` does not count and the child's
  // origin maps to the place it was created at.
  EXPECT_EQ(q.x, 10);
  EXPECT_EQ(q.y, 20);
  // The return value packs the shift applied to each point, x in the low word and y in the high
  // word.
  EXPECT_EQ(offset, MAKELONG(10, 20));
  RECT client;
  GetClientRect(top, &client);
  // The border takes one pixel on each side: 200 - 2 = 198.
  EXPECT_EQ(client.right, 198);
}

}  // namespace
