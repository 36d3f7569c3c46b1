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

// V vectors of 32 pixels from x on, their counts gathered in bytes over at most 255 columns at a
// time, then added.
template <int V>
__attribute__((target("avx2"))) void BlockAvx2(const uint8_t* const* columns, int32_t n,
                                               int32_t x, int32_t sign, int32_t* zeros,
                                               int32_t* fulls) {
  const __m256i none = _mm256_setzero_si256(), all = _mm256_set1_epi8(-1);
  alignas(32) uint8_t counted[2][32 * V];
  for (int32_t c0 = 0; c0 < n; c0 += 255) {
    const int32_t c1 = std::min(n, c0 + 255);
    __m256i z[V], f[V];
    for (int v = 0; v < V; ++v) z[v] = f[v] = none;
    for (int32_t c = c0; c < c1; ++c) {
      const uint8_t* p = columns[c] + x;
      for (int v = 0; v < V; ++v) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * v));
        z[v] = _mm256_sub_epi8(z[v], _mm256_cmpeq_epi8(a, none));
        f[v] = _mm256_sub_epi8(f[v], _mm256_cmpeq_epi8(a, all));
      }
    }
    for (int v = 0; v < V; ++v) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(counted[0] + 32 * v), z[v]);
      _mm256_store_si256(reinterpret_cast<__m256i*>(counted[1] + 32 * v), f[v]);
    }
    for (int32_t i = 0; i < 32 * V; ++i) {
      zeros[x + i] += sign * int32_t(counted[0][i]);
      fulls[x + i] += sign * int32_t(counted[1][i]);
    }
  }
}

// The pixels done: 64 at a time, then 32.
__attribute__((target("avx2"))) int32_t ColumnsAvx2(const uint8_t* const* columns, int32_t n,
                                                    int32_t width, int32_t sign, int32_t* zeros,
                                                    int32_t* fulls) {
  int32_t x = 0;
  for (; x + 64 <= width; x += 64) BlockAvx2<2>(columns, n, x, sign, zeros, fulls);
  if (x + 32 <= width) {
    BlockAvx2<1>(columns, n, x, sign, zeros, fulls);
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
