// The pattern editor's grid: a square two-colour pattern of 16, 32 or 64 cells a side, painted
// with a square pen of 1, 2, 4 or 8 cells, and the library record made of it.
#pragma once
#include <cstdint>

#include "foundation/memory/mem_block.h"
#include "platform/base/types.h"

inline constexpr int PATTERN_GRID_ROW_BYTES = 8;

struct PatternGrid {
  uint8_t bits[64 * PATTERN_GRID_ROW_BYTES];  // top row first, high bit leftmost; 1 is white
  int32_t size;  // 16, 32 or 64
  int32_t pen;   // 1, 2, 4 or 8
};

// All white at the size.
void PatternGridClear(PatternGrid* grid, int32_t size);
// Takes the bits and size of a square pattern of 16, 32 or 64 pixels; false, the grid as it
// was, for any other record.
bool PatternGridFromRecord(PatternGrid* grid, const MemBlock* pattern);
// The pen's first column and row for a point of the grid drawn over `rect` (right and bottom
// exclusive): the pen square centred on the point. False for a point outside the rect.
bool PatternGridPenAt(const PatternGrid& grid, const RECT& rect, int32_t x, int32_t y,
                      int32_t* column, int32_t* row);
// The pen square from the column and row painted black (0 bits) or white; cells outside the
// pattern are skipped.
void PatternGridPaint(PatternGrid* grid, int32_t column, int32_t row, bool black);
bool PatternGridIsBlack(const PatternGrid& grid, int32_t column, int32_t row);
// A new library record of the grid (colour 0 black, colour 1 white), or null without memory.
MemBlock* PatternGridRecord(const PatternGrid& grid);
