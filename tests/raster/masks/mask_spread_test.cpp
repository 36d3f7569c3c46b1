// Falloff profiles, spread tables and the grow and shrink passes, the passes against a plain
// reading of their rules (line buffers with scratch margins that walks may run into) on soft and
// noisy masks, tiled, at several thread counts.
#include "raster/masks/mask_spread.h"

#include <gtest/gtest.h>

#include "foundation/memory/memory.h"
#include "raster/masks/mask_profile.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;

// Copies the n + 1 weights, distances 0 to n, into a vector. The array from ImgFalloffProfile
// belongs to the caller and goes back through MemFree, so the tests handle plain values and free
// nothing themselves.
std::vector<uint32_t> Profile(int32_t profile, int32_t n, int32_t flat, uint64_t* total = nullptr) {
  uint32_t* p = ImgFalloffProfile(profile, n, MASK_PROFILE_ONE, total, flat);
  EXPECT_NE(p, nullptr);
  std::vector<uint32_t> out(p, p + n + 1);
  MemFree(p);
  return out;
}

TEST(MaskProfile, WeightsAndTables) {
  struct Case {
    const char* what;
    int32_t profile, n, flat;
    std::vector<uint32_t> weights;
  };
  // With t = i / n the curves scale 8192: linear by 1 - t, quadratic by its square (at 1 of 4,
  // 9/16 gives 4608), the S-curve by 1 - 2t² up to the middle (7/8 gives 7168) and 2(1 - t)² after
  // it. A flat part shifts the curve outward without squeezing it, so flat 2 of 4 ends at 4096,
  // not at 0.
  const Case cases[] = {
      {"linear", 0, 4, 0, {8192, 6144, 4096, 2048, 0}},
      {"any other number is linear", 9, 4, 0, {8192, 6144, 4096, 2048, 0}},
      {"S-curve", MASK_PROFILE_S_CURVE, 4, 0, {8192, 7168, 4096, 1024, 0}},
      {"quadratic", MASK_PROFILE_QUADRATIC, 4, 0, {8192, 4608, 2048, 512, 0}},
      {"flat", MASK_PROFILE_FLAT, 3, 0, {8192, 8192, 8192, 8192}},
      {"a flat part cuts the curve's tail", 0, 4, 2, {8192, 8192, 8192, 6144, 4096}},
      {"a flat part longer than the count", 0, 2, 7, {8192, 8192, 8192}},
      {"the S-curve of 1 starts at full weight", MASK_PROFILE_S_CURVE, 1, 0, {8192, 0}},
      {"count 0", 0, 0, 0, {8192}},
  };
  for (const Case& c : cases) EXPECT_EQ(Profile(c.profile, c.n, c.flat), c.weights) << c.what;

  uint64_t total = 0;
  Profile(0, 4, 0, &total);
  // The total counts the centre weight once and the others twice, for the two sides of a symmetric
  // kernel: 8192 + 2 * 12288 = 32768.
  EXPECT_EQ(total, 8192u + 2 * (6144 + 4096 + 2048));
  // Squares of large counts do not overflow: the S-curve of 100000 halfway is exactly 1/2.
  EXPECT_EQ(Profile(MASK_PROFILE_S_CURVE, 100000, 0)[50000], 4096u);
  EXPECT_EQ(ImgFalloffProfile(0, -1, MASK_PROFILE_ONE, nullptr, 0), nullptr);

  MaskSpreadTable* grow = ImgBlurWeights(MASK_TABLE_GROW, 4, 0, 0);
  MaskSpreadTable* shrink = ImgBlurWeights(MASK_TABLE_SHRINK, 4, 0, 0);
  ASSERT_TRUE(grow && shrink);
  // Levels are cut, not rounded: 255 * 6144 / 8192 is 191.25 and gives 191. The shrink row is
  // therefore not 255 minus the grow row: its second entry is 63, cut from 63.75, where 255 - 191
  // would be 64.
  EXPECT_EQ(std::vector<uint8_t>(grow->row[255], grow->row[255] + 5),
            (std::vector<uint8_t>{255, 191, 127, 63, 0}));
  EXPECT_EQ(std::vector<uint8_t>(shrink->row[0], shrink->row[0] + 5),
            (std::vector<uint8_t>{0, 63, 127, 191, 255}));
  // Entry 0 of a row is the pushing level itself, which is why Walk can start at distance 1.
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(grow->row[v][0], v);
    EXPECT_EQ(shrink->row[v][0], v);
  }
  ImgFreeBlurWeights(grow);
  ImgFreeBlurWeights(shrink);
}

// The pass as its rules read, on a whole mask held as levels.
struct Reference {
  int32_t width, height;
  const MaskSpreadTable* table;
  int32_t n;
  bool edge;
  uint8_t edgeLevel;
  bool grow;

  // Margins of n on either side of the line, left as the last line left them.
  std::vector<uint8_t> buffer;

  // An equal level holds too, so a walk stops where it would change nothing.
  bool Holds(uint8_t level, uint8_t pushed) const {
    return grow ? level >= pushed : level <= pushed;
  }
  // Pushes the row from position x (n = the margin) in direction dir.
  void Walk(int32_t x, const uint8_t* row, int dir) {
    // The walk ends at the first pixel that holds, even if pixels behind it would still change.
    // Growing 255 by 4 pushes 191, 127, 63, 0: a neighbour of 200 stops it at once, and a 0 behind
    // that neighbour gets no 127 from this walk.
    for (int32_t d = 1; d <= n; ++d) {
      // x runs from -1 to the line's length, the two edge positions included, and the margin of n
      // keeps the index in the buffer: from x = 0 going left, d = n lands on index 0.
      uint8_t& p = buffer[size_t(n + x + dir * d)];
      if (Holds(p, row[d])) return;
      p = row[d];
    }
  }
  void Line(std::vector<uint8_t*> pixels, bool column) {
    const int32_t length = int32_t(pixels.size());
    // Walks start from the levels as they were before the line was touched, while pushes land in
    // the buffer. Taking a pushed level as a new source would carry a level further than n.
    std::vector<uint8_t> read(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) read[size_t(i)] = buffer[size_t(n + i)] = *pixels[size_t(i)];
    const uint8_t skip = grow ? 0 : 255;
    const auto forward = [&] {
      for (int32_t x = 0; x < length; ++x) {
        if (read[size_t(x)] != skip) Walk(x, table->row[read[size_t(x)]], -1);
      }
      // The edge acts as one more pixel just past the end, at position length, so its first push
      // reaches the last pixel with the weight of distance 1. It comes after the line's own
      // pixels; backward does the same from position -1.
      if (edge) Walk(length, table->row[edgeLevel], -1);
    };
    const auto backward = [&] {
      for (int32_t x = length - 1; x >= 0; --x) {
        if (read[size_t(x)] != skip) Walk(x, table->row[read[size_t(x)]], 1);
      }
      if (edge) Walk(-1, table->row[edgeLevel], 1);
    };
    // Rows push towards the start first, columns towards the end first. A walk also stops at
    // pixels that earlier walks have changed, so this order is part of the rule being modelled.
    if (column) {
      backward();
      forward();
    } else {
      forward();
      backward();
    }
    for (int32_t i = 0; i < length; ++i) *pixels[size_t(i)] = buffer[size_t(n + i)];
  }
  Levels8 Run(Levels8 levels, const RectL& r) {
    // One buffer serves every row and column, so it is sized for the longer side. A walk that
    // leaves the line keeps its direction and does not come back in, so neither the 77 nor later
    // leftovers in the margins reach a pixel.
    buffer.assign(size_t(std::max(width, height)) + 2 * n, 77);
    for (int32_t y = r.bottom; y <= r.top; ++y) {
      std::vector<uint8_t*> line;
      for (int32_t x = r.x0; x <= r.x1; ++x) line.push_back(&levels[size_t(y) * width + x]);
      Line(line, false);
    }
    // Columns start from the levels the rows have written back, which is what turns a single pixel
    // into a square.
    for (int32_t x = r.x0; x <= r.x1; ++x) {
      std::vector<uint8_t*> line;
      for (int32_t y = r.bottom; y <= r.top; ++y) line.push_back(&levels[size_t(y) * width + x]);
      Line(line, true);
    }
    return levels;
  }
};

class MaskSpread : public TiledMaskTest {};

TEST_F(MaskSpread, PassesFollowTheirRules) {
  const int32_t w = 300, h = 280;
  const Levels8 blobs = Blobs(w, h, 12, 40, 10, 3), noise = Noise(w, h, 4);
  struct Case {
    const char* what;
    const Levels8* levels;
    bool grow;
    int32_t n, profile, flat;
    bool edge;
    int32_t edgeLevel;
    RectL rect;
  };
  // The fields go x0, top, x1, bottom with both ends included: {31, 200, 290, 17} is 260 columns
  // by 184 rows. Row 0 is the bottom one.
  const RectL whole = {0, h - 1, w - 1, 0};
  const Case cases[] = {
      {"grow, linear", &blobs, true, 10, 0, 0, false, 0, whole},
      {"grow, flat", &blobs, true, 25, MASK_PROFILE_FLAT, 0, false, 0, whole},
      {"grow, S-curve with a flat part", &blobs, true, 30, MASK_PROFILE_S_CURVE, 5, false, 0, whole},
      {"grow, quadratic, edge 255, inner rect", &blobs, true, 7, MASK_PROFILE_QUADRATIC, 0, true,
       255, {31, 200, 290, 17}},
      {"grow of noise", &noise, true, 6, 0, 0, true, 127, whole},
      {"walks past the ends of short lines", &blobs, true, 250, 0, 0, true, 200, {100, 120, 140, 60}},
      {"shrink, linear", &blobs, false, 10, 0, 0, false, 0, whole},
      {"shrink, flat, edge 0", &blobs, false, 12, MASK_PROFILE_FLAT, 0, true, 0, whole},
      {"shrink of noise, inner rect", &noise, false, 5, MASK_PROFILE_S_CURVE, 1, true, 60,
       {0, 150, 299, 149}},
      // Flat profiles (and flat parts as long as the count) take running extremes.
      {"flat grow of noise, edge 90", &noise, true, 4, MASK_PROFILE_FLAT, 0, true, 90, whole},
      {"flat part over the count, inner rect", &blobs, true, 9, 0, 9, false, 0, {5, 270, 222, 1}},
      {"flat past the ends of short lines", &noise, true, 250, MASK_PROFILE_FLAT, 0, true, 30,
       {100, 120, 140, 60}},
      {"flat shrink of noise, edge 200", &noise, false, 3, MASK_PROFILE_FLAT, 0, true, 200, whole},
      {"flat shrink, one column", &blobs, false, 40, MASK_PROFILE_FLAT, 0, false, 0,
       {150, 279, 150, 0}},
  };
  for (const Case& c : cases) {
    // Reference takes its pushed levels from the library's own table, so this test checks the
    // walks and not the weights; MaskProfile checks those against fixed numbers.
    MaskSpreadTable* table =
        ImgBlurWeights(c.grow ? MASK_TABLE_GROW : MASK_TABLE_SHRINK, c.n, c.profile, c.flat);
    ASSERT_NE(table, nullptr);
    Reference ref = {w, h, table, c.n, c.edge, uint8_t(c.edgeLevel), c.grow, {}};
    const Levels8 expected = ref.Run(*c.levels, c.rect);
    ImgFreeBlurWeights(table);
    const Levels8 got = AtThreadCounts(w, h, *c.levels, [&](ImageHeader* mask) {
      const auto pass = c.grow ? ImgMaskGrowPass : ImgMaskShrinkPass;
      return pass(nullptr, mask, c.n, c.profile, c.edge, c.edgeLevel, c.flat, &c.rect);
    });
    EXPECT_TRUE(got == expected) << c.what;
  }
}

// Rows and columns longer than a thread's block of lines go in several blocks a band.
TEST_F(MaskSpread, LongLinesGoInSeveralBlocks) {
  // The first size makes the rows long, the second the columns, so both directions have to split
  // their lines.
  for (const auto& [w, h] : {std::pair{8500, 300}, std::pair{300, 8500}}) {
    const Levels8 blobs = Blobs(w, h, 30, 60, 10, 5);
    const RectL whole = {0, h - 1, w - 1, 0};
    for (int32_t profile : {0, int32_t(MASK_PROFILE_FLAT)}) {
      MaskSpreadTable* table = ImgBlurWeights(MASK_TABLE_GROW, 6, profile, 0);
      ASSERT_NE(table, nullptr);
      Reference ref = {w, h, table, 6, true, 40, true, {}};
      const Levels8 expected = ref.Run(blobs, whole);
      ImgFreeBlurWeights(table);
      const Levels8 got = AtThreadCounts(w, h, blobs, [&](ImageHeader* mask) {
        // A null rect means the whole mask, so the result is compared with the reference run over
        // `whole`.
        return ImgMaskGrowPass(nullptr, mask, 6, profile, 1, 40, 0, nullptr);
      });
      EXPECT_TRUE(got == expected) << w << " x " << h << ", profile " << profile;
    }
  }
}

TEST_F(MaskSpread, CountsAndTypes) {
  const int32_t w = 40, h = 30;
  const Levels8 blobs = Blobs(w, h, 3, 8, 4, 9);
  // A single 255 pixel grown flat by n becomes a (2n + 1) square.
  Levels8 dot(size_t(w) * h, 0);
  dot[size_t(15) * w + 20] = 255;
  ImagePtr mask = MaskOf(w, h, dot);
  ASSERT_EQ(ImgMaskGrowPass(nullptr, mask.get(), 3, MASK_PROFILE_FLAT, 0, 0, 0, nullptr), 1);
  const Levels8 square = Levels(mask.get());
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // Here n is 3 and the dot is at (20, 15), so 255 fills columns 17 to 23 of rows 12 to 18, a
      // square of 7 by 7, and the rest stays 0.
      const bool inside = std::abs(x - 20) <= 3 && std::abs(y - 15) <= 3;
      ASSERT_EQ(square[size_t(y) * w + x], inside ? 255 : 0) << x << "," << y;
    }
  }
  // Counts of 0 or less change nothing; a count past the larger side acts as that side.
  for (int32_t count : {0, -5}) {
    mask = MaskOf(w, h, blobs);
    // The edge is on at level 0, so a count of -5 taken as 5 could darken the pixels at the rim.
    EXPECT_EQ(ImgMaskShrinkPass(nullptr, mask.get(), count, 0, 1, 0, 0, nullptr), 1);
    EXPECT_EQ(Levels(mask.get()), blobs);
  }
  ImagePtr held = MaskOf(w, h, blobs), largest = MaskOf(w, h, blobs);
  ASSERT_EQ(ImgMaskGrowPass(nullptr, held.get(), INT32_MAX, 0, 1, 99, 0, nullptr), 1);
  // w is the larger side, 40 against 30, so INT32_MAX has to give the same levels as a count of
  // 40.
  ASSERT_EQ(ImgMaskGrowPass(nullptr, largest.get(), w, 0, 1, 99, 0, nullptr), 1);
  EXPECT_EQ(Levels(held.get()), Levels(largest.get()));
  // Only 8-bit masks; a rect beside the mask changes nothing.
  ImagePtr grey(ImgCreate(IMG_GRAY8, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  EXPECT_EQ(ImgMaskGrowPass(nullptr, grey.get(), 2, 0, 0, 0, 0, nullptr), 0);
  mask = MaskOf(w, h, blobs);
  const RectL beside = {w + 5, h + 9, w + 9, h + 5};
  // A rect that misses the mask is a success with nothing to do, unlike the refused type above,
  // which answers 0. The edge level of 255 would show if the rect were moved onto the mask
  // instead.
  EXPECT_EQ(ImgMaskGrowPass(nullptr, mask.get(), 2, 0, 1, 255, 0, &beside), 1);
  EXPECT_EQ(Levels(mask.get()), blobs);
}

}  // namespace
