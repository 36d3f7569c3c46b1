// Filling, inverting and inverted copying of 1-bit runs.
#include "raster/kernels/bit_runs.h"

#include <gtest/gtest.h>

#include "tests/raster/kernels/kernel_test_util.h"

namespace {

TEST(BitRowFill, MasksFromAnyPixel) {
  struct Case { int x, n, set; Bytes before, after; };
  const Case cases[] = {
      {3, 2, 1, {0, 0, 0, 0}, {0x18, 0, 0, 0}},
      {3, 2, 0, {0xFF, 0xFF, 0xFF, 0xFF}, {0xE7, 0xFF, 0xFF, 0xFF}},
      {5, 20, 1, {0, 0, 0, 0}, {0x07, 0xFF, 0xFF, 0x80}},
      {5, 20, 0, {0xFF, 0xFF, 0xFF, 0xFF}, {0xF8, 0, 0, 0x7F}},
      {0, 0, 1, {0x5A, 0x5A, 0x5A, 0x5A}, {0x5A, 0x5A, 0x5A, 0x5A}},
      {13, 0, 0, {0x5A, 0x5A, 0x5A, 0x5A}, {0x5A, 0x5A, 0x5A, 0x5A}},
      {8, 16, 1, {0, 0, 0, 0}, {0, 0xFF, 0xFF, 0}},
      {30, 2, 1, {0, 0, 0, 0}, {0, 0, 0, 0x03}},
  };
  for (const auto& c : cases) {
    Bytes row = c.before;
    ImgBitRowFill(row.data(), c.x, c.n, c.set);
    EXPECT_EQ(row, c.after) << "x " << c.x << " n " << c.n << " set " << c.set;
  }
}

// Every pair of bit offsets and every count: the run takes the inverted source bits and nothing
// else changes, not even in the bytes around the run.
TEST(BitsCopyInvert, EqualsABitByBitInvertedCopy) {
  std::mt19937 rng(61);
  for (int dstBit = 0; dstBit < 8; ++dstBit) {
    for (int srcBit = 0; srcBit < 8; ++srcBit) {
      for (int count = 0; count <= 40; ++count) {
        const Bytes src = RandomBytes(rng, 8);
        Bytes dst = RandomBytes(rng, 8), expected = dst;
        for (int i = 0; i < count; ++i) PutBit(expected, dstBit + i, !GetBit(src, srcBit + i));
        BitsCopyInvert(dst.data(), dstBit, src.data(), srcBit, count);
        ASSERT_EQ(dst, expected) << dstBit << " " << srcBit << " " << count;
      }
    }
  }
}

}  // namespace
