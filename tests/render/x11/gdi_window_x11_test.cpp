// The fixed drawing painted in a window through a type-1 chain, as the X server shows it.
#include <gtest/gtest.h>

#include "platform/user/paint.h"
#include "render/dev/dev_calls.h"
#include "render/pipeline.h"
#include "render/rp_engine.h"
#include "render/targets/gdi_target.h"
#include "tests/platform/gdi/golden.h"
#include "tests/platform/user/x11/x11_fixture.h"
#include "tests/render/gdi_drawing.h"

namespace {

// Counts handled WM_PAINT messages, so the test can tell that the window procedure has run.
int g_paints = 0;

LRESULT DrawingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background as erased, so no default erase adds pixels of its own to the
      // comparison.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      DevRecord* rec = DevBeginPaint(hwnd, &ps);
      if (rec != nullptr) {
        GdiTargetData data = {};
        data.device = rec;
        data.flatness = 1;
        {
          // The inner block ends the chain's life before DevEndPaint, while the record that its
          // data points to is still in use for painting.
          CDevicePipeline chain(1, &data);
          DrawFixedDrawing(&chain, rec, 1);
        }
        DevEndPaint(hwnd, &ps, rec);
      }
      ++g_paints;
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// The golden picture as a surface of 0x00RRGGBB pixels.
Surface GoldenSurface() {
  RgbImage image;
  Surface surface;
  // An unreadable picture gives back a surface that was never sized, which the test's width check
  // is there to catch.
  if (!ReadPng(std::string(LIMNER_TEST_DATA) + "/render/gdi_drawing.png", &image)) return surface;
  SurfaceInit(&surface, image.width, image.height, 32);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Three bytes a pixel, rows from the top without padding: in an image 10 wide, pixel (2, 1)
      // starts at byte 3 * (1 * 10 + 2) = 36.
      const uint8_t* p = &image.rgb[3 * (y * image.width + x)];
      SurfaceRow(surface, y)[x] = (p[0] << 16) | (p[1] << 8) | p[2];
    }
  return surface;
}

TEST(GdiTargetWindow, PaintsTheDrawingAndRepaintsItAfterAnExpose) {
  ASSERT_NE(InstallX11(), nullptr);
  ASSERT_TRUE(RpEngineStart());
  const Surface expected = GoldenSurface();
  ASSERT_EQ(expected.width, kDrawingWidth);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DrawingProc;
  wc.lpszClassName = "GdiDrawing";
  RegisterClassA(&wc);
  WindowScope scope;
  const HWND window = scope.Add(CreateWindowExA(0, "GdiDrawing", "", WS_POPUP | WS_VISIBLE, 60, 40,
                                                kDrawingWidth, kDrawingHeight, 0, 0, 0, nullptr));
  ASSERT_NE(window, 0u);
  // The same origin and size as the window, since the comparison reads the screen and not the
  // window.
  const RECT at = {60, 40, 60 + kDrawingWidth, 40 + kDrawingHeight};
  EXPECT_TRUE(PumpUntil([&] { return g_paints > 0 && ScreenShows(at, expected); })) << "painted";

  // A window over it and gone again: the exposed part is painted the same.
  RegisterLoggingClass("Cover");
  const HWND cover = CreateWindowExA(0, "Cover", "", WS_POPUP | WS_VISIBLE, 100, 80, 200, 150, 0, 0, 0,
                                     nullptr);
  // Waits until the cover really shows. Without this the last check could pass on the old pixels,
  // before anything had been hidden.
  ASSERT_TRUE(PumpUntil([&] { return !ScreenShows(at, expected); })) << "covered";
  DestroyWindow(cover);
  // Judged by the screen alone; the number of paints it takes is left open.
  EXPECT_TRUE(PumpUntil([&] { return ScreenShows(at, expected); })) << "shown again after the expose";
  RpEngineStop();
}

}  // namespace
