// Editing a layout's cells: rebuilding for a number of cells, one page in every cell, and
// moving one cell.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/memory/memory.h"
#include "print/layout_cells.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

namespace {

// A one-page-a-sheet layout of `pages` pages.
SheetLayout* Layout(int32_t pages) {
  ImposeParams p = {};
  p.sheet = {-1079500, 1397000, 1079500, -1397000};
  p.page = {-254000, 127000, 254000, -127000};
  p.kind = IMPOSE_SINGLE;
  p.across = p.down = p.repeatsAcross = p.repeatsDown = 1;
  p.count = pages;
  p.copies = 1;
  SheetLayout* L = PrnSheetLayoutAlloc();
  EXPECT_EQ(PrnSheetLayoutBuild(L, &p), 1);
  return L;
}

std::vector<int32_t> Cells(const ImposeSlot* slots, const SheetLayout* L, int32_t sheet) {
  std::vector<int32_t> pages;
  for (int32_t i = 0; i < L->firstMarkSlot; ++i)
    pages.push_back(slots[sheet * L->slotsPerSheet + i].page);
  return pages;
}

TEST(PrintCells, RebuildingAndMovingCells) {
  SheetLayout* L = Layout(10);
  ASSERT_EQ(LayoutRebuildCells(L, 4, 0, 0), 1);
  EXPECT_EQ(L->sheetCount, 3);
  EXPECT_EQ(L->slotsPerSheet, 9);
  EXPECT_EQ(Cells(L->frontSlots, L, 2), (std::vector<int32_t>{8, 9, -5, -5}));
  EXPECT_EQ(L->frontSlots[4].page, IMPOSE_BLOCK_MARKS);
  EXPECT_EQ(L->frontSlots[8].page, IMPOSE_SHEET_MARKS);

  ASSERT_EQ(LayoutRebuildCells(L, 4, 0, 1), 1);
  EXPECT_EQ(L->sheetCount, 2);
  EXPECT_EQ(Cells(L->frontSlots, L, 0), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Cells(L->backSlots, L, 0), (std::vector<int32_t>{4, 5, 6, 7}));
  EXPECT_EQ(Cells(L->frontSlots, L, 1), (std::vector<int32_t>{8, 9, -5, -5}));

  ASSERT_EQ(LayoutRebuildCells(L, 4, 1, 0), 1);
  EXPECT_EQ(L->sheetCount, 10);
  EXPECT_EQ(Cells(L->frontSlots, L, 6), (std::vector<int32_t>{6, 6, 6, 6}));

  // More cells than pages: as many as pages.
  ASSERT_EQ(LayoutRebuildCells(L, 12, 0, 0), 1);
  EXPECT_EQ(LayoutCellsPerSheet(L), 10);
  PrnSheetLayoutFree(L);

  // Growing from 2 to 4 cells: the new ones half an inch right of and below the one before.
  L = Layout(10);
  LayoutSetCellsPerSheet(L, 2);
  PrnRect first, second;
  LayoutCellGetRect(L, 0, &first);
  LayoutCellGetRect(L, 1, &second);
  LayoutSetCellsPerSheet(L, 4);
  PrnRect cells[4];
  for (int i = 0; i < 4; ++i) LayoutCellGetRect(L, i, &cells[i]);
  EXPECT_EQ(cells[0].left, first.left);
  EXPECT_EQ(cells[1].left, second.left);
  for (int i = 2; i < 4; ++i) {
    EXPECT_EQ(cells[i].left, cells[i - 1].left + 127000) << i;
    EXPECT_EQ(cells[i].right, cells[i - 1].right + 127000) << i;
    EXPECT_EQ(cells[i].top, cells[i - 1].top - 127000) << i;
    EXPECT_EQ(cells[i].bottom, cells[i - 1].bottom - 127000) << i;
  }

  // Moving a cell moves its block mark slot, the sheet slot and the content rectangle.
  const PrnRect moved = {500000, 1500000, 2000000, 1000000};
  LayoutCellSetRect(L, 1, &moved);
  PrnRect mark;
  LayoutCellGetRect(L, 1 + LayoutCellsPerSheet(L), &mark);
  EXPECT_EQ(mark.left, moved.left);
  EXPECT_EQ(mark.top, moved.top);
  EXPECT_EQ(L->contentRect.top, moved.top);
  EXPECT_EQ(L->contentRect.right, moved.right);
  EXPECT_EQ(L->contentRect.left, cells[0].left);
  EXPECT_EQ(L->frontRects[2 * 4].top, L->contentRect.top);
  PrnSheetLayoutFree(L);
}

}  // namespace
