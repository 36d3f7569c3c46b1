// Merge kernels for 1-bit pixels, against a bit-by-bit reference.
#include <gtest/gtest.h>

#include "tests/raster/kernels/kernel_test_util.h"

namespace {

// Checks the 1-bit merge table against a plain model that handles one bit at a time. For each
// pixel the model first decides from the coverage whether the bit is merged at all, then computes
// the new bit from destination and source values of 0 or 1. The main test runs this over random
// rows at all bit offsets, and the others cover empty runs, a null source, a row merged onto
// itself and which codes have kernels. The model's last case stands for MERGE_INVERTED_SOURCE, so
// it must not be given later codes.
int ReferenceOp(int code, int d, int s) {
  switch (code) {
    case MERGE_NORMAL: return s;
    case MERGE_AND: return d & s;
    case MERGE_OR: return d | s;
    case MERGE_XOR: return d ^ s;
    case MERGE_AND_NOT: return d & !s;
    case MERGE_INVERT: return !d;
    default: return !s;
  }
}

// One bit cannot hold a partial blend, so coverage acts as a switch: 1 merges as fully as 255, and
// a single zero among the values the variant uses leaves the pixel alone. Rows that a variant does
// not use are not read and may be null.
bool ReferenceOn(int variant, const KernelCoverage& cov, int i) {
  bool k = cov.constant != 0;
  switch (variant) {
    case COV_NONE: return true;
    case COV_CONST: return k;
    case COV_ROW: return cov.row0[i] != 0;
    case COV_TWO_ROWS: return cov.row0[i] != 0 && cov.row1[i] != 0;
    case COV_ROW_CONST: return k && cov.row0[i] != 0;
    default: return k && cov.row0[i] != 0 && cov.row1[i] != 0;
  }
}

// Every code and variant, at every pair of bit offsets and counts 1..40, changes exactly the
// bits of the run as the reference does.
TEST(MergeBits, MatchesTheBitReference) {
  std::mt19937 rng(31);
  for (int code = MERGE_NORMAL; code <= MERGE_INVERTED_SOURCE; ++code) {
    for (int v = 0; v < COV_VARIANTS; ++v) {
      for (int so = 0; so < 8; ++so) {
        for (int dof = 0; dof < 8; ++dof) {
          for (int n = 1; n <= 40; ++n) {
            // Runs end exactly at the end of their buffers, so a read past them shows.
            Bytes dst = RandomBytes(rng, (dof + n + 7) / 8);
            Bytes src = RandomBytes(rng, (so + n + 7) / 8);
            Bytes r0(n), r1(n);
            for (int i = 0; i < n; ++i) {
              // About a third of the values are forced to 0 and a third to 1. The 1s catch a
              // kernel that looks only at the high bits of the coverage.
              r0[i] = uint8_t(rng() % 3 == 0 ? 0 : rng() % 2 ? 1 : rng());
              r1[i] = uint8_t(rng() % 3 == 0 ? 0 : rng() % 2 ? 1 : rng());
            }
            KernelCoverage cov = {r0.data(), r1.data(), uint8_t(rng() % 4 == 0 ? 0 : 1 + rng() % 255)};
            // Starts as a copy of the whole destination, so the comparison also covers the bits
            // before and after the run in its end bytes.
            Bytes expected = dst;
            for (int i = 0; i < n; ++i) {
              if (ReferenceOn(v, cov, i)) {
                PutBit(expected, dof + i,
                       ReferenceOp(code, GetBit(dst, dof + i), GetBit(src, so + i)));
              }
            }
            // The first number is the source's starting bit and the third the destination's. Both
            // stay below 8 here, so a run starts within the first byte.
            MergeArgs args = {so, nullptr, dof, nullptr, 0, 0};
            CallKernel(g_mergeTableBits, code, v, dst.data(), src.data(), uint32_t(n), cov, args);
            ASSERT_EQ(dst, expected) << "code " << code << " variant " << v << " offsets " << so
                                     << "/" << dof << " count " << n;
          }
        }
      }
    }
  }
}

TEST(MergeBits, EmptyRunsAndInvertWithoutSource) {
  Bytes d = {0x5A, 0xA5};
  Bytes ones(16, 1);
  for (int code = MERGE_NORMAL; code <= MERGE_INVERTED_SOURCE; ++code) {
    for (int v = 0; v < COV_VARIANTS; ++v) {
      // Coverage is on everywhere and the offsets are unequal and not zero, so only the count of 0
      // can keep the row unchanged.
      CallKernel(g_mergeTableBits, code, v, d.data(), d.data(), 0, {ones.data(), ones.data(), 1},
                 {3, nullptr, 5, nullptr, 0, 0});
      ASSERT_EQ(d, (Bytes{0x5A, 0xA5}));
    }
  }
  // Inverting uses the destination alone, so the source may be null. Ten bits from bit 3 turn
  // 01011010 10100101 into 01000101 01011101.
  CallKernel(g_mergeTableBits, MERGE_INVERT, COV_NONE, d.data(), nullptr, 10, {},
             {0, nullptr, 3, nullptr, 0, 0});
  EXPECT_EQ(d, (Bytes{0x45, 0x5D}));  // bits 3..7 of the first byte, 0..4 of the second
}

TEST(MergeBits, RowOntoItself) {
  struct Case { int code; bool cleared; bool inverted; };
  const Case cases[] = {{MERGE_XOR, true, false},   {MERGE_AND_NOT, true, false},
                        {MERGE_INVERTED_SOURCE, false, true}, {MERGE_AND, false, false},
                        {MERGE_OR, false, false}};
  for (const auto& c : cases) {
    for (int offset : {0, 3}) {
      // The row has 24 bits and the run 20, so bits 20 to 23 lie outside it at offset 0, and bits
      // 0 to 2 and 23 at offset 3.
      Bytes row = {0xB6, 0x3C, 0xE1}, before = row;
      CallKernel(g_mergeTableBits, c.code, COV_NONE, row.data(), row.data(), 20, {},
                 {offset, nullptr, offset, nullptr, 0, 0});
      for (int i = 0; i < 24; ++i) {
        int was = GetBit(before, i);
        bool inRun = i >= offset && i < offset + 20;
        // A bit merged with itself is cleared by XOR and AND_NOT, flipped by the inverted source,
        // and kept by AND and OR.
        int expected = !inRun ? was : c.cleared ? 0 : c.inverted ? !was : was;
        ASSERT_EQ(GetBit(row, i), expected) << c.code << " bit " << i;
      }
    }
  }
}

TEST(MergeBits, OnlyTheBitwiseCodes) {
  for (int code = 0; code < MERGE_CODES; ++code) {
    for (int v = 0; v < COV_VARIANTS; ++v) {
      // Looks at every variant, so a code must have either all of its kernels or none.
      EXPECT_EQ(g_mergeTableBits[code].entry[v] != nullptr, code <= MERGE_INVERTED_SOURCE);
    }
  }
}

}  // namespace
