// Paint kernels of the byte formats (grey, B, G, R, Lab, CMYK) as the merge kernels of the same
// code and variant run on a source of the painter's colour: the paint family is the merge family
// with one colour in place of the source pixels, so both give the same bytes. MERGE_NORMAL, the
// paint of every brush and mask, blends toward the colour itself, straight from the coverage
// row; the other codes merge from a stretch of colour pixels laid out once a call.
#pragma once
#include <cstdint>
#include <cstring>

#include "raster/kernels/blend_wide.h"
#include "raster/kernels/byte_ops.h"
#include "raster/kernels/merge_tables.h"
#include "raster/kernels/paint_tables.h"
#include "raster/kernels/row_fill.h"

// Merges the run stretch by stretch from one stretch of colour pixels, laid out once a call.
template <const MergeTable* Table, int Code, int V, int N>
void PaintByMerge(const PaintArgs* args, uint32_t count, uint8_t* dst,
                  const KernelCoverage* coverage) {
  constexpr uint32_t kStretch = 256;
  uint8_t colour[kStretch * N];
  KrnFillPattern(colour, KrnPatternOf(args->color.comp, N),
                 size_t(count < kStretch ? count : kStretch) * N);
  const MergeArgs mergeArgs = {0, nullptr, 0, nullptr, N, N};
  const MergeKernel kernel = (*Table)[Code].entry[V];
  for (uint32_t i = 0; i < count; i += kStretch) {
    const uint32_t m = count - i < kStretch ? count - i : kStretch;
    if constexpr (V == COV_NONE) {
      kernel(&mergeArgs, m, dst + size_t(i) * N, colour, nullptr);
    } else {
      const KernelCoverage cov = {coverage->row0 ? coverage->row0 + i : nullptr,
                                  coverage->row1 ? coverage->row1 + i : nullptr,
                                  coverage->constant};
      kernel(&mergeArgs, m, dst + size_t(i) * N, colour, &cov);
    }
  }
}

// MERGE_NORMAL with coverage: the blend of the set (`Op`) toward the colour; a coverage row
// goes straight to the wide blend when the processor has one.
template <class Op, int V, int N>
void PaintNormal(const PaintArgs* args, uint32_t count, uint8_t* dst,
                 const KernelCoverage* coverage) {
  if constexpr (V == COV_ROW) {
    if (g_krnWideBlends) {
      g_krnWideBlendTable[Op::kExact][1][N == 1 ? 0 : N == 3 ? 1 : 2](dst, args->color.comp,
                                                                     coverage->row0, count);
      return;
    }
  }
  KrnCoverageStretches<V>(coverage, count, [&](uint32_t i, const uint8_t* cov, uint32_t m) {
    Op::template CovColour<N>(dst + size_t(i) * N, args->color.comp, cov, m);
  });
}

template <int N>
constexpr PaintKernel PaintRowFillOf() {
  if constexpr (N == 1) return &ImgRowFillSolid8;
  if constexpr (N == 3) return &ImgRowFillSolid24;
  if constexpr (N == 4) return &ImgRowFillSolid32;
}

// The row of one code; a full-coverage MERGE_NORMAL paint is the solid row fill, and its blends
// are those of `NormalOp`, the MERGE_NORMAL byte operation of the table's set.
template <const MergeTable* Table, class NormalOp, int Code, int N>
constexpr PaintKernelRow PaintRowByMerge() {
  if constexpr (Code == MERGE_NORMAL) {
    return {{PaintRowFillOf<N>(), &PaintNormal<NormalOp, COV_ROW, N>,
             &PaintNormal<NormalOp, COV_CONST, N>, &PaintNormal<NormalOp, COV_TWO_ROWS, N>,
             &PaintNormal<NormalOp, COV_ROW_CONST, N>,
             &PaintNormal<NormalOp, COV_TWO_ROWS_CONST, N>}};
  } else {
    return {{&PaintByMerge<Table, Code, COV_NONE, N>, &PaintByMerge<Table, Code, COV_ROW, N>,
             &PaintByMerge<Table, Code, COV_CONST, N>,
             &PaintByMerge<Table, Code, COV_TWO_ROWS, N>,
             &PaintByMerge<Table, Code, COV_ROW_CONST, N>,
             &PaintByMerge<Table, Code, COV_TWO_ROWS_CONST, N>}};
  }
}

template <int... Codes>
struct PaintCodes {};

// The rows of the listed codes; every other row stays null.
template <const MergeTable* Table, class NormalOp, int N, int... Codes>
constexpr PaintTable PaintTableByMerge(PaintCodes<Codes...>) {
  PaintTable t{};
  ((t[Codes] = PaintRowByMerge<Table, NormalOp, Codes, N>()), ...);
  return t;
}
