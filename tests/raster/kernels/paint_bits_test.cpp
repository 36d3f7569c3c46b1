// Paint kernels for 1-bit pixels.
#include <gtest/gtest.h>

#include "tests/raster/kernels/kernel_test_util.h"
#include "tests/raster/kernels/paint_test_util.h"

namespace {

// The code's bitwise operation of a destination bit and the colour's bit.
bool Merged(int code, bool d, bool s) {
  switch (code) {
    case MERGE_NORMAL: return s;
    case MERGE_AND: return d && s;
    case MERGE_OR: return d || s;
    case MERGE_XOR: return d != s;
    case MERGE_AND_NOT: return d && !s;
    case MERGE_INVERT: return !d;
    default: return !s;  // MERGE_INVERTED_SOURCE
  }
}

// Coverage is all or nothing for a bit: any non-zero value covers, and several sources must all be
// non-zero. Two row values of 1 therefore cover, with no product that could round to 0.
bool Covered(int variant, const KernelCoverage& cov, uint32_t i) {
  switch (variant) {
    case COV_NONE: return true;
    case COV_CONST: return cov.constant != 0;
    case COV_ROW: return cov.row0[i] != 0;
    case COV_TWO_ROWS: return cov.row0[i] && cov.row1[i];
    case COV_ROW_CONST: return cov.constant && cov.row0[i];
    default: return cov.constant && cov.row0[i] && cov.row1[i];
  }
}

// Every kernel changes exactly the covered bits of its run, by its bitwise operation with the
// colour, from every bit offset; any non-zero component byte turns the colour on.
TEST(PaintBits, MatchBitByBitReference) {
  std::mt19937 rng(47);
  // The two middle colours each set a single byte other than the first, so a kernel testing only
  // comp[0] would take them for off.
  const Bytes colours[] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0x80}, {255, 255, 255, 255}};
  for (int code = MERGE_NORMAL; code <= MERGE_INVERTED_SOURCE; ++code) {
    for (int v = 0; v < COV_VARIANTS; ++v) {
      for (const Bytes& colour : colours) {
        const bool on = colour != Bytes(4, 0);
        for (int offset = 0; offset < 8; ++offset) {
          for (uint32_t n : {0u, 1u, 3u, 8u, 9u, 17u, 40u}) {
            // The longest run ends at bit 7 + 40 = 47 of 64, so the comparison also catches writes
            // past the run.
            Bytes d = RandomBytes(rng, 8), expected = d;
            // One byte more than the run keeps the rows from being empty when n is 0.
            Bytes r0 = RandomCoverage(rng, n + 1), r1 = RandomCoverage(rng, n + 1);
            // At least about half the rounds get a constant of 0, which must leave the bits alone
            // in the variants that use it.
            const KernelCoverage cov = {r0.data(), r1.data(), uint8_t(rng() % 2 ? 0 : rng())};
            for (uint32_t i = 0; i < n; ++i) {
              const uint32_t pos = uint32_t(offset) + i;
              if (Covered(v, cov, i)) PutBit(expected, pos, Merged(code, GetBit(d, pos), on));
            }
            CallPaint(g_paintTableBits, code, v, d.data(), n, PaintColour(colour, offset), cov);
            ASSERT_EQ(d, expected) << "code " << code << " variant " << v << " offset " << offset
                                   << " n " << n << " on " << on;
          }
        }
      }
    }
  }
}

TEST(PaintBits, EdgeVectors) {
  const KernelCoverage none = {};
  Bytes d(4, 0);
  // Bits 5 to 21 flip, counted from each byte's high bit: the low three of byte 0, all of byte 1
  // and the top six of byte 2.
  CallPaint(g_paintTableBits, MERGE_INVERT, COV_NONE, d.data(), 17, PaintColour({}, 5), none);
  EXPECT_EQ(d, (Bytes{0x07, 0xFF, 0xFC, 0x00}));

  const KernelCoverage one = {nullptr, nullptr, 1}, zero = {nullptr, nullptr, 0};
  d = Bytes(2, 0);
  // A constant of 1 already paints all 12 bits fully, and the last four bits stay clear.
  CallPaint(g_paintTableBits, MERGE_NORMAL, COV_CONST, d.data(), 12, PaintColour({0, 1}), one);
  EXPECT_EQ(d, (Bytes{0xFF, 0xF0}));
  // The colour is off here, so painting would clear the bits; the constant of 0 keeps them set.
  CallPaint(g_paintTableBits, MERGE_NORMAL, COV_CONST, d.data(), 12, PaintColour({}), zero);
  EXPECT_EQ(d, (Bytes{0xFF, 0xF0}));
}

}  // namespace
