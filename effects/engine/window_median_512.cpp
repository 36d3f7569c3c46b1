// The 3 x 3 median's rows over AVX-512 registers, 64 bytes at a time. Each 64 bytes of the three
// rows are loaded once and their columns sorted once; the columns `step` and twice `step` bytes
// further on are taken from these and the next 64 bytes' by byte permutes, not loaded again.
// Bands of rows go down 64 byte columns at a time (median3_rows.h). This file alone is compiled
// for AVX-512BW and VBMI; the median calls it only where the processor has them.
#include <immintrin.h>

#include "effects/engine/median3_rows.h"

namespace {

using V = __m512i;

struct Bytes64 {
  using T = __m512i;
  static constexpr int32_t N = 64;
  static T Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
  static void Store(uint8_t* p, T v) { _mm512_storeu_si512(p, v); }
  static T Min(T a, T b) { return _mm512_min_epu8(a, b); }
  static T Max(T a, T b) { return _mm512_max_epu8(a, b); }
  static T Or(T a, T b) { return _mm512_or_si512(a, b); }
  static T SubsSat(T a, T b) { return _mm512_subs_epu8(a, b); }
  static __mmask64 Equal(T a, T b) { return _mm512_cmpeq_epi8_mask(a, b); }
  static T Set1(uint8_t v) { return _mm512_set1_epi8(static_cast<char>(v)); }
  static T Select(__mmask64 mask, T a, T b) { return _mm512_mask_blend_epi8(mask, b, a); }
};

// The three rows' values at one place, sorted: the least, the middle and the most.
struct Sorted {
  V lo, mid, hi;
};

inline Sorted SortColumns(V p, V q, V s) {
  const V t = _mm512_min_epu8(p, q), u = _mm512_max_epu8(p, q);
  return {_mm512_min_epu8(t, s), _mm512_max_epu8(t, _mm512_min_epu8(u, s)),
          _mm512_max_epu8(u, s)};
}

// Lanes `from` to `to` - 1 of 64, held to the vector.
inline __mmask64 Lanes(int64_t from, int64_t to) {
  from = from < 0 ? 0 : from;
  to = to > 64 ? 64 : to;
  if (from >= to) return 0;
  const __mmask64 upTo = to == 64 ? ~__mmask64{0} : (__mmask64{1} << to) - 1;
  return upTo & ~((__mmask64{1} << from) - 1);
}

// The sorted columns of the 64 bytes of the rows from byte `at` on; bytes the rows may not be
// read at (before -step or from count + step on) read as 0.
inline Sorted LoadSorted(const FxMedian3Rows& r, int64_t at) {
  const __mmask64 keep = Lanes(-r.step - at, int64_t{r.count} + r.step - at);
  return SortColumns(_mm512_maskz_loadu_epi8(keep, r.rows[0] + at),
                     _mm512_maskz_loadu_epi8(keep, r.rows[1] + at),
                     _mm512_maskz_loadu_epi8(keep, r.rows[2] + at));
}

// The medians of 64 output bytes from the columns sorted at their first byte less the step
// (`a`) and 64 bytes on (`n`): the columns at each byte and `step` and twice `step` bytes on.
inline V Medians(const Sorted& a, const Sorted& n, V byOne, V byTwo) {
  const V lo = _mm512_max_epu8(_mm512_max_epu8(a.lo, _mm512_permutex2var_epi8(a.lo, byOne, n.lo)),
                               _mm512_permutex2var_epi8(a.lo, byTwo, n.lo));
  const V hi = _mm512_min_epu8(_mm512_min_epu8(a.hi, _mm512_permutex2var_epi8(a.hi, byOne, n.hi)),
                               _mm512_permutex2var_epi8(a.hi, byTwo, n.hi));
  const V mid = FxMedian3Of<Bytes64>(a.mid, _mm512_permutex2var_epi8(a.mid, byOne, n.mid),
                                     _mm512_permutex2var_epi8(a.mid, byTwo, n.mid));
  return FxMedian3Of<Bytes64>(lo, mid, hi);
}

}  // namespace

int32_t FxMedian3Row512(const FxMedian3Rows& r) {
  const int32_t count = r.count, step = r.step;
  if (count < 1) return 0;
  // Lane i of the shifted vectors: byte i + k x step of the two sorted vectors side by side.
  alignas(64) static constexpr uint8_t kLanes[64] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
      44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  const V lanes = _mm512_load_si512(kLanes);
  const V byOne = _mm512_add_epi8(lanes, _mm512_set1_epi8(static_cast<char>(step)));
  const V byTwo = _mm512_add_epi8(lanes, _mm512_set1_epi8(static_cast<char>(2 * step)));
  const V limit = _mm512_set1_epi8(static_cast<char>(r.threshold));
  const uint8_t* const p0 = r.rows[0];
  const uint8_t* const p1 = r.rows[1];
  const uint8_t* const p2 = r.rows[2];
  uint8_t* const out = r.out;
  const bool despeckle = r.despeckle;
  Sorted a = LoadSorted(r, -step);
  int64_t b = 0;
  // While the next 64 bytes may all be read, they are loaded as they are.
  for (; b + 128 - 2 * step <= count; b += 64) {
    const int64_t at = b + 64 - step;
    const Sorted n = SortColumns(_mm512_loadu_si512(p0 + at), _mm512_loadu_si512(p1 + at),
                                 _mm512_loadu_si512(p2 + at));
    FxMedian3AskAt(r, b);
    V median = Medians(a, n, byOne, byTwo);
    if (despeckle) median = FxMedian3Despeckled<Bytes64>(median, _mm512_loadu_si512(p1 + b), limit);
    _mm512_storeu_si512(out + b, median);
    a = n;
  }
  for (; b < count; b += 64) {
    const Sorted n = LoadSorted(r, b + 64 - step);
    const __mmask64 keep = Lanes(0, count - b);
    FxMedian3AskAt(r, b);
    V median = Medians(a, n, byOne, byTwo);
    if (despeckle)
      median = FxMedian3Despeckled<Bytes64>(median, _mm512_maskz_loadu_epi8(keep, p1 + b), limit);
    _mm512_mask_storeu_epi8(out + b, keep, median);
    a = n;
  }
  FxMedian3AskAt(r, count - 1);
  return count;
}

int32_t FxMedian3Band512(const FxMedian3Band& band) { return FxMedian3BandOf<Bytes64>(band); }
