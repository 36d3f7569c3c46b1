// Whole-run scans of region growing against one-pixel-at-a-time answers, for every start and
// end over rows whose runs cross the 16-pixel blocks and 64-bit words, and the tables that
// cannot be held as byte ranges.
#include "raster/masks/grow_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "raster/masks/grow_tables.h"

namespace {

void Range(uint8_t* table, int from, int to) {
  std::memset(table, 0, 256);
  for (int i = from; i <= to; ++i) table[i] = 1;
}

// Runs of random lengths (up to 90) of pixels that pass or fail.
std::vector<uint8_t> RowOf(int32_t pixels, int32_t bytes, std::mt19937& rng) {
  std::vector<uint8_t> row(size_t(pixels) * bytes);
  bool pass = true;
  for (int32_t x = 0; x < pixels;) {
    const int32_t n = int32_t(rng() % 90) + 1;
    for (int32_t k = 0; k < n && x < pixels; ++k, ++x) {
      for (int32_t b = 0; b < bytes; ++b) {
        // Passing bytes lie in 20..40; a failing pixel has one byte just outside.
        const bool out = !pass && int32_t(rng() % bytes) == b;
        row[size_t(x) * bytes + b] = uint8_t(out ? (rng() & 1 ? 19 : 41) : 20 + rng() % 21);
      }
    }
    pass = !pass;
  }
  return row;
}

TEST(GrowScan, RangeScansMatchThePixelTest) {
  std::mt19937 rng(3);
  for (int32_t kind : {GROW_KIND_RGB, GROW_KIND_BYTE}) {
    GrowTables tables = {};
    tables.kind = kind;
    Range(tables.t1, 20, 40);
    Range(tables.t2, 20, 40);
    Range(tables.t3, 20, 40);
    GrowRanges ranges;
    ASSERT_EQ(ImgGrowRangesOf(&tables, &ranges), 1);
    const int32_t bytes = kind == GROW_KIND_RGB ? 3 : 1;
    const int32_t n = 150;
    const auto row = RowOf(n, bytes, rng);
    const auto passes = [&](int32_t x) { return ImgGrowPixelPasses(&tables, row.data(), x) != 0; };
    for (int32_t x = 0; x < n; ++x) {
      for (int32_t last = x - 1; last < n; ++last) {
        int32_t fail = x, pass = x;
        while (fail <= last && passes(fail)) ++fail;
        while (pass <= last && !passes(pass)) ++pass;
        ASSERT_EQ(ImgGrowPassEnd(&ranges, row.data(), x, last), fail) << x << " " << last;
        ASSERT_EQ(ImgGrowFailEnd(&ranges, row.data(), x, last), pass) << x << " " << last;
      }
      for (int32_t first = 0; first <= x; ++first) {
        int32_t start = x;
        while (start >= first && passes(start)) --start;
        ASSERT_EQ(ImgGrowPassStart(&ranges, row.data(), x, first), start + 1) << x << " " << first;
      }
    }
  }
}

TEST(GrowScan, TablesThatAreNotRanges) {
  GrowRanges ranges;
  GrowTables tables = {};
  tables.kind = GROW_KIND_BYTE;
  Range(tables.t1, 10, 20);
  tables.t1[30] = 1;  // a second range, as an index table may have
  EXPECT_EQ(ImgGrowRangesOf(&tables, &ranges), 0);
  std::memset(tables.t1, 0, 256);  // nothing accepted
  EXPECT_EQ(ImgGrowRangesOf(&tables, &ranges), 0);
  Range(tables.t1, 0, 255);
  tables.kind = GROW_KIND_CMYK;
  EXPECT_EQ(ImgGrowRangesOf(&tables, &ranges), 0);
  tables.kind = GROW_KIND_RGB;
  Range(tables.t2, 0, 255);
  std::memset(tables.t3, 0, 256);
  EXPECT_EQ(ImgGrowRangesOf(&tables, &ranges), 0);
}

TEST(GrowScan, BitSearchesBothWays) {
  std::mt19937 rng(9);
  const int32_t n = 400;
  std::vector<uint8_t> row(n / 8);
  const auto bitAt = [&](int32_t x) { return (row[size_t(x >> 3)] >> (7 - (x & 7))) & 1; };
  // Runs from 1 to 150 bits, so that whole words of either value occur.
  for (int32_t x = 0, value = 1; x < n; value ^= 1) {
    for (int32_t k = int32_t(rng() % 150) + 1; k > 0 && x < n; --k, ++x) {
      if (value) row[size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
    }
  }
  for (int bit : {0, 1}) {
    for (int32_t x = 0; x < n; ++x) {
      for (int32_t last = x - 1; last < n; ++last) {
        int32_t at = x;
        while (at <= last && bitAt(at) != bit) ++at;
        ASSERT_EQ(ImgGrowFindBit(row.data(), x, last, bit), at) << bit << " " << x << " " << last;
      }
      for (int32_t first = 0; first <= x + 1; ++first) {
        int32_t at = x;
        while (at >= first && bitAt(at) != bit) --at;
        ASSERT_EQ(ImgGrowFindBitLeft(row.data(), x, first, bit), std::max(at, first - 1))
            << bit << " " << x << " " << first;
      }
    }
  }
}

}  // namespace
