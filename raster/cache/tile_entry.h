// The tile cache's record of one tile's data, shared copy on write by the tiles of images that
// share it: where the data lies (a memory page, a swap page, a colour alone, pixels on their way
// to the swap store, or still in its source), its place on the idle list and its lock count.
// Only the tile cache touches it, under its lock.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/rect.h"

struct TileFetch;
struct TileFill;
struct TilePage;
struct TileStage;

enum : uint32_t {
  TILE_LISTED = 1,       // on the idle list
  TILE_CHANGED = 2,      // the memory copy is newer than any swap copy
  TILE_FROM_SOURCE = 4,  // not yet loaded from its source
  TILE_SOLID = 8,        // held as one colour
  TILE_OUT_LISTED = 16,  // on the list of tiles out of memory
};

struct TileEntry {
  int32_t lockCount;
  uint8_t* data;          // the memory page's address while locked
  TilePage* memoryPage;
  TilePage* swapPage;
  TileEntry* previous;    // idle list links
  TileEntry* next;
  uint32_t flags;
  int32_t rowBytes;
  int32_t type;
  ColorRec color;         // of a solid tile
  int32_t shareCount;     // references beyond the first
  RectL sourceRect;
  void* source;           // handed to the loader; cleared once loaded
  TileStage* stage;       // evicted, its pixels waiting beside the swap store to be written
  TileEntry* outPrevious;  // links of the list of tiles out of memory, in the order they left
  TileEntry* outNext;
  TileFetch* fetch;        // its swap page being read ahead by a pool thread
  TileFill* filling;       // its page being filled with its colour with the cache unlocked
};
