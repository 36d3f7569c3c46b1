// Paint kernels of the byte formats (grey, B, G, R, Lab, CMYK) as the merge kernels of the same
// code and variant run on a source of the painter's colour: the paint family is the merge family
// with one colour in place of the source pixels, so both give the same bytes by construction.
#pragma once
#include <cstdint>
#include <cstring>

#include "raster/kernels/merge_tables.h"
#include "raster/kernels/paint_tables.h"
#include "raster/kernels/row_fill.h"

// Merges the run stretch by stretch from one stretch of colour pixels, laid out once a call.
template <const MergeTable* Table, int Code, int V, int N>
void PaintByMerge(const PaintArgs* args, uint32_t count, uint8_t* dst,
                  const KernelCoverage* coverage) {
  constexpr uint32_t kStretch = 256;
  uint8_t colour[kStretch * N];
  const uint32_t laid = count < kStretch ? count : kStretch;
  for (uint32_t j = 0; j < laid; ++j) std::memcpy(colour + j * N, args->color.comp, N);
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

template <int N>
constexpr PaintKernel PaintRowFillOf() {
  if constexpr (N == 1) return &ImgRowFillSolid8;
  if constexpr (N == 3) return &ImgRowFillSolid24;
  if constexpr (N == 4) return &ImgRowFillSolid32;
}

// The row of one code; a full-coverage MERGE_NORMAL paint is the solid row fill.
template <const MergeTable* Table, int Code, int N>
constexpr PaintKernelRow PaintRowByMerge() {
  PaintKernel full;
  if constexpr (Code == MERGE_NORMAL) {
    full = PaintRowFillOf<N>();
  } else {
    full = &PaintByMerge<Table, Code, COV_NONE, N>;
  }
  return {{full, &PaintByMerge<Table, Code, COV_ROW, N>, &PaintByMerge<Table, Code, COV_CONST, N>,
           &PaintByMerge<Table, Code, COV_TWO_ROWS, N>,
           &PaintByMerge<Table, Code, COV_ROW_CONST, N>,
           &PaintByMerge<Table, Code, COV_TWO_ROWS_CONST, N>}};
}

template <int... Codes>
struct PaintCodes {};

// The rows of the listed codes; every other row stays null.
template <const MergeTable* Table, int N, int... Codes>
constexpr PaintTable PaintTableByMerge(PaintCodes<Codes...>) {
  PaintTable t{};
  ((t[Codes] = PaintRowByMerge<Table, Codes, N>()), ...);
  return t;
}
