// The median's rows over AVX2 registers: the 3 x 3 median 32 bytes at a time, the 5 x 5
// median's network, and the large windows' sixteen counts in one register with a search by
// prefix sums. This file alone is compiled for AVX2; the median calls it only where the
// processor has it.
#include <immintrin.h>

#include <array>
#include <utility>

#include "effects/engine/median3_rows.h"
#include "effects/engine/median5_rows.h"
#include "effects/engine/median_columns.h"

namespace {

struct Bytes32 {
  using T = __m256i;
  static constexpr int32_t N = 32;
  static T Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const T*>(p)); }
  static void Store(uint8_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
  static T Min(T a, T b) { return _mm256_min_epu8(a, b); }
  static T Max(T a, T b) { return _mm256_max_epu8(a, b); }
  static T Or(T a, T b) { return _mm256_or_si256(a, b); }
  static T SubsSat(T a, T b) { return _mm256_subs_epu8(a, b); }
  static T Equal(T a, T b) { return _mm256_cmpeq_epi8(a, b); }
  static T Set1(uint8_t v) { return _mm256_set1_epi8(static_cast<char>(v)); }
  static T Select(T mask, T a, T b) { return _mm256_blendv_epi8(b, a, mask); }
};

struct Counts256 {
  using T = __m256i;
  static T Zero() { return _mm256_setzero_si256(); }
  static T Load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const T*>(p)); }
  static T Add(T a, T b) { return _mm256_add_epi16(a, b); }
  static T Sub(T a, T b) { return _mm256_sub_epi16(a, b); }
  static int32_t Find(T h, int32_t limit, int32_t* before) {
    // Prefix sums within each half, then the low half's total added to the high half.
    T p = _mm256_add_epi16(h, _mm256_slli_si256(h, 2));
    p = _mm256_add_epi16(p, _mm256_slli_si256(p, 4));
    p = _mm256_add_epi16(p, _mm256_slli_si256(p, 8));
    const T low = _mm256_permute2x128_si256(p, p, 0x08);  // zero, then the low half
    p = _mm256_add_epi16(p, _mm256_shuffle_epi8(low, _mm256_set1_epi16(0x0F0E)));
    const T over = _mm256_cmpgt_epi16(p, _mm256_set1_epi16(static_cast<int16_t>(limit)));
    const int32_t bin = __builtin_ctz(static_cast<uint32_t>(_mm256_movemask_epi8(over))) / 2;
    alignas(32) uint16_t sums[16];
    _mm256_store_si256(reinterpret_cast<T*>(sums), p);
    *before = bin ? sums[bin - 1] : 0;
    return bin;
  }
};

}  // namespace

void FxMedianColumnsRowWide(const FxColumnsRow& row) { FxMedianColumnsRow<Counts256>(row); }

// The forms made for bands of 1 to FX_MEDIAN3_BAND rows, by height.
template <int32_t... H>
constexpr auto BandForms(std::integer_sequence<int32_t, H...>) {
  return std::array<int32_t (*)(const FxMedian3Band&), sizeof...(H)>{
      &FxMedian3BandOf<Bytes32, H + 1>...};
}
constexpr auto kBandForms = BandForms(std::make_integer_sequence<int32_t, FX_MEDIAN3_BAND>());

int32_t FxMedian3BandWide(const FxMedian3Band& band) {
  if (band.height >= 1 && band.height <= FX_MEDIAN3_BAND) return kBandForms[band.height - 1](band);
  return FxMedian3BandOf<Bytes32>(band);
}

int32_t FxMedian5RowWide(const uint8_t* const rows[5], int32_t step, int32_t count,
                         bool despeckle, uint8_t threshold, uint8_t* out) {
  return FxMedian5RowOf<Bytes32>(rows, step, count, despeckle, threshold, out);
}

