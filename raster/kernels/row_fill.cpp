#include "raster/kernels/row_fill.h"

#include <cstring>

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
