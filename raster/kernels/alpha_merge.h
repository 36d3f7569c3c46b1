// Alpha-mask merge rows: the row drivers of a composite into a destination that carries an
// 8-bit alpha mask image (0 empty, 255 fully present), and the alpha kernels that lay the source
// over the destination in proportion to coverage and alpha and raise the alpha. The merge mode
// applies where something lies underneath: each run is first merged by the code's full-coverage
// kernel into a copy of the destination line, which the alpha kernel then weighs by the alpha.
#pragma once
#include <cstdint>

#include "raster/composite/compositor.h"

// The alpha kernel of a working type and merge code (the plain over for code 0); null for a
// working type without one.
AlphaMergeKernel ImgAlphaKernelFor(int32_t workType, int32_t code);

// Installs the general or the copy set of the masked composite: general with partial coverage,
// a transparency record, conversion, 1-bit pixels or a code other than 0. The compositor is set
// up and its maskImage, kernelNoRow and maskKernel chosen.
void ImgAlphaSetupOps(Compositor* comp, RegionOps* ops, int32_t code, bool transparency);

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
