#include "raster/kernels/blend_wide.h"

#include <cstring>

#include "raster/kernels/row_fill.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

bool g_krnWideBlends = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

// Only the functions marked so use the 256-bit instructions; the rest of the program never does.
#define KRN_WIDE __attribute__((target("avx2")))

namespace {

// floor(y / 255) in each 16-bit lane, exact for every y below 65536.
KRN_WIDE inline __m256i Div255(__m256i y) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(y, _mm256_set1_epi16(short(0x8081))), 7);
}

// The two blends of blend_pixels.cpp in 16 lanes: the table blend rounds (255 - a) × d and
// a × s apart; the exact blend is floor((a × s + (255 - a) × d + bias) / 255), the bias 127 for a
// rise and 0 for a fall.
struct TableLanes {
  KRN_WIDE static __m256i Blend(__m256i d, __m256i s, __m256i a) {
    const __m256i bias = _mm256_set1_epi16(127);
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    const __m256i kept = Div255(_mm256_add_epi16(_mm256_mullo_epi16(rest, d), bias));
    const __m256i taken = Div255(_mm256_add_epi16(_mm256_mullo_epi16(a, s), bias));
    return _mm256_add_epi16(kept, taken);
  }
};

struct ExactLanes {
  KRN_WIDE static __m256i Blend(__m256i d, __m256i s, __m256i a) {
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    const __m256i sum =
        _mm256_add_epi16(_mm256_mullo_epi16(a, s), _mm256_mullo_epi16(rest, d));
    const __m256i bias =
        _mm256_andnot_si256(_mm256_cmpgt_epi16(d, s), _mm256_set1_epi16(127));
    return Div255(_mm256_add_epi16(sum, bias));
  }
};

// Byte j of vector k (16 bytes) of a group of 16 pixels of N bytes belongs to pixel
// (16k + j) / N: the shuffles that spread the group's coverage bytes over its vectors.
struct SpreadTable {
  alignas(16) uint8_t index[4][16];
};

template <int N>
constexpr SpreadTable kSpread = [] {
  SpreadTable t{};
  for (int k = 0; k < 4; ++k) {
    for (int j = 0; j < 16; ++j) t.index[k][j] = uint8_t((16 * k + j) / N);
  }
  return t;
}();

KRN_WIDE inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

KRN_WIDE inline __m256i Widen(const uint8_t* p) { return _mm256_cvtepu8_epi16(Load16(p)); }

// Blends 16 pixels: `dst`, `src` (ignored for a colour) and `cov` point at them; `colour` holds
// the colour's bytes of each vector of a group, widened.
template <class Lanes, int N, bool Colour>
KRN_WIDE inline void Group(uint8_t* dst, const uint8_t* src, const __m256i* colour,
                           const uint8_t* cov) {
  const __m128i c = Load16(cov);
  for (int k = 0; k < N; ++k) {
    const __m128i spread =
        N == 1 ? c
               : _mm_shuffle_epi8(c, _mm_load_si128(reinterpret_cast<const __m128i*>(
                                         kSpread<N>.index[k])));
    const __m256i a = _mm256_cvtepu8_epi16(spread);
    const __m256i d = Widen(dst + 16 * k);
    const __m256i s = Colour ? colour[N == 3 ? k : 0] : Widen(src + 16 * k);
    const __m256i r = Lanes::Blend(d, s, a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * k),
                     _mm_packus_epi16(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1)));
  }
}

// Whole groups of 16 pixels, then a last part group through copies, so that no byte beyond the
// run is read or written.
template <class Lanes, int N, bool Colour>
KRN_WIDE void Run(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count) {
  __m256i words[3] = {};
  if (Colour) {
    const KrnPixelPattern pattern = KrnPatternOf(src, N);
    for (int k = 0; k < 3; ++k) {
      words[k] = Widen(reinterpret_cast<const uint8_t*>(pattern.words) + 16 * k);
    }
  }
  uint32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    Group<Lanes, N, Colour>(dst + size_t(i) * N, Colour ? nullptr : src + size_t(i) * N, words,
                            cov + i);
  }
  if (i == count) return;
  const size_t n = count - i, bytes = n * N, at = size_t(i) * N;
  uint8_t pixels[16 * N], from[16 * N], coverage[16] = {};
  std::memcpy(pixels, dst + at, bytes);
  std::memcpy(coverage, cov + i, n);
  if (!Colour) std::memcpy(from, src + at, bytes);
  Group<Lanes, N, Colour>(pixels, from, words, coverage);
  std::memcpy(dst + at, pixels, bytes);
}

template <class Lanes, bool Colour>
constexpr KrnWideBlend kBySize[3] = {&Run<Lanes, 1, Colour>, &Run<Lanes, 3, Colour>,
                                     &Run<Lanes, 4, Colour>};

}  // namespace

const KrnWideBlend g_krnWideBlendTable[2][2][3] = {
    {{kBySize<TableLanes, false>[0], kBySize<TableLanes, false>[1], kBySize<TableLanes, false>[2]},
     {kBySize<TableLanes, true>[0], kBySize<TableLanes, true>[1], kBySize<TableLanes, true>[2]}},
    {{kBySize<ExactLanes, false>[0], kBySize<ExactLanes, false>[1], kBySize<ExactLanes, false>[2]},
     {kBySize<ExactLanes, true>[0], kBySize<ExactLanes, true>[1], kBySize<ExactLanes, true>[2]}}};

#else
bool g_krnWideBlends = false;

const KrnWideBlend g_krnWideBlendTable[2][2][3] = {};
#endif
