// The bound every tile keeps: the pixel rows of one tile fit in 64 KB, so that a page of the
// tile cache of at least that size holds any tile.
#pragma once
#include <cstdint>

inline constexpr int32_t TILE_MAX_BYTES = 65536;
