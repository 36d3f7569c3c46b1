// Solid row fills: the painter's colour bytes into every pixel of a run of 1-, 3- or 4-byte
// pixels. They are the full-coverage MERGE_NORMAL paint kernels and the engine's plain row fills;
// only the colour's component bytes are read (the first one, three or four), the coverage not at
// all, and exactly the run's bytes are written. Also the same repetition of one pixel for other
// kernels: 48 bytes of it as words, or any number of bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "raster/kernels/paint_kernel.h"

void ImgRowFillSolid8(const PaintArgs* args, uint32_t count, uint8_t* dst,
                      const KernelCoverage* coverage);
void ImgRowFillSolid24(const PaintArgs* args, uint32_t count, uint8_t* dst,
                       const KernelCoverage* coverage);
void ImgRowFillSolid32(const PaintArgs* args, uint32_t count, uint8_t* dst,
                       const KernelCoverage* coverage);

// The first 48 bytes of the pixel's `pixelBytes` (1, 3 or 4) bytes repeated, in memory order.
struct KrnPixelPattern {
  uint64_t words[6];
};
KrnPixelPattern KrnPatternOf(const uint8_t* pixel, int pixelBytes);

// Writes `bytes` bytes of the pattern's repetition from its start (the last pixel may be cut).
void KrnFillPattern(uint8_t* out, const KrnPixelPattern& pattern, size_t bytes);
