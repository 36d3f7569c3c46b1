// The pattern editor's grid: the pen centred on the point, cells outside skipped, the record
// made of it and the records it starts from.
#include "tools/settings/pattern_grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/bytes.h"
#include "tools/settings/pattern_library.h"

namespace {

// The grid's rows as '#' for black and '.' for white, a line a row.
std::string Cells(const PatternGrid& grid, int rows, int columns) {
  std::string out;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) out += PatternGridIsBlack(grid, x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(PatternGrid, ThePenIsCentredOnThePointAndHeldInsideTheGrid) {
  // A 16-cell grid over 160 x 160 pixels from (20, 10): ten pixels a cell.
  const RECT rect = {20, 10, 180, 170};
  struct Case {
    int pen, x, y;
    int column, row;
  };
  const Case cases[] = {
      {1, 20, 10, 0, 0},     // the first pixel
      {1, 179, 169, 15, 15}, // the last
      {2, 55, 55, 3, 4},     // the middle of cell 3 across, the right half of cell 4 down
      {2, 52, 67, 2, 5},     // the left half of cell 3, the right half of 5
      {4, 21, 11, -2, -2},   // the pen reaches over the grid's edge
      {8, 179, 169, 12, 12},
  };
  PatternGrid grid;
  PatternGridClear(&grid, 16);
  for (const Case& c : cases) {
    grid.pen = c.pen;
    int column = -99, row = -99;
    ASSERT_TRUE(PatternGridPenAt(grid, rect, c.x, c.y, &column, &row)) << c.x << "," << c.y;
    EXPECT_EQ(column, c.column) << c.pen << " at " << c.x;
    EXPECT_EQ(row, c.row) << c.pen << " at " << c.y;
  }
  int column = 0, row = 0;
  EXPECT_FALSE(PatternGridPenAt(grid, rect, 180, 50, &column, &row));
  EXPECT_FALSE(PatternGridPenAt(grid, rect, 50, 9, &column, &row));
}

TEST(PatternGrid, PaintedCellsMakeTheRecordAndTheRecordTheGrid) {
  PatternGrid grid;
  PatternGridClear(&grid, 16);
  grid.pen = 2;
  PatternGridPaint(&grid, 3, 0, true);
  PatternGridPaint(&grid, -1, 2, true);  // only the column inside
  grid.pen = 1;
  PatternGridPaint(&grid, 4, 1, false);
  EXPECT_EQ(Cells(grid, 4, 6), "...##.\n...#..\n#.....\n#.....\n");

  MemBlock* record = PatternGridRecord(grid);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(MemBlockSize(record), PATTERN_HEAD_BYTES + 2 * 16);
  const auto* r = static_cast<const uint8_t*>(MemBlockLock(record));
  EXPECT_EQ(PatternRecordBytes(r, MemBlockSize(record)), MemBlockSize(record));
  EXPECT_EQ(LeGetU32(r + 4), 16u);
  EXPECT_EQ(LeGetU32(r + 20), 32u);  // the bits' size
  EXPECT_EQ(LeGetU32(r + 40), 0u);   // black, then white
  EXPECT_EQ(LeGetU32(r + 44), 0xFFFFFFu);
  const uint8_t rows[] = {0xE7, 0xFF, 0xEF, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(r + PATTERN_HEAD_BYTES, rows, sizeof rows), 0);
  MemBlockUnlock(record);

  PatternGrid back;
  PatternGridClear(&back, 32);
  ASSERT_TRUE(PatternGridFromRecord(&back, record));
  EXPECT_EQ(back.size, 16);
  EXPECT_EQ(Cells(back, 4, 6), Cells(grid, 4, 6));
  MemBlockFree(record);
}

TEST(PatternGrid, OnlySquarePatternsOfTheGridsSizesAreTaken) {
  for (int32_t side : {17, 8, 128}) {  // 128 is a valid record, too big for the grid
    const size_t bytes = PATTERN_HEAD_BYTES + PatternRowBytes(side) * side;
    MemBlock* record = MemBlockAlloc(bytes);
    auto* r = static_cast<uint8_t*>(MemBlockLock(record));
    LePutU32(r, 40);
    LePutU32(r + 4, uint32_t(side));
    LePutU32(r + 8, uint32_t(side));
    LePutU16(r + 12, 1);
    LePutU16(r + 14, 1);
    MemBlockUnlock(record);
    PatternGrid taken;
    PatternGridClear(&taken, 32);
    EXPECT_FALSE(PatternGridFromRecord(&taken, record)) << side;
    EXPECT_EQ(taken.size, 32) << side;
    MemBlockFree(record);
  }
  PatternGrid grid;
  EXPECT_FALSE(PatternGridFromRecord(&grid, nullptr));
}

}  // namespace
