// Alpha paint kernels: lay one colour over a line of pixels that carries an 8-bit alpha row, in
// proportion to the coverage and the alpha, and raise the alpha. Used when a colour is painted
// into an image together with its alpha mask image. A coverage of 0 leaves pixel and alpha alone.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/kernels/merge_kernel.h"

// `line` holds the unpainted pixels and receives the result; `painted` holds the same pixels
// painted by the merge mode (read only by the mode kernels); `alpha` is read and raised. The
// colour's component bytes are the colour in the line's pixel form.
using AlphaPaintKernel = void (*)(uint8_t* line, const uint8_t* painted, uint8_t* alpha,
                                  uint32_t count, const ColorRec* color,
                                  const KernelCoverage* coverage);

// Merge code 0: the colour over the pixels (grey and mask, 3-byte, 4-byte pixels).
void AlphaPaintOver8(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
                     const ColorRec* color, const KernelCoverage* coverage);
void AlphaPaintOver24(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
                      const ColorRec* color, const KernelCoverage* coverage);
void AlphaPaintOver32(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
                      const ColorRec* color, const KernelCoverage* coverage);

// Other codes: the merge result where the alpha shows something, the colour where it does not.
void AlphaPaintMode8(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
                     const ColorRec* color, const KernelCoverage* coverage);
void AlphaPaintMode24(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
                      const ColorRec* color, const KernelCoverage* coverage);
void AlphaPaintMode32(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
                      const ColorRec* color, const KernelCoverage* coverage);

// 1-bit pixels, painted in place by the merge kernel: the alpha becomes 255 over the whole run.
void AlphaPaintOpaque(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
                      const ColorRec* color, const KernelCoverage* coverage);

// The kernel of a working type and merge code, or null for a type without one.
AlphaPaintKernel AlphaPaintKernelFor(int32_t workType, int32_t code);
