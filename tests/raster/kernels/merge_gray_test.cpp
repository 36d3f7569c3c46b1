// Merge kernels for one-byte pixels and the channel merges.
#include <gtest/gtest.h>

#include "tests/raster/kernels/kernel_test_util.h"

namespace {

// Checks the one-byte merge tables with hand-worked values, then uses them as the reference for
// the channel table, whose kernels step through samples that lie apart in memory. Single values go
// through a helper that merges its own copy of the destination and passes null coverage rows, so
// it serves only COV_NONE and COV_CONST. The channel tests gather the stepped samples into packed
// rows, merge those with the exact one-byte table and scatter the results back for comparison.
uint8_t MergeOne(const MergeTable& table, int code, int variant, uint8_t d, uint8_t s,
                 uint8_t k) {
  CallKernel(table, code, variant, &d, &s, 1, {nullptr, nullptr, k});
  return d;
}

TEST(MergeGray, VectorsAtHalfAndFullCoverage) {
  struct Case { int code; int atHalf; int atFull; };
  // Each case merges 100 onto 200. For ADD, coverage applies before the clamp: 200 + 100 × 128 /
  // 255 gives 250, where a blend toward the clamped 255 would give about 228. Subtract reaches 45
  // at full coverage and 200 - 155 × 128 / 255 = 122 at half.
  const Case cases[] = {
      {MERGE_AND, 132, 64},           {MERGE_OR, 218, 236},
      {MERGE_XOR, 186, 172},          {MERGE_AND_NOT, 168, 136},
      {MERGE_INVERT, 128, 55},        {MERGE_INVERTED_SOURCE, 178, 155},
      {MERGE_ADD, 250, 255},          {MERGE_SUBTRACT, 122, 45},
      {MERGE_MULTIPLY, 139, 78},      {MERGE_DIVIDE, 255, 255},
      {MERGE_IF_LIGHTER, 200, 200},   {MERGE_IF_DARKER, 150, 100},
      {MERGE_TEXTURIZE, 139, 78},     {MERGE_LIGHTEN, 200, 200},
      {MERGE_DIFFERENCE, 150, 100},   {MERGE_SUBTRACT_RAW, 150, 100},
      {MERGE_MULTIPLY_INVERSE, 161, 122},
  };
  for (const auto& c : cases) {
    for (const MergeTable* t : {&g_mergeTableGray, &g_mergeTableGrayExact}) {
      EXPECT_EQ(MergeOne(*t, c.code, COV_CONST, 200, 100, 128), c.atHalf) << c.code;
      EXPECT_EQ(MergeOne(*t, c.code, COV_NONE, 200, 100, 0), c.atFull) << c.code;
    }
  }
  // MERGE_NORMAL stands apart from the cases because the two sets round it differently: the true
  // value is about 149.8, which the exact set takes down to 149 and the table set up to 150.
  EXPECT_EQ(MergeOne(g_mergeTableGrayExact, MERGE_NORMAL, COV_CONST, 200, 100, 128), 149);
  EXPECT_EQ(MergeOne(g_mergeTableGray, MERGE_NORMAL, COV_CONST, 200, 100, 128), 150);
}

TEST(MergeGray, NormalSetsAtTheSmallestStep) {
  struct Case { uint8_t d, s; int exact, table; };
  // Coverage 1 moves the value by 1/255 of a step. The exact set ends at 99 from either side,
  // while the table set keeps the destination both times.
  const Case cases[] = {{100, 99, 99, 100}, {99, 100, 99, 99}};
  for (const auto& c : cases) {
    EXPECT_EQ(MergeOne(g_mergeTableGrayExact, MERGE_NORMAL, COV_CONST, c.d, c.s, 1), c.exact);
    EXPECT_EQ(MergeOne(g_mergeTableGray, MERGE_NORMAL, COV_CONST, c.d, c.s, 1), c.table);
  }
}

TEST(MergeGray, DivideSubtractAndAddEdges) {
  for (int d = 0; d < 256; ++d) {
    for (int a : {1, 77, 128, 254}) {
      // A source of 0 has no quotient, so the result moves from d toward 255 by the coverage, with
      // the fraction dropped: d = 200 and a = 128 give 200 + 27 = 227.
      EXPECT_EQ(MergeOne(g_mergeTableGray, MERGE_DIVIDE, COV_CONST, d, 0, a),
                d + a * (255 - d) / 255);
    }
    // Holds for d = 0 as well: nothing divided by nothing counts as white.
    EXPECT_EQ(MergeOne(g_mergeTableGray, MERGE_DIVIDE, COV_NONE, d, 0, 0), 255);
    EXPECT_EQ(MergeOne(g_mergeTableGray, MERGE_SUBTRACT, COV_NONE, d, 255, 0), d);
    EXPECT_EQ(MergeOne(g_mergeTableGray, MERGE_SUBTRACT, COV_NONE, d, 0, 0), 0);
    EXPECT_EQ(MergeOne(g_mergeTableGray, MERGE_ADD, COV_NONE, d, 0, 0), d);
  }
  // Starts at 1 because a source of 0 gives 255 even over a destination of 0, as the loop above
  // checks.
  for (int s = 1; s < 256; ++s) {
    EXPECT_EQ(MergeOne(g_mergeTableGray, MERGE_DIVIDE, COV_NONE, 0, s, 0), 0);
    EXPECT_EQ(MergeOne(g_mergeTableGray, MERGE_DIVIDE, COV_CONST, 0, s, 200), 0);
  }
}

TEST(MergeGray, TexturizeEqualsMultiplyInEveryVariant) {
  std::mt19937 rng(3);
  Bytes d(65536), s(65536);
  // The high byte of i becomes the destination and the low byte the source, so the 65536 pixels
  // hold every pair of values once.
  for (uint32_t i = 0; i < 65536; ++i) {
    d[i] = uint8_t(i >> 8);
    s[i] = uint8_t(i);
  }
  Bytes r0 = RandomCoverage(rng, 65536), r1 = RandomCoverage(rng, 65536);
  KernelCoverage cov = {r0.data(), r1.data(), 99};
  for (int v = 0; v < COV_VARIANTS; ++v) {
    Bytes texturized = d, multiplied = d;
    // A one-byte pixel is its own grey, so multiplying by the source's grey must equal a plain
    // multiply, rounding included.
    CallKernel(g_mergeTableGray, MERGE_TEXTURIZE, v, texturized.data(), s.data(), 65536, cov);
    CallKernel(g_mergeTableGray, MERGE_MULTIPLY, v, multiplied.data(), s.data(), 65536, cov);
    EXPECT_EQ(texturized, multiplied) << v;
  }
}

TEST(MergeGray, InvertNeedsNoSource) {
  Bytes d = {0, 1, 200, 255};
  CallKernel(g_mergeTableGray, MERGE_INVERT, COV_NONE, d.data(), nullptr, 4, {});
  EXPECT_EQ(d, (Bytes{255, 254, 55, 0}));
  Bytes r(4, 255);
  // The second inversion, at full coverage through the channel table, brings back the first
  // values. The source step of 7 must not matter, since there is no source to walk.
  CallKernel(g_channelMergeTable, MERGE_INVERT, COV_ROW, d.data(), nullptr, 4,
             {r.data(), nullptr, 0}, {0, nullptr, 0, nullptr, 7, 1});
  EXPECT_EQ(d, (Bytes{0, 1, 200, 255}));
}

TEST(MergeGray, TablesHoldNoKernelsForCodes15To21) {
  for (const MergeTable* t : {&g_mergeTableGray, &g_mergeTableGrayExact, &g_channelMergeTable}) {
    for (int code = 0; code < MERGE_CODES; ++code) {
      // The range test relies on the codes from MERGE_HUE to MERGE_CHANNEL_3 being consecutive.
      bool none = code >= MERGE_HUE && code <= MERGE_CHANNEL_3;
      for (int v = 0; v < COV_VARIANTS; ++v) {
        EXPECT_EQ((*t)[code].entry[v] == nullptr, none) << code << " " << v;
      }
    }
  }
  // The exact table differs from the first only in the blends of MERGE_NORMAL.
  EXPECT_EQ(g_mergeTableGrayExact[MERGE_NORMAL].entry[COV_NONE],
            g_mergeTableGray[MERGE_NORMAL].entry[COV_NONE]);
  EXPECT_NE(g_mergeTableGrayExact[MERGE_NORMAL].entry[COV_ROW],
            g_mergeTableGray[MERGE_NORMAL].entry[COV_ROW]);
}

// A channel merge walks each run at its own step and gives the result of its one-byte twin.
TEST(MergeChannel, StepsMatchTheOneByteTwin) {
  std::mt19937 rng(5);
  const uint32_t n = 37;
  struct Steps { int src, dst; };
  // The unequal pairs stand for taking one channel out of pixels of one size and putting it into
  // pixels of another.
  for (Steps st : {Steps{1, 1}, Steps{1, 3}, Steps{4, 3}, Steps{3, 4}}) {
    MergeArgs args = {0, nullptr, 0, nullptr, st.src, st.dst};
    for (int code : CodesOf(g_channelMergeTable)) {
      for (int v = 0; v < COV_VARIANTS; ++v) {
        // The 8 spare bytes, like those between the samples, take part in the comparison, so a
        // write beside a sample or past the last one shows.
        Bytes dst = RandomBytes(rng, n * st.dst + 8), src = RandomBytes(rng, n * st.src + 8);
        Bytes r0 = RandomCoverage(rng, n), r1 = RandomCoverage(rng, n);
        KernelCoverage cov = {r0.data(), r1.data(), uint8_t(rng())};
        Bytes d1(n), s1(n);
        for (uint32_t i = 0; i < n; ++i) {
          d1[i] = dst[i * st.dst];
          s1[i] = src[i * st.src];
        }
        // The exact table is the twin: the channel kernels must round MERGE_NORMAL as that set
        // does.
        CallKernel(g_mergeTableGrayExact, code, v, d1.data(), s1.data(), n, cov);
        Bytes expected = dst;
        for (uint32_t i = 0; i < n; ++i) expected[i * st.dst] = d1[i];
        Bytes srcBefore = src;
        CallKernel(g_channelMergeTable, code, v, dst.data(), src.data(), n, cov, args);
        ASSERT_EQ(dst, expected) << st.src << "/" << st.dst << " code " << code << " v " << v;
        // The source must come through unchanged, since only the destination may be written.
        ASSERT_EQ(src, srcBefore);
      }
    }
  }
}

// Where the destination run trails the source run by one sample, each sample reads the one just
// written: a run gives what its samples give merged one at a time, at every run length.
TEST(MergeChannel, OverlappingRunsMergeSampleBySample) {
  std::mt19937 rng(9);
  const MergeArgs args = {0, nullptr, 0, nullptr, 2, 2};
  for (int code : CodesOf(g_channelMergeTable)) {
    for (int v = 0; v < COV_VARIANTS; ++v) {
      for (uint32_t n = 0; n <= 5; ++n) {
        // Sample i is written at byte 2 × i + 2, which is where sample i + 1 reads its source. The
        // last write falls at byte 2 × n, inside the 2 × n + 4 bytes.
        const Bytes start = RandomBytes(rng, 2 * n + 4);
        Bytes r0 = RandomCoverage(rng, n + 1), r1 = RandomCoverage(rng, n + 1);
        Bytes run = start, oneByOne = start;
        KernelCoverage cov = {r0.data(), r1.data(), uint8_t(rng())};
        // A kernel that loaded several source samples before writing the first result would use
        // old values here and differ from the single merges.
        CallKernel(g_channelMergeTable, code, v, run.data() + 2, run.data(), n, cov, args);
        for (uint32_t i = 0; i < n; ++i) {
          // Every single call reads its coverage at index 0, so the rows are moved on by i to keep
          // each sample's own value.
          KernelCoverage at = {r0.data() + i, r1.data() + i, cov.constant};
          CallKernel(g_channelMergeTable, code, v, oneByOne.data() + 2 * i + 2,
                     oneByOne.data() + 2 * i, 1, at, args);
        }
        ASSERT_EQ(run, oneByOne) << "code " << code << " v " << v << " n " << n;
      }
    }
  }
}

TEST(MergeChannel, GreyIntoTheSecondChannel) {
  Bytes rgb(12, 7), grey = {10, 20, 30, 40};
  // Starting one byte in with a step of 3 writes bytes 1, 4, 7 and 10, and the other two bytes of
  // each pixel keep their 7.
  CallKernel(g_channelMergeTable, MERGE_NORMAL, COV_NONE, rgb.data() + 1, grey.data(), 4, {},
             {0, nullptr, 0, nullptr, 1, 3});
  EXPECT_EQ(rgb, (Bytes{7, 10, 7, 7, 20, 7, 7, 30, 7, 7, 40, 7}));
}

}  // namespace
