/*
 * Holds a pattern as one bit per cell and converts it to and from library records. The grid keeps
 * 8 bytes for each row at every size, while a record packs its rows to the width, so both
 * conversions copy row by row. Painting takes two steps: PatternGridPenAt turns a point into the
 * pen's first cell, which may lie outside the grid, and PatternGridPaint clips the square from
 * there.
 */
#include "tools/settings/pattern_grid.h"

#include <algorithm>
#include <cstring>

#include "platform/base/bytes.h"
#include "tools/settings/pattern_library.h"

namespace {

bool SizeFits(int32_t size) { return size == 16 || size == 32 || size == 64; }

// The first pen cell along one axis: the point in half cells, the pen centred on it.
int32_t PenStart(int32_t size, int32_t pen, int32_t at, int32_t from, int32_t length) {
  // With pen 2 and a point in the right half of cell 2, `half` is 5 and `twice` is 4, so the pen
  // covers cells 2 and 3.
  const int32_t half = std::min(int32_t(int64_t{size} * (at - from) * 2 / length), 2 * size - 1);
  const int32_t twice = std::max(half, 0) - pen + 1;
  // Rounds down for negative values too, where plain division would round towards zero. At the
  // left edge pen 8 gives -7, and so starts at -4 rather than -3.
  return twice >= 0 ? twice / 2 : -((1 - twice) / 2);
}

}  // namespace

void PatternGridClear(PatternGrid* grid, int32_t size) {
  // The whole buffer turns white, not just the part in use. The pen is left as it is.
  std::memset(grid->bits, 0xFF, sizeof grid->bits);
  grid->size = SizeFits(size) ? size : 32;
}

bool PatternGridFromRecord(PatternGrid* grid, const MemBlock* pattern) {
  if (pattern == nullptr) return false;
  MemBlock* block = const_cast<MemBlock*>(pattern);
  const auto* r = static_cast<const uint8_t*>(MemBlockLock(block));
  bool taken = false;
  // The record has to pass this check before its fields are read.
  if (r && PatternRecordBytes(r, MemBlockSize(block)) != 0) {
    const int32_t width = int32_t(LeGetU32(r + 4)), height = int32_t(LeGetU32(r + 8));
    if (width == height && SizeFits(width)) {
      PatternGridClear(grid, width);
      const size_t rowBytes = PatternRowBytes(width);
      for (int32_t y = 0; y < height; ++y)
        std::memcpy(grid->bits + y * PATTERN_GRID_ROW_BYTES, r + PATTERN_HEAD_BYTES + y * rowBytes,
                    rowBytes);
      taken = true;
    }
  }
  MemBlockUnlock(block);
  return taken;
}

bool PatternGridPenAt(const PatternGrid& grid, const RECT& rect, int32_t x, int32_t y,
                      int32_t* column, int32_t* row) {
  // Passing this test also means the rect is not empty, so PenStart never divides by zero.
  if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) return false;
  *column = PenStart(grid.size, grid.pen, x, rect.left, rect.right - rect.left);
  *row = PenStart(grid.size, grid.pen, y, rect.top, rect.bottom - rect.top);
  return true;
}

void PatternGridPaint(PatternGrid* grid, int32_t column, int32_t row, bool black) {
  for (int32_t y = std::max(row, 0); y < std::min(row + grid->pen, grid->size); ++y) {
    for (int32_t x = std::max(column, 0); x < std::min(column + grid->pen, grid->size); ++x) {
      uint8_t& byte = grid->bits[y * PATTERN_GRID_ROW_BYTES + x / 8];
      // The high bit is the leftmost cell: column 10 lies in byte 1 under the mask 0x20.
      const uint8_t bit = uint8_t(0x80 >> (x % 8));
      byte = black ? uint8_t(byte & ~bit) : uint8_t(byte | bit);
    }
  }
}

bool PatternGridIsBlack(const PatternGrid& grid, int32_t column, int32_t row) {
  // There is no range check here, so the column and row must lie inside the grid.
  return !(grid.bits[row * PATTERN_GRID_ROW_BYTES + column / 8] & (0x80 >> (column % 8)));
}

MemBlock* PatternGridRecord(const PatternGrid& grid) {
  const size_t rowBytes = PatternRowBytes(grid.size);
  const size_t bits = rowBytes * size_t(grid.size);
  MemBlock* block = MemBlockAlloc(PATTERN_HEAD_BYTES + bits);
  auto* r = block ? static_cast<uint8_t*>(MemBlockLock(block)) : nullptr;
  // Covers a failed allocation as well as a failed lock. On success the block passes to the
  // caller, who frees it.
  if (r == nullptr) {
    MemBlockFree(block);
    return nullptr;
  }
  LePutU32(r, 40);
  LePutU32(r + 4, uint32_t(grid.size));
  LePutU32(r + 8, uint32_t(grid.size));
  LePutU16(r + 12, 1);
  LePutU16(r + 14, 1);
  LePutU32(r + 20, uint32_t(bits));
  std::memset(r + 44, 255, 3);  // colour 0 black, colour 1 white
  for (int32_t y = 0; y < grid.size; ++y)
    std::memcpy(r + PATTERN_HEAD_BYTES + y * rowBytes, grid.bits + y * PATTERN_GRID_ROW_BYTES,
                rowBytes);
  MemBlockUnlock(block);
  return block;
}
