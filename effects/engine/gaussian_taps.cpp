// The Gaussian's convolution rows: plain code, and on x86 processors with AVX2 a form that adds
// the two samples at equal distance from the middle in 16 bits and multiply-adds two distances
// at a time (each weight but the middle one fits 15 bits; the middle one goes in as two halves).
// Integer arithmetic throughout, so both forms give the same bytes.
#include <algorithm>
#include <atomic>

#include "effects/engine/gaussian.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define FX_GAUSS_X86 1
#endif

namespace {

std::atomic<int32_t> g_level{2};

void TapsPlain(const uint8_t* const* rows, int32_t r, const int32_t* w, int32_t from,
               int32_t count, uint8_t* out) {
  const int32_t n = 2 * r + 1;
  for (int32_t b = from; b < count; ++b) {
    int32_t acc = 0;
    for (int32_t k = 0; k < n; ++k) acc += rows[k][b] * w[k];
    out[b] = static_cast<uint8_t>(acc >> 16);
  }
}

#if FX_GAUSS_X86

int32_t BestLevel() { return __builtin_cpu_supports("avx2") ? 2 : 0; }

inline int32_t PairWeights(int32_t a, int32_t b) {
  return static_cast<int32_t>((static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(a) & 0xFFFF));
}

__attribute__((target("avx2"))) inline __m256i Load16(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Sixteen output bytes a step; the 128-bit halves keep their own order through the packs.
__attribute__((target("avx2"))) int32_t TapsAvx2(const uint8_t* const* rows, int32_t r,
                                                 const int32_t* w, int32_t count,
                                                 uint8_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i centreWeights = _mm256_set1_epi32(PairWeights(w[r] / 2, w[r] - w[r] / 2));
  int32_t b = 0;
  for (; b + 16 <= count; b += 16) {
    auto load = [&](int32_t k) __attribute__((target("avx2"))) { return Load16(rows[k] + b); };
    const __m256i c = load(r);
    __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi16(c, c), centreWeights);
    __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi16(c, c), centreWeights);
    for (int32_t k = 1; k <= r; k += 2) {
      const __m256i s1 = _mm256_add_epi16(load(r - k), load(r + k));
      const bool two = k + 1 <= r;
      const __m256i s2 = two ? _mm256_add_epi16(load(r - k - 1), load(r + k + 1)) : zero;
      const __m256i weights = _mm256_set1_epi32(PairWeights(w[r + k], two ? w[r + k + 1] : 0));
      lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(s1, s2), weights));
      hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(s1, s2), weights));
    }
    const __m256i words = _mm256_packus_epi32(_mm256_srli_epi32(lo, 16), _mm256_srli_epi32(hi, 16));
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b), _mm256_castsi256_si128(bytes));
  }
  return b;
}

#else

int32_t BestLevel() { return 0; }

#endif

}  // namespace

int32_t FxGaussianUseVectors(int32_t level) {
  const int32_t held = std::clamp(level, 0, BestLevel());
  g_level.store(held);
  return held;
}

void FxGaussianTaps(const uint8_t* const* rows, int32_t radius, const int32_t* weights,
                    int32_t count, uint8_t* out) {
  int32_t done = 0;
#if FX_GAUSS_X86
  // The vector forms need every weight but the middle one below 2^15, the middle one two halves.
  const bool fits = radius >= 1 && weights[radius] <= 65534 && weights[radius + 1] <= 32767;
  const int32_t level = std::min(g_level.load(std::memory_order_relaxed), BestLevel());
  if (fits && level >= 2) done = TapsAvx2(rows, radius, weights, count, out);
#endif
  TapsPlain(rows, radius, weights, done, count, out);
}
