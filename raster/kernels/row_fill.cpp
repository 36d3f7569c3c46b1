#include "raster/kernels/row_fill.h"

#include <cstring>

void ImgRowFillSolid8(const PaintArgs* args, uint32_t count, uint8_t* dst,
                      const KernelCoverage*) {
  std::memset(dst, args->color.comp[0], count);
}

void ImgRowFillSolid24(const PaintArgs* args, uint32_t count, uint8_t* dst,
                       const KernelCoverage*) {
  const uint8_t* c = args->color.comp;
  // Four pixels are three words: (c0 c1 c2 c0) (c1 c2 c0 c1) (c2 c0 c1 c2).
  uint8_t group[12];
  for (int b = 0; b < 12; ++b) group[b] = c[b % 3];
  uint32_t words[3];
  std::memcpy(words, group, sizeof words);
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4, dst += 12) std::memcpy(dst, words, 12);
  for (; i < count; ++i, dst += 3) std::memcpy(dst, c, 3);
}

void ImgRowFillSolid32(const PaintArgs* args, uint32_t count, uint8_t* dst,
                       const KernelCoverage*) {
  uint32_t word;
  std::memcpy(&word, args->color.comp, 4);
  for (uint32_t i = 0; i < count; ++i, dst += 4) std::memcpy(dst, &word, 4);
}
