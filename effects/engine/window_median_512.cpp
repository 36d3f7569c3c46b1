// The 3 x 3 median's bands over AVX-512 registers, 64 bytes at a time down the columns
// (median3_rows.h). This file alone is compiled for AVX-512BW; the median calls it only where
// the processor has it.
#include <immintrin.h>

#include "effects/engine/median3_rows.h"

namespace {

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

}  // namespace

int32_t FxMedian3Band512(const FxMedian3Band& band) { return FxMedian3BandOf<Bytes64>(band); }
