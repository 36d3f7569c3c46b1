// The large-window median's work along one row, over a type H of sixteen 16-bit counts with
// addition, subtraction and a search. Every byte column holds counts of its values over the
// window's rows (16 coarse bins of 16 values, and the 256 values themselves); along the row the
// window's coarse counts slide, and the fine counts of a coarse bin are brought up to date only
// when the median falls into it. The counts stay below 2^15 (at most 41 x 41 values).
#pragma once
#include <cstdint>

struct FxColumnCounts {
  uint16_t coarse[16];
  uint16_t fine[256];
};

// One row of a chunk: `columns` holds the chunk's byte columns, window margins included; the
// medians of `width` pixels go to `out`, with `despeckle` only where they differ from the
// centre byte by at least the threshold.
struct FxColumnsRow {
  const FxColumnCounts* columns;
  int32_t n;  // the window's side
  int32_t bytesPerPixel;
  int32_t width;
  const uint8_t* centre;
  uint8_t* out;
  bool despeckle;
  int32_t threshold;
};

// FxMedianColumnsRow over AVX2 registers, for x86 processors that have it (the caller checks).
void FxMedianColumnsRowWide(const FxColumnsRow& row);

// H::Find(counts, limit, &before): the first of the 16 bins whose counts up to and including it
// exceed `limit`, with the counts before it in `before` (such a bin exists).
template <class H>
void FxMedianColumnsRow(const FxColumnsRow& r) {
  using T = typename H::T;
  const int32_t bpp = r.bytesPerPixel;
  const int32_t n = r.n;
  const int32_t half = n * n / 2;
  for (int32_t c = 0; c < bpp; ++c) {
    const FxColumnCounts* col = r.columns + c;
    T fine[16];
    int32_t since[16];  // the window start each bin's fine counts hold; -1 none
    for (int32_t& s : since) s = -1;
    T coarse = H::Zero();
    for (int32_t k = 0; k < n; ++k) coarse = H::Add(coarse, H::Load(col[k * bpp].coarse));
    for (int32_t x = 0; x < r.width; ++x) {
      if (x > 0) {
        coarse = H::Add(H::Sub(coarse, H::Load(col[(x - 1) * bpp].coarse)),
                        H::Load(col[(x + n - 1) * bpp].coarse));
      }
      int32_t below = 0;
      const int32_t bin = H::Find(coarse, half, &below);
      T f;
      if (since[bin] < 0 || 2 * (x - since[bin]) > n) {
        f = H::Zero();
        for (int32_t k = 0; k < n; ++k) f = H::Add(f, H::Load(col[(x + k) * bpp].fine + bin * 16));
      } else {
        f = fine[bin];
        for (int32_t s = since[bin]; s < x; ++s) {
          f = H::Add(H::Sub(f, H::Load(col[s * bpp].fine + bin * 16)),
                     H::Load(col[(s + n) * bpp].fine + bin * 16));
        }
      }
      fine[bin] = f;
      since[bin] = x;
      int32_t more = 0;
      const int32_t median = bin * 16 + H::Find(f, half - below, &more);
      const int32_t b = x * bpp + c;
      const int32_t x0 = r.centre[b];
      const int32_t diff = median > x0 ? median - x0 : x0 - median;
      r.out[b] = static_cast<uint8_t>(!r.despeckle || diff >= r.threshold ? median : x0);
    }
  }
}
