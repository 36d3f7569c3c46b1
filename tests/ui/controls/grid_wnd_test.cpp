// The grid window: a control of the registered class taken over with its header; the layout
// cut to whole rows, the cells' places and paint; the current cell moved by the keys (wrapping,
// the ends, rows that cannot be chosen) and by clicks (the select-first column); scrolling by
// whole rows; editing in place in a value column's field (Return saves, Escape drops, a focus
// lost saves), drags, and what the parent hears of it all; widths fitted to the grid; the check
// column flipped by clicks and Space.
#include "ui/controls/grid_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "foundation/units.h"
#include "framework/core/module_state.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/comctl/header.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/scroll.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/grid_check_column.h"

namespace {

struct Heard {
  int code, column, row;
  bool withRecord;
  GridEditRecord record;
};
std::vector<Heard> g_heard;

constexpr char PARENT_CLASS[] = "GridTestParent";
constexpr int GRID_ID = 150;

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && LOWORD(wParam) == GRID_ID) {
    const auto* n = reinterpret_cast<const GridNotify*>(lParam);
    EXPECT_EQ(int(n->code), HIWORD(wParam));
    EXPECT_EQ(n->id, UINT_PTR(GRID_ID));
    Heard h = {int(n->code), n->column, n->row, false, {}};
    if (n->code >= GN_EDITORCREATED && n->code <= GN_ENDEDIT && n->pointer) {
      h.withRecord = true;
      h.record = *static_cast<const GridEditRecord*>(n->pointer);
    }
    g_heard.push_back(h);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

COLORREF RowColour(int column, int row) { return RGB(row * 20 & 255, 100 + column * 50, 200); }

// Fills its cells with a colour of the cell; the rows it drew are kept.
class PaintColumn : public CGridColumn {
 public:
  void DrawCell(HDC dc, int row, int x, int y) override {
    drawn.push_back(row);
    RECT r;
    CellRect(x, y, &r);
    const HBRUSH brush = CreateSolidBrush(RowColour(editRecord.column, row));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  std::vector<int> drawn;
};

GridColumnDesc PaintDesc(int width, int rows, uint16_t flags2 = 0) {
  GridColumnDesc d = {};
  d.title = "Paint";
  d.width = width;
  d.minWidth = 20;
  d.create = GridColumnNew<PaintColumn>;
  d.rowCount = rows;
  d.flags2 = flags2;
  return d;
}

class Grid : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    ASSERT_TRUE(GridRegisterClass());
    parent_ = OpenParent(PARENT_CLASS, ParentProc);
    ASSERT_NE(parent_, 0u);
    other_ = CreateWindowExA(0, "Button", "other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 300, 250,
                             60, 20, parent_, 0, 0, nullptr);
    SetActiveWindow(parent_);
    Pump();
  }
  void TearDown() override {
    if (grid_.m_hWnd) grid_.DestroyWindow();
    CloseParent(parent_, PARENT_CLASS);
    FieldTest::TearDown();
  }
  // A grid control of the registered class, `height` high, taken over; its header's height.
  int Make(DWORD style, int height) {
    const HWND control = CreateWindowExA(0, GRID_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style,
                                         10, 10, 250, height, parent_, HMENU(GRID_ID),
                                         AfxGetInstanceHandle(), nullptr);
    EXPECT_NE(control, 0u);
    EXPECT_TRUE(grid_.SubclassItem(GRID_ID, CWnd::FromHandle(parent_)));
    return grid_.headerRect.bottom - grid_.headerRect.top;
  }
  // Three paint columns of 10 rows, each of 15, in a client area of 4.5 rows under the header.
  int MakePaintGrid(DWORD style = GS_HEADER, uint16_t flags2 = 0) {
    const int headerHeight = HeaderHeight();
    Make(style, headerHeight + 67);  // 4.5 rows
    const GridColumnDesc descs[3] = {PaintDesc(60, 10), PaintDesc(70, 10, flags2), PaintDesc(80, 10)};
    EXPECT_EQ(grid_.AddColumns(3, descs), 3);
    grid_.SetFocus();
    Pump();
    g_heard.clear();
    return headerHeight;
  }
  static int HeaderHeight() {
    const HDC dc = GetDC(0);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return tm.tmHeight + 4;
  }
  PaintColumn* Column(int i) { return static_cast<PaintColumn*>(grid_.GetColumn(i)); }
  void Key(UINT vk) {
    HeadlessPress(vk);
    Pump();
  }
  void Click(int column, int row, bool dbl = false) {
    RECT r;
    ASSERT_TRUE(grid_.GetCellRect(column, row, &r));
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(grid_.m_hWnd, &p);
    HeadlessClick(p.x, p.y);
    if (dbl) HeadlessClick(p.x, p.y);
    Pump();
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const Heard& h : g_heard) codes.push_back(h.code);
    return codes;
  }
  POINT Current() const { return POINT{grid_.currentColumn, grid_.currentRow}; }

  HWND parent_ = 0, other_ = 0;
  CGridWnd grid_;
};

#define EXPECT_CELL(c, r) \
  EXPECT_EQ(grid_.currentColumn, (c)); \
  EXPECT_EQ(grid_.currentRow, (r))

TEST_F(Grid, TakesOverItsControlAndCutsItselfToWholeRowsUnderTheHeader) {
  const int headerHeight = MakePaintGrid();
  RECT client;
  grid_.GetClientRect(&client);
  EXPECT_EQ(client.bottom, headerHeight + 4 * 15) << "4.5 rows fit: 4 are kept";
  EXPECT_EQ(grid_.RowsThatFit(), 4);
  EXPECT_EQ(grid_.headerRect.top, 0);
  ASSERT_NE(grid_.header.m_hWnd, 0u);
  EXPECT_EQ(::GetDlgCtrlID(grid_.header.m_hWnd), int(GRID_HEADER_ID));
  EXPECT_EQ(grid_.header.SendMessage(HDM_GETITEMCOUNT, 0, 0), 3);
  HDITEMA item = {HDI_WIDTH, 0, nullptr, 0, 0, 0};
  grid_.header.SendMessage(HDM_GETITEMA, 1, LPARAM(&item));
  EXPECT_EQ(item.cxy, 70);
  SCROLLINFO si = {sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(grid_.m_hWnd, SB_VERT, &si);
  EXPECT_EQ(si.nMax, 9);
  EXPECT_EQ(si.nPage, 4u);

  // Cells side by side from the sum of the widths before them, rows down from the header.
  RECT r;
  ASSERT_TRUE(grid_.GetCellRect(2, 3, &r));
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.right, 210);
  EXPECT_EQ(r.top, headerHeight + 45);
  EXPECT_EQ(r.bottom, headerHeight + 60);
  EXPECT_FALSE(grid_.GetCellRect(3, 0, &r));
  int column = -1, row = -1;
  EXPECT_TRUE(grid_.HitTest(POINT{135, headerHeight + 46}, &column, &row));
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 3);
  EXPECT_FALSE(grid_.HitTest(POINT{215, headerHeight + 46}, &column, &row)) << "past the columns";
  EXPECT_FALSE(grid_.HitTest(POINT{20, 2}, &column, &row)) << "the header";

  grid_.UpdateWindow();
  const HDC dc = GetDC(grid_.m_hWnd);
  EXPECT_EQ(GetPixel(dc, 135, headerHeight + 50), RowColour(2, 3));
  EXPECT_EQ(GetPixel(dc, 5, headerHeight + 2), RowColour(0, 0));
  ReleaseDC(grid_.m_hWnd, dc);
  EXPECT_EQ(Column(0)->drawn, (std::vector<int>{0, 1, 2, 3})) << "only the rows that fit";

  // A header below the rows.
  grid_.DestroyWindow();
  MakePaintGrid(GS_HEADER | GS_HEADERBOTTOM);
  EXPECT_EQ(grid_.headerRect.top, 4 * 15);
  ASSERT_TRUE(grid_.GetCellRect(0, 0, &r));
  EXPECT_EQ(r.top, 0);
}

TEST_F(Grid, KeysMoveTheCurrentCellOverTheRowsThatCanBeChosen) {
  MakePaintGrid();
  // Rows 6 to 9 of the middle column cannot be chosen, and row 2 of every column.
  for (int c = 0; c < 3; ++c) Column(c)->SetRowFlags(2, GRF_SHOWN | GRF_DISABLED);
  for (int r = 6; r < 10; ++r) Column(1)->SetRowFlags(r, GRF_SHOWN | GRF_DISABLED);
  struct Case {
    const char* name;
    int column, row;
    UINT key;
    bool ctrl;
    int wantColumn, wantRow;
  } cases[] = {
      {"right", 0, 0, VK_RIGHT, false, 1, 0},
      {"right wraps to the next row", 2, 0, VK_RIGHT, false, 0, 1},
      {"right skips a row that cannot be chosen", 2, 1, VK_RIGHT, false, 0, 3},
      {"left wraps back", 0, 3, VK_LEFT, false, 2, 1},
      {"left at the first cell stays", 0, 0, VK_LEFT, false, 0, 0},
      {"right at the last cell stays", 2, 9, VK_RIGHT, false, 2, 9},
      {"down skips the row", 0, 1, VK_DOWN, false, 0, 3},
      {"up skips the row", 0, 3, VK_UP, false, 0, 1},
      {"up at the top stays", 0, 0, VK_UP, false, 0, 0},
      {"end: the row's last column", 0, 4, VK_END, false, 2, 4},
      {"home: the row's first column", 2, 4, VK_HOME, false, 0, 4},
      {"ctrl end: the last cell", 0, 0, VK_END, true, 2, 9},
      {"ctrl home: the first cell", 2, 9, VK_HOME, true, 0, 0},
      {"page down: by the rows that fit", 0, 0, VK_NEXT, false, 0, 4},
      {"page down in the middle column stops at its last row", 1, 3, VK_NEXT, false, 1, 5},
      {"page up", 0, 9, VK_PRIOR, false, 0, 5},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(grid_.SetCurrentCell(c.column, c.row), 1) << c.name;
    if (c.ctrl) HeadlessKey(VK_CONTROL, true);
    Pump();
    g_heard.clear();
    Key(c.key);
    EXPECT_EQ(grid_.currentColumn, c.wantColumn) << c.name;
    EXPECT_EQ(grid_.currentRow, c.wantRow) << c.name;
    const bool moved = c.wantColumn != c.column || c.wantRow != c.row;
    EXPECT_EQ(Codes(), moved ? std::vector<int>{GN_CURRENTCELL} : std::vector<int>{}) << c.name;
    EXPECT_GE(grid_.currentRow, grid_.topRow) << c.name << ": in view";
    EXPECT_LT(grid_.currentRow, grid_.topRow + 4) << c.name << ": in view";
    if (c.ctrl) HeadlessKey(VK_CONTROL, false);
    Pump();
  }

  // Down on the middle column's last row, with rows of the grid below the view, scrolls by one
  // row and leaves the cell.
  for (int r = 4; r < 6; ++r) Column(1)->SetRowFlags(r, GRF_SHOWN | GRF_DISABLED);
  grid_.SendMessage(WM_VSCROLL, SB_TOP, 0);
  ASSERT_EQ(grid_.SetCurrentCell(1, 3), 1);
  Key(VK_DOWN);
  EXPECT_CELL(1, 3);
  EXPECT_EQ(grid_.topRow, 1);
  Key(VK_DOWN);
  EXPECT_EQ(grid_.topRow, 2);

  // Keys the grid does not use go to the parent with their record.
  g_heard.clear();
  Key('A');
  EXPECT_EQ(Codes(), (std::vector<int>{GN_KEYDOWN, GN_KEYUP}));
  EXPECT_EQ(grid_.keyRecord.key, UINT('A'));

  EXPECT_EQ(grid_.SetCurrentCell(3, 0), 0) << "no such column";
  EXPECT_EQ(grid_.SetCurrentCell(0, 10), 0) << "no such row";
  EXPECT_EQ(grid_.SetCurrentCell(0, -1), 0);
}

TEST_F(Grid, ScrollsByWholeRowsAndPaintsOnlyWhatComesIntoView) {
  const int headerHeight = MakePaintGrid();
  grid_.UpdateWindow();
  Column(0)->drawn.clear();
  grid_.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  grid_.UpdateWindow();
  EXPECT_EQ(grid_.topRow, 1);
  EXPECT_EQ(GetScrollPos(grid_.m_hWnd, SB_VERT), 1);
  EXPECT_EQ(Column(0)->drawn, (std::vector<int>{4})) << "the row that came into view";
  const HDC dc = GetDC(grid_.m_hWnd);
  EXPECT_EQ(GetPixel(dc, 5, headerHeight + 2), RowColour(0, 1)) << "moved up a row";
  EXPECT_EQ(GetPixel(dc, 5, headerHeight + 47), RowColour(0, 4));
  ReleaseDC(grid_.m_hWnd, dc);
  struct Case {
    int code, position, want;
  } cases[] = {
      {SB_PAGEDOWN, 0, 5}, {SB_PAGEDOWN, 0, 6}, {SB_LINEDOWN, 0, 6},  // 10 rows - 4 that fit
      {SB_LINEUP, 0, 5},   {SB_PAGEUP, 0, 1},   {SB_PAGEUP, 0, 0},
      {SB_THUMBTRACK, 3, 3}, {SB_THUMBPOSITION, 9, 6}, {SB_TOP, 0, 0}, {SB_BOTTOM, 0, 6},
  };
  for (const Case& c : cases) {
    grid_.SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, c.position), 0);
    EXPECT_EQ(grid_.topRow, c.want) << c.code;
    EXPECT_EQ(GetScrollPos(grid_.m_hWnd, SB_VERT), c.want) << c.code;
  }
  // A current cell out of view comes back into it.
  ASSERT_EQ(grid_.SetCurrentCell(0, 1), 1);
  EXPECT_EQ(grid_.topRow, 1);
}

TEST_F(Grid, AClickMovesTheCellAndEditsUnlessTheColumnSelectsFirst) {
  MakePaintGrid(GS_HEADER, GCF_SELECTFIRST);
  // A column without editor: the click edits at once, begun and ended.
  Click(0, 2);
  EXPECT_CELL(0, 2);
  EXPECT_EQ(Codes(), (std::vector<int>{GN_CURRENTCELL, GN_BEGINEDIT, GN_ENDEDIT}));
  EXPECT_FALSE(g_heard[1].withRecord);
  EXPECT_EQ(g_heard[1].column, 0);
  EXPECT_EQ(g_heard[1].row, 2);
  // The select-first column: the first click only moves, the second edits.
  g_heard.clear();
  Click(1, 3);
  EXPECT_CELL(1, 3);
  EXPECT_EQ(Codes(), (std::vector<int>{GN_CURRENTCELL}));
  g_heard.clear();
  HeadlessClockAdvance(1000);  // not a double click
  Click(1, 3);
  EXPECT_EQ(Codes(), (std::vector<int>{GN_BEGINEDIT, GN_ENDEDIT}));
  // A row that cannot be chosen takes no click; Space and F2 on the current cell edit.
  Column(2)->SetRowFlags(1, GRF_SHOWN | GRF_DISABLED);
  g_heard.clear();
  HeadlessClockAdvance(1000);
  Click(2, 1);
  EXPECT_CELL(1, 3);
  EXPECT_TRUE(g_heard.empty());
  Key(VK_SPACE);
  Key(VK_F2);
  EXPECT_EQ(Codes(), (std::vector<int>{GN_BEGINEDIT, GN_ENDEDIT, GN_BEGINEDIT, GN_ENDEDIT}));
  // The right button names its cell.
  g_heard.clear();
  RECT r;
  grid_.GetCellRect(2, 0, &r);
  POINT p = {r.left + 3, r.top + 3};
  ClientToScreen(grid_.m_hWnd, &p);
  HeadlessClick(p.x, p.y, BB_RIGHT);
  Pump();
  ASSERT_EQ(Codes(), (std::vector<int>{GN_RBUTTONDOWN}));
  EXPECT_EQ(g_heard[0].column, 2);
  EXPECT_EQ(g_heard[0].row, 0);
  // A press that leaves the drag rectangle begins a drag of the pressed cell, once.
  grid_.GetCellRect(0, 1, &r);
  p = {r.left + 5, r.top + 5};
  ClientToScreen(grid_.m_hWnd, &p);
  HeadlessClockAdvance(1000);
  HeadlessMouseMove(p.x, p.y);
  HeadlessButton(BB_LEFT, true);
  Pump();
  g_heard.clear();
  HeadlessMouseMove(p.x + 1, p.y);
  Pump();
  EXPECT_TRUE(g_heard.empty()) << "inside the drag rectangle";
  HeadlessMouseMove(p.x + 20, p.y + 20);
  HeadlessMouseMove(p.x + 30, p.y + 20);
  Pump();
  ASSERT_EQ(Codes(), (std::vector<int>{GN_BEGINDRAG}));
  EXPECT_EQ(g_heard[0].column, 0);
  EXPECT_EQ(g_heard[0].row, 1);
  HeadlessButton(BB_LEFT, false);
  Pump();
}

class GridEdit : public Grid {
 protected:
  void SetUp() override {
    Grid::SetUp();
    Make(GS_HEADER | GS_HLINES | GS_VLINES, 200);
    const ValueItem items[3] = {{10, UNIT_PLAIN, 0}, {20, UNIT_PLAIN, 0}, {30, UNIT_PLAIN, 0}};
    GridColumnDesc d[2] = {PaintDesc(40, 3), {}};
    d[1].title = "Value";
    d[1].width = 90;
    d[1].create = GridColumnNew<CValueColumn>;
    d[1].rowCount = 3;
    d[1].items = items;
    g_heard.clear();
    ASSERT_EQ(grid_.AddColumns(2, d), 2);
    value_ = static_cast<CValueColumn*>(grid_.GetColumn(1));
    field_ = value_->valueField;
    ASSERT_NE(field_, nullptr);
    field_->SetLimits(0, 1000, 0, nullptr, UNIT_PLAIN, 0, 1, UNIT_PLAIN);
    grid_.SetFocus();
    Pump();
  }
  // F2 on the value cell of `row`: the field shows over it with its value.
  void StartEditing(int row) {
    grid_.SetFocus();
    ASSERT_EQ(grid_.SetCurrentCell(1, row), 1);
    g_heard.clear();
    Key(VK_F2);
    ASSERT_TRUE(value_->IsEditing());
  }
  CValueColumn* value_ = nullptr;
  CValueField* field_ = nullptr;
};

TEST_F(GridEdit, TheValueFieldEditsTheCellInPlace) {
  // Each column told it was made, the value column's editor (made hidden) with its record.
  std::vector<Heard> told;
  std::copy_if(g_heard.begin(), g_heard.end(), std::back_inserter(told),
               [](const Heard& h) { return h.code == GN_EDITORCREATED; });
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].column, 0);
  EXPECT_FALSE(told[0].withRecord) << "no editor";
  const Heard& made = told[1];
  EXPECT_EQ(made.column, 1);
  EXPECT_EQ(made.row, 0);
  ASSERT_TRUE(made.withRecord);
  EXPECT_EQ(made.record.editor, field_->m_hWnd);
  EXPECT_EQ(made.record.editorId, 2001u);
  EXPECT_FALSE(IsWindowVisible(field_->m_hWnd));

  StartEditing(1);
  ASSERT_EQ(Codes(), (std::vector<int>{GN_BEGINEDIT}));
  EXPECT_TRUE(g_heard[0].withRecord);
  EXPECT_EQ(g_heard[0].record.code, UINT(GN_BEGINEDIT));
  EXPECT_EQ(g_heard[0].record.row, 1);
  EXPECT_TRUE(IsWindowVisible(field_->m_hWnd));
  EXPECT_EQ(field_->GetValue(VF_INTERNAL), 20);
  // Over the cell, one pixel short of each line.
  RECT cell, placed;
  grid_.GetCellRect(1, 1, &cell);
  GetWindowRect(field_->m_hWnd, &placed);
  MapWindowPoints(0, grid_.m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, cell.left);
  EXPECT_EQ(placed.top, cell.top);
  EXPECT_EQ(placed.right, cell.right - 1);
  EXPECT_EQ(placed.bottom, cell.bottom - 1);

  // Return saves and gives the grid the focus back.
  field_->SetSelection(0, -1, FALSE);
  HeadlessType("42");
  Pump();
  Key(VK_RETURN);
  EXPECT_FALSE(value_->IsEditing());
  EXPECT_FALSE(IsWindowVisible(field_->m_hWnd));
  EXPECT_EQ(GetFocus(), grid_.m_hWnd);
  EXPECT_EQ(grid_.GetCellValue(1, 1), 42);
  std::vector<int> codes = Codes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(std::count(codes.begin(), codes.end(), GN_ENDEDIT), 1);
  const auto ended = std::find(codes.begin(), codes.end(), GN_ENDEDIT);
  EXPECT_NE(std::find(ended, codes.end(), GN_SETFOCUS), codes.end()) << "the focus after the end";
}

TEST_F(GridEdit, EscapeKeepsTheItemAndALostFocusSaves) {
  StartEditing(2);
  field_->SetSelection(0, -1, FALSE);
  HeadlessType("7");
  Pump();
  Key(VK_ESCAPE);
  EXPECT_FALSE(value_->IsEditing());
  EXPECT_EQ(grid_.GetCellValue(1, 2), 30) << "the item keeps its value";
  EXPECT_EQ(GetFocus(), grid_.m_hWnd);

  StartEditing(0);
  field_->SetSelection(0, -1, FALSE);
  HeadlessType("5");
  Pump();
  ::SetFocus(other_);
  Pump();
  EXPECT_FALSE(value_->IsEditing());
  EXPECT_EQ(grid_.GetCellValue(1, 0), 5);
  EXPECT_EQ(GetFocus(), other_);
  const std::vector<int> codes = Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), GN_ENDEDIT), 1);

  // A click on another cell ends an edit with saving too.
  StartEditing(1);
  field_->SetSelection(0, -1, FALSE);
  HeadlessType("9");
  Pump();
  Click(0, 0);
  EXPECT_FALSE(value_->IsEditing());
  EXPECT_EQ(grid_.GetCellValue(1, 1), 9);
  EXPECT_CELL(0, 0);
}

TEST_F(Grid, ACheckCellFlipsOnAClickOrSpaceAndTellsTheParent) {
  Make(GS_HEADER, HeaderHeight() + 67);
  const int32_t states[3] = {0, 1, 0};
  GridColumnDesc d[2] = {PaintDesc(40, 3), {}};
  d[1].title = "On";
  d[1].width = 30;
  d[1].create = GridColumnNew<CCheckColumn>;
  d[1].rowCount = 3;
  d[1].items = states;
  ASSERT_EQ(grid_.AddColumns(2, d), 2);
  auto* checks = static_cast<CCheckColumn*>(grid_.GetColumn(1));
  EXPECT_EQ(grid_.GetCellValue(1, 1), 1);
  grid_.SetFocus();
  Pump();
  g_heard.clear();
  // A click moves the cell there and flips it; the parent hears the change between begin and end.
  Click(1, 2);
  EXPECT_TRUE(checks->IsChecked(2));
  EXPECT_EQ(Codes(), (std::vector<int>{GN_CURRENTCELL, GN_CELLCHANGED, GN_BEGINEDIT, GN_ENDEDIT}));
  EXPECT_EQ(g_heard[1].column, 1);
  EXPECT_EQ(g_heard[1].row, 2);
  // Space on the current cell flips it back; rows come and go with their states.
  g_heard.clear();
  Key(VK_SPACE);
  EXPECT_FALSE(checks->IsChecked(2));
  EXPECT_EQ(Codes(), (std::vector<int>{GN_CELLCHANGED, GN_BEGINEDIT, GN_ENDEDIT}));
  ASSERT_EQ(checks->DeleteRow(0), 1);
  EXPECT_TRUE(checks->IsChecked(0)) << "row 1 moved up";
  EXPECT_FALSE(checks->IsChecked(5));
  const int32_t on = 1;
  EXPECT_EQ(checks->SetItem(1, &on), 1);
  EXPECT_EQ(checks->SetItem(7, &on), 0);
  EXPECT_EQ(checks->SetItem(1, nullptr), 0);
}

TEST_F(Grid, FittingTakesWidthFromTheLastColumnsDownToTheirMinimum) {
  Make(GS_HEADER | GS_FITWIDTHS, 100);
  const GridColumnDesc descs[3] = {PaintDesc(60, 3), PaintDesc(60, 3), PaintDesc(60, 3)};
  ASSERT_EQ(grid_.AddColumns(3, descs), 3);
  const int w = grid_.CellArea().right;
  grid_.AddRows(1);  // fits: the last column takes the rest
  EXPECT_EQ(Column(2)->Width(), w - 120);
  // The user widens the first column in the header: the last ones give way, each to its
  // minimum of 20.
  NMHEADERA ended = {};
  HDITEMA item = {HDI_WIDTH, w - 50, nullptr, 0, 0, 0};
  ended.hdr = {grid_.header.m_hWnd, GRID_HEADER_ID, HDN_ENDTRACKA};
  ended.iItem = 0;
  ended.pitem = &item;
  grid_.SendMessage(WM_NOTIFY, GRID_HEADER_ID, LPARAM(&ended));
  EXPECT_EQ(Column(0)->Width(), w - 50);
  EXPECT_EQ(Column(2)->Width(), 20);
  EXPECT_EQ(Column(1)->Width(), 30);
  HDITEMA shown = {HDI_WIDTH, 0, nullptr, 0, 0, 0};
  grid_.header.SendMessage(HDM_GETITEMA, 1, LPARAM(&shown));
  EXPECT_EQ(shown.cxy, 30) << "the header follows";
  // Spreading gives every column its minimum and a share of the rest.
  grid_.DistributeWidths(0);
  EXPECT_EQ(Column(0)->Width(), 20 + (w - 60) / 3);
  EXPECT_EQ(Column(0)->Width() + Column(1)->Width() + Column(2)->Width(), w);
  grid_.DistributeWidths(GRID_MINIMUM);
  EXPECT_EQ(Column(1)->Width(), 20);
}

TEST(GridColumn, SizesFlagsAndTheHiddenTail) {
  struct Case {
    int width, minWidth, wantWidth, wantMin;
  } cases[] = {{30, 0, 50, 50}, {80, 60, 80, 60}, {10, 30, 50, 30}, {40, 30, 40, 30}};
  for (const Case& c : cases) {
    CGridColumn column;
    GridColumnDesc d = {};
    d.width = c.width;
    d.minWidth = c.minWidth;
    d.rowCount = 10;
    column.Init(nullptr, &d, 0);
    EXPECT_EQ(column.Width(), c.wantWidth) << c.width << " " << c.minWidth;
    EXPECT_EQ(column.MinWidth(), c.wantMin) << c.width << " " << c.minWidth;
  }
  CGridColumn column;
  GridColumnDesc d = {};
  d.rowCount = 10;
  column.Init(nullptr, &d, 0);
  column.SetWidth(10);
  EXPECT_EQ(column.Width(), 50);
  column.SetMinWidth(1);
  EXPECT_EQ(column.MinWidth(), 4);
  EXPECT_TRUE(column.IsRowShown(9));
  EXPECT_TRUE(column.IsRowSelectable(9));
  EXPECT_EQ(column.SetHiddenTail(3), 1);
  EXPECT_TRUE(column.IsRowShown(6));
  EXPECT_FALSE(column.IsRowShown(7));
  EXPECT_FALSE(column.IsRowSelectable(7));
  EXPECT_EQ(column.ShownRowCount(), 7);
  column.SetHiddenTail(20);
  EXPECT_EQ(column.ShownRowCount(), 0);
  EXPECT_EQ(column.SetHiddenTail(-1), 0);
  column.SetHiddenTail(0);
  EXPECT_EQ(column.SetRowFlags(4, 0), 1);
  EXPECT_FALSE(column.IsRowShown(4));
  EXPECT_EQ(column.SetRowFlags(10, 0), 0);
  EXPECT_EQ(column.GetRowFlags(10), 0);
  EXPECT_EQ(column.InsertRow(10), 0);
  EXPECT_EQ(column.InsertRow(0), 1);
  EXPECT_EQ(column.GetRowFlags(0), GRF_SHOWN);
}

}  // namespace
