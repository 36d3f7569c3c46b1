#include "raster/kernels/row_fill.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "patterns are laid out as words");

KrnPixelPattern KrnPatternOf(const uint8_t* pixel, int pixelBytes) {
  KrnPixelPattern p;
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
  for (int k = 0; k < 6; ++k) p.words[k] = w[k % 3];
  return p;
}

void KrnFillPattern(uint8_t* out, const KrnPixelPattern& pattern, size_t bytes) {
  size_t at = 0;
  for (; at + 48 <= bytes; at += 48) std::memcpy(out + at, pattern.words, 48);
  const auto* tail = reinterpret_cast<const uint8_t*>(pattern.words);
  size_t k = 0;
  for (; at + 8 <= bytes; at += 8, k += 8) std::memcpy(out + at, tail + k, 8);
  for (; at < bytes; ++at, ++k) out[at] = tail[k];
}

void ImgRowFillSolid8(const PaintArgs* args, uint32_t count, uint8_t* dst,
                      const KernelCoverage*) {
  std::memset(dst, args->color.comp[0], count);
}

void ImgRowFillSolid24(const PaintArgs* args, uint32_t count, uint8_t* dst,
                       const KernelCoverage*) {
  KrnFillPattern(dst, KrnPatternOf(args->color.comp, 3), size_t(count) * 3);
}

void ImgRowFillSolid32(const PaintArgs* args, uint32_t count, uint8_t* dst,
                       const KernelCoverage*) {
  KrnFillPattern(dst, KrnPatternOf(args->color.comp, 4), size_t(count) * 4);
}
