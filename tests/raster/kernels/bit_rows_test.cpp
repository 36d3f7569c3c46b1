/*
 * Checks the routines that copy, fill, threshold and expand rows of 1-bit pixels beginning at any
 * bit of a byte. Copies and expansions run over every bit offset with 1 to 40 pixels, on random
 * rows, against a reference that reads one bit at a time. The generators have fixed seeds, so a
 * failure repeats. The other writers and the thresholds use small rows worked out by hand.
 */
#include "raster/kernels/bit_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Pixel 0 is the highest bit of the first byte. Pixel 10 is in byte 1 under mask 0x20.
bool Bit(const Bytes& row, int i) { return row[i >> 3] & (0x80 >> (i & 7)); }

// Buffers are exactly as long as the bits they hold, so a read or write past them shows.
Bytes RowFor(int bits, std::mt19937& rng) {
  // Rounds up to whole bytes: 47 bits take 6.
  Bytes row((bits + 7) / 8);
  for (auto& v : row) v = uint8_t(rng());
  return row;
}

TEST(BitRows, CopiesMatchABitByBitReference) {
  std::mt19937 rng(1);
  for (int dstBit = 0; dstBit < 8; ++dstBit) {
    for (int srcBit = 0; srcBit < 8; ++srcBit) {
      for (int count = 1; count <= 40; ++count) {
        const Bytes src = RowFor(srcBit + count, rng);
        const Bytes before = RowFor(dstBit + count, rng);
        Bytes dst = before;
        ASSERT_EQ(BitsCopyRow(dst.data(), dstBit, src.data(), srcBit, count), 1);
        // Runs over the unused bits of the last byte too, so a change before or after the run is
        // caught.
        for (int i = 0; i < int(dst.size()) * 8; ++i) {
          const bool inside = i >= dstBit && i < dstBit + count;
          ASSERT_EQ(Bit(dst, i), inside ? Bit(src, srcBit + i - dstBit) : Bit(before, i))
              << dstBit << " " << srcBit << " " << count << " bit " << i;
        }
        // BitsShiftCopy takes no destination offset, so it can be compared only when the run
        // starts at bit 0. It too must keep the bits after the run.
        if (dstBit != 0) continue;
        Bytes shifted = before;
        BitsShiftCopy(shifted.data(), src.data(), srcBit, count);
        ASSERT_EQ(shifted, dst) << srcBit << " " << count;
      }
    }
  }
}

TEST(BitRows, BytesFromBitsMatchABitByBitReference) {
  std::mt19937 rng(2);
  for (int bit = 0; bit < 8; ++bit) {
    for (int count = 1; count <= 40; ++count) {
      const Bytes src = RowFor(bit + count, rng);
      // 7 is neither 0 nor 255, so a byte left unwritten fails.
      Bytes out(size_t(count), 7);
      BitsToBytes(out.data(), src.data(), bit, count);
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(out[size_t(i)], Bit(src, bit + i) ? 255 : 0) << bit << " " << count << " " << i;
    }
  }
}

// Different bits are set in each value, so a writer that tests one bit instead of the whole byte
// misses a pixel.
constexpr uint8_t kNonZero[3] = {0x80, 0xFF, 0x01};
constexpr uint8_t kTopBits[3] = {0x80, 0xFF, 0xC0};
// Blue, green, red. The middle pixel sits exactly on the threshold: 3 x 128 + 6 x 127 + 129 =
// 1275.
constexpr uint8_t kWhites[9] = {255, 255, 255, 129, 127, 128, 200, 200, 200};

// Every writer, given three pixels at bit offset 6 that all turn a clear bit on, changes
// exactly bits 6, 7 and 8 of a two-byte row.
TEST(BitRows, WritersTouchOnlyTheirBits) {
  using Writer = void (*)(uint8_t*, int);
  const Writer writers[] = {
      [](uint8_t* r, int b) { BitsFillRange(r, b, 3, 1); },
      [](uint8_t* r, int b) { BitsSetWhere(r, b, kNonZero, 3, 1); },
      [](uint8_t* r, int b) { BitsSetWhereBoth(r, b, kNonZero, kNonZero, 3, 1); },
      [](uint8_t* r, int b) { BitsFromBytes(r, b, kTopBits, 3); },
      [](uint8_t* r, int b) { BitsFromRgb(r, b, kWhites, 3); },
  };
  for (size_t w = 0; w < std::size(writers); ++w) {
    for (uint8_t fill : {uint8_t(0x00), uint8_t(0x5A)}) {
      uint8_t row[2] = {fill, fill};
      writers[w](row, 6);
      // Bits 6 and 7 are the low two of the first byte, and bit 8 is the top of the second: 0x5A,
      // 0x5A becomes 0x5B, 0xDA.
      EXPECT_EQ(row[0], (fill & 0xFC) | 0x03) << w;
      EXPECT_EQ(row[1], (fill & 0x7F) | 0x80) << w;
    }
  }
  // Clearing: only the three bits go.
  uint8_t row[2] = {0xFF, 0xFF};
  BitsFillRange(row, 6, 3, 0);
  EXPECT_EQ(row[0], 0xFC);
  EXPECT_EQ(row[1], 0x7F);
  const uint8_t a[3] = {1, 0, 1}, b[3] = {1, 1, 0};
  uint8_t both[2] = {0xFF, 0xFF};
  BitsSetWhereBoth(both, 6, a, b, 3, 0);  // only the first pixel has both bytes non-zero
  // Pixel 0 is bit 6, mask 0x02, so 0xFF becomes 0xFD.
  EXPECT_EQ(both[0], 0xFD);
  EXPECT_EQ(both[1], 0xFF);
}

TEST(BitRows, GreyAndRgbThresholds) {
  const uint8_t rgb[6] = {129, 127, 128, 128, 127, 128};  // 3R + 6G + B = 1275, then 1274
  uint8_t bits = 0;
  BitsFromRgb(&bits, 0, rgb, 2);
  EXPECT_EQ(bits, 0x80);

  const uint8_t bytes[3] = {0x7F, 0x80, 0xFF};
  bits = 0xFF;
  BitsFromBytes(&bits, 2, bytes, 3);
  // Starting from all ones shows that zeros are written too: 0x7F clears bit 2, while 0x80 is
  // already enough to set bit 3.
  EXPECT_EQ(bits, 0xDF);

  uint8_t out[3], outRgb[9];
  const uint8_t pattern = 0x2C;  // bits 2..4 are 1, 0, 1
  BitsToBytes(out, &pattern, 2, 3);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 255);
  BitsToRgb(outRgb, &pattern, 2, 3);
  EXPECT_EQ(Bytes(outRgb, outRgb + 9), (Bytes{255, 255, 255, 0, 0, 0, 255, 255, 255}));
}

}  // namespace
