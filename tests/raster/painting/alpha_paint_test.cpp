// Painting into an image together with its alpha mask image: the alpha paint kernels on known
// values, and paints through a mask image that raise the alpha, directly and through conversion.
#include "raster/kernels/alpha_paint.h"

#include <gtest/gtest.h>

#include "raster/kernels/merge_codes.h"
#include "raster/kernels/paint_tables.h"
#include "raster/painting/paint_region.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/std_palettes.h"
#include "tests/raster/painting/paint_fixture.h"

namespace painting_test {
namespace {

// The first two tests call the alpha paint kernels directly on small arrays and check both the
// colour bytes and the alpha they leave. The others paint whole images through ImgPaintImageMasked
// and ImgPaintAlphaRegion, where an image and its alpha mask image change together. Throughout,
// coverage raises the alpha, and the lower the old alpha, the more the new colour counts. Return
// values matter too: a missing alpha image gives 0, while one of another size gives 1 and paints
// nothing.
class AlphaPaint : public PaintTest {};

// One pixel's input and result: d is the byte already there, a its alpha, k the colour laid on, m
// the merged value handed in as the painted line, and c the constant coverage.
struct AlphaCase {
  bool mode;  // a merge code other than 0
  uint8_t d, a, k, m, c;
  uint8_t expectedD, expectedA;
};

TEST_F(AlphaPaint, KernelsLayTheColourByCoverageAndAlpha) {
  // First case: the alpha becomes 100 + 155 * 128 / 255 = 178, and the byte moves from 40 toward
  // 200 by 128 / 178, giving 155. With a merge code the colour is first drawn toward m by the old
  // alpha: 200 - 150 * 100 / 255 = 141. The same step from 40 toward 141 then gives 112.
  const AlphaCase cases[] = {
      {false, 40, 100, 200, 0, 128, 155, 178},
      {false, 40, 0, 200, 0, 255, 200, 255},    // over nothing: the colour
      {false, 40, 255, 200, 0, 255, 200, 255},
      {false, 40, 255, 200, 0, 1, 40, 255},
      {true, 40, 100, 200, 50, 128, 112, 178},
      {true, 40, 0, 200, 50, 255, 200, 255},    // nothing underneath: the colour
      {true, 40, 255, 200, 50, 255, 50, 255},   // fully underneath: the merge result
      {true, 40, 100, 200, 50, 255, 141, 255},
      {false, 40, 100, 200, 50, 0, 40, 100},    // no coverage: untouched
      {true, 40, 100, 200, 50, 0, 40, 100},
  };
  const AlphaPaintKernel over[] = {AlphaPaintOver8, AlphaPaintOver24, AlphaPaintOver32};
  const AlphaPaintKernel mode[] = {AlphaPaintMode8, AlphaPaintMode24, AlphaPaintMode32};
  const int bytes[] = {1, 3, 4};
  for (const auto& c : cases) {
    // f picks the kernel and its pixel size together, so the three arrays must keep the same
    // order.
    for (int f = 0; f < 3; ++f) {
      uint8_t line[4], painted[4], alpha = c.a;
      // All channels get the same value, so one expected byte serves for 1, 3 and 4 bytes per
      // pixel.
      for (int i = 0; i < 4; ++i) {
        line[i] = c.d;
        painted[i] = c.m;
      }
      const ColorRec color = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {c.k, c.k, c.k, c.k}};
      const KernelCoverage cov = {nullptr, nullptr, c.c};
      (c.mode ? mode : over)[f](line, painted, &alpha, 1, &color, &cov);
      for (int i = 0; i < bytes[f]; ++i) {
        EXPECT_EQ(line[i], c.expectedD) << "bytes " << bytes[f] << " d " << int(c.d) << " a "
                                        << int(c.a) << " c " << int(c.c) << " mode " << c.mode;
      }
      EXPECT_EQ(alpha, c.expectedA);
    }
  }
}

TEST_F(AlphaPaint, CoverageComesFromTheRowsAndTheConstant) {
  // One row and the constant: p[k][r0]; two rows: k r0 r1 / 65025 rounded. Over an alpha of 0
  // the alpha becomes the coverage.
  const uint8_t r0[2] = {255, 128}, r1[2] = {128, 255};
  const ColorRec color = Gray(200);
  uint8_t line[2] = {0, 0}, alpha[2] = {0, 0};
  // 255 * 128 / 255 = 128 for the first pixel and 128 * 128 / 255 = 64 for the second.
  const KernelCoverage one = {r0, nullptr, 128};
  AlphaPaintOver8(line, line, alpha, 2, &color, &one);
  EXPECT_EQ(alpha[0], 128);
  EXPECT_EQ(alpha[1], 64);
  uint8_t line2[2] = {0, 0}, alpha2[2] = {0, 0};
  // With the constant at 255 only the rows count. Each pixel has one 255 and one 128, so both come
  // to 128 whichever row holds the lower byte.
  const KernelCoverage two = {r0, r1, 255};
  AlphaPaintOver8(line2, line2, alpha2, 2, &color, &two);
  EXPECT_EQ(alpha2[0], 128);
  EXPECT_EQ(alpha2[1], 128);

  uint8_t bits = 0, alpha3[3] = {0, 7, 200};
  // A coverage of 1 still gives 255: the opaque kernel sets the alpha outright instead of adding
  // to it in proportion.
  const KernelCoverage none = {nullptr, nullptr, 1};
  AlphaPaintOpaque(&bits, &bits, alpha3, 3, &color, &none);
  EXPECT_EQ(alpha3[0], 255);
  EXPECT_EQ(alpha3[1], 255);
  EXPECT_EQ(alpha3[2], 255);
}

TEST_F(AlphaPaint, PaintsThroughAMaskAndRaisesTheAlpha) {
  auto grid = Grid(IMG_GRAY8, 12, 4, 8, 4);
  auto alpha = Grid(IMG_MASK8, 12, 4, 8, 4);
  auto mask = Grid(IMG_MASK8, 12, 4, 8, 4);
  FillBytes(grid->image(), 40);
  // The two patterns give every pairing: column 0 is uncovered over alpha 0, column 1 covered over
  // 0, column 6 uncovered over 255, and column 7 covered over 255.
  for (int32_t x = 0; x < 12; ++x) {
    for (int32_t y = 0; y < 4; ++y) {
      *Px(alpha->image(), x, y) = x < 6 ? 0 : 255;
      *Px(mask->image(), x, y) = x % 3 == 0 ? 0 : 255;
    }
  }
  const ColorRec color = Gray(200);
  ASSERT_EQ(ImgPaintImageMasked(ctx_, grid->image(), alpha->image(), 0, 0, 12, 4, mask->image(),
                                0, 0, &color),
            1);
  for (int32_t x = 0; x < 12; ++x) {
    const bool covered = x % 3 != 0;
    EXPECT_EQ(*Px(grid->image(), x, 1), covered ? 200 : 40) << x;
    EXPECT_EQ(*Px(alpha->image(), x, 1), covered ? 255 : (x < 6 ? 0 : 255)) << x;
  }
  // Without an alpha image this call refuses with 0.
  EXPECT_EQ(ImgPaintImageMasked(ctx_, grid->image(), nullptr, 0, 0, 12, 4, mask->image(), 0, 0,
                                &color),
            0);
}

TEST_F(AlphaPaint, MergeCodesApplyWhereTheAlphaShowsSomething) {
  auto grid = Grid(IMG_GRAY8, 4, 1, 4, 1);
  auto alpha = Grid(IMG_MASK8, 4, 1, 4, 1);
  FillBytes(grid->image(), 40);
  const uint8_t levels[4] = {0, 255, 0, 255};
  for (int32_t x = 0; x < 4; ++x) *Px(alpha->image(), x, 0) = levels[x];
  const ColorRec color = Gray(200);
  ASSERT_EQ(ImgPaintAlphaRegion(ctx_, grid->image(), alpha->image(), 0, 0, 0, 4, 1, nullptr,
                                nullptr, nullptr, nullptr, &color, MERGE_MULTIPLY),
            1);
  // The expected value comes from the ordinary paint table, run on a single pixel of 40 with the
  // same code and no coverage.
  uint8_t multiplied = 40;
  PaintArgs args = {nullptr, 0, color};
  ImgPaintTable(IMG_GRAY8, 8, MERGE_MULTIPLY)[COV_NONE](&args, 1, &multiplied, nullptr);
  // If multiplying left 40 unchanged, the check below could not tell a merged pixel from an
  // untouched one.
  ASSERT_NE(multiplied, 40);
  for (int32_t x = 0; x < 4; ++x) {
    // Where the alpha was 0 there is nothing to merge with, so the plain 200 is stored; where it
    // was 255 the full merge result is.
    EXPECT_EQ(*Px(grid->image(), x, 0), levels[x] ? multiplied : 200) << x;
    EXPECT_EQ(*Px(alpha->image(), x, 0), 255) << x;
  }
}

TEST_F(AlphaPaint, PalettedImagesGoThroughTheirColours) {
  PaletteRec* palette = PalCreate(PAL_STD236, 0);
  ImageHeader* header = ImgWrapBufferPaletted(palette, 8, 2, 8, 1, 0, 0, nullptr);
  GridImage grid(header, 8, 2);
  auto alpha = Grid(IMG_MASK8, 8, 2, 8, 2);
  const ColorRec red = Rgb(255, 0, 0);
  ASSERT_EQ(ImgPaintAlphaRegion(ctx_, header, alpha->image(), 0, 0, 0, 8, 2, nullptr, nullptr,
                                nullptr, nullptr, &red, MERGE_NORMAL),
            1);
  for (int32_t x = 0; x < 8; ++x) {
    // The image stores palette indices, so the painted red has to come back as its index in the
    // standard palette.
    EXPECT_EQ(*Px(header, x, 0), PalStdIndex(255, 0, 0)) << x;
    EXPECT_EQ(*Px(alpha->image(), x, 0), 255) << x;
  }
  PalFree(palette);
}

TEST_F(AlphaPaint, BitImagesRaiseTheAlphaWhereverARunPasses) {
  auto grid = Grid(IMG_BITS1, 12, 1, 8, 1);
  auto alpha = Grid(IMG_MASK8, 12, 1, 8, 1);
  auto mask = Grid(IMG_MASK8, 12, 1, 8, 1);
  // A coverage of 128 is partial, but a bit can only be set or clear. Pixels 3 to 11 are therefore
  // set whole and their alpha goes to 255, not to 128.
  for (int32_t x = 0; x < 12; ++x) *Px(mask->image(), x, 0) = x < 3 ? 0 : 128;
  const ColorRec white = {CLR_BW, CLR_KIND_PLAIN, nullptr, {1, 0, 0, 0}};
  ASSERT_EQ(ImgPaintImageMasked(ctx_, grid->image(), alpha->image(), 0, 0, 12, 1, mask->image(),
                                0, 0, &white),
            1);
  for (int32_t x = 0; x < 12; ++x) {
    EXPECT_EQ(Bit(grid->image(), x, 0), x >= 3) << x;
    EXPECT_EQ(*Px(alpha->image(), x, 0), x >= 3 ? 255 : 0) << x;
  }
}

TEST_F(AlphaPaint, AnAlphaImageOfAnotherSizePaintsNothing) {
  auto grid = Grid(IMG_GRAY8, 8, 2, 8, 2);
  auto alpha = Grid(IMG_MASK8, 7, 2, 8, 2);
  const ColorRec color = Gray(200);
  // The alpha image is 7 wide against 8. The call still returns 1, so only the pixels show that
  // nothing was painted.
  EXPECT_EQ(ImgPaintAlphaRegion(ctx_, grid->image(), alpha->image(), 0, 0, 0, 8, 2, nullptr,
                                nullptr, nullptr, nullptr, &color, MERGE_NORMAL),
            1);
  EXPECT_EQ(Bytes(grid->image()), std::vector<uint8_t>(16, 0));
}

}  // namespace
}  // namespace painting_test
