// The 5 x 5 median of one output row straight from its five source rows, over a vector type V of
// V::N bytes with unsigned byte minimum and maximum, as in median3_rows.h: the 25 values at each
// place go through a network of compare-exchanges made when the program is built (Batcher's
// odd-even merge sort of 32 values, less the exchanges with the 7 places past the 25th, which
// hold no value, and less those the middle value does not depend on).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "effects/engine/median3_rows.h"

struct FxExchange {
  uint8_t lo, hi;  // after the exchange, value lo is the smaller
};

namespace fx_median5 {

constexpr int32_t kValues = 25;

struct Net {
  std::array<FxExchange, 256> at{};
  int32_t count = 0;
};

// Batcher's odd-even merge sort of 32 places, with the exchanges on places past kValues left out
// (those places hold the largest value, so no such exchange moves anything).
constexpr Net Sorting() {
  Net net;
  constexpr int32_t n = 32;
  for (int32_t p = 1; p < n; p *= 2) {
    for (int32_t k = p; k >= 1; k /= 2) {
      for (int32_t j = k % p; j + k < n; j += 2 * k) {
        for (int32_t i = 0; i < k && i + j + k < n; ++i) {
          const int32_t a = i + j, b = i + j + k;
          if (a / (2 * p) == b / (2 * p) && b < kValues) {
            net.at[std::size_t(net.count++)] = {uint8_t(a), uint8_t(b)};
          }
        }
      }
    }
  }
  return net;
}

// The exchanges of the sort whose results reach place kValues / 2 (the median), in their order.
constexpr Net ForMedian() {
  const Net all = Sorting();
  bool needed[kValues] = {};
  needed[kValues / 2] = true;
  bool keep[256] = {};
  for (int32_t e = all.count - 1; e >= 0; --e) {
    const FxExchange x = all.at[std::size_t(e)];
    if (needed[x.lo] || needed[x.hi]) {
      keep[e] = true;
      needed[x.lo] = needed[x.hi] = true;
    }
  }
  Net net;
  for (int32_t e = 0; e < all.count; ++e)
    if (keep[e]) net.at[std::size_t(net.count++)] = all.at[std::size_t(e)];
  return net;
}

inline constexpr Net kMedian = ForMedian();

template <class V, std::size_t... E>
inline void Run(typename V::T* v, std::index_sequence<E...>) {
  (
      [&] {
        constexpr FxExchange x = kMedian.at[E];
        const auto lo = V::Min(v[x.lo], v[x.hi]);
        v[x.hi] = V::Max(v[x.lo], v[x.hi]);
        v[x.lo] = lo;
      }(),
      ...);
}

}  // namespace fx_median5

// Runs the network over the 25 values of v (the five of the lowest row first): v[12] is then
// their median.
template <class V>
inline void FxMedian5Select(typename V::T* v) {
  fx_median5::Run<V>(v, std::make_index_sequence<std::size_t(fx_median5::kMedian.count)>{});
}

// Output row from rows[0] to rows[4] (the lowest first): row k holds at rows[k] + b the source
// byte under output byte b, and its neighbours up to two steps either side, so that bytes
// rows[k] - 2 step to rows[k] + count + 2 step - 1 are read. The centre byte despeckle keeps is
// rows[2] + b. The bytes done: all of them, or none for a row shorter than V::N.
template <class V>
int32_t FxMedian5RowOf(const uint8_t* const rows[5], int32_t step, int32_t count, bool despeckle,
                       uint8_t threshold, uint8_t* out) {
  if (count < V::N) return 0;
  const auto limit = V::Set1(threshold);
  for (int32_t b = 0;; b += V::N) {
    if (b + V::N > count) b = count - V::N;
    typename V::T v[fx_median5::kValues];
    for (int32_t k = 0; k < 5; ++k)
      for (int32_t i = 0; i < 5; ++i) v[k * 5 + i] = V::Load(rows[k] + b + (i - 2) * step);
    FxMedian5Select<V>(v);
    auto median = v[fx_median5::kValues / 2];
    if (despeckle) median = FxMedian3Despeckled<V>(median, V::Load(rows[2] + b), limit);
    V::Store(out + b, median);
    if (b + V::N == count) return count;
  }
}

// The row in AVX2 registers (the caller checks): the bytes done.
int32_t FxMedian5RowWide(const uint8_t* const rows[5], int32_t step, int32_t count,
                         bool despeckle, uint8_t threshold, uint8_t* out);
