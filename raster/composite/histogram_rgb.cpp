#include "raster/composite/histogram_rgb.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Pixels a block: the luminances of a block are found before it is counted.
constexpr int32_t BLOCK = 256;

#if defined(__x86_64__)
const int g_widest = [] {
  __builtin_cpu_init();  // asked for while statics are made
  return __builtin_cpu_supports("avx2") ? HIST_ROWS_AVX2 : HIST_ROWS_PLAIN;
}();
#else
const int g_widest = HIST_ROWS_PLAIN;
#endif
std::atomic<int> g_level{g_widest};

inline uint8_t Lum(const uint8_t* p) { return uint8_t((77 * p[2] + 150 * p[1] + 29 * p[0]) >> 8); }

void LumPlain(const uint8_t* p, int32_t count, uint8_t* lum) {
  for (int32_t i = 0; i < count; ++i, p += 3) lum[i] = Lum(p);
}

#if defined(__x86_64__)
// The luminances of eight pixels from 24 bytes, read as bytes 0..15 and 8..23 (no byte past
// them), each in the top byte of its 32-bit lane. Each pixel's bytes are taken as B, G, R, G
// and weighed 29, 99, 77, 51: two sums of at most 255 x 128, whose total 77 R + 150 G + 29 B
// fits 16 bits.
__attribute__((target("avx2"))) inline __m256i LumEight(const uint8_t* p) {
  const __m256i order = _mm256_setr_epi8(0, 1, 2, 1, 3, 4, 5, 4, 6, 7, 8, 7, 9, 10, 11, 10,  //
                                         4, 5, 6, 5, 7, 8, 9, 8, 10, 11, 12, 11, 13, 14, 15, 14);
  const __m256i weights = _mm256_set1_epi32(int(29u | 99u << 8 | 77u << 16 | 51u << 24));
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  const __m256i bytes = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
  const __m256i sums = _mm256_maddubs_epi16(_mm256_shuffle_epi8(bytes, order), weights);
  return _mm256_srli_epi32(_mm256_add_epi32(sums, _mm256_slli_epi32(sums, 16)), 24);
}

// The luminances of the whole steps of 16 pixels: the pixels done.
__attribute__((target("avx2"))) int32_t LumAvx2(const uint8_t* p, int32_t count, uint8_t* lum) {
  // After the packs the bytes stand as pixels 0-3, 8-11, 4-7, 12-15.
  const __m128i order = _mm_setr_epi8(0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15);
  int32_t i = 0;
  for (; i + 16 <= count; i += 16, p += 48) {
    const __m256i words = _mm256_packus_epi32(LumEight(p), LumEight(p + 24));
    const __m128i bytes =
        _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lum + i), _mm_shuffle_epi8(bytes, order));
  }
  return i;
}
#endif

void Luminances(const uint8_t* p, int32_t count, uint8_t* lum) {
  int32_t done = 0;
#if defined(__x86_64__)
  if (g_level.load(std::memory_order_relaxed) >= HIST_ROWS_AVX2) done = LumAvx2(p, count, lum);
#endif
  LumPlain(p + 3 * done, count - done, lum + done);
}

inline void CountOne(uint32_t* t, uint8_t lum, const uint8_t* p) {
  ++t[lum];
  ++t[256 + p[2]];
  ++t[512 + p[1]];
  ++t[768 + p[0]];
}

}  // namespace

int ImgHistogramRgbLimit(int level) {
  return g_level.exchange(std::clamp(level, int(HIST_ROWS_PLAIN), g_widest));
}

void ImgHistogramRgbRun(HistRgbSets* sets, const uint8_t* p, int32_t count) {
  uint8_t lum[BLOCK];
  for (int32_t start = 0; start < count; start += BLOCK) {
    const int32_t n = std::min(BLOCK, count - start);
    Luminances(p, n, lum);
    int32_t i = 0;
    for (; i + HIST_RGB_SETS <= n; i += HIST_RGB_SETS, p += 3 * HIST_RGB_SETS) {
      for (int k = 0; k < HIST_RGB_SETS; ++k) CountOne(sets->counts[k], lum[i + k], p + 3 * k);
    }
    for (; i < n; ++i, p += 3) CountOne(sets->counts[0], lum[i], p);
  }
}

void ImgHistogramRgbAdd(uint32_t* counts, const HistRgbSets* sets) {
  for (const auto& set : sets->counts)
    for (int i = 0; i < 1024; ++i) counts[i] += set[i];
}
