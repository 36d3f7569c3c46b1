// Table-driven index rows: bit and nibble offsets on both sides, pairs, and the nearest pair.
#include "raster/convert/index_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/raster/raster_test_util.h"

namespace {

RowArea Area(uint8_t* dst, int32_t dstBit, const uint8_t* src, int32_t srcBit, int32_t width) {
  return {nullptr, dst, 8, dstBit, src, 8, srcBit, width, 1};
}

TEST(IndexRows, BitSourcesReadFromTheirOffset) {
  struct Case {
    uint8_t source;
    std::vector<int> out;
  };
  // Width 2 at bit offset 3 reads bits 4 and 3 (bit 7 the most significant).
  const Case cases[] = {{0x18, {9, 9}}, {0x10, {9, 0}}, {0x08, {0, 9}}, {0xE7, {0, 0}}};
  for (const Case& c : cases) {
    uint8_t out[2] = {};
    ASSERT_EQ(RowBitsToBytePair(Area(out, 0, &c.source, 3, 2), 0, 9), 1);
    EXPECT_EQ((std::vector<int>{out[0], out[1]}), c.out) << int(c.source);
  }
}

TEST(IndexRows, BitDestinationsKeepTheBitsAroundTheArea) {
  const uint8_t table[256] = {0, 1};
  for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
    const uint8_t src[3] = {uint8_t(fill ? 0 : 1), uint8_t(fill ? 0 : 1), uint8_t(fill ? 0 : 1)};
    uint8_t dst[3] = {fill, fill, fill};
    ASSERT_EQ(RowByteToBitsByTable(Area(dst, 6, src, 0, 3), table), 1);
    // Width 3 at offset 6: the last two bits of the first byte and the top bit of the next.
    EXPECT_EQ(dst[0], fill ? 0xFC : 0x03);
    EXPECT_EQ(dst[1], fill ? 0x7F : 0x80);
    EXPECT_EQ(dst[2], fill);
  }
}

TEST(IndexRows, BitPairsCopyInvertSetAndClear) {
  const uint8_t src[2] = {0xA5, 0x0F};
  struct Case {
    int clear, set;
    uint8_t expected[2];
  };
  // Twelve bits from bit 2 of a row of ones, the source's first twelve bits.
  const Case cases[] = {
      {0, 1, {0xE9, 0x43}}, {1, 0, {0xD6, 0xBF}}, {1, 1, {0xFF, 0xFF}}, {0, 0, {0xC0, 0x03}}};
  for (const Case& c : cases) {
    uint8_t dst[2] = {0xFF, 0xFF};
    ASSERT_EQ(RowBitsToBitsByPair(Area(dst, 2, src, 0, 12), c.clear, c.set), 1);
    EXPECT_EQ(dst[0], c.expected[0]) << c.clear << c.set;
    EXPECT_EQ(dst[1], c.expected[1]) << c.clear << c.set;
  }
}

TEST(IndexRows, NibbleSourceAtAnOddPixelStartsLow) {
  const uint8_t src[2] = {0x12, 0x34};
  uint8_t table[16];
  for (int i = 0; i < 16; ++i) table[i] = uint8_t(10 * i);
  uint8_t out[3] = {};
  ASSERT_EQ(RowNibbleToByteByTable(Area(out, 0, src, 4, 3), table), 1);
  EXPECT_EQ((std::vector<int>{out[0], out[1], out[2]}), (std::vector<int>{20, 30, 40}));
  // And into nibbles at an odd destination pixel, keeping the other nibbles.
  uint8_t nibbles[2] = {0xAA, 0xAA};
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) map[i] = uint8_t(i & 0x0F);
  const uint8_t indices[2] = {3, 4};
  ASSERT_EQ(RowByteToNibbleByTable(Area(nibbles, 4, indices, 0, 2), map), 1);
  EXPECT_EQ(nibbles[0], 0xA3);
  EXPECT_EQ(nibbles[1], 0x4A);
}

TEST(IndexRows, NearestPairTiesToTheFirstEntry) {
  PalettePtr same(PalCreate(PAL_COLORS, 2));
  PalSetEntry(same.get(), 0, 50, 50, 50);
  PalSetEntry(same.get(), 1, 50, 50, 50);
  PalettePtr bw(PalCreate(PAL_BW, 0));
  const uint8_t rgb[12] = {0, 0, 0, 255, 255, 255, 127, 127, 127, 128, 128, 128};
  uint8_t bits = 0xFF;
  ASSERT_EQ(RowRgbToBitsNearestPair(Area(&bits, 0, rgb, 0, 4), same.get()), 1);
  EXPECT_EQ(bits, 0x0F);  // four zeros, the rest of the byte kept
  ASSERT_EQ(RowRgbToBitsNearestPair(Area(&bits, 0, rgb, 0, 4), bw.get()), 1);
  EXPECT_EQ(bits, 0x5F);  // 0, 1, 0 (127 is nearer black), 1
}

}  // namespace
