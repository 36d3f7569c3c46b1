// The tile-cache settings of the private settings file (section string 2604): whether the tile
// engine runs, the memory percent (held to 20..95), the page bytes, the pages of a memory
// block, whether swapped tiles are coded, and the two swap folders (by default under the
// user's cache folder, $XDG_CACHE_HOME/limner/), and the cache started with them.
#pragma once
#include <cstdint>
#include <string>

#include "raster/cache/tile_cache.h"

// String ids of the section and its keys.
enum : unsigned {
  TILE_STR_SECTION = 2604,
  TILE_STR_ENGINE_ON = 2599,
  TILE_STR_PAGE_BYTES = 2600,
  TILE_STR_BLOCK_PAGES = 2601,
  TILE_STR_MEMORY_PERCENT = 2602,
  TILE_STR_COMPRESS = 2603,
  TILE_STR_SWAP_FOLDER_1 = 2644,
  TILE_STR_SWAP_FOLDER_2 = 2645,
};

// The memory percent without a stored one.
inline constexpr int TILE_DEFAULT_MEMORY_PERCENT = 60;

struct TileCacheSettings {
  int engineOn;
  int memoryPercent;
  int32_t pageBytes;   // at least one tile's page, 65,536
  int32_t blockPages;  // at least 1
  int compress;
  std::string swapFolder1;  // each ending in '/'; the second may be empty
  std::string swapFolder2;
};

// The settings with their defaults and limits applied.
TileCacheSettings TileCacheReadSettings();

// Starts the tile cache with the settings, making the swap folders first, unless the tile
// engine is off: 1 when the cache runs.
int TileCacheStartFromSettings(TileLoaderFn loader);
