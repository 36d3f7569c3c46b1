// The grids of the built-in layout kinds.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/memory/memory.h"
#include "print/layout_grid.h"
#include "print/print_job.h"

namespace {

struct GridCase {
  int32_t kind;
  int32_t columns, rows, twoSided;
  std::vector<ImposeSlot> front;  // row by row from the top
};

TEST(PrintLayoutGrid, BuiltInKinds) {
  const GridCase cases[] = {
      {1, 1, 1, 0, {{1, 0}}},
      {3, 2, 1, 1, {{-5, 0}, {-5, 0}}},
      {4, 1, 2, 0, {{2, 180}, {1, 0}}},  // page 2 upside down above page 1
      {6, 2, 2, 0, {{3, 180}, {4, 0}, {2, 180}, {1, 0}}},
      {7, 3, 1, 0, {{1, 0}, {2, 0}, {3, 0}}},
  };
  for (const GridCase& c : cases) {
    LayoutGrid grid = {};
    grid.gapX = grid.gapY = 5;
    ASSERT_EQ(LayoutGridBuiltIn(&grid, c.kind), 1) << c.kind;
    EXPECT_EQ(grid.columns, c.columns) << c.kind;
    EXPECT_EQ(grid.rows, c.rows) << c.kind;
    EXPECT_EQ(grid.twoSided, c.twoSided) << c.kind;
    EXPECT_EQ(grid.backCells != nullptr, c.twoSided != 0) << c.kind;
    EXPECT_EQ(grid.gapX + grid.gapY, 0) << c.kind;
    for (size_t i = 0; i < c.front.size(); ++i) {
      EXPECT_EQ(grid.frontCells[i].page, c.front[i].page) << c.kind << " " << i;
      EXPECT_EQ(grid.frontCells[i].rotation, c.front[i].rotation) << c.kind << " " << i;
    }
    MemFree(grid.frontCells);
    MemFree(grid.backCells);
  }
}

// Any other kind only loses its cells.
TEST(PrintLayoutGrid, OtherKindsFreeTheCells) {
  LayoutGrid grid = {};
  ASSERT_EQ(LayoutGridBuiltIn(&grid, 5), 1);
  grid.gapX = 7;
  ASSERT_EQ(LayoutGridBuiltIn(&grid, 4096), 1);
  EXPECT_EQ(grid.frontCells, nullptr);
  EXPECT_EQ(grid.columns, 2);
  EXPECT_EQ(grid.gapX, 7);
}

}  // namespace
