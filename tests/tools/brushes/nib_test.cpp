/*
 * Builds nibs and checks them at two depths: free builders such as NibBuildRound give the whole
 * grid, while CBrushNib::Build trims it and keeps it in m_nibImage. GetDabMask turns that image
 * into a mask one column and one row larger, using the transparency and dab position set before
 * the call. A build must come first, since an unbuilt nib gives no mask. Rebuild takes -1 for a
 * parameter to keep, while Build starts afresh and drops texture and transparency.
 */
#include "tools/brushes/brush_nib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/tools/brushes/nib_pixels.h"
#include "tests/tools/tools_env.h"

namespace {

using NibTest = ToolsTest;

// The levels are a set: they tell which values occur in the nib, not where or how often.
struct Built {
  int width, height;
  std::set<int> levels;
};

// Copies size and levels out while the local nib still lives. Without an image it returns zero
// sizes, so the caller's comparison fails instead of reading through null.
Built Build(int shape, int size, int flatness, int angle, int softness, int antiAlias,
            ImageHeader* source = nullptr) {
  CBrushNib nib;
  EXPECT_EQ(nib.Build(shape, source, size, flatness, angle, softness, antiAlias), 1);
  if (!nib.m_nibImage) return {0, 0, {}};
  const Pixels p = PixelsOf(nib.m_nibImage);
  return {nib.m_nibImage->width, nib.m_nibImage->height, std::set<int>(p.begin(), p.end())};
}

TEST_F(NibTest, ShapesAndTheirTrimmedSizes) {
  struct Case {
    const char* what;
    int shape, size, flatness, angle, softness, antiAlias;
    int width, height;  // -1: at most size + 2
    std::set<int> levels;  // empty: not checked
  };
  // In a round nib of 10 the corner pixel has x = y = 9, and 81 + 81 exceeds 10 x 10, so a 0
  // occurs beside 255. Flatness 50 leaves 8 x 50 / 100 = 4 pixels across, and a turn by 90 degrees
  // swaps the two sides.
  const Case cases[] = {
      {"round 1 hard", NIB_ROUND, 1, 0, 0, 0, 0, 1, 1, {255}},
      {"round 2: V = 127.5 everywhere", NIB_ROUND, 2, 0, 0, 0, 0, 2, 2, {255}},
      {"round 10 softness 0", NIB_ROUND, 10, 0, 0, 0, 0, 10, 10, {0, 255}},
      {"square 4 hard", NIB_SQUARE, 4, 0, 0, 0, 0, 4, 4, {255}},
      {"square 8 flatness 50", NIB_SQUARE, 8, 50, 0, 0, 0, 8, 4, {255}},
      {"square 8 flatness 50 at 90", NIB_SQUARE, 8, 50, 90, 0, 0, 4, 8, {255}},
  };
  for (const Case& c : cases) {
    const Built b = Build(c.shape, c.size, c.flatness, c.angle, c.softness, c.antiAlias);
    EXPECT_EQ(b.width, c.width) << c.what;
    EXPECT_EQ(b.height, c.height) << c.what;
    if (!c.levels.empty()) {
      EXPECT_EQ(b.levels, c.levels) << c.what;
    }
  }
}

TEST_F(NibTest, AntiAliasingGrowsTheGridByTwoAndShadesTheRim) {
  for (int size : {3, 10, 31}) {
    // The builder is called directly because it returns the untrimmed grid; the width after Build
    // can only be bounded. The profile may be null here since the softness is 0.
    ImagePtr grid(NibBuildRound(size, 0, 0, 0, 1, nullptr));
    EXPECT_EQ(grid->width, size + 2);
    const Built b = Build(NIB_ROUND, size, 0, 0, 0, 1);
    EXPECT_LE(b.width, size + 2);
    EXPECT_TRUE(std::any_of(b.levels.begin(), b.levels.end(), [](int v) { return v > 0 && v < 255; }))
        << size;
  }
}

TEST_F(NibTest, SquareGridSides) {
  const int sizes[] = {1, 2, 3, 4, 5, 10, 20};
  // In each pair the side has the parity of its size, so the block can sit centred: size 4 in side
  // 6 leaves one pixel all round.
  const int sides[] = {1, 2, 5, 6, 7, 14, 30};
  for (size_t i = 0; i < std::size(sizes); ++i) {
    EXPECT_EQ(NibSquareGridSide(sizes[i], 0), sides[i]) << sizes[i];
    EXPECT_EQ(NibSquareGridSide(sizes[i], 1), sides[i] + 2) << sizes[i];
    ImagePtr grid(NibBuildSquare(sizes[i], 0, 0, 0, 1));
    EXPECT_EQ(grid->width, sides[i] + 2);
  }
  ImagePtr grid(NibBuildSquare(4, 0, 0, 0, 0));
  EXPECT_EQ(grid->width, 6);  // the 4 x 4 block sits inside a 6 x 6 grid
}

TEST_F(NibTest, FullSoftnessFallsLinearlyFromTheCentre) {
  CBrushNib nib;
  ASSERT_EQ(nib.Build(NIB_ROUND, nullptr, 10, 0, 0, 100, 0), 1);
  // Nothing may have been trimmed, or row 4 and the columns below would name other pixels.
  ASSERT_EQ(nib.m_nibImage->width, 10);
  // Pixel (j, 4) lies |2j - 9| / 2 + 1/4 from the centre row's axis.
  const uint8_t* row = ImgPixelAddress(nib.m_nibImage, 0, 4);
  for (int j = 5; j < 10; ++j) {
    // Distances are doubled to stay whole; row 4 lies half a pixel off the middle of ten rows,
    // hence the 1. For j = 5 this is hypot(1, 1) / 10 = 0.141 and a level near 219, for j = 9 it
    // is 0.906 and near 24.
    const double r = std::hypot(2 * j - 9, 1) / 10.0;  // of the radius
    EXPECT_NEAR(row[j], 255 * (1 - r), 1.0) << j;
    if (j > 5) {
      EXPECT_LT(row[j], row[j - 1]);
    }
  }
  EXPECT_GE(row[5], 215);
}

TEST_F(NibTest, SoftProfile) {
  int32_t p[NIB_PROFILE_STEPS];
  for (int softness : {1, 25, 50, 100}) {
    NibSoftProfile(p, softness);
    for (int i = 0; i < NIB_PROFILE_STEPS; ++i) {
      // The index is the squared distance scaled to 255, so the root gives the share of the
      // radius.
      const double expected = std::min(255.0, std::trunc((1 - std::sqrt(i / 255.0)) * 25500 / softness));
      ASSERT_EQ(p[i], int(expected)) << softness << " " << i;
    }
  }
  NibSoftProfile(p, 50);
  // With softness 50 the factor is 510: entry 63 gives 256.5 and is held to 255, while entry 64
  // gives 254.5 and is the first to fall below.
  for (int i = 0; i <= 63; ++i) EXPECT_EQ(p[i], 255) << i;
  EXPECT_LT(p[64], 255);
  // A hard nib never makes the profile, which would divide by its softness.
  CBrushNib hard;
  ASSERT_EQ(hard.Build(NIB_ROUND, nullptr, 12, 0, 0, 0, 1), 1);
  EXPECT_EQ(hard.m_softProfile, nullptr);
}

// The round shape is stretched by 100 / (100 - flatness), which has no value at 100, so 99 is the
// largest flatness kept. Build and Rebuild must both hold it.
TEST_F(NibTest, FlatnessIsHeldBelow100) {
  CBrushNib flat, ninetyNine;
  ASSERT_EQ(flat.Build(NIB_ROUND, nullptr, 40, 100, 30, 0, 1), 1);
  ASSERT_EQ(ninetyNine.Build(NIB_ROUND, nullptr, 40, 99, 30, 0, 1), 1);
  EXPECT_EQ(flat.m_flatness, 99);
  EXPECT_EQ(PixelsOf(flat.m_nibImage), PixelsOf(ninetyNine.m_nibImage));
  ASSERT_EQ(flat.Rebuild(-1, nullptr, -1, 250, -1, -1, -1), 1);
  EXPECT_EQ(flat.m_flatness, 99);
}

TEST_F(NibTest, ImageNibAtItsOwnSizeIsTheSourceTrimmed) {
  // A 6 x 4 source with an empty border column and row.
  Pixels source(24, 0);
  // Each filled pixel gets its own value, at most 40 * 3 + 4 = 124, so a shifted or mirrored copy
  // would show. Row 0 and column 5 stay 0.
  for (int y = 1; y < 4; ++y)
    for (int x = 0; x < 5; ++x) source[size_t(y * 6 + x)] = uint8_t(40 * y + x);
  ImagePtr image(MaskOf(6, 4, source));
  CBrushNib nib;
  // Size 6 equals the larger side of the source, so nothing is scaled. GetSize goes on reporting 6
  // although trimming leaves 5 x 3.
  ASSERT_EQ(nib.Build(NIB_IMAGE, image.get(), 6, 0, 0, 0, 0), 1);
  int size;
  nib.GetSize(&size);
  EXPECT_EQ(size, 6);
  ASSERT_EQ(nib.m_nibImage->width, 5);
  ASSERT_EQ(nib.m_nibImage->height, 3);
  // The trimmed row was the bottom one, so nib row y is source row y + 1.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(ImgPixelAddress(nib.m_nibImage, x, y)[0], 40 * (y + 1) + x);
  // Scaled to 12 the larger side doubles; turned, the nib is the turning square.
  ASSERT_EQ(nib.Rebuild(-1, image.get(), 12, -1, -1, -1, -1), 1);
  nib.GetSize(&size);
  EXPECT_EQ(size, 12);
  ASSERT_EQ(nib.Rebuild(-1, image.get(), 12, 0, 30, -1, -1), 1);
  nib.GetSize(&size);
  // The 6 x 4 source becomes 12 x 8 at this size; its diagonal is 14.42, which gives 14 + 1 = 15.
  EXPECT_EQ(size, int(std::sqrt(12.0 * 12 + 8 * 8)) + 1);
  EXPECT_EQ(nib.Rebuild(-1, nullptr, 10, -1, -1, -1, -1), 0);  // no source: nothing changes
  EXPECT_EQ(nib.m_size, 12);
}

TEST_F(NibTest, DabMaskOpacityAndRect) {
  CBrushNib nib;
  ASSERT_EQ(nib.Build(NIB_SQUARE, nullptr, 4, 0, 0, 0, 0), 1);
  int w, h;
  ASSERT_EQ(nib.GetMaskSize(&w, &h), 1);
  // One more than the nib's 4 pixels in each direction, which leaves room for a dab shifted by
  // part of a pixel.
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 5);
  const int transparencies[] = {0, 10, 50, 100};
  const int levels[] = {255, 229, 127, 0};  // (100 - t) x 255 / 100
  for (size_t i = 0; i < std::size(levels); ++i) {
    nib.SetTransparency(transparencies[i]);
    ImageHeader* dab;
    RectL rect;
    ASSERT_EQ(nib.GetDabMask(&dab, &rect), 1);
    // Pixel (1, 1) lies inside the square, where the nib is 255, so only the transparency decides
    // the level: 90 x 255 / 100 = 229.5 is cut to 229.
    EXPECT_EQ(ImgPixelAddress(dab, 1, 1)[0], levels[i]) << transparencies[i];
    EXPECT_EQ(rect.x0, 0);
    EXPECT_EQ(rect.bottom, 0);
    // The edges are inclusive: 0 to 3 are the nib's 4 pixels. With anti-aliasing on, the rectangle
    // takes in the spare column and row and ends at 4.
    EXPECT_EQ(rect.x1, 3);
    EXPECT_EQ(rect.top, 3);
  }
  nib.SetAntiAlias(1);
  ImageHeader* dab;
  RectL rect;
  ASSERT_EQ(nib.GetDabMask(&dab, &rect), 1);
  EXPECT_EQ(rect.x1, 4);
  EXPECT_EQ(rect.top, 4);
  CBrushNib none;
  EXPECT_EQ(none.GetDabMask(&dab, &rect), 0);
  EXPECT_EQ(none.GetMaskSize(&w, &h), 0);
}

TEST_F(NibTest, DabMaskIsRecomputedOnlyWhenSomethingChanged) {
  CBrushNib nib;
  ASSERT_EQ(nib.Build(NIB_ROUND, nullptr, 6, 0, 0, 0, 1), 1);
  nib.SetTransparency(20);
  ImageHeader* dab;
  ASSERT_EQ(nib.GetDabMask(&dab, nullptr), 1);
  // A mark in the mask stays as long as nothing asks for a new one.
  uint8_t* mark = ImgPixelAddress(dab, 0, 0);
  *mark = 77;
  // These setters repeat the values already held, so none of them may mark the mask as out of
  // date.
  nib.SetTransparency(20);
  nib.SetSoftness(0);
  nib.SetAntiAlias(1);
  nib.SetDabPosition(0, 0, 0, 0);
  ASSERT_EQ(nib.GetDabMask(&dab, nullptr), 1);
  EXPECT_EQ(*mark, 77);
  // A change of one percent is enough to have the mask computed again. The mark is read through
  // the first pointer, so the check relies on the nib reusing its mask buffer.
  nib.SetTransparency(21);
  ASSERT_EQ(nib.GetDabMask(&dab, nullptr), 1);
  EXPECT_NE(*mark, 77);
}

TEST_F(NibTest, AnUnshiftedDabKeepsNothingOfAShiftedOne) {
  CBrushNib nib;
  ASSERT_EQ(nib.Build(NIB_SQUARE, nullptr, 4, 0, 0, 0, 1), 1);
  ImageHeader* dab;
  // 128 of 256 is half a pixel, which spreads the square into the spare column w and row h.
  nib.SetDabPosition(0, 0, 128, 128);
  ASSERT_EQ(nib.GetDabMask(&dab, nullptr), 1);
  const int w = nib.m_nibImage->width, h = nib.m_nibImage->height;
  int spill = 0;
  for (int y = 0; y <= h; ++y) spill += ImgPixelAddress(dab, w, y)[0];
  // Without any spill the zeros checked below would prove nothing.
  ASSERT_GT(spill, 0);
  nib.SetDabPosition(0, 0, 0, 0);
  ASSERT_EQ(nib.GetDabMask(&dab, nullptr), 1);
  for (int y = 0; y <= h; ++y) EXPECT_EQ(ImgPixelAddress(dab, w, y)[0], 0) << y;
  for (int x = 0; x <= w; ++x) EXPECT_EQ(ImgPixelAddress(dab, x, h)[0], 0) << x;
}

TEST_F(NibTest, BuildDropsTheTextureAndRebuildKeepsEverythingElse) {
  ImagePtr texture(MaskOf(2, 2, {255, 0, 0, 255}));
  CBrushNib nib;
  ASSERT_EQ(nib.Build(NIB_ROUND, nullptr, 8, 20, 10, 50, 1), 1);
  nib.SetTexture(texture.get());
  nib.SetTextureCoreDepth(100);
  nib.SetTransparency(30);
  ASSERT_NE(nib.m_texture, nullptr);
  // With -1 throughout, the nib is made again from its own values, and what was set after Build
  // must survive as well.
  ASSERT_EQ(nib.Rebuild(-1, nullptr, -1, -1, -1, -1, -1), 1);
  EXPECT_NE(nib.m_texture, nullptr);
  EXPECT_EQ(nib.m_transparency, 30);
  EXPECT_EQ(nib.m_textureCoreDepth, 100);
  EXPECT_EQ(nib.m_size, 8);
  EXPECT_EQ(nib.m_flatness, 20);
  EXPECT_EQ(nib.m_angle, 10);
  EXPECT_EQ(nib.m_softness, 50);
  EXPECT_EQ(nib.m_antiAlias, 1);
  ASSERT_EQ(nib.Rebuild(-1, nullptr, 16, -1, -1, -1, -1), 1);
  int w, h;
  nib.GetMaskSize(&w, &h);
  // The mask has to follow the new nib size, or a dab would be written into one made for size 8.
  EXPECT_EQ(w, nib.m_nibImage->width + 1);
  ASSERT_EQ(nib.Build(NIB_ROUND, nullptr, 8, 0, 0, 0, 1), 1);
  EXPECT_EQ(nib.m_texture, nullptr);
  EXPECT_EQ(nib.m_transparency, 0);
  EXPECT_EQ(nib.m_textureCoreDepth, 0);
  EXPECT_EQ(nib.Build(NIB_ROUND, nullptr, 0, 0, 0, 0, 1), 0);  // below size 1: no nib
  EXPECT_EQ(nib.m_nibImage, nullptr);
}

}  // namespace
