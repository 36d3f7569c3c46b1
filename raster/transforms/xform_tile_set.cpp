/*
 * Keeps read-locked tiles packed from index 0, found by a linear scan and stamped from a rising
 * clock. Init comes before the first hold and release after the last; an index stays good only
 * while the epoch is unchanged.
 */
#include "raster/transforms/xform_tile_set.h"

#include "raster/cache/tile.h"

void XformTileSetInit(XformTileSet* set) {
  set->count = 0;
  set->clock = 0;
  set->epoch = 0;
}

TileRec* XformTileSetHold(XformTileSet* set, const ImageHeader* image, int32_t x, int32_t y,
                          int32_t* index) {
  TileRec* tile = ImgTileAt(image, x, y);
  if (!tile) return nullptr;
  const uint32_t now = ++set->clock;
  for (int32_t i = 0; i < set->count; ++i) {
    if (set->tiles[i] == tile) {
      set->lastUse[i] = now;
      *index = i;
      return tile;
    }
  }
  // A place for it: a free one, or that of the least recently used tile.
  int32_t at = set->count;
  if (at == XFORM_SET_TILES) {
    at = 0;
    for (int32_t i = 1; i < set->count; ++i) {
      if (set->lastUse[i] < set->lastUse[at]) at = i;
    }
    // The last tile is about to move into the freed place, so indices handed out earlier may name
    // another tile.
    ++set->epoch;
    if (!TileUnlock(set->tiles[at])) return nullptr;
    set->tiles[at] = set->tiles[--set->count];
    set->lastUse[at] = set->lastUse[set->count];
    at = set->count;
  }
  // The count grows only after the lock succeeds, so release never unlocks a refused tile.
  if (!TileLockForRead(tile)) return nullptr;
  set->tiles[at] = tile;
  set->lastUse[at] = now;
  set->count = at + 1;
  *index = at;
  return tile;
}

int XformTileSetRelease(XformTileSet* set) {
  int ok = 1;
  ++set->epoch;
  for (int32_t i = 0; i < set->count; ++i) ok &= TileUnlock(set->tiles[i]) != 0;
  set->count = 0;
  return ok;
}
