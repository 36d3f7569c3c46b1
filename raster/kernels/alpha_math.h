// The arithmetic the alpha kernels of composites and paints share: the coverage of a pixel from
// the rows a run has, the alpha a coverage raises, and the byte of a weighted mean computed in
// double precision.
#pragma once
#include <cstdint>

#include "raster/kernels/kernel_math.h"

// The constant times both rows, times one row, or the constant alone.
inline uint32_t KrnAlphaCoverage(const KernelCoverage* cov, uint32_t i) {
  if (!cov->row0) return cov->constant;
  if (cov->row1) return KrnTriple(uint32_t(cov->constant) * cov->row0[i] * cov->row1[i]);
  return KrnProduct(cov->constant, cov->row0[i]);
}

// Alpha a once coverage c has laid something over it.
inline uint8_t KrnRaisedAlpha(uint32_t a, uint32_t c) {
  return uint8_t(c + KrnProduct(a, 255 - c));
}

// A value of 0..255 as a byte: its integer part after rounding to single precision.
inline uint8_t KrnTruncByte(double v) { return uint8_t(int32_t(float(v))); }
