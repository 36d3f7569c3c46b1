// The overlay tint: each pixel moves toward the colour by (255 - level) / 2 parts of 255.
#include <gtest/gtest.h>

#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/pixel.h"
#include "raster/screen/overlay_tint.h"

namespace {

constexpr int32_t RES = 3779528;

// A 4 x 1 mask of the given levels.
ImageHeader* Levels(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  ImageHeader* mask = ImgCreate(IMG_MASK8, 4, 1, RES, RES, 2, &none, nullptr);
  const uint8_t levels[4] = {a, b, c, d};
  for (int32_t x = 0; x < 4; ++x) *ImgPixelAddress(mask, x, 0) = levels[x];
  return mask;
}

TEST(OverlayTint, PixelsMoveTowardTheColourAsFarAsTheSourceLeavesThem) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  ImageHeader* rgb = ImgCreate(IMG_RGB24, 4, 1, RES, RES, 1, &white, nullptr);
  ImageHeader* mask = Levels(255, 0, 128, 255);
  ASSERT_TRUE(ImgPasteToPaletted(rgb, mask, 0, 0, &red));
  // Selected: unchanged; level 0: half-way (127 parts); 128: 63 parts.
  const uint8_t expected[4][3] = {{255, 255, 255}, {128, 128, 255}, {192, 192, 255},
                                  {255, 255, 255}};
  for (int32_t x = 0; x < 4; ++x) {
    ColorRec c;
    ASSERT_TRUE(ImgGetPixelRgb(&c, rgb, x, 0));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.comp[k], expected[x][k]) << x << " " << k;
  }
  // Read from x = 2: the first pixel takes level 0, the second 255, the rest lie outside the
  // source and stay.
  ImageHeader* grey = ImgCreate(IMG_GRAY8, 4, 1, RES, RES, 1, &white, nullptr);
  ImageHeader* dark = Levels(0, 0, 0, 255);
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  ASSERT_TRUE(ImgPasteToPaletted(grey, dark, 2, 0, &black));
  EXPECT_EQ(ImgGetByte(grey, 0, 0), 128);
  EXPECT_EQ(ImgGetByte(grey, 1, 0), 255);
  EXPECT_EQ(ImgGetByte(grey, 2, 0), 255);
  // A source that is not 8 bits a pixel, or no image: refused.
  EXPECT_FALSE(ImgPasteToPaletted(grey, rgb, 0, 0, &black));
  EXPECT_FALSE(ImgPasteToPaletted(nullptr, dark, 0, 0, &black));
  for (ImageHeader* image : {rgb, mask, grey, dark}) ImgFree(image);
}

TEST(OverlayTint, APalettedImageTakesTheNearestEntry) {
  PaletteRec* palette = PalCreate(4, 3);
  ASSERT_NE(palette, nullptr);
  PalSetEntry(palette, 0, 255, 255, 255);
  PalSetEntry(palette, 1, 255, 128, 128);
  PalSetEntry(palette, 2, 0, 0, 0);
  ImageHeader* image = ImgCreatePaletted(palette, 4, 1, 8, 1, RES, RES, 2, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  ImageHeader* mask = Levels(0, 255, 0, 255);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  ASSERT_TRUE(ImgPasteToPaletted(image, mask, 0, 0, &red));
  EXPECT_EQ(ImgGetByte(image, 0, 0), 1);
  EXPECT_EQ(ImgGetByte(image, 1, 0), 0);
  ImgFree(image);
  ImgFree(mask);
  PalFree(palette);
}

}  // namespace
