// A native file far larger than memory for the cases of tiles loaded on demand: one RGB page
// of SIDE x SIDE pixels (or another size) in the tile cache's own tiles, each in its coded form.
#pragma once
#include <cstdint>
#include <string>

namespace big_native {

inline constexpr int32_t SIDE = 12000;

// The third byte of every pixel of the tile: its own, so that a tile shown or read in the
// wrong place tells.
uint8_t TileBlue(int64_t column, int64_t row);
// Writes the file, `side` pixels square; in the tile of `column` and `row` (from the bottom),
// pixel i of row k (from the tile's bottom) has the bytes (i, k, TileBlue). The count of tiles
// goes to `tiles`.
bool WriteBigNative(const std::string& path, int64_t* tiles, int32_t side = SIDE);

}  // namespace big_native
