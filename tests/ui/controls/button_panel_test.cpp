// The button panel in a small palette bar that draws numbered cells: the strip and its arrows
// by dock side, the turn of a narrow grid into a strip, the arrows' repeat, the right button's
// click and hold, the empty pinned cell, the palette's drag; the drop-down grid placed by the
// dock side, picking from it, and what closes it and where the input that closed it goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "framework/wnd/wm_entries.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/controls/panel_fixture.h"
#include "ui/controls/button_panel.h"
#include "ui/controls/plain_scroll_panel.h"
#include "ui/frame/palette_bar.h"

namespace {

// A palette bar whose cells show their numbers; it notes its drags, the right presses and
// the panel's notifications it gets.
class CNumberPalette : public CPaletteBar, public ButtonPanelHost {
 public:
  CSize CalcVertSize() override { return CSize(40, 240); }
  CSize CalcHorzSize() override { return CSize(300, 40); }
  CSize CalcFloatSize(BOOL) override { return CSize(300, 40); }
  void AdjustFloatClient(RECT*, BOOL) override {}

  void DrawPanelCell(HDC dc, int index, const RECT* content) override {
    FillRect(dc, content, (HBRUSH)GetStockObject(WHITE_BRUSH));
    char text[8];
    std::snprintf(text, sizeof text, "%d", index);
    RECT r = *content;
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(dc, mode);
  }
  BOOL DrawPanelPinnedCell(HDC, const RECT*) override { return FALSE; }
  void StartPanelDrag(POINT screen) override { StartDrag(screen); }
  void StartDrag(POINT screen) override { drags.push_back(screen); }

  std::vector<POINT> drags;
  std::vector<LPARAM> rightPresses;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_RBUTTONDOWN) {
      rightPresses.push_back(lParam);
      return 0;
    }
    if (message == SPN_NOTIFY) {
      g_panelHeard.push_back({(UINT)wParam, lParam, 0, 0});
      return 0;
    }
    return CPaletteBar::WindowProc(message, wParam, lParam);
  }
};

// What the test parent got of the mouse and the keys while a drop-down was open.
std::vector<UINT> g_parentInput;

class ButtonPanel : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    palette_ = new CNumberPalette;
    ASSERT_TRUE(palette_->Create(CWnd::FromHandle(parent_), WS_CHILD | WS_VISIBLE, 0xE900));
    palette_->MoveWindow(0, 0, 300, 240);
    subclassed_ = (WNDPROC)SetWindowLongPtrA(parent_, GWLP_WNDPROC, (LONG_PTR)ParentInputProc);
    g_parentInput.clear();
  }
  void TearDown() override {
    if (panel_) {
      panel_->DestroyWindow();
      delete panel_;
    }
    palette_->DestroyWindow();
    delete palette_;
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, (LONG_PTR)subclassed_);
    PanelTest::TearDown();
  }
  static LRESULT ParentInputProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_KEYDOWN)
      g_parentInput.push_back(message);
    return CallWindowProcA(subclassed_, w, message, wParam, lParam);
  }

  // A panel of `count` items in a strip of one row at the top, `width` wide.
  CButtonPanel* Make(int count, int width, UINT side = DOCK_SIDE_TOP, int height = 16) {
    panel_ = new CButtonPanel;
    ButtonPanelSetup b = {};
    b.arrowH = b.arrowW = b.cellH = b.cellW = 16;
    b.rows = 1;
    b.cols = 8;
    b.count = count;
    b.orient = 1;
    EXPECT_TRUE(panel_->Create(palette_, b));
    panel_->SetDockSide(side);
    panel_->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    g_panelHeard.clear();
    return panel_;
  }
  static RECT WindowOf(CWnd* w) {
    RECT r;
    w->GetWindowRect(&r);
    return r;
  }
  static RECT InPanel(CWnd* child) {
    RECT r = WindowOf(child);
    MapWindowPoints(0, ::GetParent(child->m_hWnd), (POINT*)&r, 2);
    return r;
  }
  // Input queued at a client point of `w` without handling it: for a tracking loop to take.
  static void QueueClick(HWND w, int x, int y, int button = BB_LEFT) {
    POINT p = {x, y};
    ClientToScreen(w, &p);
    HeadlessMouseMove(p.x, p.y);
    HeadlessButton(button, true);
    HeadlessButton(button, false);
  }
  // The drop-down's cell of position p, in its client coordinates.
  static POINT DropCell(CButtonPanel* panel, int p) {
    RECT r = {0, 0, 0, 0};
    panel->m_dropDown->GetCellRect(p, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  CNumberPalette* palette_ = nullptr;
  CButtonPanel* panel_ = nullptr;
  static WNDPROC subclassed_;
};

WNDPROC ButtonPanel::subclassed_ = nullptr;

TEST_F(ButtonPanel, TopStripHasTheBackArrowLeftAndExpandAndForwardRight) {
  CButtonPanel* panel = Make(20, 200);
  EXPECT_EQ(panel->GetRows(), 1);
  EXPECT_EQ(panel->GetColumns(), (200 - 48) / 16);
  EXPECT_EQ(panel->m_stripFactor, 3);
  RECT client;
  panel->GetClientRect(&client);
  const RECT back = InPanel(panel->m_arrowBack), fwd = InPanel(panel->m_arrowFwd),
             expand = InPanel(panel->m_expand);
  EXPECT_EQ(back.left, 0);
  EXPECT_EQ(fwd.left, client.right - 16 - 2);
  EXPECT_EQ(expand.left, client.right - 32 - 2);
  EXPECT_TRUE(panel->m_arrowBack->IsWindowVisible());
  EXPECT_TRUE(panel->m_arrowFwd->IsWindowVisible());
  EXPECT_FALSE(panel->m_arrowUp->IsWindowVisible());
  EXPECT_FALSE(panel->m_vBar->IsWindowVisible());
  EXPECT_EQ(panel->m_expand->m_glyph, 5);
  EXPECT_TRUE(panel->m_expand->IsWindowEnabled());
  // The first cell follows the back arrow.
  RECT cell;
  panel->GetCellRect(0, &cell);
  EXPECT_EQ(cell.left, 17);
  panel->SelectItem(2);
  Pump();
  EXPECT_EQ(CompareWindowGolden(*panel, "ui/controls", "button_panel_strip_top"), "");
  panel->SetItemCount(5);  // all fit
  EXPECT_FALSE(panel->m_expand->IsWindowEnabled());
}

TEST_F(ButtonPanel, DockedLeftItRunsInColumnsAndTheNextSizeStartsOver) {
  CButtonPanel* panel = Make(20, 200);
  panel->SelectItem(4);
  panel->m_first = 3;
  struct Case {
    UINT side;
    int glyph;
  } glyphs[] = {{DOCK_SIDE_TOP, 5}, {DOCK_SIDE_RIGHT, 7}, {DOCK_SIDE_BOTTOM, 6},
                {DOCK_SIDE_LEFT, 8}};
  for (const Case& c : glyphs) {
    panel->SetDockSide(c.side);
    EXPECT_EQ(panel->m_expand->m_glyph, c.glyph) << std::hex << c.side;
  }
  EXPECT_EQ(panel->m_orient, 2);
  EXPECT_EQ(panel->m_first, 3);  // not before the size changes
  panel->SetWindowPos(nullptr, 0, 0, 16, 200, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(panel->m_first, 0);
  EXPECT_EQ(panel->m_selected, -1);
  Pump();
  EXPECT_EQ(panel->GetColumns(), 1);
  EXPECT_EQ(panel->GetRows(), (200 - 48) / 16);
  RECT client;
  panel->GetClientRect(&client);
  EXPECT_TRUE(panel->m_arrowUp->IsWindowVisible());
  EXPECT_TRUE(panel->m_arrowDown->IsWindowVisible());
  EXPECT_FALSE(panel->m_arrowBack->IsWindowVisible());
  EXPECT_EQ(InPanel(panel->m_arrowUp).top, 0);
  EXPECT_EQ(InPanel(panel->m_expand).top, client.bottom - 32);
  EXPECT_EQ(InPanel(panel->m_arrowDown).top, client.bottom - 16);
  // Cells run down the column after the up arrow, and hits follow them.
  RECT cell;
  panel->GetCellRect(2, &cell);
  EXPECT_EQ(cell.top, 2 * 16 + 1 + 16);
  EXPECT_EQ(panel->HitTest(8, 16 + 2 * 16 + 8), 2);
}

TEST_F(ButtonPanel, AGridTooNarrowTurnsIntoAOneColumnStrip) {
  CButtonPanel* panel = Make(20, 200);
  const int t = GetSystemMetrics(SM_CYHSCROLL);
  panel->SetWindowPos(nullptr, 0, 0, 16 + t - 1, 48, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(panel->GetColumns(), 1);
  EXPECT_EQ(panel->m_orient, 2);
  EXPECT_EQ(panel->m_dockSide, DOCK_SIDE_LEFT);
  EXPECT_EQ(panel->m_wantW, 17);
  EXPECT_EQ(panel->m_wantH, 3 * 16 + 3 * 16 + 1);
  // Wide enough: a grid of rows with its bar.
  panel->SetDockSide(DOCK_SIDE_TOP);
  panel->SetWindowPos(nullptr, 0, 0, 4 * 16 + t, 48, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(panel->GetRows(), 3);
  EXPECT_EQ(panel->GetColumns(), 4);
  EXPECT_TRUE(panel->m_vBar->IsWindowVisible());
  EXPECT_FALSE(panel->m_expand->IsWindowVisible());
}

TEST_F(ButtonPanel, ArrowsStepAtOnceAfter150MsThenEvery75WhileThePointerStays) {
  CButtonPanel* panel = Make(20, 200);
  CArrowButton* fwd = panel->m_arrowFwd;
  Press(*fwd, 5, 5);
  EXPECT_EQ(panel->m_first, 1);
  Advance(149);
  EXPECT_EQ(panel->m_first, 1);
  Advance(1);
  EXPECT_EQ(panel->m_first, 2);
  Advance(75);
  EXPECT_EQ(panel->m_first, 3);
  Advance(75);
  EXPECT_EQ(panel->m_first, 4);
  Move(*fwd, 40, 5);  // off the button: no more steps
  Advance(150);
  EXPECT_EQ(panel->m_first, 4);
  Release(*fwd, 40, 5);
  // The right button pages, and the last screen stays full: 20 items, 9 columns.
  Press(*fwd, 5, 5, BB_RIGHT);
  EXPECT_EQ(panel->m_first, 11);
  Release(*fwd, 5, 5, BB_RIGHT);
  Click(*panel->m_arrowBack, 5, 5, BB_RIGHT);
  EXPECT_EQ(panel->m_first, 2);
  Click(*panel->m_arrowBack, 5, 5, BB_RIGHT);
  EXPECT_EQ(panel->m_first, 0);
}

TEST_F(ButtonPanel, RightClickSelectsAndAHoldAsksTheOwnerForTheMenu) {
  CButtonPanel* panel = Make(20, 200);
  const POINT c = CellCentre(panel, 3);
  Click(*panel, c.x, c.y, BB_RIGHT);
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{MAKELPARAM(3, 0)}));
  EXPECT_EQ(panel->GetSelection(), 3);
  EXPECT_TRUE(palette_->rightPresses.empty());
  // Held 750 ms: the owner gets the press 5 pixels to the right.
  Advance(1000);
  Press(*panel, c.x, c.y, BB_RIGHT);
  Advance(749);
  EXPECT_TRUE(palette_->rightPresses.empty());
  Advance(1);
  EXPECT_EQ(palette_->rightPresses, (std::vector<LPARAM>{MAKELPARAM(c.x + 5, c.y)}));
  Release(*panel, c.x, c.y, BB_RIGHT);
  Advance(1000);
  EXPECT_EQ(palette_->rightPresses.size(), 1u);
  // With the menu at once, at the press.
  panel->SetCellMetrics(16, TRUE, FALSE);
  Advance(1000);
  Press(*panel, c.x, c.y, BB_RIGHT);
  EXPECT_EQ(palette_->rightPresses.size(), 2u);
  Release(*panel, c.x, c.y, BB_RIGHT);
}

TEST_F(ButtonPanel, ADeclinedPinnedCellIsAWhiteBoxWithTwoCrossingLines) {
  CButtonPanel* panel = Make(20, 200);
  panel->SetCellMetrics(16, FALSE, TRUE);
  panel->SetItemCount(20);
  RedrawWindow(*panel, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
  RECT cell;
  panel->GetCellRect(0, &cell);
  const HDC dc = GetDC(*panel);
  EXPECT_EQ(GetPixel(dc, cell.left + 8, cell.top + 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, cell.left + 6, cell.top + 6), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(GetPixel(dc, cell.right - 5, cell.top + 3), GetSysColor(COLOR_BTNTEXT));
  ReleaseDC(*panel, dc);
  // A click on it reports the pinned cell.
  const POINT c = CellCentre(panel, 0);
  Click(*panel, c.x + 3, c.y - 4);
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{MAKELPARAM(0xFFFF, 1)}));
  EXPECT_TRUE(panel->IsPinnedClicked());
}

// The drop-down grid opened by a panel never has a pinned cell; one made with it directly shows
// the pinned cell's glyph first and runs its items down the columns after it.
TEST_F(ButtonPanel, AColumnGridWithThePinnedCellShowsItsGlyphFirstAndTheItemsDownTheColumns) {
  auto* grid = new CPlainScrollPanel;
  panels_.push_back(grid);
  grid->m_columnMajor = 1;
  grid->m_host = palette_;
  ASSERT_TRUE(grid->Create(Setup(8, 3, 3, SPS_PINNED_CELL | SPS_FRAME_BEVEL, 24, 24),
                           WS_POPUP | WS_VISIBLE | WS_DLGFRAME, RECT{400, 60, 401, 61},
                           CWnd::FromHandle(parent_), 0));
  EXPECT_FALSE(grid->m_hBar->IsWindowVisible());  // nine cells in nine
  Pump();
  EXPECT_EQ(CompareWindowGolden(*grid, "ui/controls", "plain_scroll_panel_pinned"), "");
}

TEST_F(ButtonPanel, APressBesideTheCellsStartsThePalettesDrag) {
  CButtonPanel* panel = Make(20, 200);
  RECT last;
  panel->GetCellRect(panel->GetColumns() - 1, &last);
  Press(*panel, last.right + 3, 8);
  Release(*panel, last.right + 3, 8);
  ASSERT_EQ(palette_->drags.size(), 1u);
  POINT want = {last.right + 3, 8};
  panel->ClientToScreen(&want);
  EXPECT_EQ(palette_->drags[0].x, want.x);
  EXPECT_EQ(palette_->drags[0].y, want.y);
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(ButtonPanel, DropDownUnderATopStripShowsThreeRowsAndPicksTheFirstItem) {
  struct Case {
    int pick, first;
  } cases[] = {{5, 5}, {15, 12}};
  for (const Case& c : cases) {
    CButtonPanel* panel = Make(20, 8 * 16 + 49);
    ASSERT_EQ(panel->GetColumns(), 8);
    ASSERT_EQ(panel->OpenDropDown(), 1);
    CPlainScrollPanel* drop = panel->m_dropDown;
    EXPECT_EQ(drop->m_rows, 3);
    EXPECT_EQ(drop->m_cols, 8);
    EXPECT_FALSE(drop->m_columnMajor);
    const RECT p = WindowOf(panel), d = WindowOf(drop);
    EXPECT_EQ(d.left, p.left + 16 - GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(d.top, p.bottom - 2);
    if (c.pick == 5) {
      EXPECT_EQ(CompareWindowGolden(*drop, "ui/controls", "button_panel_dropdown"), "");
    }
    const POINT at = DropCell(panel, c.pick);
    QueueClick(*drop, at.x, at.y);
    EXPECT_EQ(panel->TrackDropDown(), 0);
    EXPECT_EQ(panel->m_dropDown, nullptr);
    EXPECT_EQ(panel->m_first, c.first) << c.pick;
    EXPECT_EQ(panel->GetSelection(), c.pick);
    EXPECT_EQ(Clicks(), (std::vector<LPARAM>{MAKELPARAM(c.pick, 1)})) << c.pick;
    panel->DestroyWindow();
    delete panel;
    panel_ = nullptr;
    g_panelHeard.clear();
  }
}

TEST_F(ButtonPanel, DropDownOfALeftStripIsThreeColumnsAtTheRightAndScrollsByColumns) {
  CButtonPanel* panel = Make(60, 16, DOCK_SIDE_LEFT, 9 * 16 + 49);
  ASSERT_EQ(panel->GetRows(), 9);
  ASSERT_EQ(panel->OpenDropDown(), 1);
  CPlainScrollPanel* drop = panel->m_dropDown;
  EXPECT_TRUE(drop->m_columnMajor);
  EXPECT_EQ(drop->m_cols, 3);
  EXPECT_EQ(drop->m_rows, 9);
  const RECT p = WindowOf(panel), d = WindowOf(drop);
  EXPECT_EQ(d.left, p.right + 2);
  EXPECT_EQ(d.top, p.top + 16 - GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_TRUE(drop->m_hBar->IsWindowVisible());
  EXPECT_FALSE(drop->m_vBar->IsWindowVisible());
  int low = 0, high = 0;
  GetScrollRange(drop->m_hBar->m_hWnd, SB_CTL, &low, &high);
  EXPECT_EQ(high, 7 - 3);
  // Items run down the columns; a page moves by the three visible columns.
  EXPECT_EQ(drop->HitTest(16 + 8, 2 * 16 + 8), 9 + 2);
  drop->SendMessage(WM_HSCROLL, SB_PAGERIGHT, (LPARAM)drop->m_hBar->m_hWnd);
  EXPECT_EQ(drop->m_scrollPos, 3);
  EXPECT_EQ(drop->m_first, 27);
  EXPECT_EQ(drop->HitTest(8, 8), 27);
  drop->SendMessage(WM_HSCROLL, SB_LINERIGHT, (LPARAM)drop->m_hBar->m_hWnd);
  drop->SendMessage(WM_HSCROLL, SB_LINERIGHT, (LPARAM)drop->m_hBar->m_hWnd);
  EXPECT_EQ(drop->m_scrollPos, 4);
  // Picking in the columns: the panel shows the item.
  const POINT at = DropCell(panel, 1);
  QueueClick(*drop, at.x, at.y);
  panel->TrackDropDown();
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{MAKELPARAM(37, 1)}));
  EXPECT_EQ(panel->GetSelection(), 37);
}

TEST_F(ButtonPanel, AKeyOrTheEndClosesTheDropDownAndThenReachesTheFocus) {
  CButtonPanel* panel = Make(20, 177);
  ::SetFocus(parent_);
  ASSERT_EQ(panel->OpenDropDown(), 1);
  HeadlessPress('A');
  panel->TrackDropDown();
  EXPECT_EQ(panel->m_dropDown, nullptr);
  EXPECT_TRUE(g_parentInput.empty());
  Pump();
  EXPECT_EQ(g_parentInput, (std::vector<UINT>{WM_KEYDOWN}));
  // The end of the program closes it too, and the thread's loop still gets it.
  ASSERT_EQ(panel->OpenDropDown(), 1);
  PostQuitMessage(0);
  panel->TrackDropDown();
  EXPECT_EQ(panel->m_dropDown, nullptr);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// A key waiting behind a posted message or a move on the grid closes the grid at once: what
// waits ahead of it stays queued for the thread's loop.
TEST_F(ButtonPanel, AKeyBehindOtherMessagesClosesTheDropDownBeforeThey) {
  constexpr UINT POSTED = WM_USER + 7;
  CButtonPanel* panel = Make(20, 177);
  ::SetFocus(parent_);
  const UINT aheads[] = {POSTED, WM_MOUSEMOVE};
  for (UINT ahead : aheads) {
    ASSERT_EQ(panel->OpenDropDown(), 1);
    if (ahead == POSTED) {
      ::PostMessageA(parent_, POSTED, 0, 0);
    } else {
      POINT on = DropCell(panel, 1);
      ClientToScreen(*panel->m_dropDown, &on);
      HeadlessMouseMove(on.x, on.y);
    }
    HeadlessPress('A');
    panel->TrackDropDown();
    EXPECT_EQ(panel->m_dropDown, nullptr) << ahead;
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, 0, ahead, ahead, PM_NOREMOVE)) << ahead;
    Pump();
    EXPECT_EQ(g_parentInput, (std::vector<UINT>{WM_KEYDOWN})) << ahead;
    g_parentInput.clear();
  }
}

TEST_F(ButtonPanel, OutsideTheDropDownMovesAreDroppedAndAClickClosesItAndPassesThrough) {
  CButtonPanel* panel = Make(20, 177);
  ASSERT_EQ(panel->OpenDropDown(), 1);
  POINT far = {350, 280};
  ClientToScreen(parent_, &far);
  HeadlessMouseMove(far.x - 10, far.y);
  HeadlessMouseMove(far.x, far.y);
  HeadlessButton(BB_LEFT, true);
  panel->TrackDropDown();
  EXPECT_EQ(panel->m_dropDown, nullptr);
  EXPECT_EQ(g_parentInput, (std::vector<UINT>{WM_LBUTTONDOWN}));
  HeadlessButton(BB_LEFT, false);
  Pump();
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(ButtonPanel, AReleaseOnNoItemClosesWithoutANotification) {
  CButtonPanel* panel = Make(20, 177);
  ASSERT_EQ(panel->OpenDropDown(), 1);
  const POINT empty = {6 * 16 + 8, 2 * 16 + 8};  // cell 22 of the three rows of eight
  ASSERT_EQ(panel->m_dropDown->HitTest(empty.x, empty.y), -1);
  QueueClick(*panel->m_dropDown, empty.x, empty.y);
  panel->TrackDropDown();
  EXPECT_EQ(panel->m_dropDown, nullptr);
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(panel->m_first, 0);
}

// The whole road through the expand button: its click opens the grid; once the grid shows, a
// second click on the expand button closes it, and the button's release opens nothing.
class CountingPalette : public CNumberPalette {
 public:
  void DrawPanelCell(HDC dc, int index, const RECT* content) override {
    CNumberPalette::DrawPanelCell(dc, index, content);
    if (CButtonPanel* p = panel; p && p->m_dropDown && p->m_dropDown != seen) {
      seen = p->m_dropDown;
      ++opened;
      if (whenOpen) whenOpen();
    }
  }
  CButtonPanel* panel = nullptr;
  CPlainScrollPanel* seen = nullptr;
  int opened = 0;
  std::function<void()> whenOpen;
};

TEST_F(ButtonPanel, ASecondExpandClickClosesTheDropDownWithoutReopeningIt) {
  palette_->DestroyWindow();
  delete palette_;
  auto* counting = new CountingPalette;
  palette_ = counting;
  ASSERT_TRUE(palette_->Create(CWnd::FromHandle(parent_), WS_CHILD | WS_VISIBLE, 0xE900));
  palette_->MoveWindow(0, 0, 300, 240);
  CButtonPanel* panel = Make(20, 177);
  counting->panel = panel;
  const RECT expand = InPanel(panel->m_expand);
  const int x = expand.left + 5, y = 5;
  counting->whenOpen = [&] {
    if (counting->opened == 1) {
      QueueClick(*panel->m_expand, 5, 5);
    } else {
      HeadlessPress(VK_ESCAPE);  // a reopened grid closes again
    }
  };
  Click(*panel, x, y);
  EXPECT_EQ(counting->opened, 1);
  EXPECT_EQ(panel->m_dropDown, nullptr);
}

}  // namespace
