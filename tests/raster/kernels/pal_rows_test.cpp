// Rows between palette indices and RGB, grey and bits; 4-bit rows between palettes.
#include "raster/kernels/pal_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/kernels/bit_rows.h"
#include "raster/palettes/palette.h"
#include "tests/raster/raster_test_util.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Entries given as red, green, blue.
PalettePtr Colours(std::initializer_list<std::array<int, 3>> entries) {
  PalettePtr p(PalCreate(PAL_COLORS, int(entries.size())));
  int i = 0;
  for (const auto& e : entries) PalSetEntry(p.get(), i++, e[0], e[1], e[2]);
  return p;
}

TEST(PalRows, EntriesToRgbGreyAndBits) {
  // The entry (R 128, G 127, B 129) has 3R + 6G + B = 1275: white as an RGB pixel, but a grey
  // of 127 and so clear through the palette.
  PalettePtr p = Colours({{0, 0, 0}, {128, 127, 129}, {255, 255, 255}});
  const uint8_t indices[4] = {1, 2, 0, 200};  // 200 lies outside: black
  Bytes rgb(12);
  PalIndexToRgbRow(rgb.data(), indices, p.get(), 4);
  EXPECT_EQ(rgb, (Bytes{129, 127, 128, 255, 255, 255, 0, 0, 0, 0, 0, 0}));

  uint8_t fromRgb = 0, fromPalette = 0xFF;
  BitsFromRgb(&fromRgb, 0, rgb.data(), 4);
  BitsFromPalette(&fromPalette, 0, indices, p.get(), 4);
  EXPECT_EQ(fromRgb, 0xC0);
  EXPECT_EQ(fromPalette, 0x4F);  // bits after the fourth left as they were

  Bytes grey(4);
  PalIndexToGrayRow(grey.data(), indices, p.get(), 4);
  EXPECT_EQ(grey, (Bytes{127, 255, 0, 0}));

  const uint8_t packed[2] = {0x12, 0x0F};
  Bytes nibbles(9), lowFirst(9);
  PalNibbleToRgbRow(nibbles.data(), packed, 0, p.get(), 3);
  PalNibbleToRgbRow(lowFirst.data(), packed, 1, p.get(), 3);
  EXPECT_EQ(nibbles, (Bytes{129, 127, 128, 255, 255, 255, 0, 0, 0}));
  EXPECT_EQ(lowFirst, (Bytes{255, 255, 255, 129, 127, 128, 0, 0, 0}));  // 2, 1, then 15: black
}

TEST(PalRows, NearestEntries) {
  PalettePtr std236(PalCreate(PAL_STD236, 0));
  // The cube rule, not the nearest colour: (25, 26, 0) is level 0, 1, 0.
  const uint8_t rgb[6] = {0, 26, 25, 128, 128, 128};
  uint8_t out[2];
  RgbToPalIndexRow(out, std236.get(), rgb, 2);
  EXPECT_EQ(out[0], 6);
  EXPECT_EQ(out[1], 226);
  const uint8_t grey[3] = {128, 0, 255};
  uint8_t fromGrey[3];
  GrayToPalIndexRow(fromGrey, std236.get(), grey, 3);
  EXPECT_EQ(Bytes(fromGrey, fromGrey + 3), (Bytes{226, 0, 215}));

  PalettePtr p = Colours({{200, 200, 200}, {10, 10, 10}, {250, 0, 0}});
  const uint8_t px[6] = {0, 10, 240, 190, 210, 205};
  RgbToPalIndexRow(out, p.get(), px, 2);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(p->lookupMode, PAL_LOOKUP_INVERSE_MAP);

  const uint8_t bits = 0xA0;  // 1, 0, 1, 0
  uint8_t fromBits[4];
  BitsToPalIndexRow(fromBits, p.get(), &bits, 0, 4);
  EXPECT_EQ(Bytes(fromBits, fromBits + 4), (Bytes{0, 1, 0, 1}));
}

TEST(PalRows, FourBitRowsBetweenPalettes) {
  PalettePtr std16(PalCreate(PAL_STD16, 0));
  // Source entries: 0 white, 1 pure red, 2 light grey, 3 black.
  PalettePtr src = Colours({{255, 255, 255}, {250, 10, 0}, {190, 190, 190}, {0, 0, 0}});
  uint8_t low[16], high[16];
  PalRemapNibbles(low, high, src.get(), std16.get());
  EXPECT_EQ(Bytes(low, low + 4), (Bytes{15, 9, 8, 0}));
  EXPECT_EQ(high[1], 0x90);
  EXPECT_EQ(low[4], 0);  // past the source's entries: black

  // Odd offsets on both sides: the neighbouring nibbles stay.
  const uint8_t row[2] = {0x01, 0x23};  // nibbles 0, 1, 2, 3
  uint8_t dst[3] = {0xAA, 0xAA, 0xAA};
  ImgCopyRow4(dst, 1, std16.get(), row, 1, src.get(), 3);
  EXPECT_EQ(Bytes(dst, dst + 3), (Bytes{0xA9, 0x80, 0xAA}));

  uint8_t same[2] = {0xFF, 0xFF};
  ImgCopyRow4(same, 0, src.get(), row, 1, src.get(), 3);  // one palette: a plain copy
  EXPECT_EQ(Bytes(same, same + 2), (Bytes{0x12, 0x3F}));
}

}  // namespace
