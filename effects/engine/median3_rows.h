// The 3 x 3 median of a band of output rows straight from the source rows, over a vector type V
// of V::N bytes with unsigned byte minimum and maximum (a plain byte serves as a vector of one).
// Rows of at least V::N bytes are done whole, their last vector overlapping the one before: each
// output byte depends only on the inputs at its place, so bytes done twice come out the same.
#pragma once
#include <algorithm>
#include <cstdint>

#include "effects/engine/fx_prefetch.h"

// `height` output rows at once, from padded rows: output row j (at out + j x outStride) has the
// window of rows[j] to rows[j + 2], the lowest first, and its byte b the source bytes at
// rows[k] + b, + step and + 2 step: bytes rows[k] to rows[k] + count + 2 step - 1 are read.
// With `despeckle` the median goes out only where it differs from the centre byte (that at
// rows[j + 1] + b + step) by at least the threshold, the centre byte elsewhere. Each source
// row's three values at a place are sorted once and serve the three output rows over it. The
// `aheadBytes` bytes at `ahead` (what a later band reads; null for none) are asked for a few
// lines each column, so that their reads spread over the band's work.
struct FxMedian3Band {
  const uint8_t* const* rows;  // height + 2 rows
  int32_t height;
  int32_t step;
  int32_t count;
  bool despeckle;
  uint8_t threshold;
  uint8_t* out;
  int64_t outStride;
  const uint8_t* ahead;
  int64_t aheadBytes;
};

// The band with the widest vectors in use, else in plain code; the same bytes either way.
void FxMedian3BandRows(const FxMedian3Band& band);
// The band over 32 and 64 bytes at a time (AVX2, and AVX-512BW; the caller checks): the bytes
// done in each row, all of them or none for rows shorter than the vector. Over 32 bytes, bands
// of up to FX_MEDIAN3_BAND rows (those of a tiled source) go through code made for their
// height: a tile's last band is usually shorter than the others.
int32_t FxMedian3BandWide(const FxMedian3Band& band);
int32_t FxMedian3Band512(const FxMedian3Band& band);
inline constexpr int32_t FX_MEDIAN3_BAND = 8;

// The median of three. With each source row's three values sorted, the median of the nine is
// that of the largest of the three least, the median of the middles and the least of the most.
template <class V, class T>
inline T FxMedian3Of(T a, T b, T c) {
  return V::Max(V::Min(a, b), V::Min(V::Max(a, b), c));
}

// The median where it differs from the centre byte `x` by at least the limit, else `x`.
template <class V>
inline typename V::T FxMedian3Despeckled(typename V::T median, typename V::T x,
                                         typename V::T limit) {
  const auto diff = V::Or(V::SubsSat(median, x), V::SubsSat(x, median));
  return V::Select(V::Equal(V::Max(diff, limit), diff), median, x);
}

// The three values of one source row at a place and `step` and twice `step` bytes on, sorted.
template <class V>
struct FxMedian3Sorted {
  typename V::T lo, mid, hi;
};

template <class V>
inline FxMedian3Sorted<V> FxMedian3SortAt(const uint8_t* p, int32_t step) {
  const auto a = V::Load(p), b = V::Load(p + step), c = V::Load(p + 2 * step);
  const auto t = V::Min(a, b), u = V::Max(a, b);
  return {V::Min(t, c), V::Max(t, V::Min(u, c)), V::Max(u, c)};
}

// The output of one row from the pair of source rows it shares with its neighbour (their
// largest least, smallest most, and the least and most of their middles) and its third row.
template <class V>
inline typename V::T FxMedian3FromPair(typename V::T lo, typename V::T hi, typename V::T midLo,
                                       typename V::T midHi, const FxMedian3Sorted<V>& third) {
  const auto l = V::Max(lo, third.lo), h = V::Min(hi, third.hi);
  const auto m = V::Max(midLo, V::Min(midHi, third.mid));
  return FxMedian3Of<V>(l, m, h);
}

// The band a column of V::N bytes at a time, down all its rows; two output rows at a time share
// their middle pair of source rows. The last column overlaps the one before.
// H > 0: the band has H rows, known when compiled, and its row addresses are held apart from
// the band's record, where the stores cannot change them: the rows' loop unrolls and the
// addresses stay in registers.
template <class V, bool DESPECKLE, int32_t H = 0>
void FxMedian3BandColumns(const FxMedian3Band& r) {
  const uint8_t* held[H + 2];
  if constexpr (H > 0) {
    for (int32_t k = 0; k < H + 2; ++k) held[k] = r.rows[k];
  }
  const uint8_t* const* const rows = H > 0 ? held : r.rows;
  const int32_t count = r.count, step = r.step, height = H > 0 ? H : r.height;
  const int64_t outStride = r.outStride;
  // The lines ahead, from the one holding the first byte, spread evenly over the columns.
  const uint8_t* const ahead = reinterpret_cast<const uint8_t*>(
      reinterpret_cast<uintptr_t>(r.ahead) & ~uintptr_t{63});
  const int64_t lines = r.ahead ? (r.ahead + r.aheadBytes - ahead + 63) / 64 : 0;
  const int64_t columns = (count + V::N - 1) / V::N;
  const int64_t asks = (lines + columns - 1) / columns;
  const auto limit = V::Set1(r.threshold);
  const auto put = [&](uint8_t* out, const uint8_t* centre, typename V::T median) {
    if (DESPECKLE) median = FxMedian3Despeckled<V>(median, V::Load(centre + step), limit);
    V::Store(out, median);
  };
  int64_t line = 0;
  for (int32_t b = 0;; b += V::N) {
    if (b + V::N > count) b = count - V::N;
    for (const int64_t end = std::min(line + asks, lines); line < end; ++line)
      FxPrefetchLine(ahead + 64 * line);
    auto s0 = FxMedian3SortAt<V>(rows[0] + b, step);
    auto s1 = FxMedian3SortAt<V>(rows[1] + b, step);
    uint8_t* out = r.out + b;
    int32_t j = 0;
    for (; j + 2 <= height; j += 2, out += 2 * outStride) {
      const auto s2 = FxMedian3SortAt<V>(rows[j + 2] + b, step);
      const auto s3 = FxMedian3SortAt<V>(rows[j + 3] + b, step);
      const auto lo = V::Max(s1.lo, s2.lo), hi = V::Min(s1.hi, s2.hi);
      const auto midLo = V::Min(s1.mid, s2.mid), midHi = V::Max(s1.mid, s2.mid);
      put(out, rows[j + 1] + b, FxMedian3FromPair<V>(lo, hi, midLo, midHi, s0));
      put(out + outStride, rows[j + 2] + b, FxMedian3FromPair<V>(lo, hi, midLo, midHi, s3));
      s0 = s2;
      s1 = s3;
    }
    if (j < height) {
      const auto s2 = FxMedian3SortAt<V>(rows[j + 2] + b, step);
      put(out, rows[j + 1] + b,
          FxMedian3FromPair<V>(V::Max(s1.lo, s2.lo), V::Min(s1.hi, s2.hi), V::Min(s1.mid, s2.mid),
                               V::Max(s1.mid, s2.mid), s0));
    }
    if (b + V::N == count) return;
  }
}

// H as for the columns: the caller has checked that the band has H rows.
template <class V, int32_t H = 0>
int32_t FxMedian3BandOf(const FxMedian3Band& r) {
  if (r.count < V::N) return 0;
  if (r.despeckle)
    FxMedian3BandColumns<V, true, H>(r);
  else
    FxMedian3BandColumns<V, false, H>(r);
  return r.count;
}
