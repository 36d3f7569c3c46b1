#include "raster/masks/mask_median_counts.h"

#include <algorithm>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

void ColumnsPlain(const uint8_t* const* columns, int32_t n, int32_t from, int32_t width,
                  int32_t sign, int32_t* zeros, int32_t* fulls) {
  for (int32_t c = 0; c < n; ++c) {
    const uint8_t* p = columns[c];
    for (int32_t x = from; x < width; ++x) {
      zeros[x] += sign * int32_t(p[x] == 0);
      fulls[x] += sign * int32_t(p[x] == 255);
    }
  }
}

#if defined(__x86_64__)
const bool g_avx2 = [] {
  __builtin_cpu_init();  // asked for while statics are made
  return __builtin_cpu_supports("avx2") != 0;
}();

// The byte counts of a vector of 32 pixels added to (sign 1) or taken from 8 pixels at a time.
__attribute__((target("avx2"))) inline void AddCounts(__m256i counted, int32_t sign,
                                                      int32_t* to) {
  const __m128i halves[2] = {_mm256_castsi256_si128(counted),
                             _mm256_extracti128_si256(counted, 1)};
  for (int h = 0; h < 4; ++h) {
    const __m128i part = h & 1 ? _mm_srli_si128(halves[h >> 1], 8) : halves[h >> 1];
    const __m256i wide = _mm256_cvtepu8_epi32(part);
    __m256i* at = reinterpret_cast<__m256i*>(to + 8 * h);
    const __m256i was = _mm256_loadu_si256(at);
    _mm256_storeu_si256(at, sign > 0 ? _mm256_add_epi32(was, wide) : _mm256_sub_epi32(was, wide));
  }
}

// 64 pixels from x on (32 when `one`), their counts gathered in bytes over at most 255 columns
// at a time, then added.
__attribute__((target("avx2"))) void BlockAvx2(const uint8_t* const* columns, int32_t n,
                                               int32_t x, bool one, int32_t sign,
                                               int32_t* zeros, int32_t* fulls) {
  const __m256i none = _mm256_setzero_si256(), all = _mm256_set1_epi8(-1);
  for (int32_t c0 = 0; c0 < n; c0 += 255) {
    const int32_t c1 = std::min(n, c0 + 255);
    __m256i z0 = none, f0 = none, z1 = none, f1 = none;
    if (one) {
      for (int32_t c = c0; c < c1; ++c) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns[c] + x));
        z0 = _mm256_sub_epi8(z0, _mm256_cmpeq_epi8(a, none));
        f0 = _mm256_sub_epi8(f0, _mm256_cmpeq_epi8(a, all));
      }
    } else {
      for (int32_t c = c0; c < c1; ++c) {
        const __m256i* p = reinterpret_cast<const __m256i*>(columns[c] + x);
        const __m256i a = _mm256_loadu_si256(p), b = _mm256_loadu_si256(p + 1);
        z0 = _mm256_sub_epi8(z0, _mm256_cmpeq_epi8(a, none));
        f0 = _mm256_sub_epi8(f0, _mm256_cmpeq_epi8(a, all));
        z1 = _mm256_sub_epi8(z1, _mm256_cmpeq_epi8(b, none));
        f1 = _mm256_sub_epi8(f1, _mm256_cmpeq_epi8(b, all));
      }
    }
    AddCounts(z0, sign, zeros + x);
    AddCounts(f0, sign, fulls + x);
    if (!one) {
      AddCounts(z1, sign, zeros + x + 32);
      AddCounts(f1, sign, fulls + x + 32);
    }
  }
}

// The pixels done: 64 at a time, then 32.
__attribute__((target("avx2"))) int32_t ColumnsAvx2(const uint8_t* const* columns, int32_t n,
                                                    int32_t width, int32_t sign, int32_t* zeros,
                                                    int32_t* fulls) {
  int32_t x = 0;
  for (; x + 64 <= width; x += 64) BlockAvx2(columns, n, x, false, sign, zeros, fulls);
  if (x + 32 <= width) {
    BlockAvx2(columns, n, x, true, sign, zeros, fulls);
    x += 32;
  }
  return x;
}
#endif

}  // namespace

void MaskCountRowSpan(const uint8_t* row, int32_t lo, int32_t hi, int32_t width, int32_t* zeros,
                      int32_t* fulls) {
  int32_t z = 0, f = 0;
  for (int32_t c = lo; c <= hi; ++c) {
    z += row[c] == 0;
    f += row[c] == 255;
  }
  for (int32_t x = 0;; ++x) {
    zeros[x] += z;
    fulls[x] += f;
    if (x + 1 == width) return;
    const uint8_t in = row[hi + x + 1], out = row[lo + x];
    z += int32_t(in == 0) - int32_t(out == 0);
    f += int32_t(in == 255) - int32_t(out == 255);
  }
}

void MaskCountColumns(const uint8_t* const* columns, int32_t n, int32_t width, int32_t sign,
                      int32_t* zeros, int32_t* fulls) {
  int32_t done = 0;
#if defined(__x86_64__)
  if (g_avx2) done = ColumnsAvx2(columns, n, width, sign, zeros, fulls);
#endif
  ColumnsPlain(columns, n, done, width, sign, zeros, fulls);
}
