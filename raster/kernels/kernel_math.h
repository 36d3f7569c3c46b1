// The integer arithmetic every kernel shares: the rounded product of two bytes (the product
// table's entry), the rounded triple quotient, the table blend, the exact blend and the coverage
// value of each variant. All of it is exact integer arithmetic, the same on every processor.
#pragma once
#include <cstdint>
#include <cstring>

#include "raster/kernels/merge_kernel.h"

// a × b / 255 rounded to the nearest, halves down: the entry [a × 256 + b] of g_productTable.
inline uint32_t KrnProduct(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

// t / 65025 rounded to the nearest, for t ≤ 255³, in two rounded divisions by 255.
inline uint32_t KrnTriple(uint32_t t) {
  uint32_t u = (t + ((t + (t >> 8) + 0x8080) >> 8)) >> 8;
  return (u + ((u + 0x8080) >> 8)) >> 8;
}

// The table blend of d toward e by coverage a; never above 255.
inline uint32_t KrnBlend(uint32_t d, uint32_t e, uint32_t a) {
  return KrnProduct(255 - a, d) + KrnProduct(a, e);
}

// The exact blend of d toward s by coverage a: a rise rounds to the nearest, a fall rounds up in
// size, so any coverage above 0 moves d at least one step toward a smaller s.
inline uint32_t KrnExactBlend(uint32_t d, uint32_t s, uint32_t a) {
  // The product may wrap in 32 bits; only the step modulo 256 is kept, and d plus the step
  // always lies in 0..255.
  uint32_t bias = s >= d ? 0x808000u : 0u;
  int32_t step = int32_t((s - d) * (a * 65793u) + bias) >> 24;
  return (d + uint32_t(step)) & 255;
}

// The coverage value of pixel i of a run for variant V (255 for COV_NONE).
template <int V>
inline uint32_t KrnCoverageAt(const KernelCoverage* cov, uint32_t i) {
  if constexpr (V == COV_NONE) {
    return 255;
  } else if constexpr (V == COV_CONST) {
    return cov->constant;
  } else if constexpr (V == COV_ROW) {
    return cov->row0[i];
  } else if constexpr (V == COV_TWO_ROWS) {
    return KrnProduct(cov->row1[i], cov->row0[i]);
  } else if constexpr (V == COV_ROW_CONST) {
    return KrnProduct(cov->constant, cov->row0[i]);
  } else {
    static_assert(V == COV_TWO_ROWS_CONST);
    return KrnTriple(uint32_t(cov->constant) * cov->row0[i] * cov->row1[i]);
  }
}

// The coverage values of pixels first .. first + n - 1 for variant V, one byte each.
template <int V>
inline void KrnCoverageRun(const KernelCoverage* cov, uint32_t first, uint32_t n, uint8_t* out) {
  // Local copies: the stores below could otherwise alias the record's fields.
  const KernelCoverage c = {cov->row0 ? cov->row0 + first : nullptr,
                            cov->row1 ? cov->row1 + first : nullptr, cov->constant};
  for (uint32_t j = 0; j < n; ++j) out[j] = uint8_t(KrnCoverageAt<V>(&c, j));
}

// Calls blend(first, coverage bytes, n) for the stretches of a run of `count` pixels with their
// coverage values for variant V (not COV_NONE): the coverage row itself for COV_ROW, else the
// values of up to 256 pixels laid out at a time.
template <int V, class Blend>
inline void KrnCoverageStretches(const KernelCoverage* coverage, uint32_t count, Blend blend) {
  if constexpr (V == COV_ROW) {
    blend(0u, coverage->row0, count);
  } else {
    constexpr uint32_t kStretch = 256;
    uint8_t cov[kStretch];
    if constexpr (V == COV_CONST) {
      // One block fill: a loop with two bounds stays a byte loop, which costs a short run more
      // than its blend.
      std::memset(cov, coverage->constant, count < kStretch ? count : kStretch);
    }
    for (uint32_t i = 0; i < count; i += kStretch) {
      const uint32_t m = count - i < kStretch ? count - i : kStretch;
      if constexpr (V != COV_CONST) KrnCoverageRun<V>(coverage, i, m, cov);
      blend(i, cov, m);
    }
  }
}
