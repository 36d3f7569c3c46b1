// Paint kernels for 1-bit pixels, for the seven bitwise codes. The colour is on when any of its
// component bytes is not 0; each code sets, clears, inverts or leaves the covered bits by the
// colour. Coverage is all or nothing: a pixel is covered where every coverage byte its variant
// reads is not 0.
#include <cstring>

#include "raster/kernels/bit_rows.h"
#include "raster/kernels/bit_runs.h"
#include "raster/kernels/paint_tables.h"

namespace {

enum BitAction : uint8_t { BIT_LEAVE, BIT_SET, BIT_CLEAR, BIT_INVERT };

struct BitRule {
  BitAction on;   // colour on
  BitAction off;  // colour off
};

constexpr BitRule kRules[] = {
    {BIT_SET, BIT_CLEAR},     // MERGE_NORMAL
    {BIT_LEAVE, BIT_CLEAR},   // MERGE_AND
    {BIT_SET, BIT_LEAVE},     // MERGE_OR
    {BIT_INVERT, BIT_LEAVE},  // MERGE_XOR
    {BIT_CLEAR, BIT_LEAVE},   // MERGE_AND_NOT
    {BIT_INVERT, BIT_INVERT}, // MERGE_INVERT
    {BIT_CLEAR, BIT_SET},     // MERGE_INVERTED_SOURCE
};

// Inverts the bits of the run whose byte in r0 (and in r1, when given) is not 0: a one-bit mask
// walks the run and moves to the next byte after bit 0.
void InvertWhere(uint8_t* dst, int bit, const uint8_t* r0, const uint8_t* r1, uint32_t count) {
  uint8_t mask = uint8_t(0x80 >> bit);
  for (uint32_t i = 0; i < count; ++i) {
    if (r0[i] && (!r1 || r1[i])) *dst ^= mask;
    mask >>= 1;
    if (!mask) {
      mask = 0x80;
      ++dst;
    }
  }
}

template <int Code, int V>
void PaintBitsRun(const PaintArgs* args, uint32_t count, uint8_t* dst,
                  const KernelCoverage* coverage) {
  uint32_t colour;
  std::memcpy(&colour, args->color.comp, 4);
  const BitAction action = colour ? kRules[Code].on : kRules[Code].off;
  if (action == BIT_LEAVE || count == 0) return;
  constexpr bool kConstant = V == COV_CONST || V == COV_ROW_CONST || V == COV_TWO_ROWS_CONST;
  if constexpr (kConstant) {
    if (coverage->constant == 0) return;
  }
  const int bit = args->bitOffset;
  const int n = int(count);
  const int set = action == BIT_SET;
  if constexpr (V == COV_NONE || V == COV_CONST) {
    if (action == BIT_INVERT) {
      BitsInvertRange(dst, bit, n);
    } else {
      BitsFillRange(dst, bit, n, set);
    }
  } else if constexpr (V == COV_ROW || V == COV_ROW_CONST) {
    if (action == BIT_INVERT) {
      InvertWhere(dst, bit, coverage->row0, nullptr, count);
    } else {
      BitsSetWhere(dst, bit, coverage->row0, n, set);
    }
  } else {
    if (action == BIT_INVERT) {
      InvertWhere(dst, bit, coverage->row0, coverage->row1, count);
    } else {
      BitsSetWhereBoth(dst, bit, coverage->row0, coverage->row1, n, set);
    }
  }
}

template <int Code>
constexpr PaintKernelRow BitsRow() {
  return {{&PaintBitsRun<Code, COV_NONE>, &PaintBitsRun<Code, COV_ROW>,
           &PaintBitsRun<Code, COV_CONST>, &PaintBitsRun<Code, COV_TWO_ROWS>,
           &PaintBitsRun<Code, COV_ROW_CONST>, &PaintBitsRun<Code, COV_TWO_ROWS_CONST>}};
}

}  // namespace

constexpr PaintTable g_paintTableBits = [] {
  PaintTable t{};
  t[MERGE_NORMAL] = BitsRow<MERGE_NORMAL>();
  t[MERGE_AND] = BitsRow<MERGE_AND>();
  t[MERGE_OR] = BitsRow<MERGE_OR>();
  t[MERGE_XOR] = BitsRow<MERGE_XOR>();
  t[MERGE_AND_NOT] = BitsRow<MERGE_AND_NOT>();
  t[MERGE_INVERT] = BitsRow<MERGE_INVERT>();
  t[MERGE_INVERTED_SOURCE] = BitsRow<MERGE_INVERTED_SOURCE>();
  return t;
}();
