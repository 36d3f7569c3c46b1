/*
 * Checks the standard palettes and the functions that turn a colour into an index. Each palette is
 * filled into a plain byte array, read back as RGB and compared with formulas or literal colours;
 * the 236-entry one, a 6 x 6 x 6 cube followed by 20 greys, is also fed back through the index
 * lookup. The 16-colour part covers a threshold rule and two nearest-colour searches that have to
 * agree.
 */
#include "raster/palettes/std_palettes.h"

#include <gtest/gtest.h>

namespace {

struct Rgb {
  int r, g, b;
};

// Entries are three bytes stored blue, green, red, so red is the byte at 3 * i + 2.
Rgb EntryOf(const uint8_t* entries, int i) {
  return {entries[3 * i + 2], entries[3 * i + 1], entries[3 * i]};
}

TEST(StdPalettes, StdIndexVectors) {
  struct Case {
    Rgb c;
    int index;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0},          // black and white are cube corners
      {{255, 255, 255}, 215},
      {{128, 128, 128}, 226},  // 216 + (5 * 128 + 33) / 67: the extra grey 134
      {{255, 0, 0}, 180},
      {{25, 26, 0}, 6},        // 25 rounds down to level 0, 26 up to level 1
      {{254, 254, 254}, 215},  // 5 * 254 + 33 reaches 1275: the cube's white
      {{-5, 300, 0}, 30},      // components held to 0..255
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PalStdIndex(c.c.r, c.c.g, c.c.b), c.index) << c.c.r << "," << c.c.g << "," << c.c.b;
  }
}

TEST(StdPalettes, Std236EntriesAndTheirIndices) {
  uint8_t e[3 * PAL_STD236_COUNT];
  PalFillStd236(e);
  for (int i = 0; i < 216; ++i) {
    const Rgb c = EntryOf(e, i);
    EXPECT_EQ(c.r, 51 * (i / 36));
    EXPECT_EQ(c.g, 51 * (i / 6 % 6));
    EXPECT_EQ(c.b, 51 * (i % 6));
    // Every coloured cube entry is its own index; the cube's greys go to the extra greys.
    if (c.r != c.g || c.g != c.b) {
      EXPECT_EQ(PalStdIndex(c.r, c.g, c.b), i) << i;
    }
    // The weights are 3 red, 6 green and 1 blue in tenths, rounded down: index 30 is (0, 255, 0),
    // and 1530 / 10 gives 153.
    EXPECT_EQ(PalStdIndexToGray(i), (c.b + 3 * c.r + 6 * c.g) / 10) << i;
  }
  // Grey k is 255 * k / 19 rounded down: k = 2 gives 510 / 19 = 26.
  const int greys[20] = {0,   13,  26,  40,  53,  67,  80,  93,  107, 120,
                         134, 147, 161, 174, 187, 201, 214, 228, 241, 255};
  for (int k = 0; k < 20; ++k) {
    const Rgb c = EntryOf(e, 216 + k);
    EXPECT_TRUE(c.r == greys[k] && c.g == greys[k] && c.b == greys[k]) << k;
    EXPECT_EQ(PalStdIndexToGray(216 + k), greys[k]);
    // Black and white are left out because the cube's corners win there: they map to 0 and 215,
    // not to 216 and 235.
    if (k > 0 && k < 19) {
      EXPECT_EQ(PalStdIndex(greys[k], greys[k], greys[k]), 216 + k);
    }
  }
}

TEST(StdPalettes, SmallPalettes) {
  uint8_t bw[6], ramp[768], p16[48];
  PalFillBw(bw);
  PalFillGray256(ramp);
  PalFill16(p16);
  EXPECT_EQ(EntryOf(bw, 0).r + EntryOf(bw, 0).g + EntryOf(bw, 0).b, 0);
  EXPECT_EQ(EntryOf(bw, 1).r + EntryOf(bw, 1).g + EntryOf(bw, 1).b, 765);
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(ramp[3 * i] == i && ramp[3 * i + 2] == i);
  const Rgb expected16[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                              {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                              {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                              {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  for (int i = 0; i < 16; ++i) {
    const Rgb c = EntryOf(p16, i);
    EXPECT_TRUE(c.r == expected16[i].r && c.g == expected16[i].g && c.b == expected16[i].b) << i;
  }
}

TEST(StdPalettes, SixteenColourRules) {
  // Both hex digits of the result carry the same index. Here it is 9, plain red, although the
  // green of 100 is above the 85 that decides for (85, 86, 0) below.
  EXPECT_EQ(PalIndex16(200, 100, 0), 0x99);
  EXPECT_EQ(PalIndex16(128, 128, 128), 0x77);
  EXPECT_EQ(PalIndex16(85, 86, 0), 0x22);  // strictly above the threshold
  EXPECT_EQ(PalIndex16(171, 170, 0), 0x99);

  EXPECT_EQ(PalNearest16(192, 192, 192), 8);
  EXPECT_EQ(PalNearest16(160, 160, 160), 7);  // light grey must be strictly nearer than 128
  EXPECT_EQ(PalNearest16(255, 0, 0), 9);
  EXPECT_EQ(PalNearest16(20, 20, 20), 0);

  int32_t table[511];
  // The returned pointer is the middle of the table, table + 255, so that differences from -255 to
  // 255 index it directly.
  const int32_t* sq = PalSquaresTable(table);
  EXPECT_EQ(sq[-255], 65025);
  EXPECT_EQ(sq[0], 0);
  EXPECT_EQ(sq[255], 65025);
  for (int r = 0; r < 256; r += 3) {
    for (int g = 0; g < 256; g += 5) {
      for (int b = 0; b < 256; b += 7) {
        ASSERT_EQ(PalNearestByTable(sq, r, g, b), PalNearest16(r, g, b))
            << r << "," << g << "," << b;
      }
    }
  }
}

}  // namespace
