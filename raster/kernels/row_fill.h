// Solid row fills: the painter's colour bytes into every pixel of a run of 1-, 3- or 4-byte
// pixels. They are the full-coverage MERGE_NORMAL paint kernels and the engine's plain row fills;
// only the colour's component bytes are read (the first one, three or four), the coverage not at
// all, and exactly the run's bytes are written (32 bytes a store with AVX2 where the processor
// has it). Also the same repetition of one pixel for other kernels: 48 bytes of it as words, or
// any number of bytes.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

inline KrnPixelPattern KrnPatternOf(const uint8_t* pixel, int pixelBytes) {
  static_assert(std::endian::native == std::endian::little, "patterns are laid out as words");
  uint64_t w[3];
  if (pixelBytes == 3) {
    // Eight bytes from each of the phases 0, 2 and 1 of a three-byte period.
    const uint64_t c = pixel[0] | uint64_t{pixel[1]} << 8 | uint64_t{pixel[2]} << 16;
    w[0] = c | c << 24 | c << 48;
    w[1] = c >> 16 | c << 8 | c << 32 | c << 56;
    w[2] = c >> 8 | c << 16 | c << 40;
  } else {
    uint32_t c = pixel[0] * 0x01010101u;
    if (pixelBytes == 4) std::memcpy(&c, pixel, 4);
    w[0] = w[1] = w[2] = c | uint64_t{c} << 32;
  }
  return {{w[0], w[1], w[2], w[0], w[1], w[2]}};
}

// Writes `bytes` bytes of the pattern's repetition from its start (the last pixel may be cut).
void KrnFillPattern(uint8_t* out, const KrnPixelPattern& pattern, size_t bytes);
