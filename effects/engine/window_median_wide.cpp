// The 3 x 3 median's rows 32 bytes at a time, built for processors with AVX2 and run only on
// them; the plain build answers that nothing was done.
#include <algorithm>
#include <atomic>
#include <cstdint>

#include "effects/engine/window_filter.h"
#include "effects/engine/window_rows.h"

namespace {

std::atomic<int32_t> g_level{2};

int32_t BestLevel();

}  // namespace

int32_t FxWindowUseVectors(int32_t level) {
  const int32_t held = std::clamp(level, 0, BestLevel());
  g_level.store(held);
  return held;
}

int32_t FxMedian3Level() { return std::min(g_level.load(std::memory_order_relaxed), BestLevel()); }

#if defined(__x86_64__)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "effects/engine/median3_rows.h"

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

}  // namespace

int32_t FxMedian3SortWide(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, uint8_t* lo,
                          uint8_t* mid, uint8_t* hi, int32_t count) {
  return FxMedian3Sort<Bytes32>(r0, r1, r2, lo, mid, hi, count);
}

int32_t FxMedian3MergeWide(const uint8_t* lo, const uint8_t* mid, const uint8_t* hi,
                           const uint8_t* centre, int32_t step, int32_t count, bool despeckle,
                           uint8_t threshold, uint8_t* out) {
  return FxMedian3Merge<Bytes32>(lo, mid, hi, centre, step, count, despeckle, threshold, out);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace {
int32_t BestLevel() { return __builtin_cpu_supports("avx2") ? 2 : 1; }
}  // namespace

#else

namespace {
int32_t BestLevel() {
#if defined(__SSE2__)
  return 1;
#else
  return 0;
#endif
}
}  // namespace

int32_t FxMedian3SortWide(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*,
                          uint8_t*, int32_t) {
  return 0;
}
int32_t FxMedian3MergeWide(const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*,
                           int32_t, int32_t, bool, uint8_t, uint8_t*) {
  return 0;
}

#endif
