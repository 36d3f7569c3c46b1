// The 3 x 3 median's vector rows over a vector type V of V::N bytes with unsigned byte minimum and
// maximum. Each answers the bytes it did; the rest of the row is the caller's. A row of at least
// V::N bytes is done whole, its last vector overlapping the one before: each output byte depends
// only on the inputs at its place, so bytes done twice come out the same.
#pragma once
#include <cstdint>

// The rows below over 32 bytes at a time, for x86 processors with AVX2 (the caller checks).
int32_t FxMedian3SortWide(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, uint8_t* lo,
                          uint8_t* mid, uint8_t* hi, int32_t count);
int32_t FxMedian3MergeWide(const uint8_t* lo, const uint8_t* mid, const uint8_t* hi,
                           const uint8_t* centre, int32_t step, int32_t count, bool despeckle,
                           uint8_t threshold, uint8_t* out);

// lo, mid and hi of each byte column of three rows.
template <class V>
int32_t FxMedian3Sort(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, uint8_t* lo,
                      uint8_t* mid, uint8_t* hi, int32_t count) {
  if (count < V::N) return 0;
  for (int32_t b = 0;; b += V::N) {
    if (b + V::N > count) b = count - V::N;
    const auto a = V::Load(r0 + b), c = V::Load(r1 + b), d = V::Load(r2 + b);
    const auto t = V::Min(a, c), u = V::Max(a, c), v = V::Max(t, d);
    V::Store(lo + b, V::Min(t, d));
    V::Store(mid + b, V::Min(v, u));
    V::Store(hi + b, V::Max(v, u));
    if (b + V::N == count) return count;
  }
}

template <class V, class T>
inline T FxMedian3Of(T a, T b, T c) {
  return V::Max(V::Min(a, b), V::Min(V::Max(a, b), c));
}

// The median of each output byte from the sorted columns at its pixel and its two neighbours
// `step` bytes away; with `despeckle` the median only where it differs from the centre byte by
// at least the threshold.
template <class V>
int32_t FxMedian3Merge(const uint8_t* lo, const uint8_t* mid, const uint8_t* hi,
                       const uint8_t* centre, int32_t step, int32_t count, bool despeckle,
                       uint8_t threshold, uint8_t* out) {
  if (count < V::N) return 0;
  const auto limit = V::Set1(threshold);
  for (int32_t b = 0;; b += V::N) {
    if (b + V::N > count) b = count - V::N;
    const int32_t at = b + step;
    const auto l = V::Max(V::Max(V::Load(lo + at - step), V::Load(lo + at)), V::Load(lo + at + step));
    const auto m = FxMedian3Of<V>(V::Load(mid + at - step), V::Load(mid + at), V::Load(mid + at + step));
    const auto h = V::Min(V::Min(V::Load(hi + at - step), V::Load(hi + at)), V::Load(hi + at + step));
    auto median = FxMedian3Of<V>(l, m, h);
    if (despeckle) {
      const auto x = V::Load(centre + at);
      const auto diff = V::Or(V::SubsSat(median, x), V::SubsSat(x, median));
      median = V::Select(V::Equal(V::Max(diff, limit), diff), median, x);
    }
    V::Store(out + b, median);
    if (b + V::N == count) return count;
  }
}
