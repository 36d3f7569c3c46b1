// The shared integer arithmetic, checked exhaustively: the triple quotient, the blend of each
// MERGE_NORMAL set, and the table-free coverage forms.
#include "raster/kernels/kernel_math.h"

#include <gtest/gtest.h>

#include "raster/kernels/engine.h"
#include "raster/kernels/product_table.h"
#include "tests/raster/kernels/kernel_test_util.h"

namespace {

TEST(KernelMath, TripleQuotientRoundsToNearest) {
  for (uint32_t t = 0; t <= 255u * 255u * 255u; ++t) {
    // 65025 is odd, so t / 65025 is never half-way.
    ASSERT_EQ(KrnTriple(t), (t + 32512) / 65025) << t;
  }
}

// Runs the COV_CONST NORMAL kernel of `table` (pixels of `pixelBytes`) over all 65536 (d, s)
// pairs, laid out byte after byte, for every coverage.
template <class Check>
void ForAllTriples(const MergeTable& table, int pixelBytes, Check check) {
  const uint32_t pixels = (65536 + pixelBytes - 1) / pixelBytes;
  Bytes d(pixels * pixelBytes), s(pixels * pixelBytes);
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t i = 0; i < d.size(); ++i) {
      d[i] = uint8_t(i >> 8);
      s[i] = uint8_t(i);
    }
    CallKernel(table, MERGE_NORMAL, COV_CONST, d.data(), s.data(), pixels,
               {nullptr, nullptr, uint8_t(a)});
    for (uint32_t i = 0; i < 65536; ++i) check(i >> 8, i & 255, a, d[i]);
  }
}

// The exact and table sets of one-, three- and four-byte pixels.
const struct {
  const MergeTable* table;
  int pixelBytes;
} kExactSets[] = {{&g_mergeTableGrayExact, 1}, {&g_mergeTableBgrExact, 3},
                  {&g_mergeTableCmykExact, 4}},
  kTableSets[] = {{&g_mergeTableGray, 1}, {&g_mergeTableBgr, 3}, {&g_mergeTableCmyk, 4}};

TEST(KernelMath, ExactBlendRoundsTowardTheSource) {
  for (const auto& set : kExactSets) {
    ForAllTriples(*set.table, set.pixelBytes, [](uint32_t d, uint32_t s, uint32_t a, uint32_t got) {
      // A rise rounds to the nearest (never half-way), a fall rounds up in size.
      uint32_t expected =
          s >= d ? d + (a * (s - d) + 127) / 255 : d - (a * (d - s) + 254) / 255;
      ASSERT_EQ(got, expected) << d << " " << s << " " << a;
      ASSERT_EQ(KrnExactBlend(d, s, a), expected);
    });
  }
}

TEST(KernelMath, TableBlendAndTheTwoSetsDiffer) {
  ASSERT_EQ(ImgEngineStart(), 1);
  const uint8_t* p = g_productTable;
  Bytes table(1 << 24);
  for (const auto& set : kTableSets) {
    ForAllTriples(*set.table, set.pixelBytes, [&](uint32_t d, uint32_t s, uint32_t a, uint32_t got) {
      ASSERT_EQ(got, uint32_t(p[(255 - a) * 256 + d] + p[a * 256 + s]));
      ASSERT_EQ(KrnBlend(d, s, a), got);
      table[(d << 16) | (s << 8) | a] = uint8_t(got);
    });
  }
  uint32_t differ = 0;
  ForAllTriples(g_mergeTableGrayExact, 1, [&](uint32_t d, uint32_t s, uint32_t a, uint32_t got) {
    differ += table[(d << 16) | (s << 8) | a] != got;
  });
  EXPECT_EQ(differ, 6142955u);
  ImgEngineStop();
}

// The coverage of the two-row and constant variants, written without the product table, gives
// the same values as the table forms.
TEST(KernelMath, TableFreeCoverageForms) {
  for (uint32_t x = 0; x <= 65025; ++x) {
    ASSERT_EQ((x * 65793 + 0x808000) >> 24, (x + 127) / 255) << x;
  }
  for (uint32_t k = 0; k < 256; ++k) {
    for (uint32_t rows = 0; rows <= 65025; ++rows) {
      uint64_t q = (uint64_t(k) * 65793 * rows + 0x808000) >> 24;
      uint32_t a = uint32_t((q * 257 + 0x8080) >> 16);
      ASSERT_EQ(a, KrnTriple(k * rows)) << k << " " << rows;
    }
  }
  Bytes r(1, 128);
  KernelCoverage cov = {r.data(), r.data(), 255};
  EXPECT_EQ(KrnCoverageAt<COV_TWO_ROWS_CONST>(&cov, 0), 64u);
}

}  // namespace
