// The 3 x 3 median's bands of rows at every vector level against the median of the nine bytes
// itself: every row length around the vector widths, odd and even band heights (that of a tiled
// source's bands among them), the steps of one-, three- and four-byte pixels, with and without
// despeckle, with memory ahead asked for and without. Each
// source row is allocated on its own at exactly the bytes a band may read, so the address
// sanitizer reports any read outside them; the bytes between output rows must stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "effects/engine/median3_rows.h"
#include "effects/engine/median5_rows.h"
#include "effects/engine/window_filter.h"

namespace {

constexpr uint8_t kGap = 0xA5;  // the bytes between output rows
constexpr int32_t kThreshold = 40;

// Output row j of the band, byte by byte from the nine source bytes around each.
std::vector<uint8_t> Expected(const std::vector<std::vector<uint8_t>>& rows, int32_t j,
                              int32_t step, int32_t count, bool despeckle) {
  std::vector<uint8_t> out(static_cast<size_t>(count));
  for (int32_t b = 0; b < count; ++b) {
    uint8_t v[9];
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t i = 0; i < 3; ++i) v[k * 3 + i] = rows[size_t(j + k)][size_t(b + i * step)];
    const uint8_t centre = v[4];
    std::nth_element(v, v + 4, v + 9);
    const bool keep = despeckle && std::abs(int32_t(v[4]) - int32_t(centre)) < kThreshold;
    out[size_t(b)] = keep ? centre : v[4];
  }
  return out;
}

TEST(MedianRows, BandsAtEveryLevelEqualTheMedianOfTheNineBytes) {
  const int32_t best = FxWindowUseVectors(99);
  std::mt19937 rng(36);
  for (int32_t step : {1, 3, 4}) {
    for (int32_t count : {1, 2, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129, 432}) {
      for (int32_t height : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        // Few distinct values, so that medians equal to the centre byte and despeckle's
        // threshold both come up.
        std::vector<std::vector<uint8_t>> source(size_t(height + 2));
        for (auto& row : source) {
          row.resize(size_t(count + 2 * step));
          for (uint8_t& v : row) v = uint8_t(rng() % 6 * 30);
        }
        std::vector<const uint8_t*> rows;
        for (const auto& row : source) rows.push_back(row.data());
        // Output rows apart, and back to back.
        for (const int32_t outStride : {count + 5, count}) {
          for (bool despeckle : {false, true}) {
            for (int32_t level = 0; level <= best; ++level) {
              ASSERT_EQ(FxWindowUseVectors(level), level);
              std::vector<uint8_t> out(size_t(outStride) * size_t(height), kGap);
              // Odd heights ask for the first source row's bytes; the asks change no byte.
              const uint8_t* const ahead = height % 2 ? rows[0] : nullptr;
              const FxMedian3Band band = {rows.data(), height,     step,      count,
                                          despeckle,   uint8_t(kThreshold), out.data(),
                                          outStride,   ahead,      count};
              FxMedian3BandRows(band);
              for (int32_t j = 0; j < height; ++j) {
                const auto first = out.begin() + j * outStride;
                EXPECT_EQ(std::vector<uint8_t>(first, first + count),
                          Expected(source, j, step, count, despeckle))
                    << "step " << step << " count " << count << " height " << height
                    << " row " << j << " level " << level << (despeckle ? " despeckle" : "")
                    << " stride " << outStride;
                EXPECT_TRUE(std::all_of(first + count, first + outStride,
                                        [](uint8_t v) { return v == kGap; }))
                    << "count " << count << " row " << j << " level " << level;
              }
            }
          }
        }
      }
    }
  }
  FxWindowUseVectors(best);
}

// Bits as 32 lanes of one word: the smaller of two is their and, the larger their or.
struct Bits {
  using T = uint32_t;
  static T Min(T a, T b) { return a & b; }
  static T Max(T a, T b) { return a | b; }
};

// A network of compare-exchanges picks the middle of every input if it does so of every input of
// 0s and 1s; each of the 2^25 such inputs is one lane of a batch of 32, so the 5 x 5 network is
// shown right whole.
TEST(MedianRows, TheFiveByFiveNetworkPicksTheMiddleOfEveryInputOfZerosAndOnes) {
  constexpr uint32_t kLaneBits[5] = {0xAAAAAAAAu, 0xCCCCCCCCu, 0xF0F0F0F0u, 0xFF00FF00u,
                                     0xFFFF0000u};
  uint32_t lanesOver[33] = {};  // for each count c: the lanes whose own 5 bits hold at least c 1s
  for (int32_t c = 0; c <= 32; ++c)
    for (uint32_t lane = 0; lane < 32; ++lane)
      if (__builtin_popcount(lane) >= c) lanesOver[c] |= 1u << lane;
  uint32_t wrong = 0;
  for (uint32_t batch = 0; batch < (1u << 20); ++batch) {
    uint32_t v[fx_median5::kValues];
    for (int32_t p = 0; p < fx_median5::kValues; ++p)
      v[p] = p < 5 ? kLaneBits[p] : ((batch >> (p - 5)) & 1 ? ~0u : 0u);
    FxMedian5Select<Bits>(v);
    const int32_t need = std::max(0, 13 - __builtin_popcount(batch));
    wrong |= v[fx_median5::kValues / 2] ^ lanesOver[need];
  }
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
