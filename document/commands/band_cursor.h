// The band cursor of the masked-area write-back: an area walked in bands of whole rows at its
// full width from the bottom up, each as many rows as the memory budget holds for pixels of a
// given number of bits. Plain values; callable from any thread.
#pragma once
#include <cstdint>

#include "raster/rect.h"

inline constexpr int64_t BAND_BUDGET_MIN = 0x80000;    // 512 KB
inline constexpr int64_t BAND_BUDGET_MAX = 1ll << 30;  // 1 GB

struct BandCursor {
  const RectL* area;
  RectL band;
  int32_t bitsPerPixel;
  int32_t rows;  // of every band but the last
};

// The available physical memory the system reports, held to 512 KB .. 1 GB.
int64_t BandBudget();
// The row bytes a band counts: ((((width + 1) x bits - 1) / 8) + 3) rounded down to a multiple
// of 4.
int64_t BandRowBytes(int32_t width, int32_t bitsPerPixel);
// Rows of a band of `width` pixels of `bitsPerPixel` in `budget` bytes: budget / bits / row
// bytes, or when that is 0 budget / row bytes; rounded down to a multiple of `rowStep` when
// that leaves a row; at least 1, at most `height`.
int32_t BandRows(int64_t budget, int32_t width, int32_t height, int32_t bitsPerPixel,
                 int32_t rowStep = 1);
// The first band: the bottom rows of the area at its full width, as many as the budget holds
// now, in whole multiples of `rowStep` rows where it holds one (bands of whole tile rows let
// the copies of a band share tiles); false for an empty area.
bool BandFirst(BandCursor* cursor, const RectL* area, int32_t bitsPerPixel, int32_t rowStep = 1);
// The band above, its top held to the area's top; false once a band has reached that top.
bool BandNext(BandCursor* cursor);
