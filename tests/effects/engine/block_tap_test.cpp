// Block, scatter and soften effects, and the directional blur by its tap list.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/engine/block_effects.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/tap_blur.h"
#include "engine_test_util.h"

// Kept outside the unnamed namespace so that the comparison of two vectors finds it by
// argument-dependent lookup on FxTap.
inline bool operator==(const FxTap& a, const FxTap& b) {
  return a.dx == b.dx && a.dy == b.dy && a.weight == b.weight;
}

namespace {

TEST(BlockEffects, NeutralSettingsAreIdentities) {
  const ColorRec none = {};
  for (int32_t type : {IMG_RGB24, IMG_CMYK32, IMG_GRAY8}) {
    auto src = Grid(type, 41, 33, 16, 16);
    FillRandom(src->image(), uint32_t(type));
    const Bytes in = ReadAll(src->image());
    // All four descriptors exist before the first turn, but each gets an owner only in its own
    // turn. The check is therefore an EXPECT, which carries on after a failure, where leaving the
    // loop would leak the rest.
    for (EffectDesc* made : {FxMakeBlockRepeat(type, 1, 1), FxMakeBlockShrink(type, 1, 0),
                             FxMakeScatter(type, 1, 1), FxMakeSoftenTint(type, 0, 0, none)}) {
      DescPtr desc(made);
      EXPECT_EQ(Apply(desc.get(), src->image()), in) << "id " << desc->id << " type " << type;
    }
  }
}

TEST(BlockEffects, RepeatShowsReducedCopies) {
  ImagePtr src = Strip(IMG_GRAY8, 4, 4);
  Bytes in(16);
  for (int32_t i = 0; i < 16; ++i) in[i] = uint8_t(i);
  WriteAll(src.get(), in);
  DescPtr desc(FxMakeBlockRepeat(IMG_GRAY8, 2, 2));
  const Bytes out = Apply(desc.get(), src.get());
  // Each copy takes every second pixel and is 2 by 2 in size. The output at x = 3, y = 1 reads 2 *
  // 1 * 4 + 2 * 1, which is input 10.
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(out[y * 4 + x], in[2 * (y % 2) * 4 + 2 * (x % 2)]);
}

TEST(BlockEffects, TintFillsAndSoftenKeepsFlatAreas) {
  ColorRec tint = {};
  tint.comp[0] = 10;
  tint.comp[1] = 20;
  tint.comp[2] = 30;
  auto src = Grid(IMG_RGB24, 30, 20, 16, 16);
  FillRandom(src->image(), 3);
  // At a tint of 100 nothing of the source is left, so the soften value cannot show and every
  // pixel must equal the tint exactly.
  DescPtr full(FxMakeSoftenTint(IMG_RGB24, 100, 40, tint));
  const Bytes out = Apply(full.get(), src->image());
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], tint.comp[i % 3]) << i;
  DescPtr over(FxMakeSoftenTint(IMG_RGB24, 250, 900, tint));  // held to 100 and 100
  EXPECT_EQ(Apply(over.get(), src->image()), out);
  ImagePtr flat = Strip(IMG_GRAY8, 9, 9);
  WriteAll(flat.get(), Bytes(81, 77));
  DescPtr soften(FxMakeSoftenTint(IMG_GRAY8, 0, 100, tint));
  EXPECT_EQ(Apply(soften.get(), flat.get()), Bytes(81, 77));
}

TEST(BlockEffects, ScatterRunsDifferAndStayNearby) {
  auto src = Grid(IMG_GRAY8, 40, 40, 16, 16);
  FillRandom(src->image(), 4);
  DescPtr desc(FxMakeScatter(IMG_GRAY8, 5, 5));
  // The random sequence is shared state that goes on from one run to the next. Two runs after one
  // seeding therefore differ, and seeding again with the same value repeats the first.
  FxRandomSeed(1);
  const Bytes first = Apply(desc.get(), src->image());
  const Bytes second = Apply(desc.get(), src->image());
  EXPECT_NE(first, second);
  FxRandomSeed(1);
  EXPECT_EQ(Apply(desc.get(), src->image()), first);
}

// The Part's tap construction, step by step, for comparison.
std::vector<FxTap> ReferenceTaps(int32_t angle, int32_t length) {
  // The remainder keeps the sign of the angle, so 180 is added before the second one: -100000
  // leaves -100 and becomes 80. The grid has room for the line plus a margin for the neighbours
  // each point touches.
  const int32_t g = ((angle % 180) + 180) % 180, side = length + 4;
  std::vector<int64_t> grid(size_t(side) * side);
  // Positions are in 1024ths of a cell, with 0.5 added so that the later truncation rounds. Beyond
  // 90 degrees the cosine is negative, so the line starts at the right and runs left; the sine is
  // never negative here, so y always starts at 2.
  double x = 1024.0 * (g <= 90 ? 2 : length + 2) + 0.5, y = 1024.0 * 2 + 0.5;
  int32_t cx = 0, cy = 0;
  for (int32_t i = 0; i <= length; ++i) {
    const int32_t ix = int32_t(x), iy = int32_t(y);
    const int32_t fx = ix & 1023, fy = iy & 1023, px = ix >> 10, py = iy >> 10;
    // Shares each point among four cells by its fraction, and the last cell takes the remainder,
    // so every point adds exactly 1 << 20. For fx = 512 and fy = 0 the right neighbour gets 512 *
    // 1023 = 523776 and the cell itself 524800.
    const int64_t a = fx * (1023 - fy), b = fx * fy, c = fy * (1023 - fx);
    grid[size_t(py) * side + px + 1] += a;
    grid[size_t(py + 1) * side + px + 1] += b;
    grid[size_t(py + 1) * side + px] += c;
    grid[size_t(py) * side + px] += (1 << 20) - a - b - c;
    // The cell of the middle point becomes the origin of the tap offsets.
    if (i == length / 2) cx = px, cy = py;
    x += 1024.0 * std::cos(g * M_PI / 180);
    y += 1024.0 * std::sin(g * M_PI / 180);
  }
  std::vector<FxTap> taps;
  // The rounding sequence depends on the length alone, so equal settings give equal taps. Length
  // 10 starts from 11, the seed checked in the test below.
  uint64_t s = uint64_t(length + 1);
  for (int32_t r = 0; r < side; ++r)
    for (int32_t c = 0; c < side; ++c) {
      const int64_t cell = grid[size_t(r) * side + c];
      // Empty cells are skipped before the generator moves on. Drawing a bit for them too would
      // shift the bits of all later cells.
      if (!cell) continue;
      s = (s * 29773421 + 12345) % (1u << 27);
      // A set bit adds one whole unit after the shift: a cell of 1 << 20 gives 1024 or 1025.
      const int32_t w = int32_t((cell + 1024 * ((s >> 26) & 1)) >> 10);
      if (w) taps.push_back({c - cx, r - cy, w});
    }
  return taps;
}

std::vector<FxTap> TapsOf(int32_t angle, int32_t length) {
  DescPtr desc(FxMakeDirectionalBlur(IMG_GRAY8, angle, length, 0, nullptr));
  int32_t count;
  const FxTap* taps = FxTapList(desc.get(), &count);
  // The taps are copied out while the descriptor still exists, as it is released on return.
  return std::vector<FxTap>(taps, taps + count);
}

TEST(TapBlur, TapsFollowTheAngleAndLength) {
  // The rounding generator seeded with 11 gives the bits 0, 0, 1, 0, 1 first.
  uint32_t s = 11;
  std::vector<int> bits;
  for (int i = 0; i < 5; ++i) {
    // The product may wrap at 32 bits without harm, since only the lowest 27 bits are kept.
    s = (s * 29773421u + 12345u) & ((1u << 27) - 1);
    bits.push_back(int(s >> 26) & 1);
  }
  EXPECT_EQ(bits, (std::vector<int>{0, 0, 1, 0, 1}));
  for (int32_t length : {1, 2, 10, 37}) {
    for (int32_t angle : {0, 17, 45, 90, 91, 135, 179}) {
      const std::vector<FxTap> taps = TapsOf(angle, length);
      EXPECT_TRUE(taps == ReferenceTaps(angle, length)) << angle << " " << length;
      EXPECT_TRUE(taps == TapsOf(angle, length)) << "the same in every run";
      EXPECT_TRUE(TapsOf(angle + 180, length) == taps) << angle;
      EXPECT_TRUE(TapsOf(angle - 360, length) == taps) << angle;
    }
  }
  // Angles count modulo 180, negative ones included: -90 and -450 both come to 90.
  EXPECT_TRUE(TapsOf(-90, 10) == TapsOf(90, 10));
  EXPECT_TRUE(TapsOf(-450, 10) == TapsOf(90, 10));
  EXPECT_TRUE(TapsOf(-100000, 10) == TapsOf(80, 10));
  EXPECT_TRUE(TapsOf(0, 5000) == TapsOf(0, FX_TAP_MAX_LENGTH));
  EXPECT_TRUE(TapsOf(0, 0).empty());
}

TEST(TapBlur, LengthZeroChangesNothing) {
  auto src = Grid(IMG_RGB24, 30, 30, 16, 16);
  FillRandom(src->image(), 5);
  DescPtr desc(FxMakeDirectionalBlur(IMG_RGB24, 30, 0, 0, nullptr));
  EXPECT_EQ(Apply(desc.get(), src->image()), ReadAll(src->image()));
}

// Edge mode 0 averages the taps inside the bounds only; mode 1 puts the colour in for the others.
TEST(TapBlur, EdgeModesAtTheBorder) {
  ImagePtr src = Strip(IMG_GRAY8, 20, 5);
  Bytes in(100);
  for (int32_t i = 0; i < 100; ++i) in[i] = uint8_t(10 * (i % 20));
  WriteAll(src.get(), in);
  const std::vector<FxTap> taps = TapsOf(0, 6);
  // Works out the expected pixel of row 2. Looking at dx alone is enough, because at angle 0 the
  // taps lie in one row, and only the left border needs a test, as the columns checked stop at 9
  // of 20. With fill, outside taps count as 200, a value the row itself never reaches.
  auto average = [&](int32_t x, bool fill) {
    int32_t sum = 0, weight = 0;
    for (const FxTap& t : taps) {
      const int32_t sx = x + t.dx;
      if (sx < 0) {
        if (fill) sum += t.weight * 200, weight += t.weight;
        continue;
      }
      sum += t.weight * in[2 * 20 + sx];
      weight += t.weight;
    }
    return sum / weight;
  };
  DescPtr inside(FxMakeDirectionalBlur(IMG_GRAY8, 0, 6, 0, nullptr));
  const ColorRec grey = ClrPlain(CLR_GRAY, 200, 0, 0, 0);
  DescPtr filled(FxMakeDirectionalBlur(IMG_GRAY8, 0, 6, 1, &grey));
  const Bytes a = Apply(inside.get(), src.get()), b = Apply(filled.get(), src.get());
  for (int32_t x : {0, 1, 2, 9}) {
    EXPECT_EQ(a[2 * 20 + x], average(x, false)) << x;
    EXPECT_EQ(b[2 * 20 + x], average(x, true)) << x;
  }
}

TEST(TapBlur, MasksWeighColoursAndBlurTheMask) {
  ImagePtr src = Strip(IMG_GRAY8, 24, 9);
  ImagePtr dst = Strip(IMG_GRAY8, 24, 9);
  Bytes in(24 * 9), cover(24 * 9, 0);
  for (int32_t i = 0; i < 24 * 9; ++i) {
    in[i] = i % 24 < 12 ? 40 : 240;
    cover[i] = i % 24 < 12 ? 255 : 0;  // only the dark half counts
  }
  WriteAll(src.get(), in);
  WriteAll(dst.get(), Bytes(24 * 9, 7));
  ImagePtr mask = Strip(IMG_MASK8, 24, 9);
  WriteAll(mask.get(), cover);
  // The mask's pointer is released into the call, so the image and not the smart pointer holds it
  // from here on.
  ImgSetMask(nullptr, nullptr, src.get(), mask.release(), nullptr);
  ImgSetMask(nullptr, nullptr, dst.get(), Strip(IMG_MASK8, 24, 9).release(), nullptr);
  DescPtr desc(FxMakeDirectionalBlur(IMG_GRAY8, 0, 8, 2, nullptr));
  FxTapSelectKernel(desc.get(), dst.get(), src.get());
  EXPECT_EQ(desc->rowKernel, nullptr);
  ASSERT_EQ(FxRunWhole(dst.get(), src.get(), desc.get(), nullptr), FX_DONE);
  const Bytes colour = ReadAll(dst.get()), out = ReadAll(dst->mask);
  // Row 4 is looked at in three places: column 2 deep in the covered half, column 12 just past the
  // edge, whose taps reach both halves, and column 23, where no tap reaches back to column 11.
  const int32_t row = 4 * 24;
  EXPECT_EQ(colour[row + 12], 40) << "only covered taps give the colour";
  EXPECT_EQ(colour[row + 23], 7) << "no covered tap: the colour stays";
  EXPECT_EQ(out[row + 2], 255);
  EXPECT_EQ(out[row + 23], 0);
  EXPECT_GT(out[row + 12], 0);
  EXPECT_LT(out[row + 12], 255) << "the mask is blurred across its edge";
  // Selecting again without a source clears the whole-image routine, so the choice made earlier
  // does not stay in the descriptor.
  FxTapSelectKernel(desc.get(), dst.get(), nullptr);
  EXPECT_EQ(desc->wholeImage, nullptr);
}

}  // namespace
