// The loops of kernels that compute each pixel on its own: every pixel of a block in source
// coordinates, row by row from the bottom, each row reported to the kernel's progress; and, for
// kernels whose pixels each come from the source pixel at their own place, the runs of a row
// from source rows (form B) or straight from a tiled source's tiles (form D).
#pragma once
#include <cstdint>

#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_tile_rows.h"

// Calls pixel(x, y, out) for each pixel, out its destination bytes; engine result.
template <class Pixel>
int FxEachPixel(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                int32_t height, int32_t bytesPerPixel, FxProgress* progress, Pixel pixel) {
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  for (int32_t j = 0; j < height; ++j) {
    uint8_t* out = dst + int64_t{j} * dstStride;
    for (int32_t i = 0; i < width; ++i) pixel(x + i, y + j, out + i * bytesPerPixel);
    if (!FxKernelAt(&k, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// Calls map(out, in, count, x, y) for each row of the block: count pixels from `in` to `out`,
// the first of them at (x, y); it answers false when memory runs out. Engine result.
template <class Map>
int FxMapRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
              int32_t height, const uint8_t* src, int32_t srcStride, int32_t bytesPerPixel,
              FxProgress* progress, Map& map) {
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  const uint8_t* in = src + int64_t{y} * srcStride + int64_t{x} * bytesPerPixel;
  for (int32_t j = 0; j < height; ++j, in += srcStride, dst += dstStride) {
    if (!map(dst, in, width, x, y + j)) return FX_NO_MEMORY;
    if (!FxKernelAt(&k, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// The same over the rows of a tiled source that hold the block's own pixels: each tile
// column's part of a row in turn, read where it lies.
template <class Map>
int FxMapTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t height,
                  const FxTileRows* rows, int32_t bytesPerPixel, FxProgress* progress, Map& map) {
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  for (int32_t j = 0; j < height; ++j, dst += dstStride) {
    const int32_t row = y + j;
    const int32_t r = FxTileRowOf(rows, row);
    const int64_t dy = row - rows->bottom[r];
    for (int32_t c = 0; c < rows->across; ++c) {
      const int32_t at = rows->to[c];
      if (!map(dst + at, rows->at[r][c] + dy * rows->stride[r][c],
               rows->bytes[c] / bytesPerPixel, x + at / bytesPerPixel, row)) {
        return FX_NO_MEMORY;
      }
    }
    if (!FxKernelAt(&k, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}
