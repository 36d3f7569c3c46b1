// The item-list window: its recent row, its pop-up grid and the dialog API.
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/app_handles.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tests/ui/controls/panel_fixture.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/item_wnd.h"

namespace {

// The dialog API test takes ITEM_ID + 1 for its own window, so commands from the two can be told
// apart by id.
constexpr int ITEM_ID = 400;

// Counts what the window releases and how often its items are drawn.
class RecordingItemWnd : public CItemListWnd {
 public:
  // Records the pointer and frees nothing, because the tests attach addresses of local variables
  // as item data.
  void ReleaseItemData(void* data) override { released.push_back(data); }
  void DrawItem(HDC, int item, int, int, int, int) override { drawn.push_back(item); }
  // The base call runs first and the count is changed after it, through the window handle. A
  // negative countOnBefore leaves the count that Setup gave.
  void OnBeforePopup() override {
    CItemListWnd::OnBeforePopup();
    if (countOnBefore >= 0) ItemWndSetCount(m_hWnd, countOnBefore);
  }
  std::vector<void*> released;
  std::vector<int> drawn;
  int countOnBefore = -1;
};

// Cells are 16 pixels square. The fields not set here stay zero, among them drawFn and drawData,
// which the dialog API test fills in itself.
ItemGridDesc Desc(int count, int rows, int columns, uint32_t flags = 0) {
  ItemGridDesc d = {};
  d.cellSize = 16;
  d.flags = flags;
  d.itemCount = count;
  d.rows = rows;
  d.columns = columns;
  return d;
}

class ItemWndTest : public PanelTest {
 protected:
  // The item window goes before its parent, which the base TearDown destroys. DestroyWindow leaves
  // the C++ object alive here, so it is deleted separately. wnd_ stays null in tests that never
  // call Make.
  void TearDown() override {
    if (wnd_) {
      wnd_->DestroyWindow();
      delete wnd_;
    }
    PanelTest::TearDown();
  }

  // A row of `length` cells at (20, 20) of the parent.
  RecordingItemWnd* Make(const ItemGridDesc& d, int length = 3) {
    wnd_ = new RecordingItemWnd;
    // The width is a 3-pixel inset on both sides, the cells, and a button as wide as SM_CYVSCROLL.
    // Three cells of 16 give 54 pixels plus the button.
    const int w = 6 + length * d.cellSize + GetSystemMetrics(SM_CYVSCROLL);
    EXPECT_TRUE(wnd_->Create(RECT{20, 20, 20 + w, 20 + d.cellSize + 6}, CWnd::FromHandle(parent_),
                             ITEM_ID));
    wnd_->Setup(d);
    // The row starts as the items 0 to length - 1, so the default row is {0, 1, 2}, with 0 the
    // oldest.
    std::vector<int> row(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) row[static_cast<size_t>(i)] = i;
    wnd_->SetItems(row.data(), length);
    Pump();
    // Cleared only after Pump has handled what creation and layout caused, so a test hears the
    // commands of its own actions.
    g_commands.clear();
    return wnd_;
  }
  std::vector<int> Row() const { return {wnd_->m_items, wnd_->m_items + wnd_->m_itemCount}; }
  // The codes heard but the hovers.
  std::vector<int> ItemCodes() const {
    // Filters by id as well as by code, since g_commands holds the commands of every child of the
    // parent.
    std::vector<int> codes;
    for (const Command& c : g_commands)
      if (c.id == ITEM_ID && c.code != ITEM_WND_HOVER) codes.push_back(c.code);
    return codes;
  }
  // Click presses and releases at the centre of the button, so one call opens the pop-up and the
  // next one closes it.
  void PressButton() {
    RECT b;
    wnd_->GetButtonRect(&b);
    Click(wnd_->m_hWnd, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }

  RecordingItemWnd* wnd_ = nullptr;
};

TEST_F(ItemWndTest, TheRecentRowKeepsItsOrderAndDropsTheOldest) {
  Make(Desc(20, 4, 5));
  int a = 0, b = 0;
  wnd_->SetItemData(0, &a);
  wnd_->SetItemData(1, &b);
  struct Case {
    int item;
    // Whether SetCurrent reports the change: with TRUE a select code is expected, with FALSE the
    // value and row change silently.
    BOOL hooks;
    std::vector<int> row;
    std::vector<int> codes;
    std::vector<void*> released;
  };
  // The cases build on each other. From {0, 1, 2}, item 7 pushes out 0 and releases &a,
  // ITEM_SPECIAL pushes out 1 and releases &b, and ITEM_MORE pushes out 2, which had no data. The
  // released lists therefore accumulate, while the codes are cleared for each case.
  const Case cases[] = {
      {1, TRUE, {0, 1, 2}, {ITEM_WND_SELECT}, {}},      // already shown: only the value
      {7, FALSE, {1, 2, 7}, {}, {&a}},                  // a new one drops the oldest and its data
      {ITEM_SPECIAL, TRUE, {2, 7, -2}, {ITEM_WND_SPECIAL_SELECT}, {&a, &b}},
      {ITEM_MORE, FALSE, {7, -2, -3}, {}, {&a, &b}},
      {ITEM_MORE, FALSE, {7, -2, -3}, {}, {&a, &b}},  // present: nothing moves
  };
  for (const Case& c : cases) {
    g_commands.clear();
    wnd_->SetCurrent(c.item, c.hooks);
    EXPECT_EQ(wnd_->m_value, c.item);
    EXPECT_EQ(Row(), c.row) << c.item;
    EXPECT_EQ(ItemCodes(), c.codes) << c.item;
    EXPECT_EQ(wnd_->released, c.released) << c.item;
  }
  // Dropping an item must also remove its data entry; otherwise the map would keep pointers that
  // were already released.
  EXPECT_TRUE(wnd_->m_itemData.empty());
}

TEST_F(ItemWndTest, AClickInTheRowSelectsWithoutMovingIt) {
  Make(Desc(20, 4, 5));
  // Past the 3-pixel inset and the first 16-pixel cell, then half a cell further: x is 27, the
  // middle of the second cell, which shows item 1.
  Click(wnd_->m_hWnd, 3 + 16 + 8, 10);
  EXPECT_EQ(wnd_->m_value, 1);
  EXPECT_EQ(Row(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ItemCodes(), std::vector<int>{ITEM_WND_SELECT});
  EXPECT_EQ(wnd_->HitTest(2, 10), ITEM_NONE);  // the inset
  EXPECT_EQ(ItemWndGetValue(wnd_->m_hWnd), 1);
}

TEST_F(ItemWndTest, ThePopUpTakesTheCountSetBeforeItAndScrollsItsRows) {
  Make(Desc(4, 2, 3));
  // Setup gave 4 items, which fit the 2 by 3 grid. The hook raises the count to 10 just before the
  // pop-up is built, so the panel must read the count after the hook has run.
  wnd_->countOnBefore = 10;
  PressButton();
  CItemPopupWnd* popup = ItemPopupCurrent();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->m_panel, nullptr);
  EXPECT_EQ(ItemCodes().front(), int(ITEM_WND_BEFORE_POPUP));
  EXPECT_EQ(popup->m_panel->m_rows, 2);  // 10 in 3 columns would need 4
  EXPECT_EQ(popup->m_panel->m_cols, 3);
  EXPECT_EQ(popup->m_panel->m_count, 10);
  int low = 0, high = 0;
  GetScrollRange(popup->m_panel->m_vBar->m_hWnd, SB_CTL, &low, &high);
  // A range above zero means there are rows to scroll to: 10 items need 4 rows and 2 are visible.
  EXPECT_GT(high, 0);
  EXPECT_EQ(wnd_->m_buttonState, 2);
  PressButton();  // a second press closes it
  EXPECT_EQ(ItemPopupCurrent(), nullptr);
  EXPECT_EQ(ItemCodes().back(), int(ITEM_WND_POPUP_CLOSED));
  EXPECT_EQ(wnd_->m_buttonState, 1);
}

TEST_F(ItemWndTest, APopUpNearTheScreenBottomOpensAbove) {
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  // The item window then spans screenH - 60 to screenH - 38. The 38 pixels below it cannot hold
  // three rows of 16, so the pop-up has to go above.
  SetWindowPos(parent_, 0, 40, screenH - 80, 400, 60, SWP_NOZORDER | SWP_NOACTIVATE);
  Make(Desc(12, 3, 4));
  PressButton();
  ASSERT_NE(ItemPopupCurrent(), nullptr);
  RECT w, p;
  wnd_->GetWindowRect(&w);
  ItemPopupCurrent()->GetWindowRect(&p);
  EXPECT_LE(p.bottom, w.top);
  EXPECT_LE(p.bottom, screenH);
  EXPECT_EQ(p.left, w.left);
}

TEST_F(ItemWndTest, APopUpCellMakesItsItemCurrentAndCloses) {
  Make(Desc(9, 3, 3));
  PressButton();
  CItemPopupWnd* popup = ItemPopupCurrent();
  ASSERT_NE(popup, nullptr);
  g_commands.clear();
  const POINT c = CellCentre(popup->m_panel, 5);
  Click(popup->m_panel->m_hWnd, c.x, c.y);
  EXPECT_EQ(ItemPopupCurrent(), nullptr);
  EXPECT_EQ(wnd_->m_value, 5);
  // Item 5 was not in the row, so it is appended and 0, the oldest, falls out.
  EXPECT_EQ(Row(), (std::vector<int>{1, 2, 5}));
  // The selection is reported while closing is still to come; the push button test expects the
  // opposite order.
  EXPECT_EQ(ItemCodes(), (std::vector<int>{ITEM_WND_SELECT, ITEM_WND_POPUP_CLOSED}));
  // Item 8 was never in the row, so its drawing must come from the pop-up, whose cells are drawn
  // through the owner's DrawItem.
  EXPECT_NE(std::find(wnd_->drawn.begin(), wnd_->drawn.end(), 8), wnd_->drawn.end());
}

TEST_F(ItemWndTest, ATypedCharacterClosesThePopUpUnchosen) {
  Make(Desc(9, 3, 3));
  // Sets a known value silently, so the check after closing shows that typing left it alone.
  wnd_->SetCurrent(1, FALSE);
  PressButton();
  ASSERT_NE(ItemPopupCurrent(), nullptr);
  g_commands.clear();
  HeadlessType("x");
  Pump();
  EXPECT_EQ(ItemPopupCurrent(), nullptr);
  EXPECT_EQ(wnd_->m_value, 1);
  EXPECT_EQ(ItemCodes(), std::vector<int>{ITEM_WND_POPUP_CLOSED});
}

TEST_F(ItemWndTest, ThePushButtonSetsTheOwnValue) {
  Make(Desc(9, 3, 3, IWS_MORE_BUTTON));
  wnd_->SetWindowText("More");
  PressButton();
  CItemPopupWnd* popup = ItemPopupCurrent();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->m_button, nullptr);
  RECT panel, button;
  popup->m_panel->GetWindowRect(&panel);
  popup->m_button->GetWindowRect(&button);
  EXPECT_EQ(button.top, panel.bottom + 3);
  EXPECT_EQ(button.right - button.left, panel.right - panel.left);
  g_commands.clear();
  Click(popup->m_button->m_hWnd, 5, 5);
  EXPECT_EQ(ItemPopupCurrent(), nullptr);
  EXPECT_EQ(wnd_->m_value, ITEM_MORE);
  EXPECT_EQ(Row().back(), ITEM_MORE);
  // The pop-up reports its closing before the button's own code, unlike a cell, whose select code
  // comes first.
  EXPECT_EQ(ItemCodes(), (std::vector<int>{ITEM_WND_POPUP_CLOSED, ITEM_WND_MORE}));
}

// The dialog API over an item of the template class.
void RecordDraw(HWND, HDC, int item, const RECT* cell, void* data) {
  // data is the drawData pointer from the description and must point to a vector of int that
  // outlives the window.
  static_cast<std::vector<int>*>(data)->push_back(item);
  EXPECT_LT(cell->left, cell->right);
}

TEST_F(ItemWndTest, TheDialogApiDrivesAnItemOfTheClass) {
  ASSERT_TRUE(ItemWndRegisterClass());
  ASSERT_TRUE(ItemWndRegisterClass());  // already this class
  HWND item = CreateWindowExA(0, ITEM_WND_CLASS, "", WS_CHILD | WS_VISIBLE, 20, 60, 90, 22,
                              parent_, (HMENU)(INT_PTR)(ITEM_ID + 1), AppGetResourceModule(), nullptr);
  ASSERT_NE(item, 0u);
  // A window of the class without an attached object answers calls with ITEM_NONE or 0 instead of
  // failing.
  EXPECT_EQ(ItemWndGetValue(item), ITEM_NONE);  // not attached yet
  EXPECT_EQ(ItemWndSetCurrent(item, 3), 0);
  std::vector<int> drawn;
  ItemGridDesc d = Desc(6, 2, 3);
  d.drawFn = RecordDraw;
  d.drawData = &drawn;
  ASSERT_EQ(ItemWndAttach(&d, parent_, ITEM_ID + 1), 1);
  // No child of the parent has the id 4242, so there is nothing to attach to.
  EXPECT_EQ(ItemWndAttach(&d, parent_, 4242), 0);
  EXPECT_EQ(ItemWndSetCurrent(item, 4), 1);
  EXPECT_EQ(ItemWndGetValue(item), 4);
  char text[32] = {};
  GetWindowTextA(item, text, sizeof text);
  EXPECT_STREQ(text, "Other...");
  InvalidateRect(item, nullptr, TRUE);
  UpdateWindow(item);
  // Exactly one entry is expected, so this paint draws the current item once and no earlier step
  // may have drawn.
  EXPECT_EQ(drawn, std::vector<int>{4});
  ItemWndSetCount(item, 11);
  EXPECT_EQ(ItemWndFromHandle(item)->m_desc->itemCount, 11);
  DestroyWindow(item);  // the object goes with it
  EXPECT_EQ(ItemWndFromHandle(item), nullptr);
}


// The self-sizing row: what it lays out for each width, and where it draws its items.
class RecordingRow : public CItemRowWnd {
 public:
  void DrawItem(HDC, int item, int left, int top, int right, int bottom) override {
    cells.push_back({item, RECT{left, top, right, bottom}});
  }
  std::vector<std::pair<int, RECT>> cells;
};

TEST_F(ItemWndTest, TheRowFitsWholeCellsToItsWidthWhileShown) {
  const int button = GetSystemMetrics(SM_CYVSCROLL);
  // The row object is a local, so its window is destroyed at the end of the test, before the
  // object goes out of scope.
  RecordingRow row;
  ASSERT_TRUE(row.Create(RECT{20, 20, 120, 42}, CWnd::FromHandle(parent_), ITEM_ID));
  row.Setup(Desc(20, 4, 0));
  struct Case {
    int width;
    std::vector<int> items;
    int columns;
  };
  // The cell count is the width less button and insets, divided by 16 and rounded down, but at
  // least 1. In the first case 79 / 16 gives 4 with 15 pixels over; in the last 3 / 16 gives 0,
  // raised to 1.
  const Case cases[] = {
      {button + 6 + 4 * 16 + 15, {0, 1, 2, 3}, 4},  // the part cell is left out
      {button + 6 + 5 * 16, {0, 1, 2, 3, 4}, 5},
      {button + 6 + 16, {0}, 3},  // at least 3 columns in the pop-up
      {button + 6 + 3, {0}, 3},   // at least one cell
  };
  for (const Case& c : cases) {
    row.SetWindowPos(nullptr, 0, 0, c.width, 22, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(std::vector<int>(row.m_items, row.m_items + row.m_itemCount), c.items) << c.width;
    EXPECT_EQ(row.m_desc->columns, c.columns) << c.width;
    RECT w;
    row.GetWindowRect(&w);
    // The window resizes itself to its whole cells: the first case shrinks by 15 pixels and the
    // last grows by 13.
    EXPECT_EQ(w.right - w.left, button + 6 + int(c.items.size()) * 16) << c.width;
    EXPECT_EQ(w.bottom - w.top, 22);
    RECT area, b;
    row.GetItemArea(&area);
    row.GetButtonRect(&b);
    EXPECT_EQ(area.right, b.left - 1) << "the item area ends a pixel before the button";
  }
  // Each item is drawn 2 pixels inside its framed cell, the cells a cell size apart from x 3.
  row.cells.clear();
  row.SetWindowPos(nullptr, 0, 0, button + 6 + 2 * 16, 22, SWP_NOMOVE | SWP_NOZORDER);
  row.Invalidate(TRUE);
  row.UpdateWindow();
  ASSERT_EQ(row.cells.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const RECT& r = row.cells[size_t(i)].second;
    EXPECT_EQ(row.cells[size_t(i)].first, i);
    // For i = 1 the cell runs from 19 to 35 and the item is drawn from 21 to 33.
    EXPECT_EQ(r.left, 3 + i * 16 + 2);
    EXPECT_EQ(r.right, 3 + (i + 1) * 16 - 2);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.bottom, 22 - 3 - 2);
  }
  // Hidden, a new size lays nothing out.
  row.ShowWindow(SW_HIDE);
  row.SetWindowPos(nullptr, 0, 0, button + 6 + 5 * 16, 22, SWP_NOMOVE | SWP_NOZORDER);
  // The new width would hold five cells, so a count still at 2 shows that the layout was skipped.
  EXPECT_EQ(row.m_itemCount, 2);
  row.DestroyWindow();
}

}  // namespace
