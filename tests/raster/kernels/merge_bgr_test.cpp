// Merge kernels for three-byte pixels: B, G, R and Lab.
#include <gtest/gtest.h>

#include "raster/kernels/hsb.h"
#include "tests/raster/kernels/kernel_test_util.h"

namespace {

// Checks the three-byte merge tables by comparing whole runs with the one-byte tables and by
// merging single pixels whose results are worked out by hand. The single pixels go through a
// helper that takes the destination by value, so a test can reuse its pixel, and that passes null
// coverage rows, so it serves only COV_NONE and COV_CONST. Tests that need rows or a shared buffer
// call CallKernel themselves. Pixels are written in B, G, R order, or with L first for the Lab
// table.
Bytes MergePixel(const MergeTable& table, int code, int variant, Bytes d, const Bytes& s,
                 uint8_t k = 0) {
  CallKernel(table, code, variant, d.data(), s.data(), uint32_t(d.size() / 3),
             {nullptr, nullptr, k});
  return d;
}

// The codes whose three-byte kernels work on each byte alone give their one-byte results.
TEST(MergeBgr, PerByteCodesMatchTheOneByteKernels) {
  const int codes[] = {MERGE_NORMAL, MERGE_AND, MERGE_OR, MERGE_XOR, MERGE_AND_NOT, MERGE_INVERT,
                       MERGE_INVERTED_SOURCE, MERGE_ADD, MERGE_SUBTRACT, MERGE_MULTIPLY,
                       MERGE_DIVIDE, MERGE_LIGHTEN, MERGE_DIFFERENCE, MERGE_SUBTRACT_RAW,
                       MERGE_MULTIPLY_INVERSE};
  std::mt19937 rng(17);
  const uint32_t n = 300;
  // The Lab table is held to the first one-byte set, not the exact one, so a change in the
  // rounding of its MERGE_NORMAL blend shows here.
  for (const auto& [three, one] : {std::pair{&g_mergeTableBgr, &g_mergeTableGray},
                                   std::pair{&g_mergeTableBgrExact, &g_mergeTableGrayExact},
                                   std::pair{&g_mergeTableLab, &g_mergeTableGray}}) {
    for (int code : codes) {
      for (int v = 0; v < COV_VARIANTS; ++v) {
        Bytes d = RandomBytes(rng, 3 * n), s = RandomBytes(rng, 3 * n);
        Bytes r0 = RandomCoverage(rng, n), r1 = RandomCoverage(rng, n);
        KernelCoverage cov = {r0.data(), r1.data(), uint8_t(rng())};
        // The one-byte kernel sees 3 × n pixels and reads one coverage value for each, so every
        // value is repeated for the three bytes of its pixel.
        Bytes r0x3 = SpreadCoverage(r0, 3), r1x3 = SpreadCoverage(r1, 3);
        // Copied before either call, because both kernels merge in place and must start from the
        // same destination.
        Bytes expected = d;
        CallKernel(*one, code, v, expected.data(), s.data(), 3 * n,
                   {r0x3.data(), r1x3.data(), cov.constant});
        CallKernel(*three, code, v, d.data(), s.data(), n, cov);
        ASSERT_EQ(d, expected) << "code " << code << " variant " << v;
      }
    }
  }
}

TEST(MergeBgr, EdgeVectors) {
  const MergeTable& t = g_mergeTableBgrExact;
  // Division scales by 255, drops the fraction and clamps: 100 × 255 / 200 = 127, 200 × 255 / 100
  // = 510 becomes 255, and a source of 0 gives 255.
  EXPECT_EQ(MergePixel(t, MERGE_DIVIDE, COV_NONE, {100, 200, 9}, {200, 100, 0}),
            (Bytes{127, 255, 255}));
  // Subtraction gives d + s - 255, held at 0: 100 + 200 - 255 = 45, while 55 + 200 and 200 + 55
  // both come to exactly 0.
  EXPECT_EQ(MergePixel(t, MERGE_SUBTRACT, COV_NONE, {100, 55, 200}, {200, 200, 55}),
            (Bytes{45, 0, 0}));
  EXPECT_EQ(MergePixel(t, MERGE_ADD, COV_NONE, {200, 0, 1}, {100, 0, 254}), (Bytes{255, 0, 255}));

  // Exact and table sets at the smallest steps.
  EXPECT_EQ(MergePixel(t, MERGE_NORMAL, COV_CONST, {100, 100, 100}, {99, 99, 99}, 1),
            (Bytes{99, 99, 99}));
  // At coverage 1 the true result is just under 100. The exact set goes down to 99, and the table
  // set stays at 100.
  EXPECT_EQ(MergePixel(g_mergeTableBgr, MERGE_NORMAL, COV_CONST, {100, 100, 100}, {99, 99, 99}, 1),
            (Bytes{100, 100, 100}));
  // Stops at 254 so that the source b + 1 still fits in a byte. Coverage 128 is just over half, so
  // a difference of one must move byte 0 by the whole step.
  for (int d = 0; d < 255; ++d) {
    uint8_t b = uint8_t(d);
    ASSERT_EQ(MergePixel(t, MERGE_NORMAL, COV_CONST, {b, b, b}, {uint8_t(b + 1), 0, 0}, 128)[0],
              d + 1);
  }

  // Parentheses give one byte of that value; here they make coverage rows for a single pixel. The
  // two halves combine to 128 × 128 / 255 = 64, which on a blend from 0 to 255 is also the result.
  Bytes half(1, 128), none(1, 0);
  Bytes d = {0, 0, 0}, s = {255, 255, 255};
  CallKernel(t, MERGE_NORMAL, COV_TWO_ROWS_CONST, d.data(), s.data(), 1,
             {half.data(), half.data(), 255});
  EXPECT_EQ(d, (Bytes{64, 64, 64}));
  d = {0, 0, 0};
  // A zero in the second row alone must cancel the merge, although the first row and the constant
  // are not zero.
  CallKernel(t, MERGE_NORMAL, COV_TWO_ROWS_CONST, d.data(), s.data(), 1,
             {half.data(), none.data(), 255});
  EXPECT_EQ(d, (Bytes{0, 0, 0}));
}

TEST(MergeBgr, LighterAndDarkerTests) {
  // Brightness is the largest of the three bytes, 200 in both pixels. On a tie the lighter code
  // keeps the destination and the darker code takes the source, so the two codes are not mirror
  // images.
  const Bytes dst = {10, 20, 200}, src = {200, 0, 0};  // equal brightness
  struct Case { const MergeTable* table; int code; Bytes d, s, expected; };
  const Case cases[] = {
      {&g_mergeTableBgr, MERGE_IF_LIGHTER, dst, src, dst},
      {&g_mergeTableBgr, MERGE_IF_DARKER, dst, src, src},
      {&g_mergeTableBgr, MERGE_IF_LIGHTER, dst, {0, 201, 0}, {0, 201, 0}},
      {&g_mergeTableBgr, MERGE_IF_DARKER, dst, {0, 201, 0}, dst},
      // Lab: the L byte alone decides, strictly both ways.
      {&g_mergeTableLab, MERGE_IF_LIGHTER, {50, 0, 0}, {50, 255, 255}, {50, 0, 0}},
      {&g_mergeTableLab, MERGE_IF_DARKER, {50, 0, 0}, {50, 255, 255}, {50, 0, 0}},
      {&g_mergeTableLab, MERGE_IF_LIGHTER, {50, 0, 0}, {51, 9, 9}, {51, 9, 9}},
      {&g_mergeTableLab, MERGE_IF_DARKER, {50, 0, 0}, {49, 9, 9}, {49, 9, 9}},
      {&g_mergeTableLab, MERGE_IF_DARKER, {50, 0, 0}, {51, 9, 9}, {50, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MergePixel(*c.table, c.code, COV_NONE, c.d, c.s), c.expected) << c.code;
    // Coverage 255 goes through the blend first and must still reach the same choice, ties
    // included.
    EXPECT_EQ(MergePixel(*c.table, c.code, COV_CONST, c.d, c.s, 255), c.expected) << c.code;
  }
  // With coverage the blended pixel is the candidate: (10, 20, 200) toward (0, 201, 0) at 128
  // gives (5, 111, 100), whose brightness 111 is lower.
  EXPECT_EQ(MergePixel(g_mergeTableBgr, MERGE_IF_DARKER, COV_CONST, dst, {0, 201, 0}, 128),
            (Bytes{5, 111, 100}));
}

TEST(MergeBgr, TexturizeAndMultiplyInverse) {
  const Bytes d = {10, 128, 250}, white(3, 255), black(3, 0);
  const MergeTable& t = g_mergeTableBgr;
  EXPECT_EQ(MergePixel(t, MERGE_TEXTURIZE, COV_NONE, d, white), d);
  EXPECT_EQ(MergePixel(t, MERGE_TEXTURIZE, COV_NONE, d, black), black);
  EXPECT_EQ(MergePixel(t, MERGE_MULTIPLY_INVERSE, COV_NONE, d, white), black);
  EXPECT_EQ(MergePixel(t, MERGE_MULTIPLY_INVERSE, COV_NONE, d, black), d);
  // The grey of (B, G, R) = (0, 0, 255) is 3 × 255 / 10 = 76.
  EXPECT_EQ(MergePixel(t, MERGE_TEXTURIZE, COV_NONE, {255, 100, 0}, {0, 0, 255}),
            (Bytes{76, 30, 0}));
}

TEST(MergeBgr, HueSaturationAndLightness) {
  const MergeTable& t = g_mergeTableBgr;
  const Bytes grey = {90, 90, 90}, colour = {50, 100, 200};  // hue 20, saturation 191
  // A grey pixel has no saturation, so a new hue leaves no trace in its bytes.
  EXPECT_EQ(MergePixel(t, MERGE_HUE, COV_NONE, grey, colour), grey);
  Bytes saturated = MergePixel(t, MERGE_SATURATION, COV_NONE, grey, colour);
  // PixHsbOf takes red first while the pixel stores blue first, hence the reversed indexes.
  HsbValue h = PixHsbOf(saturated[2], saturated[1], saturated[0]);
  // Only the saturation comes from the source. The grey's own hue of 0 and brightness of 90 must
  // survive the merge.
  EXPECT_EQ(h.hue, 0);
  EXPECT_NEAR(h.saturation, 191, 3);  // through the conversions' rounding
  EXPECT_EQ(h.brightness, 90);
  Bytes lit = MergePixel(t, MERGE_LIGHTNESS, COV_NONE, grey, colour);
  // The source's brightness is its largest byte, 200, and the destination's zero saturation keeps
  // the result grey.
  EXPECT_EQ(lit, (Bytes{200, 200, 200}));
  EXPECT_EQ(MergePixel(t, MERGE_LIGHTNESS, COV_NONE, colour, {0, 0, 0}), (Bytes{0, 0, 0}));

  // Hue 350 blended toward hue 10 at 128 moves along the numbers to 180.
  Bytes d(3), s(3);
  PixBgrOf({350, 255, 255}, d.data());
  PixBgrOf({10, 255, 255}, s.data());
  // The short way round the circle would pass through 0 and end near it, so 180 tells the two
  // rules apart.
  Bytes blended = MergePixel(t, MERGE_HUE, COV_CONST, d, s, 128);
  EXPECT_EQ(PixHsbOf(blended[2], blended[1], blended[0]).hue, 180);
}

TEST(MergeBgr, ChannelCodesChangeOneByte) {
  ExpectChannelCodesChangeOneByte(g_mergeTableBgr, 3, 19, 50, 77);
}

TEST(MergeBgr, RunOntoItself) {
  Bytes row = {0, 1, 2, 200, 254, 255};
  // The count is in pixels: 2 covers all six bytes of the row.
  CallKernel(g_mergeTableBgr, MERGE_INVERTED_SOURCE, COV_NONE, row.data(), row.data(), 2, {});
  EXPECT_EQ(row, (Bytes{255, 254, 253, 55, 1, 0}));
  CallKernel(g_mergeTableBgr, MERGE_SUBTRACT_RAW, COV_NONE, row.data(), row.data(), 2, {});
  // Subtracting a row from itself leaves zeros. Parentheses matter here, as Bytes{6, 0} would be a
  // row of two bytes.
  EXPECT_EQ(row, Bytes(6, 0));
}

TEST(MergeBgr, TableRows) {
  for (int code = 0; code < MERGE_CODES; ++code) {
    bool hsb = code >= MERGE_HUE && code <= MERGE_LIGHTNESS;
    // A three-byte pixel has no fourth byte for MERGE_CHANNEL_3 to change, so that is the one code
    // without a kernel in this table.
    EXPECT_EQ(g_mergeTableBgr[code].entry[COV_NONE] == nullptr, code == MERGE_CHANNEL_3);
    // Lab leaves the hue, saturation and lightness codes to a merge through B, G, R.
    EXPECT_EQ(g_mergeTableLab[code].entry[COV_NONE] == nullptr, hsb || code == MERGE_CHANNEL_3);
  }
}

}  // namespace
