// Laws that every byte-based merge kernel obeys, checked for every code and variant of every
// table: empty runs, coverage 0 and 255, the coverage of each variant, and runs merged onto
// themselves.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/raster/kernels/kernel_test_util.h"

namespace {

// Runs the same four tests on each byte-based merge table, with a table, its printed name and its
// pixel size as the test parameter. The pixel size turns pixel counts into buffer sizes and
// offsets. Each test asks the table which codes it has, then goes through the coverage variants,
// comparing a kernel with another way of reaching the same result instead of with fixed numbers. A
// new table joins all the tests through one more row in the list.
struct TableCase {
  const char* name;
  const MergeTable* table;
  int pixelBytes;
};

const TableCase kTables[] = {
    {"Gray", &g_mergeTableGray, 1},       {"GrayExact", &g_mergeTableGrayExact, 1},
    {"Channel", &g_channelMergeTable, 1}, {"Bgr", &g_mergeTableBgr, 3},
    {"BgrExact", &g_mergeTableBgrExact, 3}, {"Lab", &g_mergeTableLab, 3},
    {"LabExact", &g_mergeTableLabExact, 3}, {"Cmyk", &g_mergeTableCmyk, 4},
    {"CmykExact", &g_mergeTableCmykExact, 4},
};

// The last two numbers are the source and destination steps that the channel table walks by. At 1
// its samples lie side by side, so it can share the buffers of the other one-byte tables.
const MergeArgs kUnitSteps = {0, nullptr, 0, nullptr, 1, 1};

bool ThroughHsb(int code) { return code >= MERGE_HUE && code <= MERGE_LIGHTNESS; }

class MergeLaws : public testing::TestWithParam<TableCase> {};

TEST_P(MergeLaws, EmptyRunWritesNothing) {
  const TableCase& t = GetParam();
  Bytes dst(16, 0x5A), src(16, 0xA5), row(16, 128);
  KernelCoverage cov = {row.data(), row.data(), 128};
  // CodesOf looks only at the COV_NONE entry, so a code found there must have kernels for the
  // other variants too, or the call below would go through a null pointer.
  for (int code : CodesOf(*t.table)) {
    for (int v = 0; v < COV_VARIANTS; ++v) {
      CallKernel(*t.table, code, v, dst.data(), src.data(), 0, cov, kUnitSteps);
      ASSERT_EQ(dst, Bytes(16, 0x5A)) << t.name << " code " << code << " variant " << v;
    }
  }
}

TEST_P(MergeLaws, CoverageZeroKeepsAndFullCoverageEqualsNone) {
  const TableCase& t = GetParam();
  std::mt19937 rng(7);
  const uint32_t n = 97;
  const size_t bytes = n * t.pixelBytes;
  Bytes zeros(n, 0), full(n, 255);
  for (int code : CodesOf(*t.table)) {
    Bytes d0 = RandomBytes(rng, bytes), s = RandomBytes(rng, bytes);
    Bytes none = d0;
    CallKernel(*t.table, code, COV_NONE, none.data(), s.data(), n, {}, kUnitSteps);
    Bytes viaConst = d0;
    CallKernel(*t.table, code, COV_CONST, viaConst.data(), s.data(), n, {nullptr, nullptr, 255},
               kUnitSteps);
    // Holds exactly even for the HSB codes, because both calls make the same conversions. Only
    // coverage 0 gets a tolerance.
    EXPECT_EQ(viaConst, none) << t.name << " code " << code;

    // Matched by index with the variants below. Where a variant combines several values, just one
    // of them is 0 and the rest are 255, so that one value must be enough to stop the merge.
    const KernelCoverage zeroCases[] = {
        {nullptr, nullptr, 0},         // COV_CONST
        {zeros.data(), nullptr, 255},  // COV_ROW
        {full.data(), zeros.data(), 255},
        {full.data(), nullptr, 0},
        {full.data(), zeros.data(), 255},
    };
    const int variants[] = {COV_CONST, COV_ROW, COV_TWO_ROWS, COV_ROW_CONST, COV_TWO_ROWS_CONST};
    for (int i = 0; i < 5; ++i) {
      Bytes d = d0;
      CallKernel(*t.table, code, variants[i], d.data(), s.data(), n, zeroCases[i], kUnitSteps);
      if (!ThroughHsb(code)) {
        ASSERT_EQ(d, d0) << t.name << " code " << code << " variant " << variants[i];
      } else {
        // The conversions to HSB and back may move a byte by their rounding.
        for (size_t b = 0; b < bytes; ++b) ASSERT_LE(std::abs(d[b] - d0[b]), 3);
      }
    }
  }
}

// Every variant merges pixel i exactly as COV_CONST does with that pixel's coverage value.
TEST_P(MergeLaws, VariantsUseTheirCoverageValue) {
  const TableCase& t = GetParam();
  std::mt19937 rng(11);
  const uint32_t n = 300;  // past the stretch that the vector blends lay coverage out for
  const int step = t.pixelBytes;
  for (int code : CodesOf(*t.table)) {
    // Relies on COV_NONE and COV_CONST coming before COV_ROW, as the test compares the row
    // variants against COV_CONST.
    for (int v = COV_ROW; v < COV_VARIANTS; ++v) {
      Bytes d0 = RandomBytes(rng, n * step), s = RandomBytes(rng, n * step);
      Bytes r0 = RandomCoverage(rng, n), r1 = RandomCoverage(rng, n);
      // The constant is 255 about a third of the time, so the case where it drops out of the
      // product is met as well.
      KernelCoverage cov = {r0.data(), r1.data(), uint8_t(rng() % 3 ? rng() : 255)};
      Bytes run = d0;
      CallKernel(*t.table, code, v, run.data(), s.data(), n, cov, kUnitSteps);
      Bytes each = d0;
      for (uint32_t i = 0; i < n; ++i) {
        // The reference rounds the full product once, and a kernel must do the same: values 1, 128
        // and 128 give 0, while rounding after the first product would give 1 and then 1 again.
        KernelCoverage one = {nullptr, nullptr, uint8_t(ReferenceCoverage(v, cov, i))};
        CallKernel(*t.table, code, COV_CONST, each.data() + i * step, s.data() + i * step, 1, one,
                   kUnitSteps);
      }
      ASSERT_EQ(run, each) << t.name << " code " << code << " variant " << v;
    }
  }
}

TEST_P(MergeLaws, RunMergedOntoItself) {
  const TableCase& t = GetParam();
  std::mt19937 rng(13);
  const uint32_t n = 64;
  Bytes r0 = RandomCoverage(rng, n), r1 = RandomCoverage(rng, n);
  KernelCoverage cov = {r0.data(), r1.data(), 200};
  for (int code : CodesOf(*t.table)) {
    for (int v = 0; v < COV_VARIANTS; ++v) {
      Bytes row = RandomBytes(rng, n * t.pixelBytes);
      // The expected row is merged from a separate copy of the source, so writing to it cannot
      // disturb what is read.
      Bytes copy = row, expected = row;
      CallKernel(*t.table, code, v, expected.data(), copy.data(), n, cov, kUnitSteps);
      // Source and destination are the same bytes here. A kernel that needs the whole source
      // pixel, as texturize does for its grey, must read it before writing the pixel's first byte.
      CallKernel(*t.table, code, v, row.data(), row.data(), n, cov, kUnitSteps);
      ASSERT_EQ(row, expected) << t.name << " code " << code << " variant " << v;
    }
  }
}

// The name becomes part of the test's name, so each must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, MergeLaws, testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
