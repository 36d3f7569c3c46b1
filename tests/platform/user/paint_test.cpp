// Update regions, WM_PAINT order, erasing, contexts and their presentation, painting on a
// window's own thread, resizing and scrolling.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/backend/headless/headless.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/kernel/threads.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "tests/platform/user/user_fixture.h"

namespace {

// Each test builds real windows, changes what is due for painting, pumps messages and then checks
// either the message log or the pixels. Pixels are read in two ways: from the headless display
// surface, which shows what was presented, and from a window snapshot. RedProc paints for the
// cross-thread test, and the other tests use logging classes whose handler can be swapped per
// test. Most tests pump until idle before measuring, because creating a visible window leaves
// paints of its own.
constexpr COLORREF RED = RGB(255, 0, 0);
// A COLORREF holds red in its low byte, so RGB(255, 0, 0) is 0x0000FF, while a surface pixel holds
// red in the high one of its three bytes. The two constants are the same colour and cannot stand
// in for each other.
constexpr uint32_t RED_PIXEL = 0xFF0000;

// Paints its whole client area red in WM_PAINT.
LRESULT RedProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // BeginPaint empties the update region, which is what ends the request to paint. Without the
  // BeginPaint and EndPaint pair the window would stay due, and the splash thread's inner
  // PeekMessageA loop would be handed WM_PAINT again and again.
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    const HBRUSH brush = CreateSolidBrush(RED);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

TEST(UserPaint, WindowOfSecondThreadPaintsWhileFirstSleeps) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = RedProc;
  wc.lpszClassName = "Splashlike";
  // Drops a class of this name left by an earlier run in the same process, since registering a
  // name twice fails. When there is none the call just fails, and its result is ignored.
  UnregisterClassA("Splashlike", 0);
  ASSERT_NE(RegisterClassA(&wc), 0);
  // Both flags cross the threads: the splash thread publishes its window here, and this thread
  // asks it to end through `stop`.
  std::atomic<HWND> window{0};
  std::atomic<bool> stop{false};
  std::thread splash([&] {
    const HWND w = CreateWindowExA(0, "Splashlike", "", WS_POPUP, 40, 40, 60, 30, 0, 0, 0, nullptr);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
    // Stored only after UpdateWindow has returned, so a nonzero handle tells the other thread that
    // the first red paint is already done and its pixels can be read.
    window = w;
    // The splash thread's own loop: it never waits for the other thread.
    while (!stop) {
      MSG msg;
      while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      Sleep(0);
    }
    // A window can be destroyed only by the thread that created it, so this has to happen here and
    // not after the join.
    DestroyWindow(w);
  });
  while (window == 0) Sleep(1);
  const BackendSurface surface = WindowDisplaySurface(window);
  ASSERT_NE(surface, 0u);
  HeadlessSurfaceState before;
  // The count of presents so far is the baseline. The surface is red already, so its pixels could
  // not tell a second paint from the first, but a higher count can.
  ASSERT_TRUE(HeadlessGetSurface(surface, &before));
  EXPECT_EQ(SurfaceRow(*HeadlessPixels(surface), 10)[10], RED_PIXEL);
  // This thread asks for a repaint and sleeps; the window's own thread paints and presents.
  // However slow the machine, ten seconds are enough.
  InvalidateRect(window, nullptr, TRUE);
  HeadlessSurfaceState after;
  for (int ms = 0; ms < 10000; ++ms) {
    ASSERT_TRUE(HeadlessGetSurface(surface, &after));
    if (after.presents > before.presents) break;
    Sleep(1);
  }
  EXPECT_GT(after.presents, before.presents);
  // Has to come before the join: the splash loop ends only when it sees the flag.
  stop = true;
  splash.join();
}

TEST(UserPaint, ParentsPaintBeforeChildrenAndEraseOnlyWhenAsked) {
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("PaintParent");
  WindowScope scope;
  const HWND parent = scope.Add(CreateWindowExA(0, "PaintParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr));
  const HWND child = CreateWindowExA(0, "PaintParent", "", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, parent, (HMENU)1, 0, nullptr);
  PumpIdle();
  // Forgets the messages of creation and the first paint, so that the counts below belong to the
  // one InvalidateRect.
  log.Clear();
  RECT r = {0, 0, 20, 20};
  // The child covers 10..40 on both axes, so the area 0..20 overlaps it in a 10 by 10 corner. That
  // overlap is what gives the child a paint of its own.
  InvalidateRect(parent, &r, FALSE);  // reaches the child: the parent does not clip children
  PumpIdle();
  // Window 0 here stands for every window in the log: two paints, one each for parent and child,
  // and no erase because FALSE was passed.
  EXPECT_EQ(log.Of(0, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_PAINT}));
  ASSERT_GE(log.entries.size(), 2u);
  EXPECT_EQ(log.Of(parent, {WM_PAINT}).size(), 1u);
  EXPECT_EQ(log.entries.front().hwnd, parent);

  SetWindowLongA(parent, GWL_STYLE, GetWindowLongA(parent, GWL_STYLE) | WS_CLIPCHILDREN);
  log.Clear();
  InvalidateRect(parent, &r, TRUE);
  PumpIdle();
  // The erase comes after the paint in the log because BeginPaint sends WM_ERASEBKGND while
  // WM_PAINT is still being handled.
  EXPECT_EQ(log.Of(0, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}))
      << "a parent that clips its children keeps the area to itself";
  EXPECT_EQ(log.Count(child, WM_PAINT), 0);
}

TEST(UserPaint, BeginPaintGivesTheUpdateAreaAndUpdateWindowPaintsAtOnce) {
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("PaintArea");
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "PaintArea", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr));
  PumpIdle();
  RECT painted = {0, 0, 0, 0};
  // Returning true ends the message with the answer in `res`; returning false leaves it to the
  // usual handling. The window check keeps other windows' paints from overwriting `painted`.
  log.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* res) {
    if (h != w || m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    painted = ps.rcPaint;
    EndPaint(h, &ps);
    *res = 0;
    return true;
  };
  // The two areas do not touch. rcPaint is the box around both: left min(10, 30) = 10, top min(10,
  // 5) = 5, right max(20, 40) = 40, bottom max(20, 15) = 20.
  const RECT a = {10, 10, 20, 20}, b = {30, 5, 40, 15};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, FALSE);
  // Sends WM_PAINT straight to the window procedure, so `painted` is filled when the call returns,
  // with no message loop run.
  UpdateWindow(w);
  EXPECT_EQ(painted.left, 10);
  EXPECT_EQ(painted.top, 5);
  EXPECT_EQ(painted.right, 40);
  EXPECT_EQ(painted.bottom, 20);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST(UserPaint, ClientContextDrawsAtOnceClippedToTheWindow) {
  RegisterLoggingClass("PaintDc", 0, 0, 0, (HBRUSH)(COLOR_WINDOW + 1));
  WindowScope scope;
  const HWND top = scope.Add(CreateWindowExA(0, "PaintDc", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 60, 40, 0, 0, 0, nullptr));
  const HWND child = CreateWindowExA(0, "PaintDc", "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 10, top, (HMENU)1, 0, nullptr);
  PumpIdle();
  const HDC dc = GetDC(top);
  const RECT all = {0, 0, 60, 40};
  const HBRUSH brush = CreateSolidBrush(RED);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ReleaseDC(top, dc);
  const Surface* shown = HeadlessPixels(WindowDisplaySurface(top));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(SurfaceRow(*shown, 5)[5], RED_PIXEL) << "presented when the context was released";
  // The child covers x 10..30 and y 10..20, so (15, 15) lies inside it and (5, 5) above lies in
  // the parent alone. WS_CLIPCHILDREN on the parent is what keeps the red fill off the child.
  EXPECT_EQ(SurfaceRow(*shown, 15)[15], 0xFFFFFFu) << "the child is clipped out";
  Surface snap;
  ASSERT_TRUE(WindowSnapshot(child, true, &snap));
  EXPECT_EQ(snap.width, 20);
  EXPECT_EQ(SurfaceRow(snap, 0)[0], 0xFFFFFFu);
}

TEST(UserPaint, ResizeInvalidatesWhatTheClassAsks) {
  struct Case {
    UINT classStyle;
    int newWidth;
    RECT expected;
  };
  // The child starts 50 wide and 40 high and only its width grows, to 80. The uncovered strip
  // therefore runs from x 50 to 80, and only CS_HREDRAW widens it to the whole client area.
  const Case cases[] = {
      {0, 80, {50, 0, 80, 40}},           // only the uncovered strip
      {CS_HREDRAW, 80, {0, 0, 80, 40}},   // the whole client area
      {CS_VREDRAW, 80, {50, 0, 80, 40}},  // a width change does not concern it
  };
  int n = 0;
  for (const Case& c : cases) {
    // The style belongs to the class and not to the window, so each case needs a class name of its
    // own: Resize0, Resize1, Resize2.
    const std::string name = "Resize" + std::to_string(n++);
    RegisterLoggingClass(name.c_str(), c.classStyle);
    WindowScope scope;
    const HWND top = scope.Add(CreateWindowExA(0, name.c_str(), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr));
    const HWND child = CreateWindowExA(0, name.c_str(), "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 40, top, (HMENU)1, 0, nullptr);
    PumpIdle();
    SetWindowPos(child, 0, 0, 0, c.newWidth, 40, SWP_NOMOVE | SWP_NOZORDER);
    RECT update;
    GetUpdateRect(child, &update, FALSE);
    EXPECT_EQ(update.left, c.expected.left) << name;
    EXPECT_EQ(update.right, c.expected.right) << name;
    EXPECT_EQ(update.bottom, c.expected.bottom) << name;
  }
}

TEST(UserPaint, ScrollMovesPixelsAndInvalidatesTheUncoveredPart) {
  RegisterLoggingClass("Scroll", 0, 0, 0, (HBRUSH)(COLOR_WINDOW + 1));
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "Scroll", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, 0, 0, 0, nullptr));
  PumpIdle();
  const HDC dc = GetDC(w);
  const RECT band = {0, 0, 40, 5};
  const HBRUSH brush = CreateSolidBrush(RED);
  FillRect(dc, &band, brush);
  DeleteObject(brush);
  ReleaseDC(w, dc);
  RECT uncovered;
  // The red band in rows 0 to 4 moves to rows 10 to 14, so row 12 is red and row 20 keeps the
  // white background. Rows 0 to 9 are uncovered; they come back in `uncovered` and, through
  // SW_INVALIDATE, also join the update region.
  ScrollWindowEx(w, 0, 10, nullptr, nullptr, 0, &uncovered, SW_INVALIDATE);
  Surface snap;
  ASSERT_TRUE(WindowSnapshot(w, true, &snap));
  EXPECT_EQ(SurfaceRow(snap, 12)[3], RED_PIXEL) << "the band moved down by 10";
  EXPECT_EQ(SurfaceRow(snap, 20)[3], 0xFFFFFFu);
  EXPECT_EQ(uncovered.top, 0);
  EXPECT_EQ(uncovered.bottom, 10);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.bottom, 10);
}

TEST(UserPaint, HugeWindowKeepsBoundedPixels) {
  RegisterLoggingClass("Huge");
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "Huge", "", WS_POPUP | WS_VISIBLE, 0, 0, 100000, 90000, 0, 0, 0, nullptr));
  ASSERT_NE(w, 0u);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right, 100000) << "the window keeps its size";
  Surface snap;
  ASSERT_TRUE(WindowSnapshot(w, false, &snap));
  EXPECT_LE(snap.width, BACKEND_MAX_SURFACE_SIDE);
  // The cast makes the product 64-bit. The window asked for 100000 * 90000 = 9,000,000,000 pixels,
  // more than a 32-bit int holds, so a broken limit could otherwise wrap round and pass.
  EXPECT_LE((int64_t)snap.width * snap.height, BACKEND_MAX_SURFACE_PIXELS);
  const HDC dc = GetDC(w);
  const RECT far = {50000, 50000, 50010, 50010};
  EXPECT_TRUE(FillRect(dc, &far, (HBRUSH)GetStockObject(BLACK_BRUSH)));  // clipped away
  ReleaseDC(w, dc);
}

}  // namespace
