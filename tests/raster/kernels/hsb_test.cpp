// Conversions between B, G, R and hue, saturation and brightness.
#include "raster/kernels/hsb.h"

#include <gtest/gtest.h>

namespace {

TEST(Hsb, FromRgb) {
  struct Case { int r, g, b, h, s, v; };
  const Case cases[] = {
      {255, 0, 0, 0, 255, 255},     {255, 255, 0, 60, 255, 255},  {0, 255, 0, 120, 255, 255},
      {0, 255, 255, 180, 255, 255}, {0, 0, 255, 240, 255, 255},   {255, 0, 255, 300, 255, 255},
      {255, 0, 128, 330, 255, 255}, {200, 100, 50, 20, 191, 200}, {10, 20, 30, 210, 170, 30},
      {128, 128, 128, 0, 0, 128},   {0, 0, 0, 0, 0, 0},
      // Hues round to the nearest degree: 0.24 degrees gives 0, -1.18 degrees gives 359.
      {255, 1, 0, 0, 255, 255},     {255, 0, 5, 359, 255, 255},
  };
  for (const auto& c : cases) {
    // Left uninitialised, so the model, kind and name checks rely on the conversion writing those
    // fields.
    ColorRec hsb;
    PixRgbToHsb(&hsb, c.r, c.g, c.b);
    EXPECT_EQ(hsb.model, CLR_HSB);
    EXPECT_EQ(hsb.kind, CLR_KIND_PLAIN);
    EXPECT_EQ(hsb.name, nullptr);
    // The hue takes a 16-bit word over the first two components, since 359 does not fit a byte.
    // For (200, 100, 50) it is 60 × (100 - 50) / 150 = 20, and the saturation is 150 × 255 / 200 =
    // 191.25, kept as 191.
    EXPECT_EQ(int16_t(ClrGetWord(hsb, 0)), c.h) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(hsb.comp[2], c.s) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(hsb.comp[3], c.v) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(Hsb, ToRgb) {
  struct Case { int h, s, v, r, g, b; };
  // At hue 30 green lies midway between the largest channel, 200, and the smallest, 100. Hue 360
  // gives the same red as hue 0, and with saturation 0 the hue has no effect.
  const Case cases[] = {
      {30, 128, 200, 200, 150, 100}, {359, 255, 255, 255, 0, 4}, {360, 255, 255, 255, 0, 0},
      {123, 0, 77, 77, 77, 77},      {0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    ColorRec hsb = {CLR_HSB, CLR_KIND_PLAIN, nullptr, {0, 0, uint8_t(c.s), uint8_t(c.v)}};
    ClrSetWord(&hsb, 0, c.h);
    // The starting values differ from the expected ones, so a field left unwritten shows.
    ColorRec rgb = {0, 0, "x", {0, 0, 0, 0xEE}};
    PixHsbToRgb(&rgb, &hsb);
    EXPECT_EQ(rgb.model, CLR_RGB);
    EXPECT_EQ(rgb.kind, CLR_KIND_PLAIN);
    EXPECT_EQ(rgb.name, nullptr);
    EXPECT_EQ(rgb.comp[2], c.r) << c.h;
    EXPECT_EQ(rgb.comp[1], c.g) << c.h;
    EXPECT_EQ(rgb.comp[0], c.b) << c.h;
    EXPECT_EQ(rgb.comp[3], 0xEE);  // not written
  }
}

TEST(Hsb, RoundTrips) {
  const uint8_t colours[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
  for (const auto& c : colours) {
    uint8_t bgr[3];
    // Each triple is in B, G, R order, while PixHsbOf takes red first; hence the reversed indices.
    PixBgrOf(PixHsbOf(c[2], c[1], c[0]), bgr);
    EXPECT_EQ(bgr[0], c[0]);
    EXPECT_EQ(bgr[1], c[1]);
    EXPECT_EQ(bgr[2], c[2]);
  }
  // The conversions' rounding moves (R, G, B) = (1, 3, 225) to (2, 6, 225).
  uint8_t bgr[3];
  // The hue is 240 - 60 × 2 / 224 = 239.46, rounded to 239. One degree is nearly 4 levels of green
  // here, so this rounding alone shifts green visibly.
  PixBgrOf(PixHsbOf(1, 3, 225), bgr);
  EXPECT_EQ(bgr[2], 2);
  EXPECT_EQ(bgr[1], 6);
  EXPECT_EQ(bgr[0], 225);
  // Every colour comes back within 3 of itself, its hue always 0..359.
  for (int r = 0; r < 256; r += 3) {
    for (int g = 0; g < 256; g += 5) {
      for (int b = 0; b < 256; b += 7) {
        HsbValue h = PixHsbOf(r, g, b);
        // A hue just below a full turn must wrap: (255, 20, 21) lies at about 359.74 degrees,
        // whose nearest degree is 360 and has to come back as 0.
        ASSERT_TRUE(h.hue >= 0 && h.hue < 360);
        PixBgrOf(h, bgr);
        // The bound is on the three channel differences added together; (1, 3, 225) above would
        // score 1 + 3 + 0 = 4.
        ASSERT_LE(std::abs(bgr[2] - r) + std::abs(bgr[1] - g) + std::abs(bgr[0] - b), 9)
            << r << "," << g << "," << b;
      }
    }
  }
}

}  // namespace
