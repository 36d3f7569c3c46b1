// Ordered dither: the matrix rows to 1 bit and their phase across tiles, the sixteen-colour rule,
// the extra greys of the standard palette and the alternate-entry rows.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "raster/convert/convert.h"
#include "raster/convert/dither.h"
#include "raster/convert/ordered_rows.h"
#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette_lookup.h"
#include "tests/raster/convert/convert_fixture.h"

namespace {

using Ordered = ConvertTest;

int Gradient(int32_t x, int32_t y, int k) { return (x * 5 + y * 3 + k * 50) % 256; }

TEST_F(Ordered, ModesThreeAndSixGiveTheSameBits) {
  for (int32_t from : {IMG_RGB24, IMG_GRAY8}) {
    ImagePtr src = Strip(from, 64, 16);
    Fill(src.get(), Gradient);
    std::vector<int> out[2];
    for (int32_t mode : {3, 6}) {
      ImagePtr bits = Strip(IMG_BITS1, 64, 16);
      CtxPtr ctx = Context(mode);
      ASSERT_EQ(ImgConvert(ctx.get(), bits.get(), 0, 0, src.get(), 0, 0, 64, 16), 1);
      out[mode == 6] = Values(bits.get());
    }
    EXPECT_EQ(out[0], out[1]) << from;
  }
}

TEST_F(Ordered, PatternFollowsAbsolutePositionsAcrossTiles) {
  // Through tiles at an offset, and as one strip: the same bits in every mode.
  ImagePtr tiled = Tiled(IMG_GRAY8, 300, 140);
  ImagePtr strip = Strip(IMG_GRAY8, 300, 140);
  Fill(tiled.get(), Gradient);
  Fill(strip.get(), Gradient);
  for (int32_t mode : {4, 5, 6}) {
    CtxPtr ctx = Context(mode);
    ImagePtr a = Tiled(IMG_BITS1, 1000, 300);
    ImagePtr b = Strip(IMG_BITS1, 1000, 300);
    ASSERT_GT(a->tilesAcross, 1);
    ASSERT_EQ(ImgConvert(ctx.get(), a.get(), 700, 100, tiled.get(), 0, 0, 300, 140), 1);
    ASSERT_EQ(ImgConvert(ctx.get(), b.get(), 700, 100, strip.get(), 0, 0, 300, 140), 1);
    EXPECT_EQ(Values(a.get()), Values(b.get())) << mode;
  }
  // A flat grey repeats with the matrix size, matrix rows upwards with y.
  ImagePtr flat = Strip(IMG_GRAY8, 16, 8);
  Fill(flat.get(), [](int32_t, int32_t, int) { return 100; });
  ImagePtr bits = Strip(IMG_BITS1, 16, 8);
  CtxPtr four = Context(4);
  ASSERT_EQ(ImgConvert(four.get(), bits.get(), 0, 0, flat.get(), 0, 0, 16, 8), 1);
  const std::vector<int> v = Values(bits.get());
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const int threshold = 16 * g_ditherMatrix4.values[(y % 4) * 4 + x % 4];
      EXPECT_EQ(v[size_t(y) * 16 + x], threshold < 100 ? 1 : 0) << x << " " << y;
    }
  }
}

// The sixteen-colour rule over a row of 8 pixels of one colour, 8 rows.
std::vector<int> Sixteen(int red, int green, int blue) {
  std::vector<uint8_t> rgb(64 * 3);
  for (int i = 0; i < 64; ++i)
    rgb[3 * i] = uint8_t(blue), rgb[3 * i + 1] = uint8_t(green), rgb[3 * i + 2] = uint8_t(red);
  std::vector<uint8_t> out(64);
  DitherRowRgbTo16OrderedBytes(nullptr, nullptr, nullptr, 8, 8, out.data(), 8, nullptr, 0,
                               rgb.data(), 24, nullptr, 0, 0);
  return std::vector<int>(out.begin(), out.end());
}

TEST_F(Ordered, SixteenColourRuleOnGreysAndCorners) {
  EXPECT_EQ(Sixteen(0, 0, 0), std::vector<int>(64, 0));
  EXPECT_EQ(Sixteen(255, 255, 255), std::vector<int>(64, 15));
  EXPECT_EQ(Sixteen(255, 0, 0), std::vector<int>(64, 9));  // bright red
  EXPECT_EQ(Sixteen(128, 128, 128), std::vector<int>(64, 7));
  const std::vector<int> g64 = Sixteen(64, 64, 64);
  EXPECT_EQ(std::count(g64.begin(), g64.end(), 0), 32);
  EXPECT_EQ(std::count(g64.begin(), g64.end(), 7), 32);
  // No grey gives light grey, the one entry that is not a corner of the rule.
  std::vector<uint8_t> levels(256), out(256);
  for (int v = 0; v < 256; ++v) levels[v] = uint8_t(v);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      DitherRowGrayTo16OrderedBytes(nullptr, nullptr, nullptr, 256, 1, out.data(), 256, nullptr, 0,
                                    levels.data(), 256, nullptr, x, y);
      for (int v = 0; v < 256; ++v) {
        ASSERT_NE(out[v], 8) << v;
        ASSERT_TRUE(out[v] == 0 || out[v] == 7 || out[v] == 15) << v;
      }
    }
  }
  // The 4-bit form writes the same indices as nibbles from an odd pixel.
  const uint8_t grey[3] = {255, 255, 255};
  uint8_t nibbles[2] = {0x33, 0x33};
  DitherRowGrayTo16Ordered(nullptr, nullptr, nullptr, 3, 1, nibbles, 2, nullptr, 4, grey, 3,
                           nullptr, 1, 0);
  EXPECT_EQ(nibbles[0], 0x3F);
  EXPECT_EQ(nibbles[1], 0xFF);
}

TEST_F(Ordered, GreysDitherBetweenNeighbouringExtraGreys) {
  std::vector<uint8_t> levels(256), out(256);
  for (int v = 0; v < 256; ++v) levels[v] = uint8_t(v);
  std::vector<int> up(256, 0);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      ASSERT_EQ(DitherRowGrayToStdOrdered(nullptr, nullptr, nullptr, 256, 1, out.data(), 256,
                                          nullptr, 0, levels.data(), 256, nullptr, x, y),
                1);
      for (int v = 0; v < 256; ++v) {
        // The extra grey at or below the level, or the one after it.
        ASSERT_GE(out[v], 216);
        ASSERT_LE(out[v], 235);
        const int k = out[v] - 216, level = 255 * k / 19;
        ASSERT_TRUE(level <= v || (k > 0 && 255 * (k - 1) / 19 <= v)) << v;
        up[v] += level > v;
      }
    }
  }
  // An extra grey itself never dithers; halfway between two, about half the positions go up.
  EXPECT_EQ(up[0], 0);
  EXPECT_EQ(up[134], 0);
  EXPECT_EQ(up[255], 0);
  EXPECT_EQ(up[127], 32);  // 120 and 134: 7 of 14 on
}

TEST_F(Ordered, AlternateEntryRowsChooseTheNearestOrItsAlternate) {
  PalettePtr palette(PalCreate(PAL_COLORS, 5));
  const int colours[5][3] = {
      {0, 0, 0}, {90, 40, 10}, {200, 30, 60}, {20, 180, 220}, {250, 250, 250}};
  for (int i = 0; i < 5; ++i)
    PalSetEntry(palette.get(), i, colours[i][0], colours[i][1], colours[i][2]);
  DitherRec* dither = ImgDitherCreate(3, palette.get(), DITHER_KIND_PALETTE);
  ASSERT_NE(dither, nullptr);
  std::vector<uint8_t> rgb(64 * 3), out(64);
  for (int i = 0; i < 64; ++i) {
    for (int k = 0; k < 3; ++k) rgb[3 * i + k] = uint8_t((i * 53 + k * 91) % 256);
  }
  ASSERT_EQ(DitherRowRgbToPalOrdered(nullptr, dither, nullptr, 8, 8, out.data(), 8, palette.get(),
                                     0, rgb.data(), 24, nullptr, 0, 0),
            1);
  for (int i = 0; i < 64; ++i) {
    const uint8_t* p = &rgb[3 * i];
    const int nearest = PalNearestIndex(palette.get(), p[2], p[1], p[0]);
    EXPECT_TRUE(out[i] == nearest || out[i] == dither->table[nearest]) << i;
  }
  // A pixel equal to an entry stays that entry at every position.
  for (int e = 0; e < 5; ++e) {
    for (int i = 0; i < 64; ++i) {
      rgb[3 * i] = uint8_t(colours[e][2]), rgb[3 * i + 1] = uint8_t(colours[e][1]);
      rgb[3 * i + 2] = uint8_t(colours[e][0]);
    }
    DitherRowRgbToPalOrdered(nullptr, dither, nullptr, 8, 8, out.data(), 8, palette.get(), 0,
                             rgb.data(), 24, nullptr, 0, 0);
    EXPECT_EQ(out, std::vector<uint8_t>(64, uint8_t(e))) << e;
  }
  ImgDitherFree(dither);
}

}  // namespace
