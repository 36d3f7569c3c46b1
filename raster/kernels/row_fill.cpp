#include "raster/kernels/row_fill.h"

#include <cstring>

#include "raster/kernels/blend_wide.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

#define KRN_WIDE __attribute__((target("avx2")))

KRN_WIDE inline __m256i Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Fills bytes >= 64 with the pattern's repetition: the first and last 32 unaligned, the rest in
// stores aligned to the destination from three registers that hold its 96-byte cycle there.
KRN_WIDE void FillWide(uint8_t* out, const KrnPixelPattern& pattern, size_t bytes) {
  uint8_t cycle[192];
  for (int k = 0; k < 4; ++k) std::memcpy(cycle + 48 * k, pattern.words, 48);
  size_t i = (32 - (reinterpret_cast<uintptr_t>(out) & 31)) & 31;
  const size_t phase = i % 48;
  const __m256i a = Load(cycle + phase), b = Load(cycle + phase + 32);
  const __m256i c = Load(cycle + phase + 64);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Load(cycle));
  for (; i + 96 <= bytes; i += 96) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i + 32), b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i + 64), c);
  }
  if (i + 32 <= bytes) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i), a);
    if (i + 64 <= bytes) _mm256_store_si256(reinterpret_cast<__m256i*>(out + i + 32), b);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + bytes - 32),
                      Load(cycle + (bytes - 32) % 48));
}

}  // namespace
#endif

void KrnFillPattern(uint8_t* out, const KrnPixelPattern& pattern, size_t bytes) {
#if defined(__x86_64__) || defined(__i386__)
  // The 256-bit path goes with the blends'.
  if (g_krnWideBlends && bytes >= 64) {
    FillWide(out, pattern, bytes);
    return;
  }
#endif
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
