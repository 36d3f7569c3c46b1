/*
 * Checks that a rect fits the fixed tile grid, then read-locks the tiles under it and records
 * where their pixels lie. No lock is taken before the checks pass, and a failed one releases those
 * before it. Only a locked result is therefore to be unlocked.
 */
#include "effects/engine/fx_tile_rows.h"

#include <algorithm>

#include "raster/cache/tile.h"
#include "raster/image.h"

namespace {

// Unlocks the first `count` tiles in row order: 1, or 0 when an unlock fails.
int UnlockFirst(FxTileRows* rows, int32_t count) {
  int ok = 1;
  for (int32_t i = 0; i < count; ++i) {
    // A failure does not end the loop, so the remaining tiles are still released.
    if (!TileUnlock(rows->tiles[i / rows->across][i % rows->across])) ok = 0;
  }
  return ok;
}

}  // namespace

int FxTileRowsLock(FxTileRows* rows, const ImageHeader* image, const RectL& rect,
                   int32_t bytesPerPixel) {
  *rows = {};
  const int32_t tw = image->tileWidth, th = image->tileHeight;
  RectL inside;
  if (!image->tileRows || tw <= 0 || th <= 0 || rect.x0 < 0 || rect.bottom < 0 ||
      !RectIntersect(&inside, &rect, &image->clipRect) || !RectEqual(&inside, &rect)) {
    return FX_TILE_ROWS_UNFIT;
  }
  const int32_t column0 = rect.x0 / tw, row0 = rect.bottom / th;
  const int32_t across = rect.x1 / tw - column0 + 1, down = rect.top / th - row0 + 1;
  if (across > FX_TILE_ROWS_SPAN || down > FX_TILE_ROWS_SPAN ||
      int64_t{RectWidth(rect)} * bytesPerPixel > FX_TILE_ROW_BYTES ||
      column0 + across > image->tilesAcross || row0 + down > image->tilesDown) {
    return FX_TILE_ROWS_UNFIT;
  }
  rows->rect = rect;
  rows->down = down;
  rows->across = across;
  for (int32_t c = 0; c < across; ++c) {
    const int32_t x0 = std::max(rect.x0, (column0 + c) * tw);
    const int32_t x1 = std::min(rect.x1, (column0 + c + 1) * tw - 1);
    // With tiles 64 wide, x 50..100 and 4 bytes a pixel, the two columns get offsets 0 and 56 and
    // lengths 56 and 148.
    rows->to[c] = (x0 - rect.x0) * bytesPerPixel;
    rows->bytes[c] = (x1 - x0 + 1) * bytesPerPixel;
  }
  for (int32_t i = 0; i < down * across; ++i) {
    const int32_t r = i / across, c = i % across;
    TileRec* tile = &image->tileRows[row0 + r][column0 + c];
    if (!TileLockForRead(tile)) {
      // Tiles are locked in the row order UnlockFirst counts in, so i is the number held.
      UnlockFirst(rows, i);
      return FX_TILE_ROWS_UNLOCKABLE;
    }
    rows->tiles[r][c] = tile;
    rows->bottom[r] = tile->rect.bottom;
    rows->stride[r][c] = tile->rowBytes;
    // For a later column the two offsets cancel, giving the tile's first pixel.
    rows->at[r][c] = tile->data + int64_t{rect.x0 - tile->rect.x0} * bytesPerPixel + rows->to[c];
  }
  return FX_TILE_ROWS_LOCKED;
}

int FxTileRowsUnlock(FxTileRows* rows) { return UnlockFirst(rows, rows->down * rows->across); }
