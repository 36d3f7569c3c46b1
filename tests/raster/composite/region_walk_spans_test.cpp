// Spans of mask bytes: the leading bytes of one value and the length of a partial run, checked
// against their definitions byte by byte, through both the vector and the word path, at every
// offset of rows made of stretches.
#include "raster/composite/region_walk_spans.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/raster/kernels/wide_path.h"

namespace {

size_t ReferenceSpanOf(const uint8_t* b, size_t n, uint8_t v) {
  size_t i = 0;
  while (i < n && b[i] == v) ++i;
  return i;
}

// The partial run's definition: the first 0 (when it ends runs), or the start of the 255 stretch
// holding the first all-255 block of 16 at a multiple of 16 past the first block, looked for
// among the 15 bytes before that block.
size_t ReferencePartial(const uint8_t* b, size_t n, bool zeroEnds) {
  for (size_t i = 0; i < n; ++i) {
    if (zeroEnds && b[i] == 0) return i;
    if (i >= 16 && i % 16 == 0 && i + 16 <= n && ReferenceSpanOf(b + i, 16, 255) == 16) {
      size_t start = i;
      while (start > i - 15 && b[start - 1] == 255) --start;
      return start;
    }
  }
  return n;
}

TEST(RegionWalkSpans, BothPathsMatchTheDefinitions) {
  // Rows of stretches of 0, 255 and other levels, some shorter and some longer than a block.
  std::mt19937 rng(3);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> row;
    while (row.size() < 300) {
      const int kind = int(rng() % 4);
      const uint8_t level = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(1 + rng() % 254);
      const size_t length = rng() % 3 == 0 ? 1 + rng() % 40 : 1 + rng() % 6;
      for (size_t k = 0; k < length; ++k) row.push_back(kind == 3 ? uint8_t(rng()) : level);
    }
    for (size_t at = 0; at < 64; ++at) {
      const uint8_t* b = row.data() + at;
      const size_t n = row.size() - at - rng() % 20;
      for (uint8_t v : {uint8_t(0), uint8_t(255), row[at]}) {
        ASSERT_EQ(MaskSpanOf(b, n, v), ReferenceSpanOf(b, n, v)) << round << " " << at;
        ASSERT_EQ(MaskSpanOfWords(b, n, v), ReferenceSpanOf(b, n, v)) << round << " " << at;
      }
      for (bool zeroEnds : {false, true}) {
        const size_t expected = ReferencePartial(b, n, zeroEnds);
        ASSERT_EQ(MaskSpanPartial(b, n, zeroEnds), expected) << round << " " << at;
        ASSERT_EQ(MaskSpanPartialWords(b, n, zeroEnds), expected) << round << " " << at;
      }
    }
  }
}

// Rows all of one byte, laid end to end or apart, answer true until any one byte of them differs,
// short of a vector or many vectors long, on the 256-bit path and off it.
TEST(RegionWalkSpans, RowsOfOneByte) {
  for (const bool wide : {false, g_krnWideBlends}) {
    const WidePath path(wide);
    for (const size_t width : {1u, 31u, 32u, 100u, 256u, 300u}) {
      for (const int64_t stride : {int64_t(width), int64_t(width) + 7}) {
        constexpr int32_t kRows = 3;
        std::vector<uint8_t> bytes(size_t(stride) * kRows, 40);
        EXPECT_TRUE(MaskRowsAre(bytes.data(), stride, width, kRows, 40)) << width;
        EXPECT_FALSE(MaskRowsAre(bytes.data(), stride, width, kRows, 41)) << width;
        for (size_t at = 0; at < bytes.size(); ++at) {
          bytes[at] = 41;
          const bool inside = int64_t(at % size_t(stride)) < int64_t(width);
          ASSERT_EQ(MaskRowsAre(bytes.data(), stride, width, kRows, 40), !inside)
              << width << " " << at << " wide " << wide;
          bytes[at] = 40;
        }
      }
    }
  }
}

TEST(RegionWalkSpans, Edges) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool zeroEnds;
    size_t partial;
  };
  std::vector<uint8_t> fullSecondBlock(60, 255);
  for (int i = 0; i < 20; ++i) fullSecondBlock[i] = 7;
  std::vector<uint8_t> fullFirstBlock(40, 255);
  fullFirstBlock[20] = 9;
  const Case cases[] = {
      {{}, true, 0},
      {{5, 6, 0, 7}, true, 2},                  // a 0 ends the run
      {{5, 6, 0, 7}, false, 4},                 // unless zeros are covered too
      {fullSecondBlock, false, 20},             // the 255 stretch starts within the block before
      {fullFirstBlock, false, 40},              // the first block is never looked at
      {std::vector<uint8_t>(15, 255), true, 15},  // no whole block: no 255 stretch
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaskSpanPartial(c.bytes.data(), c.bytes.size(), c.zeroEnds), c.partial);
    EXPECT_EQ(MaskSpanPartialWords(c.bytes.data(), c.bytes.size(), c.zeroEnds), c.partial);
  }
  const uint8_t zeros[33] = {};
  EXPECT_EQ(MaskSpanOf(zeros, 33, 0), 33u);
  EXPECT_EQ(MaskSpanOf(zeros, 33, 255), 0u);
  EXPECT_EQ(MaskSpanOfWords(zeros, 0, 0), 0u);
}

}  // namespace
