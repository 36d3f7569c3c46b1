// What the screen display draws, compared with reviewed pictures byte for byte: one test image at
// several zooms on the true-colour screen, and at 100 % on the 8-bit palette screen in three
// dither modes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/palette.h"
#include "platform/gdi/screen.h"
#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_draw.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/platform/gdi/golden.h"
#include "tests/raster/screen/screen_test_util.h"

namespace {

// Gradients across and down with a diagonal pattern in blue, and a white frame.
ImagePtr Picture() {
  return TestImage(IMG_RGB24, 64, 64, [](int32_t x, int32_t y, uint8_t* p) {
    const bool frame = x == 0 || y == 0 || x == 63 || y == 63;
    p[0] = frame ? 255 : uint8_t(((x ^ y) & 15) * 17);
    p[1] = frame ? 255 : uint8_t(4 * y);
    p[2] = frame ? 255 : uint8_t(4 * x);
  });
}

// Draws the picture at device : image = zoom, its top left corner at `corner` on the device,
// the box (0, 0, width, height) of the context.
int DrawAtZoom(DisplayContext* display, HDC dc, ImageHeader* image, int32_t device, int32_t pixels,
               POINT corner, int32_t width, int32_t height) {
  CtxPtr ctx(CtxCreate());
  CtxSetScale(ctx.get(), device, device, pixels, -pixels);
  const POINT top = {0, image->height - 1};
  CtxSetDeviceOrigin(nullptr, ctx.get(), &corner);
  CtxSetImageOrigin(nullptr, ctx.get(), &top);
  const RectL all = {0, image->height - 1, image->width - 1, 0};
  BlitGeometry g;
  ImgBlitSetup(ctx.get(), &g, &all, 0, 0);
  return ImgDisplayDrawMapped(display, ctx.get(), dc, 0, 0, width, height, image, &g, nullptr);
}

TEST(DisplayGolden, ZoomsOnTheTrueColourScreen) {
  DisplayPtr display(ImgDisplayCreate());
  ImagePtr image = Picture();
  struct Case {
    const char* name;
    int32_t device, pixels;
    POINT corner;
    int32_t width, height;
  };
  const Case cases[] = {
      {"zoom_1_3", 1, 3, {2, 2}, 26, 26},
      {"zoom_1", 1, 1, {2, 2}, 68, 68},
      {"zoom_3", 3, 1, {0, 0}, 192, 192},
      {"zoom_16", 16, 1, {-200, -260}, 300, 300},  // a part: image x 12.5 .. 31, y 16 .. 34.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(c.width, c.height, 32, RGB(0, 0, 0));
    ASSERT_GT(DrawAtZoom(display.get(), canvas.dc, image.get(), c.device, c.pixels, c.corner,
                         c.width, c.height),
              0);
    EXPECT_EQ(CompareGolden(canvas.dc, c.name, "raster/screen"), "");
  }
}

TEST(DisplayGolden, DitherModesOnThePaletteScreen) {
  ASSERT_TRUE(GdiSetScreen(640, 480, 8));
  {
    DisplayPtr display(ImgDisplayCreate());
    ASSERT_TRUE(display);
    EXPECT_EQ(display->depth, 8);
    EXPECT_EQ(display->colorCount, 256);
    // The owner's system palette: the screen palette's colours, realised on the screen.
    std::vector<uint8_t> logical(4 + 4 * 236);
    auto* palette = reinterpret_cast<LOGPALETTE*>(logical.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = 236;
    for (int i = 0; i < 236; ++i) {
      int r, g, b;
      PalGetEntry(display->screenPalette, &r, &g, &b, i);
      palette->palPalEntry[i] = {uint8_t(r), uint8_t(g), uint8_t(b), PC_NOCOLLAPSE};
    }
    display->systemPalette = CreatePalette(palette);
    const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    SelectPalette(screen, display->systemPalette, FALSE);
    RealizePalette(screen);
    ImagePtr image = Picture();
    for (int32_t mode : {1, 2, 3}) {
      SCOPED_TRACE(mode);
      ASSERT_EQ(ImgDisplaySetDither(display.get(), mode), 1);
      const HDC dc = CreateCompatibleDC(screen);
      const HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
      const HGDIOBJ previous = SelectObject(dc, bitmap);
      ASSERT_GT(DrawAtZoom(display.get(), dc, image.get(), 1, 1, {0, 0}, 64, 64), 0);
      EXPECT_EQ(CompareGolden(dc, "palette_mode" + std::to_string(mode), "raster/screen"), "");
      SelectObject(dc, previous);
      DeleteObject(bitmap);
      DeleteDC(dc);
    }
    SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(screen);
    DeleteObject(display->systemPalette);
  }
  ASSERT_TRUE(GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32));
}

}  // namespace
