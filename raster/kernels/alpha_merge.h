// Alpha-mask merge kernels: lay a source line over a destination line that carries an 8-bit
// alpha row (0 empty, 255 fully present) in proportion to coverage and alpha, and raise the
// alpha. The merge mode applies where something lies underneath: the caller first merges each
// run by the code's full-coverage kernel into a copy of the destination line (`merged`), which
// the alpha kernel then weighs by the alpha.
#pragma once
#include <cstdint>

#include "raster/kernels/merge_kernel.h"

// Lays the source over the destination line by coverage and alpha, raising the alpha row.
using AlphaMergeKernel = void (*)(uint8_t* dst, const uint8_t* merged, uint8_t* alpha,
                                  const uint8_t* src, uint32_t count,
                                  const KernelCoverage* coverage);

// The alpha kernel of a working type and merge code (the plain over for code 0); null for a
// working type without one.
AlphaMergeKernel AlphaMergeKernelFor(int32_t workType, int32_t code);

// The alpha kernels, for tests of their arithmetic.
void AlphaMergeMode8(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                     uint32_t count, const KernelCoverage* coverage);
void AlphaMergeMode24(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                      uint32_t count, const KernelCoverage* coverage);
void AlphaMergeMode32(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                      uint32_t count, const KernelCoverage* coverage);
void AlphaOver8(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                uint32_t count, const KernelCoverage* coverage);
void AlphaOver24(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                 uint32_t count, const KernelCoverage* coverage);
void AlphaOver32(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                 uint32_t count, const KernelCoverage* coverage);
void AlphaMaskOpaque(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                     uint32_t count, const KernelCoverage* coverage);
