// The palette swatch grid under sent mouse messages: its size held to 1..80, the scroll range
// and limit, presses that notify the parent or not, entries dragged within the custom palette,
// a colour made current, and its picture (golden).
#include "color/ui/pal_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "foundation/report.h"
#include "platform/kernel/memory.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "tests/color/ui/picker_fixture.h"
#include "tests/platform/user/golden.h"

namespace {

// Puts each grid on the host over the custom palette, sends it messages, and reads the outcome
// from the grid's own record, the host's message log and the palette's entries. Its Make hides the
// picker-making one of the base class.
class PalGridTest : public PickerTest {
 protected:
  // The base set-up comes first because it creates the context whose custom palette is replaced
  // here.
  void SetUp() override {
    PickerTest::SetUp();
    PalCustomNew(context_, nullptr);
  }
  // Names the entries c0, c1 and so on. The palette must be empty beforehand, since each append
  // has to return i itself.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) {
      // 37 is odd, so red alone tells any two of the first 256 entries apart and a search by
      // colour has one match. Entry 7 gets red 259 % 256 = 3, green 77 and blue 255 - 161 = 94.
      const ColorRec c = ClrPlain(CLR_RGB, i * 37 % 256, i * 11 % 256, 255 - i * 23 % 256, 0);
      ASSERT_EQ(PalCustomAppend(context_, &c, ("c" + std::to_string(i)).c_str()), i);
    }
  }
  HWND Make(int rows, int columns, int editable = 1, int current = 0,
            RECT area = {10, 10, 230, 130}) {
    const HWND grid = PalGridCreate(context_, host_, &area, PAL_KIND_CUSTOM, current, rows,
                                    columns, editable);
    EXPECT_NE(grid, 0u);
    return scope_.Add(grid);
  }
  // The window's extra bytes at offset 0 hold the handle of a global block with the record. The
  // result is a copy made under the lock, so it must be read again after each message that may
  // change the grid.
  static PalGridRecord Record(HWND grid) {
    const HGLOBAL block = HGLOBAL(GetWindowLongPtrA(grid, 0));
    const PalGridRecord r = *static_cast<PalGridRecord*>(GlobalLock(block));
    GlobalUnlock(block);
    return r;
  }
  // The client point at the middle of visible cell (row, column).
  static LPARAM At(HWND grid, int row, int column) {
    // The row counts from the top of the window, not of the palette: firstRow is not added.
    const PalGridRecord r = Record(grid);
    return MAKELPARAM(column * r.cellWidth + r.cellWidth / 2, row * r.cellHeight + r.cellHeight / 2);
  }
  // The log is not cleared between presses, so the list grows over a whole test.
  std::vector<WPARAM> Notified(HWND grid) const {
    std::vector<WPARAM> entries;
    for (const auto& e : log_.entries)
      if (e.hwnd == host_ && e.message == PAL_GRID_NOTIFY && e.lParam == LPARAM(grid))
        entries.push_back(e.wParam);
    return entries;
  }
};

TEST_F(PalGridTest, RowsAndColumnsAreHeldToOneToEighty) {
  Fill(3);
  struct Case {
    int rows, columns, wantRows, wantColumns;
  };
  // Both limits are tried from each side: 100 and 90 come down to 80, 79 stays, 0 and -4 come up
  // to 1.
  const Case cases[] = {{100, 90, 80, 80}, {80, 79, 80, 79}, {0, 0, 1, 1}, {-4, 3, 1, 3}};
  for (const Case& c : cases) {
    const HWND grid = Make(c.rows, c.columns, 0, 0, {0, 0, 400, 300});
    const PalGridRecord r = Record(grid);
    EXPECT_EQ(r.rows, c.wantRows) << c.rows;
    EXPECT_EQ(r.columns, c.wantColumns) << c.columns;
    EXPECT_GE(r.cellWidth, 1);
    EXPECT_GE(r.cellHeight, 1);
    // A press in the corner and a paint run at every size, including 80 columns on an area 400
    // pixels wide, where a cell is only a few pixels across.
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
    UpdateWindow(grid);
    PalGridDestroy(grid);
  }
  PalGridDestroy(0);
}

TEST_F(PalGridTest, TheScrollRangeAndLimitFollowTheEntriesAndTheSize) {
  Fill(100);
  const HWND grid = Make(5, 10);
  PalGridRecord r = Record(grid);
  // Worked out: 3015 / 10 = 301 rows, less the 5 shown is 296, times 10 columns gives 2960.
  EXPECT_EQ(r.scrollLimit, ((10 + 3005) / 10 - 5) * 10);
  // Starting at -1 shows that the 0 read back was really written.
  int low = -1, high = -1;
  GetScrollRange(grid, SB_VERT, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 7);
  // Pages and lines stop at the range's end.
  SendMessageA(grid, WM_VSCROLL, SB_PAGEDOWN, 0);
  // A page is one row less than the 5 shown, so one row stays in view.
  EXPECT_EQ(Record(grid).firstRow, 4);
  SendMessageA(grid, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageA(grid, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageA(grid, WM_VSCROLL, SB_LINEDOWN, 0);
  // Three lines from row 4 reach the range's end, and the fourth below must change nothing.
  EXPECT_EQ(Record(grid).firstRow, 7);
  SendMessageA(grid, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(Record(grid).firstRow, 7);
  EXPECT_EQ(GetScrollPos(grid, SB_VERT), 7);
  // The first page up goes from 7 to 3; the second would pass the top and is held at 0.
  SendMessageA(grid, WM_VSCROLL, SB_PAGEUP, 0);
  SendMessageA(grid, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(Record(grid).firstRow, 0);
  // The thumb's position travels in the high word of wParam.
  SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 6), 0);
  EXPECT_EQ(Record(grid).firstRow, 6);

  // A palette that fits has nothing to scroll to.
  PalGridDestroy(grid);
  // Fill needs an empty palette again, or its first append would return 100 instead of 0.
  PalCustomNew(context_, nullptr);
  Fill(12);
  const HWND small = Make(5, 10);
  GetScrollRange(small, SB_VERT, &low, &high);
  // 12 entries in 10 columns take 2 rows, fewer than the 5 shown.
  EXPECT_EQ(high, 0);
  SendMessageA(small, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(Record(small).firstRow, 0);
}

TEST_F(PalGridTest, APressOnAnEntryTellsTheParentAndOnAnEmptyCellOnlySelectsIt) {
  Fill(12);
  const HWND grid = Make(3, 5, 0);
  SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, At(grid, 0, 3));
  SendMessageA(grid, WM_LBUTTONUP, 0, At(grid, 0, 3));
  EXPECT_EQ(Record(grid).current, 3);
  EXPECT_EQ(Notified(grid), std::vector<WPARAM>{3});
  // Cell 13 lies past the last entry.
  SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, At(grid, 2, 3));
  SendMessageA(grid, WM_LBUTTONUP, 0, At(grid, 2, 3));
  // Row 2, column 3 is 2 * 5 + 3 = 13, while the last entry is 11. The cell becomes current, yet
  // the parent still has just the one notification.
  EXPECT_EQ(Record(grid).current, 13);
  EXPECT_EQ(Notified(grid).size(), 1u);
  EXPECT_FALSE(g_palGridDragging);
}

TEST_F(PalGridTest, AnEditableGridMovesTheDraggedEntry) {
  Fill(6);
  const std::vector<std::string> start = CustomNames();
  const HWND grid = Make(2, 4);
  struct Case {
    const char* name;
    int pressRow, pressColumn, releaseRow, releaseColumn;
    std::vector<std::string> want;
    int current;
  };
  // The cases run on one palette, each starting from the order the last one left. In the second,
  // c1 goes to cell 1 * 4 + 0 = 4; in the third, cell 7 is past the last entry, so c0 goes to the
  // end, index 5.
  const Case cases[] = {
      {"released in the start cell", 0, 1, 0, 1, start, 1},
      {"released on another entry", 0, 1, 1, 0, {"c0", "c2", "c3", "c4", "c1", "c5"}, 4},
      {"released past the last entry", 0, 0, 1, 3, {"c2", "c3", "c4", "c1", "c5", "c0"}, 5},
  };
  for (const Case& c : cases) {
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, At(grid, c.pressRow, c.pressColumn));
    // The flag is a global, not part of the grid's record, so it must be down again after each
    // release.
    EXPECT_TRUE(g_palGridDragging) << c.name;
    SendMessageA(grid, WM_LBUTTONUP, 0, At(grid, c.releaseRow, c.releaseColumn));
    EXPECT_FALSE(g_palGridDragging) << c.name;
    EXPECT_EQ(CustomNames(), c.want) << c.name;
    EXPECT_EQ(Record(grid).current, c.current) << c.name;
  }
  // A grid that is not editable moves nothing.
  const HWND fixed = Make(2, 4, 0);
  SendMessageA(fixed, WM_LBUTTONDOWN, MK_LBUTTON, At(fixed, 0, 0));
  EXPECT_FALSE(g_palGridDragging);
  SendMessageA(fixed, WM_LBUTTONUP, 0, At(fixed, 1, 0));
  EXPECT_EQ(CustomNames(), cases[2].want);
}

TEST_F(PalGridTest, AColourMadeCurrentScrollsItsRowToTheBottom) {
  Fill(40);
  // The palette ends at entry 39, so a current entry of 99 falls back to 0.
  const HWND grid = Make(3, 5, 0, 99);
  EXPECT_EQ(Record(grid).current, 0) << "outside the entries";
  ColorRec wanted;
  ASSERT_TRUE(PalKindEntry(context_, PAL_KIND_CUSTOM, 27, &wanted, nullptr));
  PalGridSelectColor(grid, &wanted);
  const PalGridRecord r = Record(grid);
  EXPECT_EQ(r.current, 27);
  // Entry 27 is in row 5. With 3 rows shown, the first is 5 - 3 + 1 = 3 and row 5 is the bottom
  // one.
  EXPECT_EQ(r.firstRow, 27 / 5 - 3 + 1);
  EXPECT_EQ(GetScrollPos(grid, SB_VERT), r.firstRow);
}

TEST_F(PalGridTest, TheGridShowsBevelledCellsAndTheSelection) {
  Fill(17);
  // 17 entries in 21 cells leave four empty ones in the picture, and the current entry 9 lies in
  // row 1, column 2.
  const HWND grid = Make(3, 7, 0, 9, {0, 0, 180, 80});
  UpdateWindow(grid);
  EXPECT_EQ(CompareWindowGolden(grid, "color/ui", "pal_grid"), "");
  // An empty palette has no storage to lock: its empty cells paint without a report.
  static int reports;
  // The counter is static because a lambda without captures, which the function pointer needs,
  // cannot reach a plain local. It is reset here since it would keep its value if the test ran
  // again.
  reports = 0;
  const ReportMessageBoxProc previous =
      ReportSetMessageBox([](HWND, LPCSTR, LPCSTR, UINT) { return ++reports, IDOK; });
  PalCustomNew(context_, nullptr);
  // The grid is told of the new palette by message; the update that follows paints at once, while
  // the counting message box is still installed.
  SendMessageA(grid, PAL_GRID_CHANGED, 0, 0);
  UpdateWindow(grid);
  ReportSetMessageBox(previous);
  EXPECT_EQ(reports, 0);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(grid, &update, FALSE));
}

}  // namespace
