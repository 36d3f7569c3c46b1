// The transfer of cells: the routine and converter chosen by image type and screen depth, the
// colour tables cells are sent with, raster operations, dither modes and colours without a
// monitor transform.
#include <gtest/gtest.h>

#include <set>

#include "platform/gdi/blit.h"
#include "platform/gdi/screen.h"
#include "platform/user/metrics.h"
#include "raster/convert/diffuse_rows.h"
#include "raster/convert/ordered_rows.h"
#include "raster/palettes/palette.h"
#include "raster/screen/display_color.h"
#include "raster/screen/display_draw.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/platform/gdi/golden.h"
#include "tests/raster/screen/screen_test_util.h"

namespace {

// Draws small images on canvases through displays of several depths and dither modes, then checks
// the pixels read back or the choices made on the way. Where the choice matters, a RecordedCells
// is attached to the display before drawing: it notes the cell routine, and its inspect callback
// sees the DisplayTransfer with the row converter and colour table. Tests that also read pixels
// set its draw flag. Destination rectangles include their right and bottom edges, and image rows
// count upwards while canvas rows count downwards.
ImagePtr Pal4(int32_t width, int32_t height) {
  ImagePtr image(ImgCreate(IMG_PAL4_STD, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Two pixels share a byte, the even column in the high half, and the other half is
      // preserved. For x 5, y 2 the index is 11 and goes into the low half of byte 2.
      uint8_t* p = ImgPixelAddress(image.get(), 0, y) + x / 2;
      const uint8_t index = uint8_t((x + 3 * y) % 16);
      *p = x % 2 ? uint8_t((*p & 0xF0) | index) : uint8_t((*p & 0x0F) | index << 4);
    }
  }
  return image;
}

// Gives a palette entry in the form GetPixel returns, so the two can be compared directly.
uint32_t Entry(const PaletteRec* palette, int index) {
  int r, g, b;
  PalGetEntry(palette, &r, &g, &b, index);
  return RGB(r, g, b);
}

TEST(DisplayTransfer, ANewDisplayContextDescribesTheScreen) {
  DisplayPtr display(ImgDisplayCreate());
  ASSERT_TRUE(display);
  EXPECT_EQ(display->horizontalResolution, SCREEN_DEFAULT_WIDTH);
  EXPECT_EQ(display->verticalResolution, SCREEN_DEFAULT_HEIGHT);
  EXPECT_EQ(display->pixelsPerInchX, 96);
  EXPECT_EQ(display->pixelsPerInchY, 96);
  EXPECT_EQ(display->depth, 32);
  // That is 2 to the power 24: the fourth byte of a 32-bit pixel adds no colours.
  EXPECT_EQ(display->colorCount, 0x1000000);
  EXPECT_EQ(PalGetKind(display->screenPalette), PAL_STD236);
  EXPECT_EQ(display->smoothEnlarge, 1);
  EXPECT_EQ(display->smoothReduce, 1);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // backColor is stored blue first, hence the reversed indices.
  EXPECT_EQ(RGB(display->backColor[2], display->backColor[1], display->backColor[0]), face);
  // A CMYK background is kept as its RGB.
  const ColorRec cyan = ClrPlain(CLR_CMYK, 255, 0, 0, 0);
  ImgDisplaySetBackColor(display.get(), &cyan);
  EXPECT_EQ(RGB(display->backColor[2], display->backColor[1], display->backColor[0]),
            RGB(0, 255, 255));
  // Each setter returns the display it was given, which lets the calls be nested.
  EXPECT_EQ(ImgDisplaySetFlagA(ImgDisplaySetFlagB(display.get(), 0), 0), display.get());
  EXPECT_EQ(display->smoothEnlarge + display->smoothReduce, 0);
  // A 4-bit screen takes the standard 16 colours.
  display->depth = 4;
  // The test sets the depth field directly, so it asks for the matching palette itself.
  ASSERT_EQ(ImgDisplayMakePalette(display.get()), 1);
  EXPECT_EQ(PalGetKind(display->screenPalette), PAL_STD16);
}

TEST(DisplayTransfer, TrueColourAtOneToOneGoesDirectAndUnchanged) {
  DisplayPtr display(ImgDisplayCreate());
  ASSERT_EQ(display->depth, 32);
  EXPECT_EQ(ImgDisplayGetDither(display.get()), 1);
  // A row of 37 pixels takes 111 bytes, which is no multiple of four, so an error in row padding
  // would shift the picture from row to row.
  ImagePtr image = TestImage(IMG_RGB24, 37, 29, [](int32_t x, int32_t y, uint8_t* p) {
    p[0] = uint8_t(7 * x), p[1] = uint8_t(11 * y), p[2] = uint8_t(x * y);
  });
  RecordedCells cells;
  // The routine is recorded and the cell is still drawn, as the pixels are read below.
  cells.draw = true;
  cells.Attach(display.get());
  Canvas canvas(37, 29);
  const RECT dest = {0, 0, 36, 28};
  ASSERT_GT(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &dest, nullptr), 0);
  EXPECT_EQ(cells.routine, DisplayCellDirect);
  for (int y = 0; y < 29; ++y) {
    for (int x = 0; x < 37; ++x) {
      // Canvas row 0 shows image row 28, the top one. Pixels are stored blue first, so p[2] is the
      // red.
      const uint8_t* p = Px(image.get(), x, 28 - y);
      ASSERT_EQ(GetPixel(canvas.dc, x, y), RGB(p[2], p[1], p[0])) << x << ", " << y;
    }
  }
}

TEST(DisplayTransfer, RoutineAndConverterByTypeAndDepth) {
  struct Case {
    const char* what;
    int32_t depth, mode, type, zoom;  // zoom: 1 100 %, 3 300 %, -3 33 %
    DisplayCellFn routine;
    DitherRowFn converter;
    int32_t diffusion;
  };
  // Error diffusion is expected just where the mode is 2. A 1-bit image has a routine of its own
  // and no converter, even on a palette screen in mode 3, and Lab cells are expected to use a
  // converter for RGB rows.
  const Case cases[] = {
      {"RGB, 32 bits, 300 %", 32, 1, IMG_RGB24, 3, DisplayCellEnlarge, nullptr, 0},
      {"RGB, 32 bits, 33 %", 32, 1, IMG_RGB24, -3, DisplayCellShrink, nullptr, 0},
      {"CMYK, 24 bits, 100 %", 24, 1, IMG_CMYK32, 1, DisplayCellDirect, nullptr, 0},
      {"RGB, 16 bits, 100 %: enlarged for its converter", 16, 2, IMG_RGB24, 1, DisplayCellEnlarge,
       DitherRowRgbTo5BitDiffuse, 1},
      {"grey, 15 bits, mode 3", 15, 3, IMG_GRAY8, 1, DisplayCellEnlarge, DitherRowGrayTo5BitOrdered,
       0},
      {"RGB, 8 bits, mode 3", 8, 3, IMG_RGB24, 1, DisplayCellPalette, DitherRowRgbToStdOrdered, 0},
      {"RGB, 8 bits, mode 6", 8, 6, IMG_RGB24, 1, DisplayCellPalette,
       DitherRowRgbTo16OrderedBytes, 0},
      {"grey, 8 bits, mode 1", 8, 1, IMG_GRAY8, 1, DisplayCellPalette, DitherRowGrayToStdNearest,
       0},
      {"paletted, 4 bits, mode 2", 4, 2, IMG_PAL8_STD, 1, DisplayCellPalette,
       DitherRowPalTo16Diffuse, 1},
      {"Lab, 1 bit, mode 3", 1, 3, IMG_LAB24, 1, DisplayCellPalette, DitherRowRgbToBitsOrdered, 0},
      {"1-bit, 8 bits", 8, 3, IMG_BITS1, 1, DisplayCellBits, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayPtr display = DisplayOfDepth(c.depth, c.mode);
    ASSERT_TRUE(display);
    // The pixels are left as created, since only the choice of routine and converter is checked.
    ImagePtr image(ImgCreate(c.type, 30, 30, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
    RecordedCells cells;
    DitherRowFn converter = nullptr;
    // No case expects -1, so a callback that never ran is noticed. The null converter alone would
    // not show it, as several cases expect null.
    int32_t diffusion = -1;
    cells.inspect = [&](DisplayTransfer* t) {
      converter = t->rowConverter;
      diffusion = t->diffusion;
    };
    cells.Attach(display.get());
    // Zoom 3 gives 90 pixels and zoom 1 gives 30; -3 gives 10, a third of the image's 30.
    const int32_t side = c.zoom > 0 ? 30 * c.zoom : 10;
    const RECT dest = {0, 0, side - 1, side - 1};
    Canvas canvas(side, side);
    ASSERT_EQ(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &dest, nullptr), 1);
    EXPECT_EQ(cells.routine, c.routine);
    EXPECT_EQ(converter, c.converter);
    EXPECT_EQ(diffusion, c.diffusion);
  }
}

TEST(DisplayTransfer, FourBitImagesOnAFourBitScreen) {
  DisplayPtr display = DisplayOfDepth(4, 3);
  ASSERT_TRUE(display);
  EXPECT_EQ(PalGetKind(display->screenPalette), PAL_STD16);
  // With an odd width, the last byte used in each row holds a single pixel.
  ImagePtr image = Pal4(21, 9);
  RecordedCells cells;
  cells.draw = true;
  bool expanded = false;
  DitherRowFn converter = nullptr;
  RGBQUAD grey = {};
  int32_t entries = 0;
  cells.inspect = [&](DisplayTransfer* t) {
    // The converter takes a byte for each pixel, so the 4-bit cell has to be expanded to 8 bits
    // first.
    expanded = t->expansion != nullptr && t->expansion->bitsPerPixel == 8;
    converter = t->rowConverter;
    grey = t->header->bmiColors[8];
    entries = int32_t(t->header->bmiHeader.biClrUsed);
  };
  cells.Attach(display.get());
  Canvas canvas(21, 9);
  const RECT dest = {0, 0, 20, 8};
  ASSERT_GT(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &dest, nullptr), 0);
  EXPECT_TRUE(expanded);
  EXPECT_EQ(converter, DitherRowPalTo16Ordered);
  EXPECT_EQ(entries, 16);
  EXPECT_EQ(grey.rgbRed, 192);
  EXPECT_EQ(grey.rgbGreen, 192);
  EXPECT_EQ(grey.rgbBlue, 192);
  // Dithering may replace a pixel's colour with another of the palette, so the test asks for
  // membership and not for the exact entry.
  std::set<COLORREF> sixteen;
  for (int i = 0; i < 16; ++i) sixteen.insert(Entry(image->palette, i));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 21; ++x) ASSERT_TRUE(sixteen.count(GetPixel(canvas.dc, x, y))) << x;

}

// Two pixels of palette entries 1 and 0, drawn at 100 % and 300 % on the true-colour screen.
TEST(DisplayTransfer, PalettesOnTheTrueColourScreen) {
  PalettePtr colours(PalCreate(PAL_COLORS, 3));
  PalSetEntry(colours.get(), 0, 200, 10, 20);
  PalSetEntry(colours.get(), 1, 5, 150, 250);
  PalSetEntry(colours.get(), 2, 1, 2, 3);
  // A 1-bit image can address two entries. They equal the first two of the larger palette, so one
  // expectation serves every case.
  PalettePtr two(PalCreate(PAL_COLORS, 2));
  PalSetEntry(two.get(), 0, 200, 10, 20);
  PalSetEntry(two.get(), 1, 5, 150, 250);
  struct Case {
    const char* what;
    ImageHeader* image;
  };
  auto paletted = [](PaletteRec* palette, int32_t bits) {
    return ImagePtr(
        ImgCreatePaletted(palette, 2, 1, bits, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  };
  ImagePtr pal8 = paletted(colours.get(), 8), pal4 = paletted(colours.get(), 4);
  ImagePtr pal1 = paletted(two.get(), 1);
  ImagePtr grey(ImgCreate(IMG_GRAY8, 2, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  grey->palette = colours.get();
  // The palette belongs to the smart pointer above. The flag keeps the image from freeing it a
  // second time.
  grey->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  // Each image holds index 1 and then index 0. In the packed types the first pixel takes the high
  // bits: 0x10 is the 4-bit pair 1, 0 and 0x80 begins with the bits 1, 0.
  Px(pal8.get(), 0, 0)[0] = 1, Px(pal8.get(), 1, 0)[0] = 0;
  *ImgPixelAddress(pal4.get(), 0, 0) = 0x10;
  *ImgPixelAddress(pal1.get(), 0, 0) = 0x80;
  Px(grey.get(), 0, 0)[0] = 1, Px(grey.get(), 1, 0)[0] = 0;
  const Case cases[] = {{"8 bits", pal8.get()}, {"4 bits", pal4.get()}, {"1 bit", pal1.get()},
                        {"grey with a palette", grey.get()}};
  DisplayPtr display(ImgDisplayCreate());
  for (const Case& c : cases) {
    for (int zoom : {1, 3}) {
      SCOPED_TRACE(testing::Message() << c.what << " at zoom " << zoom);
      Canvas canvas(2 * zoom, zoom);
      const RECT dest = {0, 0, 2 * zoom - 1, zoom - 1};
      ASSERT_GT(ImgDisplayDraw(display.get(), canvas.dc, c.image, &dest, nullptr), 0);
      for (int x = 0; x < 2 * zoom; ++x) {
        // At zoom 3, columns 0 to 2 show entry 1 and columns 3 to 5 show entry 0.
        EXPECT_EQ(GetPixel(canvas.dc, x, zoom - 1), x < zoom ? RGB(5, 150, 250) : RGB(200, 10, 20))
            << x;
      }
    }
  }
}

TEST(DisplayTransfer, ChannelTintShowsRedAtEveryDepth) {
  // Over 16 x 16 pixels, 16 * x + y takes each value from 0 to 255 once, so the whole ramp is
  // used.
  ImagePtr image = TestImage(IMG_GRAY8, 16, 16, [](int32_t x, int32_t y, uint8_t* p) {
    *p = uint8_t(16 * x + y);
  });
  for (int32_t depth : {4, 8, 16, 24, 32}) {
    for (int32_t mode : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << depth << " bits, mode " << mode);
      DisplayPtr display = DisplayOfDepth(depth, mode);
      ASSERT_TRUE(display);
      display->channelTint = 3;
      Canvas canvas(32, 32);
      const RECT dest = {0, 0, 31, 31};
      ASSERT_GT(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &dest, nullptr), 0);
      std::set<int> reds;
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          const COLORREF c = GetPixel(canvas.dc, x, y);
          // The OR is zero only when green and blue are both zero.
          ASSERT_EQ(GetGValue(c) | GetBValue(c), 0) << x << ", " << y;
          reds.insert(GetRValue(c));
        }
      }
      // The bound is low because a palette screen may offer few pure reds, yet a picture of one
      // flat colour still fails.
      EXPECT_GE(reds.size(), 2u) << "shades of red";
    }
  }
  // Without a tint the ramp is grey.
  DisplayPtr display(ImgDisplayCreate());
  RGBQUAD table[256];
  ImgDisplayBitmapInfo(display.get(), image.get(), table);
  EXPECT_EQ(table[77].rgbRed, 77);
  EXPECT_EQ(table[77].rgbGreen, 77);
}

TEST(DisplayTransfer, TintRamps) {
  RGBQUAD ramp[256];
  struct Case {
    int32_t tint;
    int i;
    RGBQUAD entry;  // blue, green, red
  };
  // Tints 4 to 6 hold two channels at 255 and let the third follow the index. The entries of 7 and
  // 8 lie on straight lines, rounded: for tint 7 at 100, blue is 109 + 20 * 100 / 255, about 117,
  // and green is 144 - 144 * 100 / 255, about 88. For tint 8 at 100, red is 134 * 100 / 255, about
  // 53.
  const Case cases[] = {
      {0, 9, {9, 9, 9, 0}},         {1, 9, {9, 0, 0, 0}},       {2, 9, {0, 9, 0, 0}},
      {3, 9, {0, 0, 9, 0}},         {4, 9, {255, 255, 9, 0}},   {5, 9, {255, 9, 255, 0}},
      {6, 9, {9, 255, 255, 0}},     {7, 0, {109, 144, 0, 0}},   {7, 255, {129, 0, 255, 0}},
      {7, 100, {117, 88, 100, 0}},  {8, 100, {155, 114, 53, 0}}, {8, 255, {0, 114, 134, 0}},
  };
  for (const Case& c : cases) {
    DisplayTintRamp(c.tint, ramp);
    const RGBQUAD& e = ramp[c.i];
    EXPECT_EQ(e.rgbBlue, c.entry.rgbBlue) << c.tint << " " << c.i;
    EXPECT_EQ(e.rgbGreen, c.entry.rgbGreen) << c.tint << " " << c.i;
    EXPECT_EQ(e.rgbRed, c.entry.rgbRed) << c.tint << " " << c.i;
  }
}

TEST(DisplayTransfer, InvertingTwiceRestoresTheWindow) {
  DisplayPtr display(ImgDisplayCreate());
  ImagePtr image = TestImage(IMG_RGB24, 40, 30, [](int32_t x, int32_t y, uint8_t* p) {
    p[0] = uint8_t(9 * x), p[1] = uint8_t(5 * y), p[2] = 77;
  });
  Canvas canvas(80, 60, 32, RGB(12, 200, 99));
  // A second background colour means that a single flat fill could not restore the window.
  canvas.Fill(10, 10, 30, 20, RGB(250, 1, 7));
  const std::vector<uint8_t> before = DcImage(canvas.dc).rgb;
  CtxPtr ctx(CtxCreate());
  // Mode 3 combines by exclusive or, which undoes itself: 200 with 77 gives 133, and 133 with 77
  // gives 200 again.
  CtxSetMergeMode(ctx.get(), 3);
  const RECT dest = {0, 0, 79, 59};
  ASSERT_GT(ImgDisplayDrawCtx(display.get(), canvas.dc, image.get(), &dest, nullptr, ctx.get()), 0);
  // Without this check, a drawing that changed nothing would pass the comparison at the end.
  EXPECT_NE(DcImage(canvas.dc).rgb, before);
  ASSERT_GT(ImgDisplayDrawCtx(display.get(), canvas.dc, image.get(), &dest, nullptr, ctx.get()), 0);
  EXPECT_EQ(DcImage(canvas.dc).rgb, before);
}

TEST(DisplayTransfer, RasterOperationsByMergeMode) {
  // Indexed by merge mode. Modes 5 and 6 copy just as mode 0 does, and so does a missing context.
  const DWORD expected[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, 0x00220326, SRCCOPY, SRCCOPY};
  CtxPtr ctx(CtxCreate());
  for (int mode = 0; mode < 7; ++mode) {
    CtxSetMergeMode(ctx.get(), mode);
    EXPECT_EQ(DisplayRasterOp(nullptr, ctx.get()), expected[mode]) << mode;
  }
  EXPECT_EQ(DisplayRasterOp(nullptr, nullptr), DWORD{SRCCOPY});
}

TEST(DisplayTransfer, DitherModes) {
  DisplayPtr display = DisplayOfDepth(8, 3);
  ASSERT_TRUE(display);
  // Kept to show that asking for the mode already in force leaves the same converter object in
  // place.
  const DitherRec* converter = display->dither;
  EXPECT_EQ(ImgDisplaySetDither(display.get(), 3), 1);
  EXPECT_EQ(display->dither, converter) << "kept";
  EXPECT_EQ(ImgDisplaySetDither(display.get(), 2), 1);
  EXPECT_EQ(ImgDisplayGetDither(display.get()), 2);
  EXPECT_EQ(ImgDisplaySetDither(display.get(), 9), 0) << "no such mode";
  EXPECT_EQ(ImgDisplayGetDither(display.get()), 2) << "the converter in force stays";
  EXPECT_EQ(ImgDisplayGetDither(nullptr), 0);
  EXPECT_EQ(ImgDisplaySetDither(nullptr, 1), 0);
  // Mode 6 on a true-colour screen is nearest colour.
  DisplayPtr deep(ImgDisplayCreate());
  // The call succeeds although the mode is replaced: 6 is asked for and 1 is reported afterwards.
  EXPECT_EQ(ImgDisplaySetDither(deep.get(), 6), 1);
  EXPECT_EQ(ImgDisplayGetDither(deep.get()), 1);
}

TEST(DisplayTransfer, CmykAndLabWithoutAMonitorTransform) {
  DisplayPtr display(ImgDisplayCreate());
  ASSERT_EQ(display->monitorTransform, nullptr);
  // Black is made with the fourth channel alone, the other three being 0.
  ImagePtr cmyk = TestImage(IMG_CMYK32, 6, 4, [](int32_t x, int32_t, uint8_t* p) {
    p[0] = p[1] = p[2] = 0;
    p[3] = x < 3 ? 255 : 0;  // black, then white
  });
  // The ground is neither black nor white, so a pixel left undrawn by the first drawing fails.
  Canvas canvas(6, 4, 32, RGB(9, 9, 9));
  const RECT dest = {0, 0, 5, 3};
  ASSERT_GT(ImgDisplayDraw(display.get(), canvas.dc, cmyk.get(), &dest, nullptr), 0);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 5, 3), RGB(255, 255, 255));
  // The same plain conversion on a palette screen.
  DisplayPtr palette = DisplayOfDepth(8, 1);
  ASSERT_GT(ImgDisplayDraw(palette.get(), canvas.dc, cmyk.get(), &dest, nullptr), 0);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 5, 3), RGB(255, 255, 255));
}

// White is in every palette; the converters of 15- and 16-bit screens keep five bits a channel
// (248).
TEST(DisplayTransfer, WhiteStaysWhiteForEveryTypeDepthAndZoom) {
  const int32_t types[] = {IMG_RGB24, IMG_CMYK32, IMG_GRAY8,   IMG_MASK8,
                           IMG_BITS1, IMG_PAL8_STD, IMG_PAL4_STD};
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  for (int32_t depth : {1, 4, 8, 15, 16, 24, 32}) {
    for (int32_t mode : {1, 2, 3, 6}) {
      DisplayPtr display = DisplayOfDepth(depth, mode);
      if (!display) continue;  // a mode that depth has no converter for
      for (int32_t type : types) {
        // White comes from the fill colour given in RGB, whatever the image type, and no pixel is
        // written afterwards.
        ImagePtr image(ImgCreate(type, 25, 15, 0, 0, IMG_STORE_TILES, &white, nullptr));
        ASSERT_TRUE(image) << type;
        // For an image 25 wide these are a reduction to about half, an uneven enlargement and
        // exactly three times.
        for (int32_t side : {12, 37, 75}) {
          SCOPED_TRACE(testing::Message() << depth << " bits, mode " << mode << ", type " << type
                                          << ", width " << side);
          Canvas canvas(side, side, 32, RGB(1, 2, 3));
          // Keeps the 25 : 15 shape with the division rounding down: a side of 12 gives 7 rows, 37
          // gives 22 and 75 gives 45. The rows of the square canvas below that are not checked.
          const RECT dest = {0, 0, side - 1, side * 15 / 25 - 1};
          ASSERT_GT(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &dest, nullptr), 0);
          // Only modes 2 and 3 at these depths lose the low bits, and 1-bit and paletted images
          // keep full white even there. Five bits leave 255 as 11111000 in binary, which is 248.
          const bool fiveBits = (depth == 15 || depth == 16) && (mode == 2 || mode == 3) &&
                                type != IMG_BITS1 && type != IMG_PAL8_STD && type != IMG_PAL4_STD;
          const int full = fiveBits ? 248 : 255;
          for (int y = 0; y <= dest.bottom; ++y)
            for (int x = 0; x <= dest.right; ++x)
              ASSERT_EQ(GetPixel(canvas.dc, x, y), RGB(full, full, full)) << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
