// Alpha-mask merges: the alpha kernels' arithmetic, and composites into a destination that
// carries an alpha mask image.
#include "raster/kernels/alpha_merge.h"

#include <gtest/gtest.h>

#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/kernels/merge_codes.h"
#include "tests/raster/composite/comp_test_util.h"

namespace {

using AlphaTest = EngineTest;

TEST(AlphaKernels, PartialCoverageOverPartialAlpha) {
  // s = 200, merged 100, d = 50, a = 128, coverage 128 (a constant or one row at full opacity).
  struct Case {
    AlphaMergeKernel kernel;
    int bytes;
    uint8_t want;
  };
  const Case cases[] = {
      {AlphaMergeMode8, 1, 116}, {AlphaMergeMode24, 3, 116}, {AlphaMergeMode32, 4, 116},
      {AlphaOver8, 1, 150},      {AlphaOver24, 3, 150},      {AlphaOver32, 4, 150},
  };
  const uint8_t half = 128;
  for (const Case& c : cases) {
    for (const KernelCoverage& cov : {KernelCoverage{nullptr, nullptr, 128},
                                      KernelCoverage{&half, nullptr, 255}}) {
      uint8_t dst[4] = {50, 50, 50, 50}, merged[4] = {100, 100, 100, 100};
      uint8_t src[4] = {200, 200, 200, 200}, alpha = 128;
      c.kernel(dst, merged, &alpha, src, 1, &cov);
      for (int k = 0; k < c.bytes; ++k) EXPECT_EQ(dst[k], c.want) << c.bytes << " bytes";
      EXPECT_EQ(alpha, 192);
    }
  }
}

TEST(AlphaKernels, FullAndNoCoverage) {
  for (AlphaMergeKernel kernel : {AlphaMergeMode8, AlphaOver8}) {
    // Over an empty destination the source alone shows; over a full one the merged value.
    for (const auto& [a, want] : {std::pair{0, 200}, std::pair{255, kernel == AlphaOver8 ? 200 : 100}}) {
      uint8_t dst = 50, merged = 100, src = 200, alpha = uint8_t(a);
      const KernelCoverage full = {nullptr, nullptr, 255};
      kernel(&dst, &merged, &alpha, &src, 1, &full);
      EXPECT_EQ(dst, want);
      EXPECT_EQ(alpha, 255);
    }
    uint8_t dst = 50, merged = 100, src = 200, alpha = 77, zero = 0;
    const KernelCoverage none = {&zero, nullptr, 255};
    kernel(&dst, &merged, &alpha, &src, 1, &none);
    EXPECT_EQ(dst, 50);
    EXPECT_EQ(alpha, 77);
  }
}

TEST_F(AlphaTest, MaskedCompositeLaysTheSourceOverTheAlpha) {
  ImagePtr dst = MakeImage(IMG_GRAY8, 4, 2);
  ImagePtr alpha = MakeImage(IMG_MASK8, 4, 2);
  ImagePtr src = MakeImage(IMG_GRAY8, 4, 2);
  FillImage(dst.get(), [](int, int, uint8_t* p) { *p = 50; });
  FillImage(src.get(), [](int, int, uint8_t* p) { *p = 200; });
  FillImage(alpha.get(), [](int x, int, uint8_t* p) { *p = x < 2 ? 0 : 255; });
  // ADD where the alpha is full: 50 + 200; where it is empty the source alone.
  ASSERT_EQ(ImgCompositeMasked(nullptr, dst.get(), 0, 0, 4, 2, alpha.get(), 0, src.get(), 0, 0,
                               MERGE_ADD),
            1);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(*Px(dst.get(), x, 1), x < 2 ? 200 : 250);
    EXPECT_EQ(*Px(alpha.get(), x, 1), 255);
  }

  // Converted on the way: B, G, R over an empty CMYK destination gives the source's ink.
  ImagePtr cmyk = MakeImage(IMG_CMYK32, 2, 1), cmykAlpha = MakeImage(IMG_MASK8, 2, 1);
  ImagePtr rgb = MakeImage(IMG_RGB24, 2, 1);
  FillImage(rgb.get(), [](int, int, uint8_t* p) { p[0] = 10, p[1] = 20, p[2] = 30; });
  ASSERT_EQ(ImgCompositeMasked(nullptr, cmyk.get(), 0, 0, 2, 1, cmykAlpha.get(), 0, rgb.get(), 0,
                               0, MERGE_MULTIPLY),
            1);
  EXPECT_EQ(GetBytes(cmyk.get(), 1, 0), (std::vector<uint8_t>{0, 10, 20, 225}));
  EXPECT_EQ(*Px(cmykAlpha.get(), 1, 0), 255);

  // A 1-bit destination: alpha 255 wherever the run passes, the bits merged in place.
  ImagePtr bits = MakeImage(IMG_BITS1, 12, 1);
  ImagePtr bitAlpha = MakeImage(IMG_MASK8, 12, 1);
  ImagePtr on = MakeImage(IMG_BITS1, 12, 1);
  FillImage(on.get(), [&](int x, int y, uint8_t*) { SetBit(on.get(), x, y, true); });
  CtxPtr faint(CtxCreate());
  CtxSetOpacity(faint.get(), 10);
  ASSERT_EQ(ImgCompositeMasked(faint.get(), bits.get(), 3, 0, 5, 1, bitAlpha.get(), 0, on.get(),
                               0, 0, 0),
            1);
  for (int x = 0; x < 12; ++x) {
    const bool inside = x >= 3 && x < 8;
    EXPECT_EQ(Bit(bits.get(), x, 0), inside);
    EXPECT_EQ(*Px(bitAlpha.get(), x, 0), inside ? 255 : 0);
  }

  // An alpha of another size, or a reserved argument: nothing happens.
  ImagePtr small = MakeImage(IMG_MASK8, 3, 2);
  EXPECT_EQ(ImgCompositeMasked(nullptr, dst.get(), 0, 0, 4, 2, small.get(), 0, src.get(), 0, 0,
                               0),
            1);
  EXPECT_EQ(ImgCompositeMasked(nullptr, dst.get(), 0, 0, 4, 2, alpha.get(), 1, src.get(), 0, 0,
                               0),
            1);
  EXPECT_EQ(*Px(dst.get(), 0, 0), 200);
}

}  // namespace
