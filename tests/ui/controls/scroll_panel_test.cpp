// The scroll panel: cell rectangles and hits, the fitting of rows and columns, scroll steps with
// and without the pinned cell, selecting an item on a later page, the notifications of presses,
// drags and double clicks, the right button and the context menu, the keys at the ends, the zoom
// pop-up and how a bevelled panel looks.
#include <gtest/gtest.h>

#include "framework/core/module_state.h"
#include "framework/wnd/menu.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/user/rect.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/scroll.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/controls/panel_fixture.h"
#include "ui/controls/control_classes.h"

namespace {

int VScrollMax(CScrollPanel* panel) {
  int low = 0, high = 0;
  GetScrollRange(panel->m_vBar->m_hWnd, SB_CTL, &low, &high);
  return high;
}

// Cells filled red by the owner callback.
void RedCell(HDC dc, const RECT* content, int, void*) {
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, content, red);
  DeleteObject(red);
}

class ScrollPanel : public PanelTest {};

TEST_F(ScrollPanel, CellRectanglesFollowRowsColumnsAndTheLeadingMargin) {
  struct Case {
    const char* name;
    int rows, cols, margin, position;
    RECT want;
  } cases[] = {
      {"first cell", 2, 4, 0, 0, {1, 1, 17, 16}},
      {"second row", 2, 4, 0, 5, {17, 17, 33, 32}},
      {"one row: margin along it", 1, 4, 10, 2, {43, 1, 59, 16}},
      {"one column: margin down it", 4, 1, 10, 2, {1, 43, 17, 58}},
      {"past the screen", 2, 4, 0, 8, {0, 0, 0, 0}},
      {"negative", 2, 4, 0, -1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ScrollPanelSetup s = Setup(40, c.rows, c.cols);
    s.marginLead = s.marginTrail = c.margin;
    CScrollPanel* panel = MakePanel(s);
    RECT r;
    panel->GetCellRect(c.position, &r);
    EXPECT_EQ(r.left, c.want.left) << c.name;
    EXPECT_EQ(r.top, c.want.top) << c.name;
    EXPECT_EQ(r.right, c.want.right) << c.name;
    EXPECT_EQ(r.bottom, c.want.bottom) << c.name;
  }
}

TEST_F(ScrollPanel, WindowSizeCountsTheBarBothMarginsAndWholeCells) {
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  // Two rows of four of 20 items: cells, two borders, the bar, plus one.
  CScrollPanel* grid = MakePanel(Setup(20, 2, 4));
  RECT w;
  grid->GetWindowRect(&w);
  EXPECT_EQ(w.right - w.left, 4 * 16 + 2 + bar + 1);
  EXPECT_EQ(w.bottom - w.top, 2 * 16 + 1);
  EXPECT_EQ(grid->m_vBarMode, 2);
  EXPECT_TRUE(grid->m_vBar->IsWindowVisible());
  // A single row adds both margins along it.
  ScrollPanelSetup s = Setup(20, 1, 4);
  s.marginLead = 5;
  s.marginTrail = 7;
  CScrollPanel* strip = MakePanel(s);
  strip->GetWindowRect(&w);
  EXPECT_EQ(w.right - w.left, 4 * 16 + 2 + 12 + bar + 1);
  // Non-square cells: columns from the width, rows from the height, in layout and hits.
  CScrollPanel* wide = MakePanel(Setup(12, 3, 4, 0, 20, 10));
  wide->GetWindowRect(&w);
  EXPECT_EQ(w.right - w.left, 4 * 20 + 2 + 1);
  EXPECT_EQ(w.bottom - w.top, 3 * 10 + 1);
  EXPECT_EQ(wide->HitTest(45, 15), 6);
  EXPECT_EQ(wide->HitTest(79, 29), 11);
  EXPECT_EQ(wide->HitTest(85, 5), -1);
  // A resize keeps whole cells: 100 x 50 of 20 x 10 cells is five columns of five rows less
  // than the count needs (12 ÷ 5 rounded up = 3).
  wide->SetWindowPos(nullptr, 0, 0, 100, 50, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(wide->m_cols, 4);  // five do not leave room for the two borders
  EXPECT_EQ(wide->m_rows, 3);
  // Sizes from an extent.
  EXPECT_EQ(wide->ExtentToSize(0, 0, FALSE).cx, 0);
  EXPECT_EQ(wide->ExtentToSize(0, 0, FALSE).cy, 0);
  const SIZE fit = wide->ExtentToSize(60, 100, TRUE);  // 3 columns, rows cut to 12 ÷ 3
  EXPECT_EQ(fit.cx, 3 * 20 + 1);
  EXPECT_EQ(fit.cy, 4 * 10 + 1);
}

TEST_F(ScrollPanel, ContentShrinksByTwoInBevelledFrames) {
  CScrollPanel* plain = MakePanel(Setup(8, 2, 4, SPS_FRAME_PLAIN));
  CScrollPanel* bevel = MakePanel(Setup(8, 2, 4, SPS_FRAME_BEVEL | SPS_FRAME_PLAIN));
  EXPECT_EQ(plain->m_frameKind, 4);
  EXPECT_EQ(bevel->m_frameKind, 8);
  const RECT cell = {1, 1, 17, 16};
  const RECT a = plain->ContentRect(cell), b = bevel->ContentRect(cell);
  EXPECT_TRUE(EqualRect(&a, &cell));
  EXPECT_EQ(b.left, 3);
  EXPECT_EQ(b.top, 3);
  EXPECT_EQ(b.right, 15);
  EXPECT_EQ(b.bottom, 14);
}

TEST_F(ScrollPanel, ScrollStepsWithAndWithoutThePinnedCell) {
  struct Case {
    int count, rows, cols;
    bool pinned;
    int steps;
  } cases[] = {
      {20, 2, 4, false, 3}, {21, 2, 4, false, 4}, {8, 2, 4, false, 0},
      {21, 2, 4, true, 5},  {20, 2, 4, true, 4},  {9, 4, 1, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollPanelSteps(c.count, c.rows, c.cols, c.pinned), c.steps)
        << c.count << " in " << c.rows << " x " << c.cols << (c.pinned ? " pinned" : "");
  // The panel's bar: 20 items and the pinned cell.
  CScrollPanel* panel = MakePanel(Setup(20, 2, 4, SPS_PINNED_CELL));
  EXPECT_EQ(panel->m_count, 21);
  EXPECT_EQ(VScrollMax(panel), 5);
  EXPECT_EQ(panel->HitTest(20, 5), 1);
  panel->SendMessage(WM_VSCROLL, SB_LINEDOWN, (LPARAM)panel->m_vBar->m_hWnd);
  // A step moves the regular items by three; the pinned cell stays.
  EXPECT_EQ(panel->m_scrollPos, 1);
  EXPECT_EQ(panel->m_first, 3);
  EXPECT_EQ(panel->HitTest(5, 5), 0);
  EXPECT_EQ(panel->HitTest(20, 5), 4);
  panel->SendMessage(WM_VSCROLL, SB_BOTTOM, (LPARAM)panel->m_vBar->m_hWnd);
  EXPECT_EQ(panel->m_scrollPos, 5);
  panel->SendMessage(WM_VSCROLL, SB_LINEDOWN, (LPARAM)panel->m_vBar->m_hWnd);
  EXPECT_EQ(panel->m_scrollPos, 5);
}

TEST_F(ScrollPanel, FewerItemsThanAScreenShowNoBarAndFillTheRestWithTheFace) {
  ScrollPanelSetup s = Setup(5, 3, 4);
  s.draw = RedCell;
  CScrollPanel* panel = MakePanel(s);
  EXPECT_FALSE(panel->m_vBar->IsWindowVisible());
  panel->SetItemCount(3);
  EXPECT_EQ(panel->m_rows, 1);
  panel->SetItemCount(30);
  EXPECT_EQ(panel->m_rows, 1);  // a single row stays one
  panel->SetItemCount(3);
  RedrawWindow(panel->m_hWnd, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
  const HDC dc = GetDC(panel->m_hWnd);
  EXPECT_EQ(GetPixel(dc, 8, 8), RGB(255, 0, 0));                // item 0
  EXPECT_EQ(GetPixel(dc, 3 * 16 + 8, 8), GetSysColor(COLOR_BTNFACE));  // past the count
  ReleaseDC(panel->m_hWnd, dc);
}

TEST_F(ScrollPanel, SelectItemScrollsALaterPageIntoView) {
  struct Case {
    int index;
    int first, scrollPos;
  } cases[] = {
      {3, 0, 0},    // the first page
      {10, 8, 2},   // page 1 of 8 items
      {18, 12, 3},  // the last page keeps the screen full
      {19, 12, 3},
  };
  CScrollPanel* panel = MakePanel(Setup(20, 2, 4));
  for (const Case& c : cases) {
    panel->SelectItem(c.index);
    EXPECT_EQ(panel->GetPos(), c.index);
    EXPECT_EQ(panel->m_first, c.first) << c.index;
    EXPECT_EQ(panel->m_scrollPos, c.scrollPos) << c.index;
    EXPECT_EQ(panel->m_vBar->GetScrollPos(), c.scrollPos) << c.index;
  }
  for (int outside : {-1, 20, 1000}) {
    panel->SelectItem(outside);
    EXPECT_EQ(panel->GetPos(), 19) << outside;
    EXPECT_EQ(panel->m_first, 12) << outside;
  }
  // With the pinned cell the caller's last item is still inside.
  CScrollPanel* pinned = MakePanel(Setup(20, 2, 4, SPS_PINNED_CELL));
  pinned->SelectItem(19);
  EXPECT_EQ(pinned->GetPos(), 19);
}

TEST_F(ScrollPanel, PressAndReleaseOnACellReportOneClick) {
  CScrollPanel* panel = MakePanel(Setup(20, 2, 4));
  const POINT c = CellCentre(panel, 5);
  Click(*panel, c.x, c.y);
  for (UINT code : Codes()) EXPECT_TRUE(code == SPN_HOVER || code == SPN_CLICKED) << code;
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{MAKELPARAM(5, 1)}));
  EXPECT_EQ(panel->GetPos(), 5);
  EXPECT_FALSE(panel->m_tracking);
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(ScrollPanel, DoubleClickReportsKindOneThenKindZeroAndNothingOnTheLastRelease) {
  CScrollPanel* panel = MakePanel(Setup(20, 2, 4));
  const POINT c = CellCentre(panel, 2);
  Click(*panel, c.x, c.y);
  Click(*panel, c.x, c.y);  // the clock stands still: the second press is a double click
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{MAKELPARAM(2, 1), MAKELPARAM(2, 0)}));
  EXPECT_EQ(panel->m_pressedItem, 2);
}

// Counts the double-click hooks.
class HookedPanel : public CScrollPanel {
 public:
  void OnItemDoubleClicked() override { ++items; }
  void OnPinnedDoubleClicked() override { ++pinned; }
  int items = 0, pinned = 0;
};

TEST_F(ScrollPanel, WithCellHitsOnlyADoubleClickOnTheContentCallsTheHooks) {
  auto* panel = new HookedPanel;
  panels_.push_back(panel);
  ASSERT_TRUE(panel->Create(Setup(20, 2, 4, SPS_CELL_HITS | SPS_PINNED_CELL | SPS_FRAME_BEVEL),
                            WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 210},
                            CWnd::FromHandle(parent_), 300));
  struct Case {
    const char* name;
    int position, dx;  // from the cell's left edge
    int items, pinned;
  } cases[] = {
      {"regular content", 2, 8, 1, 0},
      {"regular frame", 2, 1, 0, 0},
      {"pinned content", 0, 8, 0, 1},
  };
  for (const Case& c : cases) {
    panel->items = panel->pinned = 0;
    RECT cell;
    panel->GetCellRect(c.position, &cell);
    HeadlessClockAdvance(1000);
    Click(*panel, cell.left + c.dx, cell.top + 7);
    Click(*panel, cell.left + c.dx, cell.top + 7);
    EXPECT_EQ(panel->items, c.items) << c.name;
    EXPECT_EQ(panel->pinned, c.pinned) << c.name;
  }
}

TEST_F(ScrollPanel, DragMoveReportsTheMoveOnlyForAnotherCell) {
  CScrollPanel* panel = MakePanel(Setup(20, 2, 4, SPS_DRAG_MOVE));
  const POINT a = CellCentre(panel, 1), b = CellCentre(panel, 6);
  Press(*panel, a.x, a.y);
  Move(*panel, b.x, b.y);
  Release(*panel, b.x, b.y);
  std::vector<UINT> heard;
  for (UINT code : Codes())
    if (code != SPN_HOVER) heard.push_back(code);
  EXPECT_EQ(heard, (std::vector<UINT>{SPN_MOVED, SPN_CLICKED}));
  EXPECT_EQ(g_panelHeard[g_panelHeard.size() - 2].lParam, MAKELPARAM(1, 6));
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{MAKELPARAM(6, 1)}));
  // Onto itself: the click alone.
  g_panelHeard.clear();
  HeadlessClockAdvance(1000);
  Press(*panel, b.x, b.y);
  Move(*panel, b.x + 1, b.y);
  Release(*panel, b.x + 1, b.y);
  heard.clear();
  for (UINT code : Codes())
    if (code != SPN_HOVER) heard.push_back(code);
  EXPECT_EQ(heard, (std::vector<UINT>{SPN_CLICKED}));
}

TEST_F(ScrollPanel, DraggingOutsideReportsEveryMoveAndTheDropInScreenCoordinates) {
  CScrollPanel* panel = MakePanel(Setup(8, 2, 4));
  const POINT c = CellCentre(panel, 0);
  Press(*panel, c.x, c.y);
  g_panelHeard.clear();
  for (int x : {200, 220, 240}) Move(*panel, x, 10);
  Release(*panel, 250, 10);
  POINT origin = {0, 0};
  ClientToScreen(*panel, &origin);
  // The release comes after a fourth move out there.
  ASSERT_EQ(Codes(), (std::vector<UINT>{SPN_DRAG_OUTSIDE, SPN_DRAG_OUTSIDE, SPN_DRAG_OUTSIDE,
                                        SPN_DRAG_OUTSIDE, SPN_DROPPED_OUTSIDE}));
  EXPECT_EQ(g_panelHeard[1].x, origin.x + 220);
  EXPECT_EQ(g_panelHeard[1].y, origin.y + 10);
  EXPECT_EQ(g_panelHeard[4].x, origin.x + 250);
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(ScrollPanel, ThePinnedCellAnswersMinusOneAndIsNeverHovered) {
  CScrollPanel* panel = MakePanel(Setup(20, 2, 4, SPS_PINNED_CELL));
  panel->SendMessage(WM_VSCROLL, SB_LINEDOWN, (LPARAM)panel->m_vBar->m_hWnd);
  const POINT c = CellCentre(panel, 0);
  Click(*panel, c.x, c.y);
  EXPECT_EQ(Codes(), (std::vector<UINT>{SPN_CLICKED}));
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{MAKELPARAM(0xFFFF, 1)}));
  EXPECT_TRUE(panel->m_pinnedClicked);
  // The cell after it is caller's item 3 once scrolled by a step.
  HeadlessClockAdvance(1000);
  g_panelHeard.clear();
  const POINT d = CellCentre(panel, 1);
  Click(*panel, d.x, d.y);
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{MAKELPARAM(3, 1)}));
}

TEST_F(ScrollPanel, DraggingAboveScrollsALinePerMoveUnlessTurnedOff) {
  for (bool off : {false, true}) {
    CScrollPanel* panel = MakePanel(Setup(40, 2, 4, off ? SPS_NO_AUTOSCROLL : 0));
    panel->SendMessage(WM_VSCROLL, SB_BOTTOM, (LPARAM)panel->m_vBar->m_hWnd);
    ASSERT_EQ(panel->m_scrollPos, 8);
    const POINT c = CellCentre(panel, 0);
    Press(*panel, c.x, c.y);
    for (int y : {-5, -6, -7}) Move(*panel, c.x, y);
    EXPECT_EQ(panel->m_scrollPos, off ? 8 : 5) << off;
    for (int y : {60, 61}) Move(*panel, c.x, y);
    EXPECT_EQ(panel->m_scrollPos, off ? 8 : 7) << off;
    Release(*panel, c.x, 61);
  }
}

TEST_F(ScrollPanel, ArrowKeysStopAtTheEndsAndScrollALineWhenNeeded) {
  CScrollPanel* panel = MakePanel(Setup(20, 2, 4));
  panel->SetFocus();
  Key(VK_LEFT);
  EXPECT_EQ(panel->GetPos(), 0);
  Key(VK_RIGHT);
  EXPECT_EQ(panel->GetPos(), 1);
  Key(VK_DOWN);
  Key(VK_DOWN);  // item 9 is on the third row: one line down
  EXPECT_EQ(panel->GetPos(), 9);
  EXPECT_EQ(panel->m_scrollPos, 1);
  panel->SelectItem(19);
  Key(VK_RIGHT);
  EXPECT_EQ(panel->GetPos(), 19);
  EXPECT_TRUE(Codes().empty());  // keys send no notification
}

TEST_F(ScrollPanel, TheZoomFollowsThePressedCellAndNeverTakesTheFocus) {
  CScrollPanel* panel = MakePanel(Setup(20, 2, 4, SPS_ZOOM));
  panel->SetZoom(TRUE, 150);
  panel->SetFocus();
  const HWND focus = GetFocus(), active = GetActiveWindow();
  const POINT a = CellCentre(panel, 1), b = CellCentre(panel, 6);
  Press(*panel, a.x, a.y);
  ASSERT_TRUE(panel->IsZoomShown());
  ASSERT_NE(panel->m_zoom, nullptr);
  RECT z, cell;
  panel->m_zoom->GetWindowRect(&z);
  panel->GetCellRect(1, &cell);
  panel->ClientToScreen(&cell);
  EXPECT_EQ(z.right - z.left, 32);
  EXPECT_EQ(z.bottom - z.top, 32);
  EXPECT_EQ(z.left, cell.left - 8);
  EXPECT_EQ(z.top, cell.top - 1 - 8);  // the cell's box: its rectangle and the row above it
  Move(*panel, b.x, b.y);
  EXPECT_EQ(panel->m_zoom->m_index, 6);
  panel->m_zoom->GetWindowRect(&z);
  panel->GetCellRect(6, &cell);
  panel->ClientToScreen(&cell);
  EXPECT_EQ(z.left, cell.left - 8);
  EXPECT_EQ(GetFocus(), focus);
  EXPECT_EQ(GetActiveWindow(), active);
  Release(*panel, b.x, b.y);
  EXPECT_FALSE(panel->IsZoomShown());
  EXPECT_EQ(panel->m_zoom, nullptr);
}

TEST_F(ScrollPanel, FocusAndChangesAreRelayedAsCommands) {
  CScrollPanel* panel = MakePanel(Setup(20, 2, 4));
  panel->SetFocus();
  panel->SelectItem(4);
  SetFocus(parent_);
  std::vector<int> codes;
  for (const Command& c : g_commands)
    if (c.id == 300) codes.push_back(c.code);
  EXPECT_EQ(codes, (std::vector<int>{SPC_FOCUS_GAINED, SPC_CHANGED, SPC_FOCUS_LOST}));
}

TEST_F(ScrollPanel, AWindowOfThePanelsClassIsAttachedAndFittedToItsClientArea) {
  ASSERT_TRUE(ScrollPanelClassRegister());
  ASSERT_TRUE(ScrollPanelClassRegister());  // already the panel's own
  const HWND hwnd = CreateWindowExA(0, SCROLL_PANEL_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, 100,
                                    40, parent_, HMENU(INT_PTR(301)), AfxGetInstanceHandle(),
                                    nullptr);
  ASSERT_NE(hwnd, 0u);
  auto* panel = new CScrollPanel;
  ASSERT_TRUE(panel->SubclassWindow(hwnd));
  panel->SetAutoDelete();  // the window's end deletes it
  ScrollPanelAttachRec rec = {RedCell, nullptr, 16, SPS_FRAME_PLAIN, 20, 0, 0, 0, nullptr};
  ASSERT_EQ(panel->SetupFromAttach(rec), 1);
  // Six columns fit the client width, five once the bar has its room; two rows.
  EXPECT_EQ(panel->m_cols, 5);
  EXPECT_EQ(panel->m_rows, 2);
  EXPECT_EQ(panel->m_frameKind, 4);
  RECT w;
  GetWindowRect(hwnd, &w);
  EXPECT_EQ(w.right - w.left, 5 * 16 + 2 + GetSystemMetrics(SM_CXVSCROLL) + 1);
  EXPECT_EQ(w.bottom - w.top, 2 * 16 + 1);
  const POINT c = CellCentre(panel, 7);
  Click(hwnd, c.x, c.y);
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{MAKELPARAM(7, 1)}));
  DestroyWindow(hwnd);
}

TEST_F(ScrollPanel, ARightPressSelectsTheCellUnderItAndSendsNothing) {
  // Five items in two rows of four: positions 5 to 7 hold no item.
  CScrollPanel* panel = MakePanel(Setup(5, 2, 4));
  panel->SelectItem(1);
  g_panelHeard.clear();
  struct Case {
    int col, row, selected;
  } cases[] = {{3, 0, 3}, {2, 1, -1}, {0, 1, 4}};
  for (const Case& c : cases) {
    const int x = c.col * 16 + 8, y = c.row * 16 + 8;
    Press(*panel, x, y, BB_RIGHT);
    EXPECT_EQ(panel->GetPos(), c.selected) << c.col << "," << c.row;
    EXPECT_EQ(panel->m_pressedItem, c.selected) << c.col << "," << c.row;
    EXPECT_EQ(panel->m_clickKind, 0) << c.col << "," << c.row;
    Release(*panel, x, y, BB_RIGHT);
  }
  for (UINT code : Codes()) EXPECT_EQ(code, (UINT)SPN_HOVER);  // only the moves there
}

// The window the panel's menu commands go to: it notes the pop-up menus shown for it, where
// they opened, and the commands it got; when a menu first waits it right-clicks its first item.
struct MenuOwnerLog {
  std::vector<HMENU> shown;
  std::vector<POINT> at;
  std::vector<WPARAM> commands;
};
MenuOwnerLog g_menuOwner;
// The context menus that reached the panel's parent.
int g_parentContextMenus = 0;
WNDPROC g_parentProc = nullptr;

LRESULT MenuOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITMENUPOPUP) g_menuOwner.shown.push_back((HMENU)wParam);
  if (message == WM_COMMAND && lParam == 0) g_menuOwner.commands.push_back(wParam);  // menus only
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
    // A menu still waiting after the right click is closed by a click far outside it.
    if (!g_menuOwner.at.empty()) {
      HeadlessClick(700, 700);
      return 0;
    }
    RECT r;
    GetWindowRect((HWND)lParam, &r);
    g_menuOwner.at.push_back({r.left, r.top});
    HeadlessMouseMove(r.left + 20, r.top + 8);
    HeadlessButton(BB_RIGHT, true);
    HeadlessButton(BB_RIGHT, false);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CountingParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU) ++g_parentContextMenus;
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU) HeadlessClick(700, 700);  // not its menu
  return CallWindowProcA(g_parentProc, window, message, wParam, lParam);
}

TEST_F(ScrollPanel, TheContextMenuIsTrackedForTheNotifyWindowUnlessTheCellOrACaptureTakesIt) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MenuOwnerProc;
  wc.lpszClassName = "PanelMenuOwner";
  RegisterClassA(&wc);
  const HWND owner = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0,
                                     nullptr);
  ASSERT_NE(owner, 0u);
  g_parentProc = (WNDPROC)SetWindowLongPtrA(parent_, GWLP_WNDPROC, (LONG_PTR)CountingParentProc);
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 701, "First");
  menu.AppendMenu(MF_STRING, 702, "Second");
  ASSERT_TRUE(ScrollPanelClassRegister());
  struct Case {
    const char* name;
    uint32_t style;
    bool withMenu, leftHeld;
    int dx;  // from the cell's left edge
    bool tracked, toParent;
  } cases[] = {
      {"on a cell", 0, true, false, 8, true, false},
      {"no menu", 0, false, false, 8, false, true},
      {"cell hits, on the content", SPS_CELL_HITS | SPS_FRAME_BEVEL, true, false, 8, false, true},
      {"cell hits, on the frame", SPS_CELL_HITS | SPS_FRAME_BEVEL, true, false, 1, true, false},
      {"the mouse captured", 0, true, true, 8, false, false},
  };
  for (const Case& c : cases) {
    const HWND hwnd = CreateWindowExA(0, SCROLL_PANEL_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10,
                                      100, 40, parent_, HMENU(INT_PTR(301)),
                                      AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(hwnd, 0u);
    auto* panel = new CScrollPanel;
    ASSERT_TRUE(panel->SubclassWindow(hwnd));
    panel->SetAutoDelete();
    ScrollPanelAttachRec rec = {RedCell, nullptr, 16, c.style, 20, 0, 0, 0,
                                c.withMenu ? &menu : nullptr};
    ASSERT_EQ(panel->SetupFromAttach(rec), 1);
    panel->m_notifyWnd = owner;
    g_menuOwner = {};
    g_parentContextMenus = 0;
    RECT cell;
    panel->GetCellRect(6, &cell);
    const POINT p = {cell.left + c.dx, cell.top + 7};
    HeadlessClockAdvance(1000);
    if (c.leftHeld) Press(hwnd, p.x, p.y);
    Click(hwnd, p.x, p.y, BB_RIGHT);
    if (c.leftHeld) Release(hwnd, p.x, p.y);
    Pump();
    EXPECT_EQ(g_parentContextMenus, c.toParent ? 1 : 0) << c.name;
    if (c.tracked) {
      POINT screen = p;
      ClientToScreen(hwnd, &screen);
      EXPECT_EQ(g_menuOwner.shown, (std::vector<HMENU>{menu.m_hMenu})) << c.name;
      ASSERT_EQ(g_menuOwner.at.size(), 1u) << c.name;
      EXPECT_EQ(g_menuOwner.at[0].x, screen.x) << c.name;
      EXPECT_EQ(g_menuOwner.at[0].y, screen.y) << c.name;
      // The right button chose the first item: its command reached the notify window.
      EXPECT_EQ(g_menuOwner.commands, (std::vector<WPARAM>{701})) << c.name;
    } else {
      EXPECT_TRUE(g_menuOwner.shown.empty()) << c.name;
      EXPECT_TRUE(g_menuOwner.commands.empty()) << c.name;
    }
    DestroyWindow(hwnd);
  }
  SetWindowLongPtrA(parent_, GWLP_WNDPROC, (LONG_PTR)g_parentProc);
  DestroyWindow(owner);
  UnregisterClassA(wc.lpszClassName, 0);
}

// Bevelled frames around red cells, the pinned cell drawn by the derived class in blue, the
// selection on item 2.
class BluePinned : public CScrollPanel {
 public:
  void DrawPinnedCell(HDC dc, const RECT* content) override {
    const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, content, blue);
    DeleteObject(blue);
  }
};

TEST_F(ScrollPanel, BevelledPanelWithPinnedCellAndSelectionLooksRight) {
  auto* panel = new BluePinned;
  panels_.push_back(panel);
  ScrollPanelSetup s = Setup(10, 2, 4, SPS_FRAME_BEVEL | SPS_PINNED_CELL, 20, 20);
  s.draw = RedCell;
  ASSERT_TRUE(panel->Create(s, WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 210},
                            CWnd::FromHandle(parent_), 300));
  panel->SelectItem(2);
  Pump();
  EXPECT_EQ(CompareWindowGolden(*panel, "ui/controls", "scroll_panel_bevel"), "");
  // Disabled: blank framed cells, no selection.
  panel->EnableWindow(FALSE);
  Pump();
  const HDC dc = GetDC(*panel);
  EXPECT_EQ(GetPixel(dc, 10, 10), GetSysColor(COLOR_BTNFACE));
  ReleaseDC(*panel, dc);
}

}  // namespace
