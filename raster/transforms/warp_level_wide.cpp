/*
 * Computes several pixels of a warped row at a time with AVX2 or AVX-512. The weight pass turns
 * each pixel's cell into a source column and a packed pair of weights, the down pass blends two
 * source rows into 16-bit sums, and the blend pass, which needs the results of both, makes 3-byte
 * pixels. A separate copy pass gathers unblended pixels straight from a source row. The weight and
 * copy passes return how many pixels they did, which can be 0, and leave the rest to the caller.
 */
#include "raster/transforms/warp_level_wide.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
// Compiles single functions for AVX2 while the rest of the file keeps the build's baseline, so
// they may run only after the CPU check below.
#define LEVEL_AVX2 __attribute__((target("avx2")))
#define LEVEL_AVX512 __attribute__((target("avx2,avx512f,avx512vl,avx512dq")))
#else
#define LEVEL_AVX2
#endif

namespace {

#if defined(__x86_64__)
// Set during static initialization and false until then. It stands before g_widest, which reads
// it, and variables of one file are initialized in order.
const bool g_wide = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
const bool g_widest = g_wide && __builtin_cpu_supports("avx512f") &&
                      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");

// The low 64 bits of the lanes' products, which are the products where they fit.
LEVEL_AVX2 inline __m256i Mul64(__m256i a, __m256i b) {
  // With a = ah 2^32 + al, the term ah bh falls wholly above bit 63 and drops out, leaving al bl
  // plus the cross terms shifted by 32. Wrapping makes this right for negative lanes too: -1 times
  // 2 gives -2.
  const __m256i low = _mm256_mul_epu32(a, b);
  const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), b),
                                         _mm256_mul_epu32(a, _mm256_srli_epi64(b, 32)));
  return _mm256_add_epi64(low, _mm256_slli_epi64(cross, 32));
}

// Lines k and k + 1 of two pixels: (k, k + 1) of the first in the low half, of the second in
// the high half.
LEVEL_AVX2 inline __m256i LinePairs(const int64_t* a, int32_t k0, int32_t k1) {
  // Reads index k + 1 as well, so k must stay below the last line; the callers pass cells clamped
  // to last - 1.
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k0))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k1)), 1);
}

// The values of a cell's two lines at two pixels of columns j0 and j1: near and far of the
// first, then of the second.
LEVEL_AVX2 inline __m256i CellValues(const WarpLevelLines& l, int32_t k0, int32_t k1,
                                     int64_t j0, int64_t j1) {
  // A line's value at column j is value + (j - at) alpha, counted from its own reference column:
  // value 100, at 5 and alpha -7 give 79 at j = 8.
  const __m256i j = _mm256_setr_epi64x(j0, j0, j1, j1);
  const __m256i steps = _mm256_sub_epi64(j, LinePairs(l.at, k0, k1));
  return _mm256_add_epi64(LinePairs(l.value, k0, k1), Mul64(steps, LinePairs(l.alpha, k0, k1)));
}

// The largest t of 0 .. 15 with t (near - far) <= 16 near, bit by bit; 0 where near = far. Near
// is at least 0 and far at most 0, both below 2^58 in size.
LEVEL_AVX2 inline __m256i Fraction(__m256i near, __m256i far) {
  // td holds t (near - far) throughout, so no division is needed. With near 3 and far -5, d = 8
  // and n16 = 48: 64 is too much, 32 fits, 48 fits, 56 does not, so t = 6. The size limit keeps 15
  // d below 2^63 for the signed comparison.
  const __m256i d = _mm256_sub_epi64(near, far), n16 = _mm256_slli_epi64(near, 4);
  __m256i t = _mm256_setzero_si256(), td = _mm256_setzero_si256();
  const auto step = [&](int bit) LEVEL_AVX2 {
    const __m256i next = _mm256_add_epi64(td, _mm256_slli_epi64(d, bit));
    const __m256i over = _mm256_cmpgt_epi64(next, n16);
    t = _mm256_or_si256(t, _mm256_andnot_si256(over, _mm256_set1_epi64x(1 << bit)));
    td = _mm256_blendv_epi8(next, td, over);
  };
  step(3);
  step(2);
  step(1);
  step(0);
  // With d = 0 every step fits and t would be 15, so those lanes are cleared. With only far = 0
  // the quotient is 16 and the four bits stop at 15.
  return _mm256_andnot_si256(_mm256_cmpeq_epi64(d, _mm256_setzero_si256()), t);
}

// The low halves of the four 64-bit lanes.
LEVEL_AVX2 inline __m128i Low32(__m256i v) {
  return _mm256_castsi256_si128(
      _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
}

// Set in the lanes of pixels on the last line's far side, which lie in no cell.
LEVEL_AVX2 inline __m128i Past(__m128i k, __m256i far, __m128i lastLine) {
  // The cell of such a pixel is clamped to the last one, so far is the last line's own value: 0
  // means the pixel lies on that line and still belongs to the last cell.
  return _mm_andnot_si128(Low32(_mm256_cmpeq_epi64(far, _mm256_setzero_si256())),
                          _mm_cmpeq_epi32(k, lastLine));
}

// Stores four pixels' weight pairs from their fractions f (0 where `past` is set) and their
// gathered columns from their cells c.
LEVEL_AVX2 inline void PlaceWeights(const WarpLevelColumns& cols, __m128i c, __m128i f,
                                    __m128i past, int32_t* column, uint32_t* weight) {
  // Packs 31 - 2f low and 2f + 1 high, which sum to 32: f = 6 gives 19 and 13. Both halves are at
  // least 1, so a zero word can only mean a pixel to be skipped.
  const __m128i f2 = _mm_add_epi32(f, f);
  const __m128i w = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(31), f2),
                                 _mm_slli_epi32(_mm_add_epi32(f2, _mm_set1_epi32(1)), 16));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(weight), _mm_andnot_si128(past, w));
  // Clamps the source column, then counts it from left as an index into down. The blend also reads
  // the column after it, so down must hold that one too.
  const __m128i x = _mm_min_epi32(
      _mm_max_epi32(_mm_add_epi32(_mm_set1_epi32(cols.base), c), _mm_set1_epi32(cols.inLeft)),
      _mm_set1_epi32(cols.inRight));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(column),
                   _mm_sub_epi32(x, _mm_set1_epi32(cols.left)));
}

LEVEL_AVX2 int32_t WeightsAvx2(const WarpLevelLines& l, const WarpLevelColumns& cols,
                               int32_t count, int32_t* column, uint32_t* weight) {
  const __m128i lastLine = _mm_set1_epi32(l.last), lastCell = _mm_set1_epi32(l.last - 1);
  int32_t p = 0;
  for (; p + 4 <= count; p += 4) {
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l.lineOf + p));
    const __m128i c = _mm_min_epi32(k, lastCell);
    alignas(16) int32_t cells[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(cells), c);
    const int64_t j = l.first + p;
    // Pixels 0 and 2, then 1 and 3, each with its near and far value.
    const __m256i even = CellValues(l, cells[0], cells[2], j, j + 2);
    const __m256i odd = CellValues(l, cells[1], cells[3], j + 1, j + 3);
    // Unpacking works within 128-bit halves, so pairing pixel 0 with 2 and 1 with 3 brings the
    // values out in the order 0, 1, 2, 3 without another permute.
    const __m256i near = _mm256_unpacklo_epi64(even, odd), far = _mm256_unpackhi_epi64(even, odd);
    PlaceWeights(cols, c, Low32(Fraction(near, far)), Past(k, far, lastLine), column + p,
                 weight + p);
  }
  return p;
}

// CellValues and Fraction with the 64-bit products and the comparisons into masks that
// AVX-512 gives 256-bit vectors, for WeightsAvx512.
LEVEL_AVX512 inline __m256i CellValues512(const WarpLevelLines& l, int32_t k0, int32_t k1,
                                          int64_t j0, int64_t j1) {
  const __m256i j = _mm256_setr_epi64x(j0, j0, j1, j1);
  const __m256i steps = _mm256_sub_epi64(j, LinePairs(l.at, k0, k1));
  return _mm256_add_epi64(LinePairs(l.value, k0, k1),
                          _mm256_mullo_epi64(steps, LinePairs(l.alpha, k0, k1)));
}

LEVEL_AVX512 inline __m256i Fraction512(__m256i near, __m256i far) {
  const __m256i d = _mm256_sub_epi64(near, far), n16 = _mm256_slli_epi64(near, 4);
  __m256i t = _mm256_setzero_si256(), td = _mm256_setzero_si256();
  const auto step = [&](int bit) LEVEL_AVX512 {
    const __m256i next = _mm256_add_epi64(td, _mm256_slli_epi64(d, bit));
    // Marks the lanes that fit, the opposite sense to `over` in Fraction; equality fits in both,
    // so the two give the same fractions.
    const __mmask8 fits = _mm256_cmple_epi64_mask(next, n16);
    t = _mm256_mask_or_epi64(t, fits, t, _mm256_set1_epi64x(1 << bit));
    td = _mm256_mask_mov_epi64(td, fits, next);
  };
  step(3);
  step(2);
  step(1);
  step(0);
  return _mm256_maskz_mov_epi64(_mm256_cmpneq_epi64_mask(d, _mm256_setzero_si256()), t);
}

// WeightsAvx2 through CellValues512 and Fraction512.
LEVEL_AVX512 int32_t WeightsAvx512(const WarpLevelLines& l, const WarpLevelColumns& cols,
                                   int32_t count, int32_t* column, uint32_t* weight) {
  const __m128i lastLine = _mm_set1_epi32(l.last), lastCell = _mm_set1_epi32(l.last - 1);
  int32_t p = 0;
  for (; p + 4 <= count; p += 4) {
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l.lineOf + p));
    const __m128i c = _mm_min_epi32(k, lastCell);
    alignas(16) int32_t cells[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(cells), c);
    const int64_t j = l.first + p;
    const __m256i even = CellValues512(l, cells[0], cells[2], j, j + 2);
    const __m256i odd = CellValues512(l, cells[1], cells[3], j + 1, j + 3);
    const __m256i near = _mm256_unpacklo_epi64(even, odd), far = _mm256_unpackhi_epi64(even, odd);
    PlaceWeights(cols, c, Low32(Fraction512(near, far)), Past(k, far, lastLine), column + p,
                 weight + p);
  }
  return p;
}

LEVEL_AVX2 void DownAvx2(const uint8_t* row0, const uint8_t* row1, int32_t n, int32_t w0,
                         int32_t w1, int16_t* down) {
  // Each 16-bit lane holds w0 in its low byte and w1 above it, matching the unpacked row0, row1
  // byte pairs. The multiply takes weights as signed bytes, so each must be at most 127; a pair
  // summing to 32 gives at most 255 * 32 = 8160.
  const __m256i w = _mm256_set1_epi16(int16_t(w0 | w1 << 8));
  int32_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row0 + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row1 + i));
    const __m256i low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), w);
    const __m256i high = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), w);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(down + i),
                        _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(down + i + 16),
                        _mm256_permute2x128_si256(low, high, 0x31));
  }
  for (; i < n; ++i) down[i] = int16_t(w0 * row0[i] + w1 * row1[i]);
}

// Pixel p's three sums, one 32-bit lane each (the fourth 0), shifted down to bytes.
LEVEL_AVX2 inline __m128i Sums3(const int16_t* down, const int32_t* column,
                                const uint32_t* weight, int32_t p, __m128i pairs) {
  // Loads eight values though six are used, so down needs two readable values after the last pair.
  // Weights 19 and 13 on 3200 and 6400 (100 and 200 times 32) make 144000 >> 10 = 140; the shift
  // takes out both factors of 32.
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + 3 * column[p]));
  const __m128i s = _mm_madd_epi16(_mm_shuffle_epi8(v, pairs), _mm_set1_epi32(int(weight[p])));
  return _mm_srli_epi32(s, 10);
}

LEVEL_AVX2 void Blend3Avx2(const int16_t* down, const int32_t* column, const uint32_t* weight,
                           int32_t count, uint8_t* out) {
  // Each channel's value at the column and at the next one side by side, for the pairs of
  // weights.
  const __m128i pairs = _mm_setr_epi8(0, 1, 6, 7, 2, 3, 8, 9, 4, 5, 10, 11, -1, -1, -1, -1);
  const __m128i bytes = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int32_t p = 0;
  for (; p + 4 <= count; p += 4, out += 12) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + p));
    // A zero weight marks a pixel to leave alone, and the quick path below writes all 12 bytes, so
    // a group holding one goes pixel by pixel.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(w, _mm_setzero_si128()))) [[unlikely]] {
      for (int32_t q = p; q < p + 4; ++q) {
        if (!weight[q]) continue;
        uint8_t* o = out + 3 * (q - p);
        const uint32_t packed =
            uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(
                _mm_packs_epi32(Sums3(down, column, weight, q, pairs), _mm_setzero_si128()),
                _mm_setzero_si128())));
        o[0] = uint8_t(packed);
        o[1] = uint8_t(packed >> 8);
        o[2] = uint8_t(packed >> 16);
      }
      continue;
    }
    const __m128i a = _mm_packs_epi32(Sums3(down, column, weight, p, pairs),
                                      Sums3(down, column, weight, p + 1, pairs));
    const __m128i b = _mm_packs_epi32(Sums3(down, column, weight, p + 2, pairs),
                                      Sums3(down, column, weight, p + 3, pairs));
    const __m128i four = _mm_shuffle_epi8(_mm_packus_epi16(a, b), bytes);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), four);
    const uint32_t rest = uint32_t(_mm_extract_epi32(four, 2));
    std::memcpy(out + 8, &rest, 4);
  }
  for (; p < count; ++p, out += 3) {
    const uint32_t w = weight[p];
    if (!w) continue;
    const int16_t* d = down + 3 * column[p];
    for (int k = 0; k < 3; ++k) out[k] = uint8_t(((w & 0xFFFF) * d[k] + (w >> 16) * d[k + 3]) >> 10);
  }
}

LEVEL_AVX2 int32_t Copy3Avx2(const uint8_t* row, int32_t lo, const int32_t* lineOf, int32_t last,
                             int32_t count, uint8_t* out) {
  // Each lane's pixel read as a 32-bit word; the four pixels of each half packed into 12 bytes.
  const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i lastLine = _mm256_set1_epi32(last - 1), base = _mm256_set1_epi32(lo);
  const int* words = reinterpret_cast<const int*>(row);
  int32_t p = 0;
  for (; p + 8 <= count; p += 8, out += 24) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lineOf + p));
    // A pixel whose line index exceeds last - 1 ends the run before its group is written, and the
    // caller goes on from p.
    if (!_mm256_testz_si256(_mm256_cmpgt_epi32(c, lastLine), _mm256_set1_epi32(-1))) break;
    // Byte offset from cell lo's pixel: cell 12 with lo = 10 reads at 6. Each gather takes 4 bytes
    // for a 3-byte pixel, so one byte after the last pixel must be readable.
    const __m256i at = _mm256_mullo_epi32(_mm256_sub_epi32(c, base), _mm256_set1_epi32(3));
    const __m256i px = _mm256_shuffle_epi8(_mm256_i32gather_epi32(words, at, 1), pack);
    const __m128i low = _mm256_castsi256_si128(px), high = _mm256_extracti128_si256(px, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), low);
    const uint32_t lowRest = uint32_t(_mm_extract_epi32(low, 2));
    std::memcpy(out + 8, &lowRest, 4);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), high);
    const uint32_t highRest = uint32_t(_mm_extract_epi32(high, 2));
    std::memcpy(out + 20, &highRest, 4);
  }
  return p;
}
#endif

}  // namespace

bool WarpLevelWide() {
#if defined(__x86_64__)
  return g_wide;
#else
  return false;
#endif
}

int32_t WarpLevelWeightsWide(const WarpLevelLines& lines, const WarpLevelColumns& columns,
                             int32_t count, int32_t* column, uint32_t* weight, bool avx512) {
#if defined(__x86_64__)
  // The caller can hold back the wider path with avx512; both compute the same integers, so the
  // choice does not change the results.
  if (g_widest && avx512) return WeightsAvx512(lines, columns, count, column, weight);
  if (g_wide) return WeightsAvx2(lines, columns, count, column, weight);
#endif
  return 0;
}

void WarpLevelDownWide(const uint8_t* row0, const uint8_t* row1, int32_t n, int32_t w0,
                       int32_t w1, int16_t* down) {
#if defined(__x86_64__)
  // There is no CPU check and no result here, so call it only when WarpLevelWide() is true; off
  // x86-64 the body is empty and down stays unwritten.
  DownAvx2(row0, row1, n, w0, w1, down);
#endif
}

void WarpLevelBlend3Wide(const int16_t* down, const int32_t* column, const uint32_t* weight,
                         int32_t count, uint8_t* out) {
#if defined(__x86_64__)
  // Needs WarpLevelWide() to be true, like the down pass. Pixels with weight 0 keep what out held.
  Blend3Avx2(down, column, weight, count, out);
#endif
}

int32_t WarpLevelCopy3Wide(const uint8_t* row, int32_t lo, const int32_t* lineOf, int32_t last,
                           int32_t count, uint8_t* out) {
#if defined(__x86_64__)
  if (g_wide) return Copy3Avx2(row, lo, lineOf, last, count, out);
#endif
  return 0;
}
