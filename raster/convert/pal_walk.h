// The row walk the palette builders share over an image source: each row of each tile's part,
// the tile locked for reading while its rows are read.
#pragma once
#include <cstdint>

#include "raster/cache/tile.h"
#include "raster/convert/pal_builders.h"

// Calls row(pixels, count) for every row of the source, blue, green, red pixels: 1, or 0 when the
// source cannot begin, a tile cannot be locked or row answers false (the walk then ends).
template <typename Row>
int PalSourceEachRow(PalSource* source, Row row) {
  if (!source->begin(source)) return 0;
  int ok = 1;
  for (TileRec* tile = source->next(source); ok && tile; tile = source->next(source)) {
    if (!TileLockForRead(tile)) {
      ok = 0;
      break;
    }
    const bool own = source->firstPixel != nullptr;
    const uint8_t* first = own ? source->firstPixel : tile->data;
    const int32_t stride = own ? source->rowBytes : tile->rowBytes;
    for (int32_t i = 0; ok && i < source->rows; ++i) {
      ok = row(first + int64_t{i} * stride, source->pixelsPerRow);
    }
    ok = TileUnlock(tile) && ok;
  }
  source->end(source);
  return ok;
}
