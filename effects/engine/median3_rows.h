// The 3 x 3 median of one output row, straight from its three source rows, over a vector type V
// of V::N bytes with unsigned byte minimum and maximum (a plain byte serves as a vector of one).
// A row of at least V::N bytes is done whole, its last vector overlapping the one before: each
// output byte depends only on the inputs at its place, so bytes done twice come out the same.
#pragma once
#include <cstdint>

// Row k of the window (k = 0 the lower) holds at rows[k] + b the source byte under output byte
// b, and its neighbours `step` bytes either side: bytes rows[k] - step to rows[k] + count + step
// - 1 are read. With `despeckle` the median goes out only where it differs from the centre byte
// (row 1) by at least the threshold, the centre byte elsewhere. Steps are at most 16 bytes.
struct FxMedian3Rows {
  const uint8_t* rows[3];
  int32_t step;
  int32_t count;
  bool despeckle;
  uint8_t threshold;
  uint8_t* out;
};

// The row with the widest vectors the processor has that are in use (FxWindowUseVectors), else
// in plain code; the same bytes either way.
void FxMedian3Row(const FxMedian3Rows& row);
// The row over 32 bytes at a time, for x86 processors with AVX2 (the caller checks): the bytes
// done, all of them or none for a row shorter than 32.
int32_t FxMedian3RowWide(const FxMedian3Rows& row);
// The row over 64 bytes at a time, for x86 processors with AVX-512BW and VBMI (the caller
// checks), rows of any length: the bytes done.
int32_t FxMedian3Row512(const FxMedian3Rows& row);

template <class V, class T>
inline T FxMedian3Of(T a, T b, T c) {
  return V::Max(V::Min(a, b), V::Min(V::Max(a, b), c));
}

// Each column of three values is sorted; the median of the nine is then the median of the
// largest of the three smallest, the middle of the middles and the smallest of the largest.
template <class V>
int32_t FxMedian3RowOf(const FxMedian3Rows& r) {
  const int32_t count = r.count, step = r.step;
  if (count < V::N) return 0;
  const auto limit = V::Set1(r.threshold);
  for (int32_t b = 0;; b += V::N) {
    if (b + V::N > count) b = count - V::N;
    typename V::T lo[3], mid[3], hi[3];
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t at = b + (k - 1) * step;
      const auto p = V::Load(r.rows[0] + at), q = V::Load(r.rows[1] + at),
                 s = V::Load(r.rows[2] + at);
      const auto t = V::Min(p, q), u = V::Max(p, q);
      lo[k] = V::Min(t, s);
      hi[k] = V::Max(u, s);
      mid[k] = V::Max(t, V::Min(u, s));
    }
    const auto l = V::Max(V::Max(lo[0], lo[1]), lo[2]);
    const auto m = FxMedian3Of<V>(mid[0], mid[1], mid[2]);
    const auto h = V::Min(V::Min(hi[0], hi[1]), hi[2]);
    auto median = FxMedian3Of<V>(l, m, h);
    if (r.despeckle) {
      const auto x = V::Load(r.rows[1] + b);
      const auto diff = V::Or(V::SubsSat(median, x), V::SubsSat(x, median));
      median = V::Select(V::Equal(V::Max(diff, limit), diff), median, x);
    }
    V::Store(r.out + b, median);
    if (b + V::N == count) return count;
  }
}
