// Drawing on the locked desktop: a PATINVERT frame through the desktop's context shows over
// the windows in the screenshot and is gone when drawn a second time; a context held across a
// tracking loop shows what it drew each time the loop looks for a message.
#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/screen.h"
#include "platform/user/overlay.h"
#include "platform/user/paint.h"
#include "tests/platform/user/user_fixture.h"

namespace {

// The sizing frame's four bars, inverted with the brush selected into `dc`.
void InvertFrame(HDC dc, const RECT& r, int thickness) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  PatBlt(dc, r.left, r.top, w, thickness, PATINVERT);
  PatBlt(dc, r.left, r.bottom - thickness, w, thickness, PATINVERT);
  PatBlt(dc, r.left, r.top + thickness, thickness, h - 2 * thickness, PATINVERT);
  PatBlt(dc, r.right - thickness, r.top + thickness, thickness, h - 2 * thickness, PATINVERT);
}

// Draws the frame on the desktop as a bar drag does: the desktop locked, its context taken
// with the window, cache and lock flags.
void DrawOnDesktop(const RECT& frame, HBRUSH brush, DWORD flags = 0x403) {
  const HDC dc = GetDCEx(GetDesktopWindow(), 0, flags);
  ASSERT_NE(dc, 0u);
  const HGDIOBJ old = SelectObject(dc, brush);
  InvertFrame(dc, frame, 3);
  SelectObject(dc, old);
  ReleaseDC(GetDesktopWindow(), dc);
}

std::vector<uint32_t> Screen() {
  Surface s;
  EXPECT_TRUE(HeadlessScreenshot(&s));
  std::vector<uint32_t> out;
  for (int y = 0; y < s.height; ++y)
    out.insert(out.end(), SurfaceRow(s, y), SurfaceRow(s, y) + s.width);
  return out;
}

uint32_t At(const std::vector<uint32_t>& screen, int x, int y) {
  return screen[(size_t)y * GdiScreenSize().cx + x];
}

// A screen context that only makes a compatible bitmap draws nothing: no surface comes up for
// it; the first pixel drawn shows.
TEST(Overlay, AScreenContextThatDrewNothingShowsNoSurface) {
  WindowScope scope;
  const std::vector<BackendSurface> before = HeadlessStack();
  HDC dc = GetDC(0);
  ASSERT_NE(dc, 0u);
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
  ReleaseDC(0, dc);
  DeleteObject(bitmap);
  EXPECT_EQ(HeadlessStack(), before);

  dc = GetDC(0);
  PatBlt(dc, 10, 10, 1, 1, WHITENESS);
  ReleaseDC(0, dc);
  EXPECT_EQ(At(Screen(), 10, 10), 0xFFFFFFu);
  dc = GetDC(0);
  PatBlt(dc, 10, 10, 1, 1, BLACKNESS);  // nothing drawn there again
  ReleaseDC(0, dc);
}

TEST(Overlay, InvertedFrameOnTheLockedDesktopShowsAndDrawingItAgainErasesIt) {
  WindowScope scope;
  RegisterLoggingClass("OverlayBack", 0, 0, 0, (HBRUSH)GetStockObject(GRAY_BRUSH));
  const HWND back = scope.Add(CreateWindowExA(0, "OverlayBack", "", WS_POPUP | WS_VISIBLE, 100, 100,
                                              200, 100, 0, 0, 0, nullptr));
  UpdateWindow(back);
  PumpIdle();
  const std::vector<uint32_t> before = Screen();
  ASSERT_EQ(At(before, 150, 150), 0x808080u) << "the window shows";

  // The halftone brush of drag frames: every other pixel.
  const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  const HBITMAP halftone = CreateBitmap(8, 8, 1, 1, rows);
  const HBRUSH brush = CreatePatternBrush(halftone);
  const RECT frame = {80, 80, 260, 180};  // over the desktop and over the window
  ASSERT_TRUE(LockWindowUpdate(GetDesktopWindow()));
  DrawOnDesktop(frame, brush);
  const std::vector<uint32_t> drawn = Screen();
  int changed = 0, white = 0;
  for (int y = frame.top; y < frame.bottom; ++y)
    for (int x = frame.left; x < frame.right; ++x) {
      const bool bar =
          x < frame.left + 3 || x >= frame.right - 3 || y < frame.top + 3 || y >= frame.bottom - 3;
      const uint32_t now = At(drawn, x, y);
      if (!bar) {
        EXPECT_EQ(now, At(before, x, y)) << "inside the frame at " << x << "," << y;
        continue;
      }
      changed += now != At(before, x, y);
      white += now == 0xFFFFFF;
    }
  const int barPixels = 2 * 180 * 3 + 2 * 94 * 3;
  EXPECT_EQ(white, barPixels / 2) << "the brush's set pixels show, over the window and beside it";
  EXPECT_EQ(changed, white);
  EXPECT_EQ(At(drawn, 150, 150), 0x808080u);

  // Without the lock flag the locked desktop takes nothing.
  DrawOnDesktop(frame, brush, DCX_WINDOW | DCX_CACHE);
  EXPECT_EQ(Screen(), drawn);

  DrawOnDesktop(frame, brush);
  EXPECT_EQ(Screen(), before) << "the second inversion erases the frame";
  LockWindowUpdate(0);
  PumpIdle();
  DeleteObject(brush);
  DeleteObject(halftone);
}

// A drag loop keeps the desktop's context while it tracks: each frame it draws shows when the
// loop next looks for a message, not only at the release.
TEST(Overlay, AHeldContextShowsItsDrawingWhenTheThreadLooksForAMessage) {
  WindowScope scope;
  const std::vector<uint32_t> before = Screen();
  const HDC dc = GetDCEx(GetDesktopWindow(), 0, 0x403);
  ASSERT_NE(dc, 0u);
  PatBlt(dc, 20, 30, 4, 2, WHITENESS);
  EXPECT_EQ(Screen(), before) << "nothing shown before the loop looks for a message";
  MSG msg;
  PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
  const std::vector<uint32_t> first = Screen();
  EXPECT_EQ(At(first, 21, 31), 0xFFFFFFu);
  PatBlt(dc, 20, 30, 4, 2, BLACKNESS);
  PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
  EXPECT_EQ(At(Screen(), 21, 31), At(before, 21, 31)) << "the next frame replaces it";
  ReleaseDC(GetDesktopWindow(), dc);
  EXPECT_EQ(Screen(), before);
}

}  // namespace
