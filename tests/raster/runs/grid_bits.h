// Single bits of a 1-bit grid image, for tests whose tile edges cut bytes.
#pragma once
#include "tests/raster/grid_image.h"

inline bool GridBit(GridImage& grid, int32_t x, int32_t y) {
  const TileRec* t = ImgTileAt(grid.image(), x, y);
  return *grid.at(x, y) & (0x80 >> ((x - t->rect.x0) % 8));
}

inline void SetGridBit(GridImage& grid, int32_t x, int32_t y, bool on) {
  const TileRec* t = ImgTileAt(grid.image(), x, y);
  const int m = 0x80 >> ((x - t->rect.x0) % 8);
  uint8_t* b = grid.at(x, y);
  *b = on ? uint8_t(*b | m) : uint8_t(*b & ~m);
}
