// The vector loops of forward rows over one source row against the plain arithmetic: the
// nearest copy of three-byte pixels up to the last line; smoothed, column weights from random
// crossings (with pixels on and past the last line), the rows blended down and three-byte pixels
// blended across; over spans of every length around the vectors' steps, touching nothing past
// the span.
#include "raster/transforms/warp_level_wide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int32_t kLengths[] = {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 67};

// The plain fraction: 16 near / (near - far), truncated, at most 15; 0 when the two are equal.
uint32_t PlainWeight(__int128 near, __int128 far) {
  const __int128 d = near - far;
  const uint32_t f = d == 0 ? 0 : uint32_t(std::min<__int128>(16 * near / d, 15));
  return (31 - 2 * f) | (2 * f + 1) << 16;
}

TEST(WarpLevelWide, WeightsEqualThePlainFractions) {
  if (!WarpLevelWide()) GTEST_SKIP() << "no AVX2";
  std::mt19937_64 rng(3);
  for (const int32_t count : kLengths) {
    // Lines crossing the span in order, 0 to 2 pixels apart, with steps up to 2^40, the last
    // before the span's end: the pixels from there lie on it or past it.
    const int64_t first = 1000;
    std::vector<int64_t> at, value, alpha;
    int64_t column = first - 1;
    while (at.size() < 2 || column < first + count * 3 / 4) {
      const int64_t a = int64_t(rng() % (int64_t{1} << 40)) + 1;
      alpha.push_back(a);
      at.push_back(column);
      value.push_back(at.size() % 5 == 0 ? 0 : int64_t(rng() % uint64_t(a)));
      column += int64_t(rng() % 3);
    }
    const int32_t last = int32_t(at.size()) - 1;
    std::vector<int32_t> lineOf(size_t(count) + 4);
    for (int32_t p = 0; p < count; ++p) {
      int32_t k = 0;
      while (k < last && at[size_t(k) + 1] <= first + p) ++k;
      lineOf[size_t(p)] = k;
    }
    const WarpLevelLines lines = {lineOf.data(), at.data(), value.data(), alpha.data(), last,
                                  first};
    const WarpLevelColumns placed = {-3, 2, 40, 1};
    // Both loops, where the processor has AVX-512 and so takes the wider one.
    for (const bool avx512 : {false, true}) {
      SCOPED_TRACE(avx512 ? "AVX-512" : "AVX2");
      std::vector<int32_t> columns(static_cast<size_t>(count), -7);
      std::vector<uint32_t> weights(size_t(count) + 4, 7);
      const int32_t done =
          WarpLevelWeightsWide(lines, placed, count, columns.data(), weights.data(), avx512);
      ASSERT_EQ(done, count / 4 * 4) << count;
      for (int32_t p = 0; p < count; ++p) {
        if (p >= done) {
          EXPECT_EQ(weights[size_t(p)], 7u) << count << " pixel " << p;
          continue;
        }
        const int32_t c = std::min(lineOf[size_t(p)], last - 1);
        const int64_t j = first + p;
        const auto valueAt = [&](int32_t k) {
          return __int128{value[size_t(k)]} + __int128{j - at[size_t(k)]} * alpha[size_t(k)];
        };
        const bool past = lineOf[size_t(p)] == last && valueAt(last) != 0;
        EXPECT_EQ(weights[size_t(p)], past ? 0u : PlainWeight(valueAt(c), valueAt(c + 1)))
            << count << " pixel " << p;
        EXPECT_EQ(columns[size_t(p)], std::clamp(-3 + c, 2, 40) - 1) << count << " pixel " << p;
      }
    }
  }
}

TEST(WarpLevelWide, RowsBlendedDownAndAcrossEqualThePlainSums) {
  if (!WarpLevelWide()) GTEST_SKIP() << "no AVX2";
  std::mt19937 rng(4);
  for (const int32_t count : kLengths) {
    // Source rows of count + 2 pixels blended down, then each pixel across two columns.
    const int32_t width = count + 2, n = 3 * width;
    std::vector<uint8_t> row0(static_cast<size_t>(n)), row1(static_cast<size_t>(n));
    for (size_t i = 0; i < size_t(n); ++i) row0[i] = uint8_t(rng()), row1[i] = uint8_t(rng());
    const int32_t f = int32_t(rng() % 16);
    std::vector<int16_t> down(size_t(n) + 5, -1);
    WarpLevelDownWide(row0.data(), row1.data(), n, 31 - 2 * f, 2 * f + 1, down.data());
    for (int32_t i = 0; i < n; ++i) {
      ASSERT_EQ(down[size_t(i)], (31 - 2 * f) * row0[size_t(i)] + (2 * f + 1) * row1[size_t(i)])
          << count << " byte " << i;
    }
    EXPECT_EQ(down[size_t(n)], -1);
    std::vector<int32_t> columns(static_cast<size_t>(count));
    std::vector<uint32_t> weights(static_cast<size_t>(count));
    for (int32_t p = 0; p < count; ++p) {
      columns[size_t(p)] = int32_t(rng() % uint32_t(width - 1));
      const uint32_t g = rng() % 16;
      weights[size_t(p)] = p % 7 == 3 ? 0 : (31 - 2 * g) | (2 * g + 1) << 16;
    }
    std::vector<uint8_t> out(3 * size_t(count) + 16, 9);
    WarpLevelBlend3Wide(down.data(), columns.data(), weights.data(), count, out.data());
    for (int32_t p = 0; p < count; ++p) {
      const uint32_t w = weights[size_t(p)];
      const int16_t* d = down.data() + 3 * columns[size_t(p)];
      for (int k = 0; k < 3; ++k) {
        const int want = w ? int(((w & 0xFFFF) * uint32_t(d[k]) + (w >> 16) * uint32_t(d[k + 3])) >> 10)
                           : 9;
        ASSERT_EQ(out[3 * size_t(p) + size_t(k)], want) << count << " pixel " << p;
      }
    }
    for (size_t i = 3 * size_t(count); i < out.size(); ++i) ASSERT_EQ(out[i], 9) << count;
  }
}

TEST(WarpLevelWide, NearestCopyStopsAtTheLastLine) {
  if (!WarpLevelWide()) GTEST_SKIP() << "no AVX2";
  std::mt19937 rng(5);
  for (const int32_t count : kLengths) {
    // Cells lo .. lo + count + 1 of the gathered row, the pixels stepping 0 to 2 cells on; the
    // last pixels reach the last line when `reach`.
    for (const bool reach : {false, true}) {
      const int32_t lo = 5;
      std::vector<int32_t> lineOf(size_t(count) + 8);
      int32_t c = lo;
      for (int32_t p = 0; p < count; ++p) lineOf[size_t(p)] = c, c += int32_t(rng() % 3);
      const int32_t last = reach ? lineOf[size_t(count) - 1] : c + 1;
      std::vector<uint8_t> row(3 * size_t(c - lo + 2) + 4);
      for (uint8_t& b : row) b = uint8_t(rng());
      std::vector<uint8_t> out(3 * size_t(count) + 16, 9);
      const int32_t done =
          WarpLevelCopy3Wide(row.data(), lo, lineOf.data(), last, count, out.data());
      int32_t plain = 0;  // the pixels before the first step of eight that reaches the last line
      while (plain + 8 <= count && lineOf[size_t(plain) + 7] < last) plain += 8;
      ASSERT_EQ(done, plain) << count << " reach " << reach;
      for (size_t i = 0; i < out.size(); ++i) {
        const size_t p = i / 3;
        const int want = p < size_t(done) ? row[3 * size_t(lineOf[p] - lo) + i % 3] : 9;
        ASSERT_EQ(out[i], want) << count << " reach " << reach << " byte " << i;
      }
    }
  }
}

}  // namespace
