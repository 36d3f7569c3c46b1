// Helpers for the kernel tests: calling a table entry, random rows, coverage references.
#pragma once
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "raster/kernels/merge_tables.h"

using Bytes = std::vector<uint8_t>;

inline void CallKernel(const MergeTable& table, int code, int variant, uint8_t* dst,
                       const uint8_t* src, uint32_t count, const KernelCoverage& cov,
                       const MergeArgs& args = {}) {
  table[code].entry[variant](&args, count, dst, src, &cov);
}

inline Bytes RandomBytes(std::mt19937& rng, size_t n) {
  Bytes b(n);
  for (auto& v : b) v = uint8_t(rng());
  return b;
}

// Coverage rows that favour the ends of the range, where the rounding rules show.
inline Bytes RandomCoverage(std::mt19937& rng, size_t n) {
  static const uint8_t kEdges[] = {0, 1, 2, 127, 128, 253, 254, 255};
  Bytes b(n);
  for (auto& v : b) v = rng() % 3 == 0 ? kEdges[rng() % 8] : uint8_t(rng());
  return b;
}

// The coverage value a variant gives pixel i, computed in floating point.
inline uint32_t ReferenceCoverage(int variant, const KernelCoverage& cov, size_t i) {
  double k = cov.constant;
  switch (variant) {
    case COV_NONE: return 255;
    case COV_CONST: return cov.constant;
    case COV_ROW: return cov.row0[i];
    case COV_TWO_ROWS: return uint32_t(std::lround(cov.row0[i] * double(cov.row1[i]) / 255.0));
    case COV_ROW_CONST: return uint32_t(std::lround(k * cov.row0[i] / 255.0));
    default: return uint32_t(std::lround(k * cov.row0[i] * cov.row1[i] / 65025.0));
  }
}

// The codes that have kernels in a table.
inline std::vector<int> CodesOf(const MergeTable& table) {
  std::vector<int> codes;
  for (int c = 0; c < MERGE_CODES; ++c) {
    if (table[c].entry[COV_NONE]) codes.push_back(c);
  }
  return codes;
}
