// The area of a tile pair that a tile converter works on, as the rows of a RowArea: the first
// destination and source rows at positions (x, y) and (sx, sy) inside their locked tiles, with
// the bit offsets of 1- and 4-bit rows.
#pragma once
#include <cstdint>

#include "raster/cache/tile.h"
#include "raster/convert/index_rows.h"

// The row address and bit offset of position (x, y) inside a locked tile of `bits` a pixel.
inline uint8_t* TileSpot(const TileRec* tile, int32_t x, int32_t y, int32_t bits) {
  return tile->data + int64_t{y} * tile->rowBytes + ((int64_t{x} * bits) >> 3);
}
inline int32_t TileSpotBit(int32_t x, int32_t bits) { return int32_t((int64_t{x} * bits) & 7); }

inline RowArea TileRowArea(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, int32_t dstBits,
                           const TileRec* src, int32_t sx, int32_t sy, int32_t srcBits,
                           int32_t width, int32_t height) {
  return {ctx,
          TileSpot(dst, x, y, dstBits),
          dst->rowBytes,
          TileSpotBit(x, dstBits),
          TileSpot(src, sx, sy, srcBits),
          src->rowBytes,
          TileSpotBit(sx, srcBits),
          width,
          height};
}
