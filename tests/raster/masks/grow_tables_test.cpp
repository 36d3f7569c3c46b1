// The tolerance tables of region growing: channel ranges, the wrapping hue range, the HSB form
// of a pixel, the models images of each type use, the one-colour test and the admit-all test.
#include "raster/masks/grow_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/fill.h"
#include "raster/kernels/engine.h"
#include "tests/raster/masks/grow_test_util.h"

namespace {

using namespace grow_test;

// The accepted entries of a table, as the list of their indices.
std::vector<int> Accepted(const uint8_t* table, int size) {
  std::vector<int> out;
  for (int i = 0; i < size; ++i) {
    if (table[i]) out.push_back(i);
  }
  return out;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

class GrowTablesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ImgEngineStart(), 1); }
  void TearDown() override { ImgEngineStop(); }
};

TEST_F(GrowTablesTest, ChannelRangesAroundTheSeed) {
  ImagePtr gray = ImageOf(IMG_GRAY8, 4, 1, {});
  struct Case {
    int seed, below, above;
    std::vector<int> accepted;
  };
  const Case cases[] = {
      {100, 0, 0, {100}},             // exactly the seed
      {10, 30, 5, Range(0, 15)},      // the range starts at 0
      {250, 2, 30, Range(248, 255)},  // and ends at 255
      {0, 255, 255, Range(0, 255)},
  };
  for (const Case& c : cases) {
    GrowTables t;
    const FillRec tol = GrayTolerance(c.below, c.above);
    const ColorRec seed = ClrPlain(CLR_RGB, c.seed, c.seed, c.seed, 0);
    EXPECT_EQ(ImgGrowTablesBuild(&t, gray.get(), &tol, &seed), CLR_GRAY);
    EXPECT_EQ(Accepted(t.t1, 256), c.accepted) << c.seed << " -" << c.below << " +" << c.above;
  }
}

TEST_F(GrowTablesTest, HueRangeWrapsAndTolerancesAreHeld) {
  ImagePtr rgb = ImageOf(IMG_RGB24, 4, 1, {});
  ASSERT_EQ(ImgGrowHsbOf(255, 0, 45).hue, 350);
  auto hsb = [](int hue, int s, int b) {
    ColorRec c = ClrPlain(CLR_HSB, 0, 0, s, b);
    ClrSetWord(&c, 0, uint16_t(int16_t(hue)));
    return c;
  };
  struct Case {
    int below, above;
    std::vector<int> hues;
  };
  std::vector<int> wrap = Range(0, 10);
  for (int h : Range(350, 359)) wrap.push_back(h);
  const Case cases[] = {
      {0, 20, wrap},              // 350..359 and 0..10
      {200, 160, Range(0, 359)},  // the sum reaches a full turn
      {-30, 0, {350}},            // a negative tolerance counts as 0
      {400, 0, Range(0, 359)},    // above 360 as 360
  };
  for (const Case& c : cases) {
    GrowTables t;
    const FillRec tol = Tolerance(hsb(c.below, 0, 0), hsb(c.above, 0, 0));
    const ColorRec seed = ClrPlain(CLR_RGB, 45, 0, 255, 0);  // blue, green, red
    EXPECT_EQ(ImgGrowTablesBuild(&t, rgb.get(), &tol, &seed), CLR_HSB);
    EXPECT_EQ(Accepted(t.t1, 360), c.hues) << c.below << " / " << c.above;
  }
}

TEST_F(GrowTablesTest, HsbOfPixels) {
  struct Case {
    int r, g, b, hue, saturation, brightness;
  };
  const Case cases[] = {
      {255, 128, 0, 30, 255, 255}, {0, 0, 0, 0, 0, 0},  // black
      {128, 128, 128, 0, 0, 128},                       // grey
      {0, 255, 0, 120, 255, 255},  {0, 0, 255, 240, 255, 255}, {255, 0, 45, 350, 255, 255},
  };
  for (const Case& c : cases) {
    const GrowHsb hsb = ImgGrowHsbOf(c.r, c.g, c.b);
    EXPECT_EQ(hsb.hue, c.hue) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(hsb.saturation, c.saturation);
    EXPECT_EQ(hsb.brightness, c.brightness);
  }
}

TEST_F(GrowTablesTest, ModelsByImageType) {
  // A grey image takes component 0 of HSB tolerances: the low byte of the hue words.
  ImagePtr gray = ImageOf(IMG_GRAY8, 4, 1, {});
  GrowTables t;
  ColorRec below = ClrPlain(CLR_HSB, 3, 0, 200, 200), above = ClrPlain(CLR_HSB, 5, 0, 200, 200);
  FillRec tol = Tolerance(below, above);
  const ColorRec mid = ClrPlain(CLR_RGB, 100, 100, 100, 0);
  EXPECT_EQ(ImgGrowTablesBuild(&t, gray.get(), &tol, &mid), CLR_GRAY);
  EXPECT_EQ(Accepted(t.t1, 256), Range(97, 105));

  // A 1-bit image accepts only the seed's bit unless everything matches.
  ImagePtr bits = ImageOf(IMG_BITS1, 8, 1, {0x0F, 0, 0, 0});
  const FillRec some = Tolerance(ClrPlain(CLR_BW, 0, 0, 0, 0), ClrPlain(CLR_BW, 0, 0, 0, 0));
  const uint8_t row = 0x0F;
  for (int x : {0, 7}) {
    ColorRec seed;
    ImgGetPixel(&seed, bits.get(), x, 0);
    EXPECT_EQ(ImgGrowTablesBuild(&t, bits.get(), &some, &seed), CLR_BW);
    for (int p = 0; p < 8; ++p) {
      EXPECT_EQ(ImgGrowPixelPasses(&t, &row, p), (p >= 4) == (x >= 4)) << x << " " << p;
    }
  }

  // The seed pixel passes itself in every model with tolerance 0.
  const uint8_t cmyk[4] = {10, 20, 30, 40};
  ImagePtr c = ImageOf(IMG_CMYK32, 1, 1, {10, 20, 30, 40});
  const FillRec zero = Tolerance(ClrPlain(CLR_CMYK, 0, 0, 0, 0), ClrPlain(CLR_CMYK, 0, 0, 0, 0));
  ColorRec seed;
  ImgGetPixel(&seed, c.get(), 0, 0);
  EXPECT_EQ(ImgGrowTablesBuild(&t, c.get(), &zero, &seed), CLR_CMYK);
  EXPECT_EQ(ImgGrowPixelPasses(&t, cmyk, 0), 1);
  const uint8_t other[4] = {10, 20, 31, 40};
  EXPECT_EQ(ImgGrowPixelPasses(&t, other, 0), 0);
}

TEST_F(GrowTablesTest, PalettedImagesAndOneColour) {
  PalettePtr palette(PalCreate(PAL_COLORS, 16));
  for (int i = 0; i < 16; ++i) PalSetEntry(palette.get(), i, i * 16, 0, 0);
  PalSetEntry(palette.get(), 9, 0, 0, 0);  // entry 9 has the colour of entry 0
  const FillRec tol = RgbTolerance(0, 16);
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  for (int bits : {4, 8}) {
    ImagePtr image = ImageOf(IMG_PALETTED, 4, 1, {}, IMG_STORE_STRIP, palette.get(), bits);
    GrowTables t;
    ImgGrowTablesBuild(&t, image.get(), &tol, &black);
    EXPECT_EQ(Accepted(t.t1, 16), (std::vector<int>{0, 1, 9})) << bits;
    // A solid tile of a 4-bit image is never accepted whole.
    const ColorRec index = ClrPlain(CLR_PALETTE_INDEX, 0, 0, 0, 0);
    EXPECT_EQ(ImgGrowColorPasses(&t, image.get(), &index), bits == 8 ? 1 : 0) << bits;
  }
  // 4-bit pixels: the high half of the byte for even x.
  ImagePtr four = ImageOf(IMG_PALETTED, 2, 1, {}, IMG_STORE_STRIP, palette.get(), 4);
  GrowTables t;
  ImgGrowTablesBuild(&t, four.get(), &tol, &black);
  const uint8_t pair = 0x95;  // index 9, then index 5
  EXPECT_EQ(ImgGrowPixelPasses(&t, &pair, 0), 1);
  EXPECT_EQ(ImgGrowPixelPasses(&t, &pair, 1), 0);

  // One colour of another model goes through the image's own model first.
  ImagePtr rgb = ImageOf(IMG_RGB24, 1, 1, {});
  ImgGrowTablesBuild(&t, rgb.get(), &tol, &black);
  const ColorRec gray10 = ClrPlain(CLR_GRAY, 10, 0, 0, 0), gray20 = ClrPlain(CLR_GRAY, 20, 0, 0, 0);
  EXPECT_EQ(ImgGrowColorPasses(&t, rgb.get(), &gray10), 1);
  EXPECT_EQ(ImgGrowColorPasses(&t, rgb.get(), &gray20), 0);
}

TEST_F(GrowTablesTest, EverythingMatchesByModel) {
  auto hsb = [](int hue, int s, int b) {
    ColorRec c = ClrPlain(CLR_HSB, 0, 0, s, b);
    ClrSetWord(&c, 0, hue);
    return c;
  };
  struct Case {
    ColorRec below;
    int expected;
  };
  const Case cases[] = {
      {ClrPlain(CLR_CMYK, 255, 255, 255, 255), 1},
      {ClrPlain(CLR_CMYK, 255, 255, 255, 254), 0},
      {ClrPlain(CLR_RGB, 255, 255, 255, 0), 1},
      {ClrPlain(CLR_RGB, 255, 254, 255, 0), 0},
      {ClrPlain(CLR_LAB_OFFSET, 255, 255, 255, 0), 1},
      {hsb(360, 255, 255), 1},
      {hsb(359, 255, 255), 0},
      {hsb(360, 255, 254), 0},
      {ClrPlain(CLR_BW, 0, 0, 0, 1), 1},
      {ClrPlain(CLR_BW, 0, 0, 0, 0), 0},
      {ClrPlain(CLR_GRAY, 255, 0, 0, 0), 1},
      {ClrPlain(CLR_GRAY, 254, 0, 0, 0), 0},
      {ClrPlain(CLR_LAB, 255, 255, 255, 255), 0},  // other models never
      {ClrPlain(CLR_HLS, 255, 255, 255, 255), 0},
  };
  for (const Case& c : cases) {
    const FillRec tol = Tolerance(c.below, ClrPlain(CLR_RGB, 0, 0, 0, 0));
    EXPECT_EQ(ImgFillAdmitsAll(&tol), c.expected) << c.below.model << " " << int(c.below.comp[3]);
  }
}

}  // namespace
