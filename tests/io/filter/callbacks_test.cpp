// The row resampler the layer hands to modules: nearest neighbour by error accumulation, whole
// pixels of 8 to 32 bits, and 1- and 4-bit rows bit by bit and nibble by nibble.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/filter/request_callbacks.h"

namespace {

// Letters a, b, ... as 8-bit pixels, resampled.
std::string Scaled(const std::string& source, int target) {
  std::string out(size_t(target), '?');
  FltRowScaler(reinterpret_cast<const uint8_t*>(source.data()), reinterpret_cast<uint8_t*>(out.data()),
               int32_t(source.size()), target, 8);
  return out;
}

TEST(RowScaler, WholePixels) {
  EXPECT_EQ(Scaled("abcd", 6), "abbcdd");
  EXPECT_EQ(Scaled("abcdef", 4), "bcef");
  EXPECT_EQ(Scaled("ab", 5), "aabbb");
  EXPECT_EQ(Scaled("abc", 3), "abc");

  const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
  uint8_t out[12] = {};
  FltRowScaler(rgb, out, 2, 4, 24);
  const uint8_t expected[12] = {1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6};
  EXPECT_EQ(std::vector<uint8_t>(out, out + 12), std::vector<uint8_t>(expected, expected + 12));
}

TEST(RowScaler, BitsAndNibbles) {
  // 1 0 1 1 as four 1-bit pixels to six: 1 0 0 1 1 1.
  uint8_t bits = 0xB0, bitsOut = 0x55;
  FltRowScaler(&bits, &bitsOut, 4, 6, 1);
  EXPECT_EQ(bitsOut & 0xFC, 0x9C);
  // Nibbles 1 2 3 4 to six: 1 2 2 3 4 4.
  const uint8_t nibbles[2] = {0x12, 0x34};
  uint8_t nibblesOut[3] = {0xFF, 0xFF, 0xFF};
  FltRowScaler(nibbles, nibblesOut, 4, 6, 4);
  EXPECT_EQ(nibblesOut[0], 0x12);
  EXPECT_EQ(nibblesOut[1], 0x23);
  EXPECT_EQ(nibblesOut[2], 0x44);
}

}  // namespace
