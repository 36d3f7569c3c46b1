// The pane bar and the cell-list bar in an MDI frame base: where the pane windows go and what
// they hide, the prompts, the cells' places, the cell-list bar's settings with their limits, and
// the palette form of the cell-list bar.
#include <gtest/gtest.h>

#include <filesystem>

#include "color/cms_context.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/ui/color_ui_context.h"
#include "foundation/settings.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "platform/user/snapshot.h"
#include "tests/framework/doc/doc_fixture.h"
#include "tests/ui/frame/frame_base_fixture.h"
#include "ui/frame/cell_list_bar.h"
#include "ui/frame/cell_list_float.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/palette_cell_bar.h"
#include "ui/frame/pane_bar.h"

namespace {

class Bars : public FrameBaseTest {
 protected:
  CRect ClientRectIn(CWnd* window, CWnd* parent) {
    CRect r;
    window->GetWindowRect(r);
    parent->ScreenToClient(r);
    return r;
  }
  // A press, moves through the given points and a release, with `key` pressed before it.
  void Drag(std::initializer_list<POINT> points, UINT key = 0) {
    auto p = points.begin();
    HeadlessMouseMove(p->x, p->y);
    HeadlessButton(BB_LEFT, true);
    for (++p; p != points.end(); ++p) HeadlessMouseMove(p->x, p->y);
    if (key) HeadlessPress(key);
    HeadlessButton(BB_LEFT, false);
    Pump();
  }
};

TEST_F(Bars, PaneWindowsPackFromTheRightAndOneThatFillsHidesTheRest) {
  CPaneBar bar;
  ASSERT_TRUE(bar.Create(base_));
  base_->RecalcLayout();
  CStatic right;
  ASSERT_TRUE(right.Create("r", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 16), &bar));
  bar.SetRightWindow(&right, 60);
  CRect client;
  bar.GetClientRect(client);
  EXPECT_EQ(ClientRectIn(&right, &bar).right, client.right - 4);
  // Two panes that do not fill: right to left from the right window.
  const PaneCreateParams side = {0x0C, 0, 0, 0};
  CBarPaneWnd* first = bar.AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &side);
  CBarPaneWnd* second = bar.AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &side);
  ASSERT_TRUE(first && second);
  const CRect a = ClientRectIn(first, &bar), b = ClientRectIn(second, &bar);
  EXPECT_EQ(a.right, client.right - 4 - 60 - 4);
  EXPECT_EQ(b.right, a.left);
  EXPECT_TRUE(first->IsWindowVisible() && right.IsWindowVisible());
  // One that fills spans the bar and hides the others and the right window.
  const PaneCreateParams whole = {13, 0, 0, 1};
  CBarPaneWnd* filling = bar.AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &whole);
  ASSERT_NE(filling, nullptr);
  EXPECT_EQ(ClientRectIn(filling, &bar).Width(), client.Width() - 12);
  EXPECT_FALSE(first->IsWindowVisible() || second->IsWindowVisible() || right.IsWindowVisible());
  // Removed, the others come back.
  EXPECT_TRUE(bar.RemovePaneWindow(filling));
  // Without the right window, panes start at the right limit, 8 pixels from the edge (no grip).
  bar.SetRightWindow(nullptr, 0);
  EXPECT_EQ(ClientRectIn(first, &bar).right, client.right - 8);
  EXPECT_FALSE(bar.RemovePaneWindow(filling));
  EXPECT_TRUE(first->IsWindowVisible() && right.IsWindowVisible());
  EXPECT_EQ(bar.PaneWindowCount(), 2);
}

TEST_F(Bars, APromptReplacesTheTextUntilTheIdlePromptAndNoneShowsOverAPane) {
  CPaneBar bar;
  ASSERT_TRUE(bar.Create(base_));
  EXPECT_EQ(base_->GetMessageBar(), &bar);
  // The frame's prompts reach the bar as its window text.
  base_->SetMessageText("Opens a file.");
  EXPECT_EQ(bar.m_messageShown, 1);
  EXPECT_STREQ(bar.m_message, "Opens a file.");
  base_->SetMessageText(AFX_IDS_IDLEMESSAGE);
  EXPECT_EQ(bar.m_messageShown, 0);
  EXPECT_TRUE(bar.SetMessageText(nullptr));
  EXPECT_EQ(bar.m_messageShown, 0);
  const PaneCreateParams whole = {13, 0, 0, 1};
  ASSERT_NE(bar.AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &whole), nullptr);
  EXPECT_FALSE(bar.SetMessageText("hidden"));
  EXPECT_EQ(bar.m_messageShown, 0);
  EXPECT_EQ(bar.AddPaneWindow(nullptr, &whole), nullptr);
}

CString StringOf(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

TEST_F(Bars, TheProgressPaneShowsItsTextsByItsFlagsAndThePercentOfItsSpan) {
  CPaneBar bar;
  ASSERT_TRUE(bar.Create(base_));
  base_->RecalcLayout();
  struct Case {
    UINT flags;
    UINT second;
  };
  for (const Case c : {Case{13, 21894}, Case{14, 21896}}) {
    SCOPED_TRACE(c.flags);
    const PaneCreateParams whole = {c.flags, 0, 0, 1};
    auto* pane = static_cast<CProgressPaneWnd*>(
        bar.AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &whole));
    ASSERT_NE(pane, nullptr);
    EXPECT_STREQ(pane->m_label, StringOf(21971));
    EXPECT_STREQ(pane->m_second, StringOf(c.second));
    CWnd* control = pane->GetDlgItem(PROGRESS_CONTROL_ID);
    ASSERT_NE(control, nullptr);
    CRect r;
    control->GetWindowRect(r);
    EXPECT_EQ(r.Size(), CSize(PROGRESS_CONTROL_WIDTH, PROGRESS_CONTROL_HEIGHT));
    CRect client;
    pane->GetClientRect(client);
    pane->ScreenToClient(r);
    EXPECT_EQ(r.right, client.right) << "a filling pane's control ends at its right edge";
    // A reversed range spans its distance; the answer is the position before.
    pane->SetRange(100, 0);
    EXPECT_EQ(pane->m_span, 100);
    EXPECT_EQ(pane->SetPos(25), 0);
    EXPECT_STREQ(pane->m_percent, "25%");
    EXPECT_EQ(pane->SetPos(100), 25);
    EXPECT_STREQ(pane->m_percent, "100%");
    EXPECT_EQ(pane->GetPos(), 100);
    pane->StopProgress();
    EXPECT_EQ(pane->SetPos(5), -1) << "no control";
    EXPECT_TRUE(bar.RemovePaneWindow(pane));
  }
}

TEST_F(Bars, AWideLabelNarrowsTheProgressControlToHalfItsWidthAtMost) {
  CPaneBar bar;
  ASSERT_TRUE(bar.Create(base_));
  base_->RecalcLayout();
  const PaneCreateParams side = {PROGRESS_LABEL, 0, 0, 0};
  auto* pane =
      static_cast<CProgressPaneWnd*>(bar.AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &side));
  ASSERT_NE(pane, nullptr);
  auto controlWidth = [&](const char* label) {
    pane->m_label = label;
    pane->Layout();
    return pane->m_controlRect.right - pane->m_controlRect.left;
  };
  EXPECT_EQ(controlWidth("Busy"), 150);
  const int some = controlWidth("A label somewhat wider than the box");
  EXPECT_LT(some, 150);
  EXPECT_GT(some, 75);
  EXPECT_EQ(controlWidth("A label that is very much wider than the progress box could ever "
                         "be beside it, three hundred pixels and more of it"),
            75);
}

TEST_F(Bars, ADoubleClickOnAHostedPaneMovesTheBar) {
  CPaneBar bar;
  ASSERT_TRUE(bar.Create(base_));
  base_->RecalcLayout();
  const PaneCreateParams whole = {13, 0, 0, 1};
  CBarPaneWnd* pane = bar.AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &whole);
  ASSERT_NE(pane, nullptr);
  pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(bar.AtTop());
  pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(bar.AtTop());
}

// Drags of the bar by the mouse, queued before the press is taken: the press runs the drag's
// loop, which takes the moves and the release (or the key) that follow it. Each drag starts
// further right, so that no two presses make a double click.
TEST_F(Bars, DraggingTheEdgeChangesTheRowsAndDraggingTheBarMovesIt) {
  CPaneBar bar;
  ASSERT_TRUE(bar.Create(base_));
  base_->RecalcLayout();
  Pump();
  int shift = 0;
  auto drag = [&](POINT from, POINT to, UINT key) {
    shift += 20;
    from.x += shift;
    to.x += shift;
    HeadlessMouseMove(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    HeadlessMouseMove(to.x, (from.y + to.y) / 2);
    HeadlessMouseMove(to.x, to.y);
    if (key) HeadlessPress(key);
    HeadlessButton(BB_LEFT, false);
    Pump();
    EXPECT_FALSE(bar.IsTracking());
    EXPECT_EQ(GetCapture(), HWND(0));
  };
  CRect r;
  bar.GetWindowRect(r);
  const int h = r.Height(), x = r.left + 60;
  struct Case {
    int up;  // how far the top edge is dragged upwards
    int rows;
  };
  for (const Case c : {Case{h / 2 - 2, 1}, Case{h / 2 + 2, 2}}) {
    SCOPED_TRACE(c.up);
    drag({x, r.top + 1}, {x, r.top - c.up}, 0);
    EXPECT_EQ(bar.m_rows, c.rows);
  }
  // Two rows: dragged down past a quarter of their height, one again.
  bar.GetWindowRect(r);
  drag({x, r.top + 1}, {x, r.top + r.Height() / 2}, 0);
  EXPECT_EQ(bar.m_rows, 1);
  // The bar itself, dropped in the upper half of the frame: at the top; Esc keeps it there.
  CRect area;
  base_->GetClientRect(area);
  base_->ClientToScreen(area);
  bar.GetWindowRect(r);
  drag({x, r.top + r.Height() / 2}, {x, area.top + area.Height() / 2 - 10}, 0);
  EXPECT_TRUE(bar.AtTop());
  bar.GetWindowRect(r);
  EXPECT_EQ(r.top, area.top);
  drag({x, r.top + r.Height() / 2}, {x, area.bottom - 5}, VK_ESCAPE);
  EXPECT_TRUE(bar.AtTop()) << "cancelled";
  drag({x, r.top + r.Height() / 2}, {x, area.bottom - 5}, 0);
  EXPECT_FALSE(bar.AtTop());
}

TEST_F(Bars, ACellBarBandHoldsItsDepthOfCellsInRows) {
  CCellListBar bar;
  ASSERT_TRUE(bar.Create("Cells", "Cells", 8, base_, 1));
  ASSERT_NE(bar.m_cellList, nullptr);
  EXPECT_EQ(bar.m_cellList->GetDlgCtrlID(), int(CELL_BAR_LIST_ID));
  EXPECT_EQ(bar.m_cellList->style, 0x3044u);
  CRect client;
  bar.GetClientRect(client);
  EXPECT_EQ(client.Height(), 16 + 8) << "one row of 16-pixel cells and the margins";
  const int along = (client.Width() - 8) / 16;
  // The none cell takes a place of its own; one place is the menu button's.
  bar.SetCellCount(along - 2);
  EXPECT_TRUE(bar.ArrowRect(0).IsRectEmpty() && bar.ArrowRect(1).IsRectEmpty());
  EXPECT_EQ(bar.MenuRect(), CRect(4 + (along - 1) * 16, 4, 4 + along * 16, 20))
      << "at the whole-cell end";
  RECT r;
  ASSERT_TRUE(bar.GetCellRect(0, &r));
  EXPECT_EQ(CRect(r), CRect(4 + 16, 4, 4 + 32, 20)) << "after the none cell";
  EXPECT_TRUE(bar.GetCellRect(along - 3, &r));
  EXPECT_LE(r.right, bar.MenuRect().left);
  EXPECT_FALSE(bar.m_cellList->style & CELL_ROWORDER) << "one row runs in columns";
  bar.SetDepth(2);
  bar.SetCellCount(2 * along);
  bar.GetClientRect(client);
  EXPECT_EQ(client.Height(), 2 * 16 + 8);
  // Several rows: no buttons, the list in rows over all the band.
  EXPECT_TRUE(bar.ArrowRect(0).IsRectEmpty() && bar.MenuRect().IsRectEmpty());
  EXPECT_TRUE(bar.m_cellList->style & CELL_ROWORDER);
  ASSERT_TRUE(bar.GetCellRect(along - 1, &r));
  EXPECT_EQ(CRect(r).TopLeft(), CPoint(4, 4 + 16)) << "the second row starts under the none cell";
  // Fewer cells than a row: one row whatever the depth.
  bar.SetCellCount(3);
  bar.GetClientRect(client);
  EXPECT_EQ(client.Height(), 16 + 8);
  // Docked on the left the band stands upright, its menu button at the bottom.
  bar.SetDockSide(CELL_SIDE_LEFT);
  bar.GetClientRect(client);
  EXPECT_EQ(client.Width(), 16 + 8);
  EXPECT_EQ(bar.m_prevDockSide, CELL_SIDE_BOTTOM);
  EXPECT_EQ(bar.MenuRect().left, 4);
  EXPECT_EQ(bar.MenuRect().bottom, 4 + (client.Height() - 8) / 16 * 16);
}

// The anchor bar stays hidden with its fixed size; a bar along the top or bottom comes right
// after it among the frame's children.
TEST_F(Bars, ACellBarKeepsItsPlaceAfterItsAnchor) {
  CCellListBar bar;
  ASSERT_TRUE(bar.Create("Cells", "Cells", 8, base_, 1));
  ASSERT_NE(bar.m_anchorBar, nullptr);
  CCellListBarAnchor& anchor = *bar.m_anchorBar;
  EXPECT_EQ(anchor.GetDlgCtrlID(), int(CELL_BAR_ANCHOR_ID));
  EXPECT_FALSE(anchor.IsWindowVisible());
  EXPECT_EQ(anchor.CalcFixedLayout(FALSE, TRUE), CSize(32767, 0));
  EXPECT_EQ(::GetWindow(anchor.m_hWnd, GW_HWNDNEXT), bar.m_hWnd);
  bar.SetDockSide(CELL_SIDE_TOP);
  EXPECT_EQ(::GetWindow(anchor.m_hWnd, GW_HWNDNEXT), bar.m_hWnd);
  EXPECT_EQ(anchor.SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTRIGHT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
}

// Floating: its cells and the margins. Docked: all the length, and as many lines thick as hold
// every cell (a scroll bar's room kept off the line), never more than the depth.
TEST_F(Bars, ACellBarsSizeIsItsFloatingCellsOrTheLinesItsCellsNeed) {
  CCellListBar bar;
  ASSERT_TRUE(bar.Create("Cells", "Cells", 8, base_, 1));
  bar.m_floatColumns = 5;
  bar.m_floatRows = 3;
  EXPECT_EQ(bar.CalcSize(CELL_SIDE_FLOAT), CSize(5 * 16 + 8, 3 * 16 + 8));
  bar.SetCellCount(1);
  CRect client;
  bar.GetClientRect(client);
  const int perRow = (client.Width() - 8 - GetSystemMetrics(SM_CXVSCROLL)) / 16;
  bar.SetDockSide(CELL_SIDE_LEFT);
  bar.GetClientRect(client);
  const int perColumn = (client.Height() - 8 - GetSystemMetrics(SM_CYHSCROLL)) / 16;
  struct Case {
    const char* name;
    int side, depth, count, lines;
  } cases[] = {
      {"no cells, one line all the same", CELL_SIDE_BOTTOM, 3, 0, 1},
      {"a row holds them and the none cell", CELL_SIDE_BOTTOM, 3, perRow - 1, 1},
      {"one more, two rows", CELL_SIDE_TOP, 3, perRow, 2},
      {"the depth caps", CELL_SIDE_BOTTOM, 2, 5 * perRow, 2},
      {"left: a column holds them", CELL_SIDE_LEFT, 3, perColumn - 1, 1},
      {"right: three columns", CELL_SIDE_RIGHT, 4, 2 * perColumn, 3},
  };
  for (const Case& c : cases) {
    bar.SetDockSide(c.side);
    bar.SetDepth(c.depth);
    bar.SetCellCount(c.count);
    const bool horizontal = c.side == CELL_SIDE_TOP || c.side == CELL_SIDE_BOTTOM;
    const CSize size = bar.CalcSize(c.side);
    EXPECT_EQ(horizontal ? size.cx : size.cy, 0x7FFFFFFF) << c.name;
    EXPECT_EQ(horizontal ? size.cy : size.cx, c.lines * 16 + 8) << c.name;
    bar.GetClientRect(client);
    EXPECT_EQ(horizontal ? client.Height() : client.Width(), c.lines * 16 + 8) << c.name;
  }
}

TEST_F(Bars, CellsThatDoNotFitScrollByTheArrowsClickedOrHeld) {
  CCellListBar bar;
  ASSERT_TRUE(bar.Create("Cells", "Cells", 8, base_, 1));
  bar.SetCellCount(200);
  // Placement 8: the previous arrow at the start, the next one and the menu button at the end;
  // the cells between.
  const CRect prev = bar.ArrowRect(0), next = bar.ArrowRect(1), menu = bar.MenuRect();
  ASSERT_FALSE(prev.IsRectEmpty() || next.IsRectEmpty() || menu.IsRectEmpty());
  EXPECT_EQ(prev.left, 4);
  EXPECT_EQ(prev.Width(), 16);
  EXPECT_EQ(next.right, menu.left);
  EXPECT_EQ(menu.right, 4 + (bar.m_cellList->cols + 3) * 16) << "the whole-cell end";
  CRect list;
  bar.m_cellList->GetWindowRect(list);
  bar.ScreenToClient(list);
  EXPECT_EQ(list.left, prev.right);
  EXPECT_LE(list.right, next.left);
  CCellListCtrl& cells = *bar.m_cellList;
  const int top = cells.topIndex;
  const LPARAM atNext = MAKELPARAM(next.left + 4, next.top + 4);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, atNext);
  bar.SendMessage(WM_LBUTTONUP, 0, atNext);
  EXPECT_EQ(cells.topIndex, top + 1);
  // Held: once at once, again after 150 ms and then every 75 ms, until released.
  HeadlessClockStart(1000);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, atNext);
  EXPECT_EQ(cells.topIndex, top + 2);
  for (int ms : {149, 1}) {
    HeadlessClockAdvance(ms);
    Pump();
  }
  EXPECT_EQ(cells.topIndex, top + 2);
  for (int expected : {3, 4}) {
    HeadlessClockAdvance(75);
    Pump();
    EXPECT_EQ(cells.topIndex, top + expected);
  }
  bar.SendMessage(WM_LBUTTONUP, 0, atNext);
  HeadlessClockAdvance(300);
  Pump();
  EXPECT_EQ(cells.topIndex, top + 4);
  HeadlessClockStop();
  // Never past the last cells nor before the first.
  bar.ScrollToEnd();
  const int last = cells.topIndex;
  RECT r;
  EXPECT_TRUE(bar.GetCellRect(199, &r));
  bar.ScrollCells(1);
  EXPECT_EQ(cells.topIndex, last);
  bar.ScrollToStart();
  EXPECT_EQ(cells.topIndex, top);
  // Placement 2: both arrows at the start; 4: both at the whole-cell end; no menu button.
  bar.SetArrowPlacement(2);
  EXPECT_EQ(bar.ArrowRect(0).left, 4);
  EXPECT_EQ(bar.ArrowRect(1).left, bar.ArrowRect(0).right);
  EXPECT_TRUE(bar.MenuRect().IsRectEmpty());
  bar.SetArrowPlacement(4);
  EXPECT_EQ(bar.GetArrowPlacement(), 4);
  EXPECT_EQ(bar.ArrowRect(1).right, menu.right);
  EXPECT_EQ(bar.ArrowRect(0).right, bar.ArrowRect(1).left);
  bar.SetArrowPlacement(0);
  EXPECT_EQ(bar.GetArrowPlacement(), 4) << "zero keeps the placement";
}

TEST_F(Bars, CellBarSettingsComeBackHeldToTheScreen) {
  const auto path = std::filesystem::path(testing::TempDir()) / "limner_cell_bar.ini";
  std::filesystem::remove(path);
  IniSetPathOverride(path.string().c_str(), 1);
  int anchor = 0;
  {
    CCellListBar bar;
    ASSERT_TRUE(bar.Create("Cells", "Cells", 8, base_, 1));
    // Nothing stored: the defaults.
    bar.LoadBarSettings();
    EXPECT_EQ(bar.m_depth, 1);
    EXPECT_EQ(bar.m_dockSide, CELL_SIDE_BOTTOM);
    bar.SetDepth(3);
    bar.SetDockSide(CELL_SIDE_TOP);
    bar.m_floatPos = CPoint(50, 60);
    bar.SetCellCount(500);
    bar.ScrollCells(5);
    bar.m_cellList->SetStyle((bar.m_cellList->style & ~0x1207u) | 0x205);
    anchor = bar.m_cellList->topIndex;
    bar.SetArrowPlacement(4);
    bar.SaveBarSettings();
  }
  CCellListBar bar;
  ASSERT_TRUE(bar.Create("Cells", "Cells", 8, base_, 1));
  bar.SetCellCount(500);
  bar.LoadBarSettings();
  EXPECT_EQ(bar.m_depth, 3);
  EXPECT_EQ(bar.m_dockSide, CELL_SIDE_TOP);
  EXPECT_EQ(bar.m_floatPos, CPoint(50, 60));
  // The first cell shown, the grid's style and the arrows' placement come back.
  EXPECT_GT(anchor, 0);
  EXPECT_EQ(bar.m_cellList->topIndex, anchor);
  EXPECT_EQ(bar.m_cellList->style & 0x1207, 0x205u);
  EXPECT_EQ(bar.m_options & 0xF, 4);
  // Out of range: the floating shape held, a position beyond the screen 10 pixels inside it,
  // large cells twice the size; a floating side floats, hidden when stored hidden.
  IniSetInt("Cells", "FloatColumns", 3);
  IniSetInt("Cells", "FloatRows", 500);
  IniSetInt("Cells", "FloatX", 99999);
  IniSetInt("Cells", "FloatY", -5);
  IniSetInt("Cells", "Side", CELL_SIDE_FLOAT);
  IniSetInt("Cells", "LargeCells", 1);
  IniSetInt("Cells", "Visible", 0);
  bar.LoadBarSettings();
  EXPECT_EQ(bar.m_floatRows, 100);
  EXPECT_EQ(bar.m_floatPos.x, GetSystemMetrics(SM_CXSCREEN) - 10);
  EXPECT_EQ(bar.m_floatPos.y, 0);
  EXPECT_EQ(bar.m_dockSide, CELL_SIDE_FLOAT);
  ASSERT_NE(bar.m_floatFrame, nullptr);
  EXPECT_EQ(bar.CellWidth(), 32);
  EXPECT_FALSE(bar.IsWindowVisible() || bar.m_floatFrame->IsWindowVisible());
  // Docked again, at the side stored as the one before, it stays hidden.
  bar.ToggleDocking();
  EXPECT_EQ(bar.m_dockSide, CELL_SIDE_BOTTOM);
  EXPECT_EQ(bar.m_floatFrame, nullptr);
  EXPECT_EQ(bar.GetParent(), base_);
  EXPECT_FALSE(bar.IsWindowVisible());
  IniSetPathOverride(path.string().c_str(), 0);
  std::filesystem::remove(path);
}

CRect WindowRectOf(CWnd* wnd) {
  CRect r;
  wnd->GetWindowRect(r);
  return r;
}

// Dragged by its background the bar floats at its docked shape in whole cells, docks at a side
// only inside that side's 10-pixel band, and a drop where it stands changes nothing; the
// floating caption drags it and its double click docks it where it stood last.
TEST_F(Bars, ACellBarDragsToASideInsideItsBandOrFloatsAtItsDockedShape) {
  CCellListBar bar;
  ASSERT_TRUE(bar.Create("Cells", "Cells", 8, base_, 1));
  bar.SetCellCount(40);
  Pump();
  const CRect docked = WindowRectOf(&bar);
  CRect area;
  base_->GetClientRect(area);
  base_->ClientToScreen(area);
  const CPoint middle = area.CenterPoint();
  // On the bar's background, between the margin and the cells.
  const POINT grip = {docked.left + 2, docked.top + 2};
  Drag({grip, {grip.x + 1, grip.y}});
  EXPECT_EQ(bar.m_dockSide, CELL_SIDE_BOTTOM) << "a drop where it stands";
  EXPECT_EQ(WindowRectOf(&bar), docked);
  Drag({grip, {grip.x + 40, grip.y - 40}, middle});
  ASSERT_TRUE(bar.IsFloating());
  ASSERT_NE(bar.m_floatFrame, nullptr);
  EXPECT_EQ(bar.GetParent(), bar.m_floatFrame);
  EXPECT_EQ(bar.m_floatColumns, (docked.Width() - 8) / 16);
  EXPECT_EQ(bar.m_floatRows, 1);
  CRect client;
  bar.GetClientRect(client);
  EXPECT_EQ(client.Size(), CSize(bar.m_floatColumns * 16 + 8, 16 + 8));
  EXPECT_TRUE(bar.m_floatFrame->IsWindowVisible());
  EXPECT_FALSE(base_->GetDlgItem(0xE804)) << "the frame no longer holds it";
  // The caption drags it; the cursor's square past the left side's 10-pixel band is no side,
  // over it is. (Each press somewhere else, so that none makes a double click.)
  const int square = GetSystemMetrics(SM_CXHTHUMB);
  int press = 0;
  const auto caption = [&] {
    const CRect f = WindowRectOf(bar.m_floatFrame);
    return POINT{f.left + 20 + 10 * press++, f.top + GetSystemMetrics(SM_CYFRAME) + 3};
  };
  POINT from = caption();
  Drag({from, {from.x + 40, from.y + 40}, {area.left + 10 + square + 8, middle.y}});
  ASSERT_TRUE(bar.IsFloating());
  from = caption();
  Drag({from, {from.x + 40, from.y + 40}, {area.left + 10 + square - 8, middle.y}});
  EXPECT_EQ(bar.m_dockSide, CELL_SIDE_LEFT);
  EXPECT_EQ(bar.GetParent(), base_);
  EXPECT_EQ(WindowRectOf(&bar).left, area.left);
  // Floated again by a double click on the band, back by a double click on the caption.
  bar.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, 2));
  ASSERT_TRUE(bar.IsFloating());
  from = caption();
  bar.m_floatFrame->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(from.x, from.y));
  EXPECT_EQ(bar.m_dockSide, CELL_SIDE_LEFT);
  EXPECT_EQ(bar.m_floatFrame, nullptr);
}

// Esc ends a drag with the cursor's clip as it was and nothing left drawn on the screen.
TEST_F(Bars, EscEndsACellBarDragLeavingNoTrace) {
  CCellListBar bar;
  ASSERT_TRUE(bar.Create("Cells", "Cells", 8, base_, 1));
  bar.SetCellCount(40);
  Pump();
  Surface before, after;
  ASSERT_TRUE(HeadlessScreenshot(&before));
  RECT clipBefore, clipAfter;
  GetClipCursor(&clipBefore);
  const CRect docked = WindowRectOf(&bar);
  Drag({{docked.left + 2, docked.top + 2}, {docked.left + 80, docked.top - 120}}, VK_ESCAPE);
  EXPECT_EQ(bar.m_dockSide, CELL_SIDE_BOTTOM);
  EXPECT_EQ(bar.m_dragging, 0);
  EXPECT_EQ(GetCapture(), HWND(0));
  GetClipCursor(&clipAfter);
  EXPECT_TRUE(EqualRect(&clipBefore, &clipAfter));
  ASSERT_TRUE(HeadlessScreenshot(&after));
  ASSERT_EQ(before.width, after.width);
  for (int y = 0; y < before.height; ++y)
    ASSERT_EQ(memcmp(SurfaceRow(before, y), SurfaceRow(after, y), before.width * 4), 0) << "row " << y;
}

// The floating frame's edges resize in whole cells, from one cell to those every cell needs;
// a corner changes nothing. Its close only hides it, and its caption is the bar's text.
TEST_F(Bars, AFloatingCellBarResizesInWholeCellsByItsEdges) {
  CCellListBar bar;
  ASSERT_TRUE(bar.Create("Cells", "Cells", 8, base_, 1));
  bar.SetCellCount(39);  // and the none cell: 40
  bar.m_floatColumns = 4;
  bar.m_floatRows = 2;
  bar.m_floatPos = CPoint(200, 150);
  bar.SetDockSide(CELL_SIDE_FLOAT);
  ASSERT_NE(bar.m_floatFrame, nullptr);
  CCellListFloatFrame& frame = *bar.m_floatFrame;
  Pump();
  CRect client;
  frame.GetClientRect(client);
  frame.ClientToScreen(client);
  EXPECT_EQ(client, CRect(200, 150, 200 + 4 * 16 + 8, 150 + 2 * 16 + 8));
  CString title;
  frame.GetWindowText(title);
  EXPECT_STREQ(title, "Cells");
  struct Case {
    const char* name;
    int edge;
    int dx, dy;
    int columns, rows;
  } cases[] = {
      {"right, 2.5 cells wider: 2 more", HTRIGHT, 40, 0, 6, 2},
      {"left, 1.5 cells in: 1 fewer", HTLEFT, 24, 0, 5, 2},
      {"right, far in: one column", HTRIGHT, -150, 0, 1, 2},
      {"right, far out: the columns 40 cells need in 2 rows", HTRIGHT, 800, 0, 20, 2},
      {"bottom, far out: the rows they need in 20 columns", HTBOTTOM, 0, 300, 20, 2},
      {"bottom, far in: one row", HTBOTTOM, 0, -100, 20, 1},
      {"top, a cell and a half up: 1 more", HTTOP, 0, -24, 20, 2},
      {"a corner: nothing", HTBOTTOMRIGHT, 100, 100, 20, 2},
  };
  int press = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CRect w = WindowRectOf(&frame);
    const int inset = GetSystemMetrics(SM_CXFRAME) / 2;
    // Each press elsewhere along the edge, so that none makes a double click.
    POINT at = w.CenterPoint();
    at.x += (press % 2) * 6;
    at.y += (press++ % 2) * 6;
    switch (c.edge) {
      case HTRIGHT: at.x = w.right - 1 - inset; break;
      case HTLEFT: at.x = w.left + inset; break;
      case HTTOP: at.y = w.top + inset; break;
      case HTBOTTOM: at.y = w.bottom - 1 - inset; break;
      default: at = {w.right - 1 - inset, w.bottom - 1 - inset}; break;
    }
    ASSERT_EQ(frame.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), c.edge);
    Drag({at, {at.x + c.dx / 2, at.y + c.dy / 2}, {at.x + c.dx, at.y + c.dy}});
    EXPECT_EQ(bar.m_floatColumns, c.columns);
    EXPECT_EQ(bar.m_floatRows, c.rows);
    frame.GetClientRect(client);
    EXPECT_EQ(client.Size(), CSize(c.columns * 16 + 8, c.rows * 16 + 8)) << "whole cells";
  }
  frame.SendMessage(WM_CLOSE);
  EXPECT_FALSE(frame.IsWindowVisible());
  EXPECT_EQ(bar.m_floatFrame, &frame) << "hidden, not gone";
}

// The cells show the entries of the context's current kind, each in a sunken frame; the list is
// counted anew when asked, and a bar without a context has no list.
TEST_F(Bars, APaletteCellBarShowsTheCurrentKindsEntries) {
  const auto settings = std::filesystem::path(testing::TempDir()) / "limner_palette_cells.ini";
  ColorContext* context = ColorUiContextCreate(0, settings.string().c_str(), PAL_KIND_CUSTOM, nullptr);
  ASSERT_NE(context, nullptr);
  PalKindClear(context, PAL_KIND_CUSTOM);
  context->currentKind = PAL_KIND_CUSTOM;
  // Stored blue, green, red.
  const ColorRec entries[] = {ClrPlain(CLR_RGB, 0xC0, 0x40, 0x20, 0), ClrPlain(CLR_RGB, 0x10, 0xE0, 0x80, 0)};
  const uint32_t shown[] = {0x2040C0, 0x80E010};
  const COLORREF face = GetSysColor(COLOR_BTNSHADOW);
  const uint32_t shadow = GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face);
  for (const ColorRec& c : entries) ASSERT_GE(PalCustomAppend(context, &c, "c"), 0);
  {
    PaletteCellBar bar;
    ASSERT_TRUE(bar.Create("Palette", "Palette", 8, base_, 1, context));
    EXPECT_EQ(bar.GetCellCount(), 2);
    ASSERT_NE(bar.m_cellList, nullptr);
    EXPECT_EQ(bar.m_cellList->style, uint32_t(PALETTE_CELL_STYLE));
    Pump();
    Surface pixels;
    ASSERT_TRUE(WindowSnapshot(bar.m_hWnd, true, &pixels));
    for (int i = 0; i < 2; ++i) {
      RECT cell;
      ASSERT_TRUE(bar.GetCellRect(i, &cell));
      EXPECT_EQ(SurfaceRow(pixels, (cell.top + cell.bottom) / 2)[(cell.left + cell.right) / 2] & 0xFFFFFF,
                shown[i])
          << "cell " << i;
      EXPECT_EQ(SurfaceRow(pixels, cell.top)[cell.left] & 0xFFFFFF, shadow)
          << "the frame of cell " << i;
    }
    ASSERT_GE(PalCustomAppend(context, &entries[0], "again"), 0);
    EXPECT_EQ(bar.GetCellCount(), 2);
    EXPECT_EQ(bar.CreateList(), 1);
    EXPECT_EQ(bar.GetCellCount(), 3);
  }
  PaletteCellBar without;
  EXPECT_EQ(without.CreateList(), 0) << "no window";
  ASSERT_TRUE(without.Create("Palette", "Palette", 8, base_, 1, nullptr));
  EXPECT_EQ(without.CreateList(), 0) << "no context";
  EXPECT_EQ(without.GetCellCount(), 0);
  without.DestroyWindow();
  ColorUiContextFree(context);
  std::filesystem::remove(settings);
}

}  // namespace
