// Solid row fills: the painter's colour bytes into every pixel of a run of 1-, 3- or 4-byte
// pixels. They are the full-coverage MERGE_NORMAL paint kernels and the engine's plain row fills;
// only the colour's component bytes are read (the first one, three or four), the coverage not at
// all, and exactly the run's bytes are written.
#pragma once
#include <cstdint>

#include "raster/kernels/paint_kernel.h"

void ImgRowFillSolid8(const PaintArgs* args, uint32_t count, uint8_t* dst,
                      const KernelCoverage* coverage);
void ImgRowFillSolid24(const PaintArgs* args, uint32_t count, uint8_t* dst,
                       const KernelCoverage* coverage);
void ImgRowFillSolid32(const PaintArgs* args, uint32_t count, uint8_t* dst,
                       const KernelCoverage* coverage);
