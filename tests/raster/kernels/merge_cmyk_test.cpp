// Merge kernels for C, M, Y, K pixels: ink bytes, light operations on their complement.
#include <gtest/gtest.h>

#include "tests/raster/kernels/kernel_test_util.h"

namespace {

Bytes MergePixel(int code, int variant, Bytes d, const Bytes& s, uint8_t k = 0,
                 const MergeTable& table = g_mergeTableCmykExact) {
  CallKernel(table, code, variant, d.data(), s.data(), uint32_t(d.size() / 4),
             {nullptr, nullptr, k});
  return d;
}

Bytes Complement(Bytes b) {
  for (auto& v : b) v = uint8_t(255 - v);
  return b;
}

// Per-byte codes give the one-byte result: on the stored values for the bitwise, difference and
// raw codes, on the light (255 - ink) for the light codes.
TEST(MergeCmyk, PerByteCodesMatchTheOneByteKernels) {
  struct Case { int code; bool onLight; };
  const Case cases[] = {
      {MERGE_NORMAL, false},   {MERGE_AND, false},         {MERGE_OR, false},
      {MERGE_XOR, false},      {MERGE_AND_NOT, false},     {MERGE_INVERT, false},
      {MERGE_INVERTED_SOURCE, false}, {MERGE_DIFFERENCE, false}, {MERGE_SUBTRACT_RAW, false},
      {MERGE_ADD, true},       {MERGE_SUBTRACT, true},     {MERGE_MULTIPLY, true},
      {MERGE_DIVIDE, true},    {MERGE_LIGHTEN, true},      {MERGE_MULTIPLY_INVERSE, true},
  };
  std::mt19937 rng(23);
  const uint32_t n = 300;
  for (const auto& c : cases) {
    for (int v = 0; v < COV_VARIANTS; ++v) {
      Bytes d = RandomBytes(rng, 4 * n), s = RandomBytes(rng, 4 * n);
      Bytes r0 = RandomCoverage(rng, n), r1 = RandomCoverage(rng, n);
      KernelCoverage cov = {r0.data(), r1.data(), uint8_t(rng())};
      Bytes r0x4 = SpreadCoverage(r0, 4), r1x4 = SpreadCoverage(r1, 4);
      Bytes expected = c.onLight ? Complement(d) : d;
      Bytes source = c.onLight ? Complement(s) : s;
      CallKernel(g_mergeTableGrayExact, c.code, v, expected.data(), source.data(), 4 * n,
                 {r0x4.data(), r1x4.data(), cov.constant});
      if (c.onLight) expected = Complement(expected);
      CallKernel(g_mergeTableCmykExact, c.code, v, d.data(), s.data(), n, cov);
      ASSERT_EQ(d, expected) << "code " << c.code << " variant " << v;
    }
  }
}

TEST(MergeCmyk, EdgeVectors) {
  const Bytes d = {10, 100, 200, 255};
  EXPECT_EQ(MergePixel(MERGE_ADD, COV_NONE, d, Bytes(4, 0)), Bytes(4, 0));  // white source
  EXPECT_EQ(MergePixel(MERGE_ADD, COV_NONE, d, Bytes(4, 255)), d);
  EXPECT_EQ(MergePixel(MERGE_ADD, COV_NONE, {10, 100, 55, 0}, {245, 155, 200, 255}), Bytes(4, 0));
  EXPECT_EQ(MergePixel(MERGE_SUBTRACT, COV_NONE, {10, 100, 55, 0}, {245, 155, 200, 255}),
            Bytes(4, 255));
  EXPECT_EQ(MergePixel(MERGE_DIVIDE, COV_NONE, d, Bytes(4, 255)), Bytes(4, 0));
  // With coverage c a full-ink source gives 255 - (Ld + c × d / 255).
  Bytes got = MergePixel(MERGE_DIVIDE, COV_CONST, d, Bytes(4, 255), 100);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], 255 - ((255 - d[i]) + 100 * d[i] / 255));

  EXPECT_EQ(MergePixel(MERGE_NORMAL, COV_CONST, Bytes(4, 100), Bytes(4, 99), 1), Bytes(4, 99));
  EXPECT_EQ(MergePixel(MERGE_NORMAL, COV_CONST, Bytes(4, 100), Bytes(4, 99), 1, g_mergeTableCmyk),
            Bytes(4, 100));
  EXPECT_EQ(MergePixel(MERGE_NORMAL, COV_CONST, Bytes(4, 40), Bytes(4, 41), 128), Bytes(4, 41));

  Bytes half(1, 128), none(1, 0), dz(4, 0);
  CallKernel(g_mergeTableCmyk, MERGE_NORMAL, COV_TWO_ROWS_CONST, dz.data(), Bytes(4, 255).data(),
             1, {half.data(), half.data(), 255});
  EXPECT_EQ(dz, Bytes(4, 64));
}

TEST(MergeCmyk, LighterAndDarkerUseTheDestinationBlack) {
  // Under the destination's K of 100 both pixels have brightness 155; the source's own K would
  // make it the brighter one.
  const Bytes d = {0, 0, 0, 100}, s = {50, 255, 255, 0};
  EXPECT_EQ(MergePixel(MERGE_IF_LIGHTER, COV_NONE, d, s), d);
  EXPECT_EQ(MergePixel(MERGE_IF_DARKER, COV_NONE, d, s), s);
  // Brightness 105 against 155 under K 100; under its own K the source would be the darker.
  const Bytes d2 = {50, 50, 50, 100}, s2 = {0, 90, 90, 200};
  EXPECT_EQ(MergePixel(MERGE_IF_LIGHTER, COV_NONE, d2, s2), s2);
  EXPECT_EQ(MergePixel(MERGE_IF_DARKER, COV_NONE, d2, s2), d2);
}

// The light of every byte is multiplied by the source's grey: a white texture keeps the image, a
// black one turns every channel to full ink.
TEST(MergeCmyk, TexturizeMultipliesByTheGrey) {
  const Bytes d = {10, 100, 200, 30};
  EXPECT_EQ(MergePixel(MERGE_TEXTURIZE, COV_NONE, d, Bytes(4, 0)), d);
  EXPECT_EQ(MergePixel(MERGE_TEXTURIZE, COV_NONE, d, {255, 255, 255, 0}), Bytes(4, 255));
  EXPECT_EQ(MergePixel(MERGE_TEXTURIZE, COV_NONE, d, {0, 0, 0, 255}), Bytes(4, 255));
  // Cyan ink alone: R = 0, G = B = 255, grey (6 × 255 + 255) / 10 = 178; light 255 × 178 / 255.
  EXPECT_EQ(MergePixel(MERGE_TEXTURIZE, COV_NONE, Bytes(4, 0), {255, 0, 0, 0}), Bytes(4, 77));
  EXPECT_EQ(MergePixel(MERGE_TEXTURIZE, COV_CONST, Bytes(4, 0), {255, 0, 0, 0}, 255),
            Bytes(4, 77));
}

TEST(MergeCmyk, ChannelCodesChangeOneByte) {
  ExpectChannelCodesChangeOneByte(g_mergeTableCmyk, 4, 29, 40, 66);
}

TEST(MergeCmyk, InvertedSourceOntoItself) {
  Bytes row = {0, 1, 2, 3, 200, 254, 255, 128};
  CallKernel(g_mergeTableCmyk, MERGE_INVERTED_SOURCE, COV_NONE, row.data(), row.data(), 2, {});
  EXPECT_EQ(row, (Bytes{255, 254, 253, 252, 55, 1, 0, 127}));
}

TEST(MergeCmyk, NoHueSaturationOrLightness) {
  for (int code = 0; code < MERGE_CODES; ++code) {
    bool hsb = code >= MERGE_HUE && code <= MERGE_LIGHTNESS;
    EXPECT_EQ(g_mergeTableCmyk[code].entry[COV_NONE] == nullptr, hsb) << code;
  }
}

}  // namespace
