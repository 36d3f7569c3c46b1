/*
 * Reads the tile cache's settings from one ini section, forces the numbers into range and starts
 * the cache with them. Section and key names come from string resources, and each read passes its
 * own default. Folder paths end up either empty or closed by a slash, and the start makes the
 * nonempty ones before handing them to the cache.
 */
#include "raster/cache/tile_settings.h"

#include <algorithm>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "platform/profile/folders.h"
#include "raster/cache/tile_size.h"

namespace {

constexpr int kSectionBytes = 256;

// An empty path stays empty, so that TileCacheStartFromSettings makes no folder for it; a slash
// alone would name the root.
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

int ReadInt(const char* section, unsigned key, int def) {
  return IniGetInt(section, ResLoadString(key), def);
}

std::string ReadFolder(const char* section, unsigned key, const std::string& def) {
  char buffer[MAX_PATH];
  IniGetString(section, ResLoadString(key), def.c_str(), buffer, sizeof buffer);
  return WithSlash(buffer);
}

}  // namespace

TileCacheSettings TileCacheReadSettings() {
  char section[kSectionBytes];
  lstrcpynA(section, ResLoadString(TILE_STR_SECTION), sizeof section);
  TileCacheSettings s;
  s.engineOn = ReadInt(section, TILE_STR_ENGINE_ON, 1);
  // A stored 10 becomes 20, and a stored 99 becomes 95.
  s.memoryPercent =
      std::clamp(ReadInt(section, TILE_STR_MEMORY_PERCENT, TILE_DEFAULT_MEMORY_PERCENT), 20, 95);
  s.pageBytes = std::max(ReadInt(section, TILE_STR_PAGE_BYTES, TILE_MAX_BYTES), TILE_MAX_BYTES);
  s.blockPages = std::max(ReadInt(section, TILE_STR_BLOCK_PAGES, 20), 1);
  s.compress = ReadInt(section, TILE_STR_COMPRESS, 1);
  // Without a cache folder there are no default swap folders, never ones taken from the
  // current folder.
  const std::string cache = ProfileCacheFolder();
  // The name is appended as it is, so the cache folder must already end in a slash.
  auto swap = [&](const char* name) { return cache.empty() ? cache : cache + name; };
  s.swapFolder1 = ReadFolder(section, TILE_STR_SWAP_FOLDER_1, swap("swap1/"));
  s.swapFolder2 = ReadFolder(section, TILE_STR_SWAP_FOLDER_2, swap("swap2/"));
  return s;
}

int TileCacheStartFromSettings(TileLoaderFn loader) {
  const TileCacheSettings s = TileCacheReadSettings();
  if (!s.engineOn) return 0;
  for (const std::string* folder : {&s.swapFolder1, &s.swapFolder2}) {
    if (!folder->empty()) ProfileMakeFolders(*folder);
  }
  return TileCacheStart(s.memoryPercent, 1024, s.pageBytes, s.blockPages, s.compress,
                        s.swapFolder1.c_str(), s.swapFolder2.c_str(), loader);
}
