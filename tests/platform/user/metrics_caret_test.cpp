// The fixed system metrics and colours, the frame sizes windows get from them, and the caret.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
#include "platform/user/caret.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "platform/user/cursor.h"
#include "tests/platform/user/script_module.h"
#include "tests/platform/user/user_fixture.h"

namespace {

TEST(UserMetrics, FixedClassicValues) {
  struct Metric {
    int index, value;
  };
  const Metric metrics[] = {{SM_CXVSCROLL, 16}, {SM_CYCAPTION, 19}, {SM_CXBORDER, 1},
                            {SM_CXDLGFRAME, 3}, {SM_CXFRAME, 4},    {SM_CYMENU, 19},
                            {SM_CXDRAG, 4},     {SM_DBCSENABLED, 0}, {SM_CXMINTRACK, 112}};
  for (const Metric& m : metrics) EXPECT_EQ(GetSystemMetrics(m.index), m.value) << m.index;
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280) << "the virtual screen";
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  // DeleteObject reports success for a scheme brush although the brush stays, so its result proves
  // nothing here; the handle's type is read afterwards to show that it is still usable.
  EXPECT_TRUE(DeleteObject(face));
  EXPECT_EQ(GetObjectType(face), (DWORD)OBJ_BRUSH) << "the scheme's brushes are never deleted";
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 1280);
}

TEST(UserMetrics, SetSysColorsChangesTheSchemeAndTellsTopLevelWindows) {
  MessageLog log;
  LogScope logScope(&log);
  WindowScope windows;
  RegisterLoggingClass("ColorTop");
  const HWND top = windows.Add(CreateWindowExA(0, "ColorTop", "", WS_POPUP, 0, 0, 50, 50, 0, 0, 0, nullptr));
  const HWND child = windows.Add(CreateWindowExA(0, "ColorTop", "", WS_CHILD, 0, 0, 9, 9, top, 0, 0, nullptr));
  // Fetched before the change, so the checks below can show that a handle a caller already holds
  // takes on the new colour.
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  // 99 is no colour index. It stands between two good ones to show that a bad entry is passed
  // over: the call still succeeds and the entry after it is applied.
  const INT indices[] = {COLOR_BTNFACE, 99, COLOR_BTNTEXT};
  const COLORREF colors[] = {RGB(10, 20, 30), RGB(1, 1, 1), RGB(200, 0, 0)};
  ASSERT_TRUE(SetSysColors(3, indices, colors));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(10, 20, 30));
  EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(200, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128)) << "others stay";
  LOGBRUSH lb = {};
  GetObjectA(face, sizeof lb, &lb);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face) << "the same brush";
  EXPECT_EQ(lb.lbColor, RGB(10, 20, 30)) << "in the new colour";
  EXPECT_EQ(log.Count(top, WM_SYSCOLORCHANGE), 1);
  EXPECT_EQ(log.Count(child, WM_SYSCOLORCHANGE), 0) << "top-level windows only";
  // The scheme outlives this test, and other tests here count on a button face of 192, 192, 192,
  // so the changed colours are put back.
  const INT restore[] = {COLOR_BTNFACE, COLOR_BTNTEXT};
  const COLORREF classic[] = {RGB(192, 192, 192), RGB(0, 0, 0)};
  SetSysColors(2, restore, classic);
  EXPECT_FALSE(SetSysColors(1, nullptr, classic));
}

TEST(UserMetrics, FramesOfTheStyles) {
  struct Case {
    DWORD style, exStyle;
    RECT expected;  // of a client area of (0, 0, 100, 50)
  };
  // The margins follow from the metrics: a caption with a dialog frame takes 3 at the sides and 3
  // + 19 = 22 at the top, while the sizing frame of WS_OVERLAPPEDWINDOW takes 4 and 4 + 19 = 23.
  const Case cases[] = {
      {WS_POPUP, 0, {0, 0, 100, 50}},
      {WS_POPUP | WS_BORDER, 0, {-1, -1, 101, 51}},
      {WS_POPUP | WS_CAPTION, 0, {-3, -22, 103, 53}},
      {WS_OVERLAPPEDWINDOW, 0, {-4, -23, 104, 54}},
      {WS_CHILD, WS_EX_CLIENTEDGE, {-2, -2, 102, 52}},
  };
  for (const Case& c : cases) {
    RECT r = {0, 0, 100, 50};
    // FALSE means no menu bar, which would otherwise add its height at the top.
    AdjustWindowRectEx(&r, c.style, FALSE, c.exStyle);
    EXPECT_EQ(r.left, c.expected.left) << std::hex << c.style;
    EXPECT_EQ(r.top, c.expected.top) << std::hex << c.style;
    EXPECT_EQ(r.right, c.expected.right) << std::hex << c.style;
  }
}

TEST(UserCaret, InvertsItsRectangleAndHidesForPainting) {
  // With the clock under the test's control the caret blinks only when time is advanced, not
  // between two pixel checks.
  HeadlessClockStart(0);
  RegisterLoggingClass("Caret", 0, 0, 0, (HBRUSH)(COLOR_WINDOW + 1));
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "Caret", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, 0, 0, 0, nullptr));
  PumpIdle();
  // Each call takes a new snapshot, so it reads what the window shows at that moment.
  auto pixel = [w](int x, int y) {
    Surface s;
    WindowSnapshot(w, true, &s);
    return SurfaceRow(s, y)[x];
  };
  // Without a bitmap the caret is a solid block, 2 wide and 10 high. At (5, 5) it covers x 5 to 6
  // and y 5 to 14, so (6, 14) is its last pixel and (7, 5) lies just outside.
  ASSERT_TRUE(CreateCaret(w, 0, 2, 10));
  SetCaretPos(5, 5);
  EXPECT_EQ(pixel(5, 5), 0xFFFFFFu) << "a new caret is hidden";
  ShowCaret(w);
  EXPECT_EQ(pixel(5, 5), 0x000000u);
  EXPECT_EQ(pixel(6, 14), 0x000000u);
  EXPECT_EQ(pixel(7, 5), 0xFFFFFFu);
  // Painting the window leaves the caret where it was.
  InvalidateRect(w, nullptr, TRUE);
  // The erase paints the background white, so black afterwards means the caret was drawn again
  // over it.
  PumpIdle();
  EXPECT_EQ(pixel(5, 5), 0x000000u);
  // It blinks on the layer's own timer, and moves along.
  HeadlessClockAdvance(GetCaretBlinkTime());
  PumpIdle();
  EXPECT_EQ(pixel(5, 5), 0xFFFFFFu);
  // The blink has just turned the caret off, so black at the new place shows that a move also
  // brings it back on.
  SetCaretPos(20, 5);
  EXPECT_EQ(pixel(20, 5), 0x000000u) << "a move shows it at once";
  HideCaret(w);
  EXPECT_EQ(pixel(20, 5), 0xFFFFFFu);
  EXPECT_TRUE(DestroyCaret());
  EXPECT_FALSE(DestroyCaret());
  HeadlessClockStop();
}

}  // namespace

namespace {

// A cursor and an icon of the resource module: a 16 x 16 cross with its hot spot at (3, 5),
// and a red square with a white centre inside a transparent border.
TEST(UserCursors, PicturesOfTheResourceModule) {
  const std::string data = LIMNER_TEST_DATA "/platform/user/";
  ScriptModule module("cursor 300 \"" + data + "cross.cur\"\nicon 301 \"" + data + "square.ico\"\n");
  const HCURSOR cross = LoadCursorA(module.handle(), MAKEINTRESOURCEA(300));
  ASSERT_NE(cross, 0u);
  SIZE size;
  POINT hot;
  ASSERT_TRUE(CursorGetInfo(cross, &size, &hot));
  EXPECT_EQ(size.cx, 16);
  EXPECT_EQ(hot.x, 3);
  EXPECT_EQ(hot.y, 5);
  // The previous cursor is kept and set again before the destroy below, so the cursor in use is
  // never the one destroyed.
  const HCURSOR before = SetCursor(cross);
  EXPECT_EQ(HeadlessCursorId(), 0u) << "a picture, not a system shape";
  EXPECT_TRUE(HeadlessCursorShown());
  SetCursor(before);
  EXPECT_TRUE(DestroyCursor(cross));
  EXPECT_EQ(LoadCursorA(module.handle(), MAKEINTRESOURCEA(999)), 0u);

  const HICON square = LoadIconA(module.handle(), MAKEINTRESOURCEA(301));
  ASSERT_NE(square, 0u);
  RegisterLoggingClass("IconHost", 0, 0, 0, (HBRUSH)(COLOR_BTNFACE + 1));
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "IconHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0, nullptr));
  // The window's first paint must be over before the icon is drawn, or its background erase would
  // wipe the icon out.
  PumpIdle();
  const HDC dc = GetDC(w);
  EXPECT_TRUE(DrawIcon(dc, 2, 2, square));
  ReleaseDC(w, dc);
  Surface s;
  ASSERT_TRUE(WindowSnapshot(w, true, &s));
  // The icon's corner is at (2, 2), where the transparent border lets the class background
  // through: 192 is 0xC0.
  EXPECT_EQ(SurfaceRow(s, 2)[2], 0xC0C0C0u) << "the transparent border";
  EXPECT_EQ(SurfaceRow(s, 4)[4], 0xFF0000u);
  EXPECT_EQ(SurfaceRow(s, 10)[10], 0xFFFFFFu);
  EXPECT_TRUE(DestroyIcon(square));
  EXPECT_TRUE(DestroyIcon(LoadIconA(0, IDI_HAND))) << "a system icon stays";
  EXPECT_NE(LoadIconA(0, IDI_HAND), 0u);
}

}  // namespace
