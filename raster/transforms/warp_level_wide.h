// The inner loops of forward rows whose cells share one source row, on x86 processors with
// AVX2: nearest, the copy of three-byte pixels; smoothed, each pixel's column and weight pair
// from the crossings of the column lines, the two source rows blended down, and three-byte
// pixels blended across from that (the weights through AVX-512's 64-bit products where the
// processor has them). The arithmetic is that of the plain loops in warp_driver.cpp, so the
// bytes are the same.
#pragma once
#include <cstdint>

// Whether the loops below run (the processor has AVX2); the last two are called only then.
bool WarpLevelWide();

// The column lines' crossings of the row held: lineOf per pixel of the span starting at column
// `first`, and per line its first column at or past it, the value there and its step.
struct WarpLevelLines {
  const int32_t* lineOf;
  const int64_t* at;
  const int64_t* value;
  const int64_t* alpha;
  int32_t last;  // the last line
  int64_t first;
};

// Where the gathered source columns start and the cells' columns are clamped: pixel p of cell c
// (c = min(lineOf[p], last - 1)) blends gathered columns clamp(base + c, inLeft, inRight) - left
// and the one after it.
struct WarpLevelColumns {
  int32_t base, inLeft, inRight, left;
};

// For the first pixels of the span: column[p] as above and weight[p] = (31 - 2f) | (2f + 1) << 16
// for the cell's column fraction f, 0 for a pixel past the last line. Answers how many it did, a
// multiple of 4 (0 without AVX2), leaving the rest to the caller. `avx512` false keeps to the
// AVX2 loop where the processor has AVX-512 too (the tests run both).
int32_t WarpLevelWeightsWide(const WarpLevelLines& lines, const WarpLevelColumns& columns,
                             int32_t count, int32_t* column, uint32_t* weight, bool avx512 = true);

// down[i] = w0 row0[i] + w1 row1[i] for i < n.
void WarpLevelDownWide(const uint8_t* row0, const uint8_t* row1, int32_t n, int32_t w0,
                       int32_t w1, int16_t* down);

// Three-byte pixels p = 0 .. count - 1 from the rows blended down: byte k of pixel p is
// (c0 down[3x + k] + c1 down[3x + 3 + k]) >> 10 for x = column[p] and weight[p] = c0 | c1 << 16;
// a pixel of weight 0 is left as it is. The 16 bytes from down + 3x are read.
void WarpLevelBlend3Wide(const int16_t* down, const int32_t* column, const uint32_t* weight,
                         int32_t count, uint8_t* out);

// Nearest: three-byte pixels p = 0 .. count - 1 copied from the gathered row, whose first pixel
// is that of cell lo, pixel p from cell lineOf[p], eight a step up to the first step holding a
// pixel of line `last` or past it. Answers how many it did (0 without AVX2), leaving the rest to
// the caller. The four bytes from each pixel read are read.
int32_t WarpLevelCopy3Wide(const uint8_t* row, int32_t lo, const int32_t* lineOf, int32_t last,
                           int32_t count, uint8_t* out);
