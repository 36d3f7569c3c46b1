// The grids of the built-in layout kinds.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "print/impose.h"
#include "print/layout_grid.h"
#include "print/print_job.h"
#include "tests/print/print_fixture.h"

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

// A 3 x 2 two-sided grid comes back as it was saved; a grid of unprintable size is refused and
// a list short of numbers leaves its cells 0.
TEST(PrintLayoutGrid, CustomGridsRoundTrip) {
  PrintJob* job = PrnJobCreate();
  ASSERT_NE(job, nullptr);
  LayoutGrid& g = job->gridRecord;
  g.columns = 3;
  g.rows = 2;
  g.twoSided = 1;
  g.gapX = 2540;
  g.gapY = 5080;
  g.frontCells = PrnImposeSlotsAlloc(6);
  g.backCells = PrnImposeSlotsAlloc(6);
  for (int i = 0; i < 6; ++i) {
    g.frontCells[i] = {i + 1, i % 2 ? 180 : 0};
    g.backCells[i] = {12 - i, i % 3 ? 0 : 180};
  }
  ASSERT_EQ(CustomLayoutSave(job, "Cards"), 1);
  EXPECT_EQ(CustomLayoutExists(job, "Cards"), 1);
  EXPECT_EQ(CustomLayoutExists(job, "cards"), 0);

  PrintJob* loaded = PrnJobCreate();
  ASSERT_EQ(CustomLayoutLoad(loaded, "Cards"), 1);
  const LayoutGrid& l = loaded->gridRecord;
  EXPECT_EQ(l.columns, 3);
  EXPECT_EQ(l.rows, 2);
  EXPECT_EQ(l.twoSided, 1);
  EXPECT_EQ(l.gapX, 2540);
  EXPECT_EQ(l.gapY, 5080);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(l.frontCells[i].page, g.frontCells[i].page) << i;
    EXPECT_EQ(l.frontCells[i].rotation, g.frontCells[i].rotation) << i;
    EXPECT_EQ(l.backCells[i].page, g.backCells[i].page) << i;
    EXPECT_EQ(l.backCells[i].rotation, g.backCells[i].rotation) << i;
  }

  WritePrintSetting("Layout Cards", "Columns", "100000");
  EXPECT_EQ(CustomLayoutLoad(loaded, "Cards"), 0);
  EXPECT_EQ(loaded->gridRecord.columns, 3);
  WritePrintSetting("Layout Cards", "Columns", "4");
  WritePrintSetting("Layout Cards", "FrontPages", "7,8,");
  ASSERT_EQ(CustomLayoutLoad(loaded, "Cards"), 1);
  EXPECT_EQ(l.frontCells[1].page, 8);
  EXPECT_EQ(l.frontCells[2].page, 0);
  EXPECT_EQ(l.frontCells[7].page, 0);
  // Page numbers past a block of both sides' cells are held to it.
  WritePrintSetting("Layout Cards", "FrontPages", "2147483647,-2147483648,99999999999,");
  ASSERT_EQ(CustomLayoutLoad(loaded, "Cards"), 1);
  EXPECT_EQ(l.frontCells[0].page, 16);
  EXPECT_EQ(l.frontCells[1].page, IMPOSE_SHEET_MARKS);
  EXPECT_EQ(l.frontCells[2].page, 16);

  EXPECT_EQ(CustomLayoutDelete(job, "Cards"), 1);
  EXPECT_EQ(CustomLayoutExists(job, "Cards"), 0);
  EXPECT_EQ(CustomLayoutLoad(loaded, "Cards"), 0);
  PrnJobFree(loaded);
  PrnJobFree(job);
}

std::vector<int32_t> Pages(const ImposeSlot* cells, int32_t count) {
  std::vector<int32_t> pages;
  for (int32_t i = 0; i < count; ++i) pages.push_back(cells[i].page);
  return pages;
}

// A grid made smaller keeps its top-left cells with their pages held to the new count; made
// larger its new cells are empty; turned two-sided its back continues the front's numbering.
TEST(PrintLayoutGrid, Resize) {
  LayoutGrid g = {};
  ASSERT_EQ(LayoutGridResize(&g, 3, 3), 1);
  EXPECT_EQ(Pages(g.frontCells, 9), std::vector<int32_t>(9, IMPOSE_EMPTY));
  for (int32_t i = 0; i < 9; ++i) g.frontCells[i] = {i + 1, i % 2 ? 180 : 0};
  ASSERT_EQ(LayoutGridResize(&g, 2, 2), 1);
  EXPECT_EQ(Pages(g.frontCells, 4), (std::vector<int32_t>{1, 2, 4, 4}));  // 5 held to 4
  EXPECT_EQ(g.frontCells[1].rotation, 180);

  g.twoSided = 1;
  ASSERT_EQ(LayoutGridResize(&g, 2, 2), 1);
  EXPECT_EQ(Pages(g.backCells, 4), (std::vector<int32_t>{5, 6, 8, 8}));
  g.frontCells[3].page = IMPOSE_EMPTY;
  MemFree(g.backCells);
  g.backCells = nullptr;
  ASSERT_EQ(LayoutGridResize(&g, 2, 2), 1);
  EXPECT_EQ(Pages(g.backCells, 4), (std::vector<int32_t>{5, 6, 8, IMPOSE_EMPTY}));

  // An existing back is refitted with its pages held to twice the count.
  ASSERT_EQ(LayoutGridResize(&g, 1, 2), 1);
  EXPECT_EQ(Pages(g.backCells, 2), (std::vector<int32_t>{4, 4}));
  EXPECT_EQ(Pages(g.frontCells, 2), (std::vector<int32_t>{1, 2}));

  for (auto [c, r] : {std::pair{0, 1}, {1, 0}, {PRN_GRID_MAX_SIDE + 1, 1}}) {
    EXPECT_EQ(LayoutGridResize(&g, c, r), 0);
    EXPECT_EQ(g.columns, 1);
    EXPECT_EQ(g.rows, 2);
  }
  LayoutGridBuiltIn(&g, 0);
}

// A layout chosen by name: a built-in one by its list text, else a stored grid with the id the
// layout list gives it; an unknown or empty name leaves the layout as it was.
TEST(PrintLayoutGrid, SelectByName) {
  PrintJob* job = PrnJobCreate();
  ASSERT_NE(job, nullptr);
  const char* fourUp = ResLoadString(LayoutBuiltIns()[4].name);
  ASSERT_EQ(LayoutSelectByName(job, fourUp), 1);
  EXPECT_EQ(job->layoutKind, 5);
  EXPECT_EQ(job->gridRecord.columns * job->gridRecord.rows, 4);
  EXPECT_STREQ(job->layoutName, fourUp);

  job->gridRecord.columns = job->gridRecord.rows = 2;
  ASSERT_EQ(CustomLayoutSave(job, "A"), 1);
  job->gridRecord.columns = 3;
  ASSERT_EQ(CustomLayoutSave(job, "B"), 1);
  ASSERT_EQ(LayoutSelectByName(job, "B"), 1);
  EXPECT_EQ(job->layoutKind, PRN_LAYOUT_CUSTOM);
  EXPECT_EQ(job->customLayoutId, PRN_LAYOUT_CUSTOM + 1);
  EXPECT_EQ(job->gridRecord.columns, 3);
  for (const char* name : {"", "Missing"}) {
    EXPECT_EQ(LayoutSelectByName(job, name), 0) << name;
    EXPECT_STREQ(job->layoutName, "B");
  }
  CustomLayoutDelete(job, "A");
  CustomLayoutDelete(job, "B");
  PrnJobFree(job);
}

}  // namespace
