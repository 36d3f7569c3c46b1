// A block's source rows read straight from the tiles of a tiled source, a few rows at a time as
// a kernel comes to them, with the tiles under the block's rect locked for reading meanwhile: no
// copy of the whole rect goes before the kernel, so that the rows' reads overlap the work on the
// rows before them.
#pragma once
#include <cstdint>
#include <cstring>

#include "effects/engine/fx_prefetch.h"
#include "raster/kernels/byte_copy.h"
#include "raster/rect.h"

struct ImageHeader;
struct TileRec;

// Tile rows and columns a rect may cross, and the longest row taken this way.
inline constexpr int32_t FX_TILE_ROWS_SPAN = 3;
inline constexpr int32_t FX_TILE_ROW_BYTES = 1024;

struct FxTileRows {
  RectL rect;    // the rows and columns read, in source coordinates
  int32_t down;  // tile rows and columns locked
  int32_t across;
  TileRec* tiles[FX_TILE_ROWS_SPAN][FX_TILE_ROWS_SPAN];  // [row][column]
  // Column c's part of row y of tile row r: bytes[c] bytes at to[c] in the row read, from
  // at[r][c] + (y - bottom[r]) * stride[r][c].
  const uint8_t* at[FX_TILE_ROWS_SPAN][FX_TILE_ROWS_SPAN];
  int32_t stride[FX_TILE_ROWS_SPAN][FX_TILE_ROWS_SPAN];
  int32_t bottom[FX_TILE_ROWS_SPAN];
  int32_t to[FX_TILE_ROWS_SPAN];
  int32_t bytes[FX_TILE_ROWS_SPAN];
};

enum : int { FX_TILE_ROWS_LOCKED = 1, FX_TILE_ROWS_UNLOCKABLE = 0, FX_TILE_ROWS_UNFIT = -1 };

// Locks the tiles of the tiled image under `rect` (inside the image's clip rect) for reading:
// LOCKED; UNLOCKABLE when one cannot be locked; UNFIT when the rect crosses more tiles than the
// span or a row is longer than FX_TILE_ROW_BYTES. Only LOCKED leaves tiles locked.
int FxTileRowsLock(FxTileRows* rows, const ImageHeader* image, const RectL& rect,
                   int32_t bytesPerPixel);
// Unlocks every tile: 1, or 0 when an unlock fails.
int FxTileRowsUnlock(FxTileRows* rows);

// The tile row (0 to down - 1) that holds row y of the rect, found by comparing with the tile
// rows' bottoms: a row is read for every row of a block, and a division costs more.
inline int32_t FxTileRowOf(const FxTileRows* rows, int32_t y) {
  int32_t r = 0;
  for (int32_t k = 1; k < rows->down; ++k) r += y >= rows->bottom[k];
  return r;
}

// The last row of the rect in the tile row that holds row y.
inline int32_t FxTileRowEnd(const FxTileRows* rows, int32_t y) {
  const int32_t r = FxTileRowOf(rows, y);
  return r + 1 < rows->down ? rows->bottom[r + 1] - 1 : rows->rect.top;
}

// Row y of the rect (its bottom to its top) into `out`, a row of the rect's width.
inline void FxTileRowsRead(const FxTileRows* rows, int32_t y, uint8_t* out) {
  const int32_t r = FxTileRowOf(rows, y);
  const int64_t dy = y - rows->bottom[r];
  for (int32_t c = 0; c < rows->across; ++c)
    KrnCopyFew(out + rows->to[c], rows->at[r][c] + dy * rows->stride[r][c],
               size_t(rows->bytes[c]));
}

// One tile column's part of n rows, `stride` apart from `from` on, to `at` bytes into out[0]
// to out[n - 1]; the parts of N bytes (when N > 0) through a copy of that size.
template <size_t N>
inline void FxTileRowsReadPart(const uint8_t* from, int64_t stride, size_t bytes, int32_t n,
                               uint8_t* const* out, int32_t at) {
  for (int32_t k = 0; k < n; ++k, from += stride) {
    if constexpr (N > 0)
      std::memcpy(out[k] + at, from, N);
    else
      KrnCopyFew(out[k] + at, from, bytes);
  }
}

// Rows y to y + n - 1 of the rect, all in one tile row, each to `at` bytes into out[0] to
// out[n - 1] (the rect's width from there): each tile column's part of every row in turn, so
// that the reads of the narrow parts from the tiles beside, a line each, go out together in
// place of one between the copies of each row. Parts of a pixel of 1, 3 or 4 bytes (a 3 x 3
// window's margins) are copied at their size, which the general copy's choice of moves slows
// measurably. A single row reads much faster through FxTileRowsRead.
inline void FxTileRowsReadRun(const FxTileRows* rows, int32_t y, int32_t n, uint8_t* const* out,
                              int32_t at) {
  const int32_t r = FxTileRowOf(rows, y);
  const int64_t dy = y - rows->bottom[r];
  for (int32_t c = 0; c < rows->across; ++c) {
    const int64_t stride = rows->stride[r][c];
    const uint8_t* from = rows->at[r][c] + dy * stride;
    const size_t bytes = size_t(rows->bytes[c]);
    const int32_t to = at + rows->to[c];
    switch (bytes) {
      case 1:
        FxTileRowsReadPart<1>(from, stride, bytes, n, out, to);
        break;
      case 3:
        FxTileRowsReadPart<3>(from, stride, bytes, n, out, to);
        break;
      case 4:
        FxTileRowsReadPart<4>(from, stride, bytes, n, out, to);
        break;
      default:
        FxTileRowsReadPart<0>(from, stride, bytes, n, out, to);
    }
  }
}

// Memory a kernel asks for as it works: `bytes` bytes from `at`, or none where `at` is null.
struct FxTileSpan {
  const uint8_t* at;
  int64_t bytes;
};

// Rows y0 to y1 (y0 <= y1) of the rect, for a kernel to ask for as it works: the span from the
// first row's part of exactly `spare` bytes to the end of the last row's, where the rows lie in
// one tile row and have such a part (none elsewhere). The first line of each row's part in the
// rightmost tile column, where that is not the spare part, is asked for at once: there the
// block's right neighbour begins, whose lines no block before this one read.
inline FxTileSpan FxTileRowsAhead(const FxTileRows* rows, int32_t y0, int32_t y1,
                                  int32_t spare) {
  int32_t c = 0;
  while (c < rows->across && rows->bytes[c] != spare) ++c;
  const int32_t right = rows->across - 1;
  if (right != c) {
    for (int32_t y = y0; y <= y1; ++y) {
      const int32_t r = FxTileRowOf(rows, y);
      FxPrefetchLine(rows->at[r][right] + int64_t{y - rows->bottom[r]} * rows->stride[r][right]);
    }
  }
  const int32_t r = FxTileRowOf(rows, y0);
  if (c == rows->across || FxTileRowOf(rows, y1) != r) return {nullptr, 0};
  return {rows->at[r][c] + int64_t{y0 - rows->bottom[r]} * rows->stride[r][c],
          int64_t{y1 - y0} * rows->stride[r][c] + spare};
}
