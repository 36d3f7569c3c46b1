#include "raster/kernels/blend_wide.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

bool g_krnWideBlends = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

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

// A group is 32 pixels of N bytes in N vectors of 32 bytes. Half h (16 bytes) of vector k reads
// the 16 coverage bytes from `start[k][h]` of the group's, and byte j of it takes the byte at
// `index[k][16h + j]` of those: its pixel's. Every window lies inside the group's 32 bytes.
struct SpreadTable {
  int32_t start[4][2];
  alignas(32) uint8_t index[4][32];
};

template <int N>
constexpr SpreadTable kSpread = [] {
  SpreadTable t{};
  for (int k = 0; k < N; ++k) {
    for (int h = 0; h < 2; ++h) {
      const int first = (32 * k + 16 * h) / N, start = first < 16 ? first : 16;
      t.start[k][h] = start;
      for (int j = 0; j < 16; ++j) t.index[k][16 * h + j] = uint8_t((32 * k + 16 * h + j) / N - start);
    }
  }
  return t;
}();

// Byte j of vector k of a group is byte (32k + j) mod N of its pixel.
struct PhaseTable {
  alignas(32) uint8_t index[4][32];
};

template <int N>
constexpr PhaseTable kPhase = [] {
  PhaseTable t{};
  for (int k = 0; k < N; ++k) {
    for (int j = 0; j < 32; ++j) t.index[k][j] = uint8_t((32 * k + j) % N);
  }
  return t;
}();

KRN_WIDE inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

KRN_WIDE inline __m256i Load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The coverage byte of each byte of vector k of a group.
template <int N>
KRN_WIDE inline __m256i Spread(const uint8_t* cov, int k) {
  if (N == 1) return Load32(cov);
  const __m256i window = _mm256_inserti128_si256(
      _mm256_castsi128_si256(Load16(cov + kSpread<N>.start[k][0])),
      Load16(cov + kSpread<N>.start[k][1]), 1);
  return _mm256_shuffle_epi8(
      window, _mm256_load_si256(reinterpret_cast<const __m256i*>(kSpread<N>.index[k])));
}

// Blends a group: `dst`, `src` (ignored for a colour) and `cov` point at it; `colour` holds the
// colour's bytes of each vector of a group, the low and the high bytes of each half widened
// (the order the unpacking gives, which the packing undoes).
template <class Lanes, int N, bool Colour>
KRN_WIDE inline void Group(uint8_t* dst, const uint8_t* src, const __m256i* colour,
                           const uint8_t* cov) {
  const __m256i zero = _mm256_setzero_si256();
  for (int k = 0; k < N; ++k) {
    const __m256i a = Spread<N>(cov, k), d = Load32(dst + 32 * k);
    const __m256i s = Colour ? zero : Load32(src + 32 * k);
    const __m256i low = Lanes::Blend(_mm256_unpacklo_epi8(d, zero),
                                     Colour ? colour[2 * k] : _mm256_unpacklo_epi8(s, zero),
                                     _mm256_unpacklo_epi8(a, zero));
    const __m256i high = Lanes::Blend(_mm256_unpackhi_epi8(d, zero),
                                      Colour ? colour[2 * k + 1] : _mm256_unpackhi_epi8(s, zero),
                                      _mm256_unpackhi_epi8(a, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32 * k),
                        _mm256_packus_epi16(low, high));
  }
}

// Whole groups, then a last part group through copies, so that no byte beyond the run is read
// or written.
template <class Lanes, int N, bool Colour>
KRN_WIDE void Run(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count) {
  __m256i words[8] = {};
  if (Colour) {
    // The colour's bytes spread in registers (stores read back at once would stall).
    uint32_t bytes = 0;
    for (int b = 0; b < N; ++b) bytes |= uint32_t{src[b]} << (8 * b);
    const __m256i pixel = _mm256_broadcastsi128_si256(_mm_cvtsi32_si128(int(bytes)));
    const __m256i zero = _mm256_setzero_si256();
    for (int k = 0; k < N; ++k) {
      const __m256i w = _mm256_shuffle_epi8(
          pixel, _mm256_load_si256(reinterpret_cast<const __m256i*>(kPhase<N>.index[k])));
      words[2 * k] = _mm256_unpacklo_epi8(w, zero);
      words[2 * k + 1] = _mm256_unpackhi_epi8(w, zero);
    }
  }
  uint32_t i = 0;
  for (; i + 32 <= count; i += 32) {
    Group<Lanes, N, Colour>(dst + size_t(i) * N, Colour ? nullptr : src + size_t(i) * N, words,
                            cov + i);
  }
  if (i == count) return;
  const size_t n = count - i, bytes = n * N, at = size_t(i) * N;
  uint8_t pixels[32 * N], from[32 * N], coverage[32] = {};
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
