/*
 * Repeats one pixel's bytes over a run. The 3- and 4-byte fills turn the colour into a 48-byte
 * pattern, and the shared filler lays it down in shrinking steps: 96-byte cycles where wide blends
 * are on, then 48, 8 and single bytes. 48 is a multiple of both pixel sizes, so each repetition
 * starts on a whole pixel.
 */
#include "raster/kernels/row_fill.h"

#include <cstring>

#include "raster/kernels/blend_wide.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

// Fills whole 96-byte cycles of the pattern's repetition, 32 bytes a store, from registers built
// from its 48 bytes; the bytes written, a multiple of 96.
KRN_WIDE size_t FillWide(uint8_t* out, const KrnPixelPattern& pattern, size_t bytes) {
  const auto* words = reinterpret_cast<const __m128i*>(pattern.words);
  const __m128i x0 = _mm_loadu_si128(words), x1 = _mm_loadu_si128(words + 1);
  const __m128i x2 = _mm_loadu_si128(words + 2);
  // Two repetitions of x0 x1 x2 make the three stores x0 x1, x2 x0 and x1 x2; the intrinsic takes
  // the high half first.
  const __m256i a = _mm256_set_m128i(x1, x0), b = _mm256_set_m128i(x0, x2);
  const __m256i c = _mm256_set_m128i(x2, x1);
  size_t i = 0;
  for (; i + 96 <= bytes; i += 96) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 32), b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 64), c);
  }
  return i;
}

}  // namespace
#endif

void KrnFillPattern(uint8_t* out, const KrnPixelPattern& pattern, size_t bytes) {
#if defined(__x86_64__) || defined(__i386__)
  // The 256-bit path goes with the blends'.
  size_t at = g_krnWideBlends && bytes >= 96 ? FillWide(out, pattern, bytes) : 0;
#else
  size_t at = 0;
#endif
  for (; at + 48 <= bytes; at += 48) std::memcpy(out + at, pattern.words, 48);
  const auto* tail = reinterpret_cast<const uint8_t*>(pattern.words);
  // `at` is a multiple of 48 here, so the tail restarts at pattern byte 0: of 100 bytes, the last
  // four are pattern bytes 0 to 3.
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
