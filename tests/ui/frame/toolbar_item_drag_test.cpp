// Toolbar buttons dragged while customising: the input is queued before the press is taken, so
// that the drag's loop takes the moves, the keys and the release.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "tests/platform/user/golden.h"
#include "platform/user/cursor.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/toolbars/flyout_bar.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/toolbars/bar_item.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/text_pane_item.h"
#include "ui/frame/toolbars/toolbar_edit.h"

namespace {

// A text pane that the user may make as short as 30 pixels.
class CResizablePane : public CWideButtonItem {
 public:
  BOOL CanResize() const override { return TRUE; }
  int GetMinLength() const override { return 30; }
};

class ItemDrag : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    HeadlessClockStart(100000);
    g_barCustomizeMode = 1;
  }
  void TearDown() override {
    g_barCustomizeMode = 0;
    HeadlessClockStop();
    ToolbarTest::TearDown();
  }
  static std::vector<UINT> Commands(CAppToolbar* bar) {
    std::vector<UINT> ids;
    for (INT_PTR i = 0; i < bar->GetCurrentSet()->GetSize(); ++i)
      ids.push_back(Item(bar, int(i))->GetCommandId());
    return ids;
  }
  static POINT Screen(CAppToolbar* bar, POINT client) {
    bar->ClientToScreen(&client);
    return client;
  }
  // A press at `from`, a move to `to` (each screen), `between` before the release.
  void Drag(POINT from, POINT to, const std::function<void()>& between = {}) {
    HeadlessClockAdvance(1000);
    HeadlessMouseMove(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    if (to.x != from.x || to.y != from.y) HeadlessMouseMove(to.x, to.y);
    if (between) between();
    HeadlessButton(BB_LEFT, false);
    Pump();
    EXPECT_EQ(GetCapture(), HWND(0));
  }
  // A resizable pane 60 pixels long at the end of the bar.
  CResizablePane* AddResizablePane(CAppToolbar* bar) {
    auto* pane = new CResizablePane;
    pane->bar = bar;
    pane->SetTextString("x");
    bar->GetCurrentSet()->Add(pane);
    bar->AttachItemPair(pane);
    pane->SetTextWidth(60);
    bar->RelayoutBar();
    Pump();
    return pane;
  }
  RECT FrameMiddle() {
    RECT r;
    frame_->GetClientRect(&r);
    frame_->ClientToScreen(&r);
    return r;
  }
};

TEST_F(ItemDrag, ASmallDragOntoItsOwnPlaceTogglesTheSeparatorBeforeIt) {
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B, CMD_C});
  struct Case {
    int dx;
    std::vector<UINT> after;
  };
  const Case cases[] = {
      {1, {CMD_A, CMD_B, CMD_C}},     // one pixel: nothing
      {2, {CMD_A, 0, CMD_B, CMD_C}},  // two to the right: a separator before it
      {-2, {CMD_A, CMD_B, CMD_C}},    // then two to the left: gone again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    CBarItem* b = Item(bar, int(Commands(bar).size()) == 4 ? 2 : 1);
    const POINT from = Screen(bar, Centre(b));
    Drag(from, {from.x + c.dx, from.y});
    EXPECT_EQ(Commands(bar), c.after);
    EXPECT_FALSE(bar->itemTracking);
  }
}

TEST_F(ItemDrag, CtrlMakesACopyAtOnceAndADropOffEveryBarRemoves) {
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B, CMD_C});
  // Ctrl pressed without moving: the copy cursor at once, and nothing changes in place.
  const POINT b = Screen(bar, Centre(Item(bar, 1)));
  Drag(b, b, [] { HeadlessKey(VK_CONTROL, true); });
  HeadlessKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(bar->dragCursorId, 21764u);
  EXPECT_EQ(Commands(bar), (std::vector<UINT>{CMD_A, CMD_B, CMD_C}));

  // Off every bar: with Ctrl nothing happens, without it the button is removed.
  const RECT r = FrameMiddle();
  const POINT away = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  Drag(b, away, [] { HeadlessKey(VK_CONTROL, true); });
  HeadlessKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Commands(bar), (std::vector<UINT>{CMD_A, CMD_B, CMD_C}));
  Drag(b, away);
  EXPECT_EQ(bar->dragCursorId, 21766u);
  EXPECT_EQ(Commands(bar), (std::vector<UINT>{CMD_A, CMD_C}));
}

TEST_F(ItemDrag, AFixedBarTakesNothingAndGivesOnlyCopies) {
  CAppToolbar* plain = MakeBar({CMD_A, CMD_B}, SIDE_TOP, 1);
  CAppToolbar* fixed = MakeBar({CMD_C, CMD_D}, SIDE_BOTTOM, 2);
  fixed->barFlags |= TBD_FIXED;
  // Onto the fixed bar: the no-drop cursor, neither bar changes.
  Drag(Screen(plain, Centre(Item(plain, 0))), Screen(fixed, Centre(Item(fixed, 1))));
  EXPECT_EQ(plain->dragCursorId, 21765u);
  EXPECT_EQ(Commands(plain), (std::vector<UINT>{CMD_A, CMD_B}));
  EXPECT_EQ(Commands(fixed), (std::vector<UINT>{CMD_C, CMD_D}));
  // Out of it: a copy lands before the button under the pointer's left half, and the fixed bar
  // keeps its button.
  const POINT leftHalf = {Centre(Item(plain, 1)).x - 3, Centre(Item(plain, 1)).y};
  Drag(Screen(fixed, Centre(Item(fixed, 0))), Screen(plain, leftHalf));
  EXPECT_EQ(fixed->dragCursorId, 21764u);
  EXPECT_EQ(Commands(fixed), (std::vector<UINT>{CMD_C, CMD_D}));
  EXPECT_EQ(Commands(plain), (std::vector<UINT>{CMD_A, CMD_C, CMD_B}));
  EXPECT_EQ(g_customizeItem, Item(plain, 1));
  // Moved to another bar, it leaves its own.
  CAppToolbar* other = MakeBar({CMD_B}, SIDE_LEFT, 3);
  const POINT upperHalf = {Centre(Item(other, 0)).x, Centre(Item(other, 0)).y - 3};
  Drag(Screen(plain, Centre(Item(plain, 0))), Screen(other, upperHalf));
  EXPECT_EQ(plain->dragCursorId, 21763u);
  EXPECT_EQ(Commands(plain), (std::vector<UINT>{CMD_C, CMD_B}));
  EXPECT_EQ(Commands(other), (std::vector<UINT>{CMD_A, CMD_B}));
}

TEST_F(ItemDrag, ABarBesideThePointIsFoundWithinTheDraggedWidth) {
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B}, SIDE_TOP, 1);
  RECT w;
  bar->GetWindowRect(&w);
  const int y = (w.top + w.bottom) / 2;
  struct Case {
    int aside;  // right of the bar's right edge
    int reach;  // the dragged rectangle's width to the left of the point
    bool found;
  };
  const Case cases[] = {{7, 7, true}, {14, 20, true}, {21, 21, true}, {21, 20, false}};
  for (const Case& c : cases) {
    const int x = w.right - 1 + c.aside;
    ASSERT_EQ(BarFromPoint({x, y}), nullptr) << c.aside;
    EXPECT_EQ(BarNearPoint(x, y, x - c.reach, x) == bar, c.found) << c.aside << " " << c.reach;
  }
}

// The marks of the drop place: an empty bar's is the place of a first button, a separator's on a
// single-column bar a band below the item before it; each neighbour's mark is an inverted
// frame that the erase takes away again.
TEST_F(ItemDrag, TheMarksShowTheDropPlace) {
  CAppToolbar* empty = MakeBar({}, SIDE_BOTTOM, 1);
  RECT client;
  empty->GetClientRect(&client);
  empty->ToolbarDropFeedback(Screen(empty, {client.right / 2, client.bottom / 2}), 0);
  RECT first = {2, 2, 2 + empty->buttonWidth + 2 * empty->marginX,
                2 + empty->buttonHeight + 2 * empty->marginY};
  MapWindowPoints(empty->m_hWnd, 0, reinterpret_cast<POINT*>(&first), 2);
  EXPECT_EQ(CRect(empty->insertMarks[0]), CRect(first));
  EXPECT_TRUE(IsRectEmpty(&empty->insertMarks[1]));
  empty->ToolbarEraseDropFeedback(0);

  CAppToolbar* column = MakeBar({CMD_A, 0, CMD_B}, SIDE_LEFT, 2);
  ASSERT_TRUE(ToolbarIsSingleColumn(column));
  RECT area, mark, a;
  ToolbarButtonArea(column, &area);
  Item(column, 0)->GetRect(&a, SIDE_OWN);
  ToolbarInsertMarkRect(column, Item(column, 1), &mark);
  EXPECT_EQ(CRect(mark), CRect(area.left, a.bottom - 1, area.right, a.bottom + 5));

  // Between A and B of a row: both buttons framed, inverted on the desktop.
  CAppToolbar* row = MakeBar({CMD_A, CMD_B, CMD_C}, SIDE_TOP, 3);
  RECT b;
  Item(row, 1)->GetRect(&b, SIDE_OWN);
  RECT window;
  row->GetWindowRect(&window);
  auto shown = [&](HDC& dc) {
    UnlockDesktopDC(dc);
    dc = LockDesktopDC();
    Surface screen;
    EXPECT_TRUE(HeadlessScreenshot(&screen));
    return SurfaceCrop(screen, window);
  };
  HDC dc = LockDesktopDC();
  const Surface before = shown(dc);
  row->ToolbarDropFeedback(Screen(row, {b.left + 2, (b.top + b.bottom) / 2}), dc);
  EXPECT_EQ(CompareGolden(shown(dc), "ui/frame", "toolbar_item_marks"), "");
  row->ToolbarEraseDropFeedback(dc);
  const Surface after = shown(dc);
  UnlockDesktopDC(dc);
  ASSERT_EQ(after.width, before.width);
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      ASSERT_EQ(SurfaceRow(after, y)[x], SurfaceRow(before, y)[x]) << x << ", " << y;
}

// A separator between two rows of a wrapped floating bar: its mark runs 3 pixels past the
// button area.
TEST_F(ItemDrag, ASeparatorsMarkAcrossRowsReachesPastTheButtons) {
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B, 0, CMD_C}, SIDE_TOP, 4);
  ASSERT_EQ(FrameFloatBar(frame_, bar, 300, 200, CBRS_ALIGN_TOP), 1);
  bar->SetFloatWidth(2 * (bar->buttonWidth + 2 * bar->marginX));
  bar->RelayoutBar();
  Pump();
  ASSERT_FALSE(ToolbarIsSingleColumn(bar));
  RECT b, c, area, separator, mark;
  Item(bar, 1)->GetRect(&b, SIDE_OWN);
  Item(bar, 3)->GetRect(&c, SIDE_OWN);
  ASSERT_GE(c.top, b.bottom) << "C wrapped below B";
  ToolbarButtonArea(bar, &area);
  Item(bar, 2)->GetRect(&separator, SIDE_OWN);
  ToolbarInsertMarkRect(bar, Item(bar, 2), &mark);
  EXPECT_EQ(CRect(mark), CRect(separator.left, separator.top, area.right + 3, separator.bottom));
}

// A button that begins a group, dropped between two buttons, gets a separator on either side;
// dropped after a separator, only the one after it.
TEST_F(ItemDrag, AButtonThatBeginsAGroupIsDroppedBetweenSeparators) {
  CAppToolbar* target = MakeBar({CMD_A, CMD_B, 0, CMD_C}, SIDE_TOP, 1);
  CAppToolbar* source = MakeBar({CMD_GROUP}, SIDE_BOTTOM, 2);
  const POINT group = Screen(source, Centre(Item(source, 0)));
  auto dropBefore = [&](int index) {
    RECT r;
    Item(target, index)->GetRect(&r, SIDE_OWN);
    Drag(group, Screen(target, {r.left + 2, (r.top + r.bottom) / 2}),
         [] { HeadlessKey(VK_CONTROL, true); });
    HeadlessKey(VK_CONTROL, false);
    Pump();
  };
  dropBefore(1);
  EXPECT_EQ(Commands(target), (std::vector<UINT>{CMD_A, 0, CMD_GROUP, 0, CMD_B, 0, CMD_C}));
  dropBefore(6);
  EXPECT_EQ(Commands(target),
            (std::vector<UINT>{CMD_A, 0, CMD_GROUP, 0, CMD_B, 0, CMD_GROUP, 0, CMD_C}));
  EXPECT_EQ(Commands(source), (std::vector<UINT>{CMD_GROUP})) << "Ctrl copies";
}

// The cursor over the selected item's end while customising: sizing along the bar, up and down
// on a bar at the left or right.
TEST_F(ItemDrag, TheSizingCursorFollowsTheBarsDirection) {
  for (const int side : {SIDE_TOP, SIDE_LEFT}) {
    SCOPED_TRACE(side);
    CAppToolbar* bar = MakeBar({CMD_A}, side, side == SIDE_TOP ? 5 : 6);
    CResizablePane* pane = AddResizablePane(bar);
    g_customizeItem = pane;
    RECT r;
    pane->GetRect(&r, SIDE_OWN);
    const POINT end = Screen(bar, side == SIDE_TOP ? POINT{r.right - 1, (r.top + r.bottom) / 2}
                                                   : POINT{(r.left + r.right) / 2, r.bottom - 1});
    HeadlessMouseMove(end.x, end.y);
    Pump();
    bar->SendMessage(WM_SETCURSOR, WPARAM(bar->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorA(0, side == SIDE_TOP ? IDC_SIZEWE : IDC_SIZENS));
    g_customizeItem = nullptr;
  }
}

// Outside customising, Alt held makes a press a button drag: off every bar the button is gone.
TEST_F(ItemDrag, AltHeldDragsAButtonWhenNotCustomising) {
  g_barCustomizeMode = 0;
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B, CMD_C});
  const POINT b = Screen(bar, Centre(Item(bar, 1)));
  const RECT r = FrameMiddle();
  HeadlessKey(VK_MENU, true);
  Pump();
  Drag(b, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  HeadlessKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Commands(bar), (std::vector<UINT>{CMD_A, CMD_C}));
}

// The selected pane's end dragged: longer, held at its least length, or kept on Esc.
TEST_F(ItemDrag, ResizingTheSelectedItemStopsAtItsLeastLengthAndEscKeepsIt) {
  CAppToolbar* bar = MakeBar({CMD_A});
  CResizablePane* pane = AddResizablePane(bar);
  auto length = [&] {
    RECT r;
    pane->GetRect(&r, SIDE_OWN);
    return int(r.right - r.left);
  };
  struct Case {
    int dx;
    bool esc;
    int length;
  };
  // The end follows the pointer, pressed on its last pixel.
  for (const Case c : {Case{20, false, 79}, Case{-100, false, 30}, Case{25, true, 30}}) {
    SCOPED_TRACE(c.dx);
    g_customizeItem = pane;
    RECT r;
    pane->GetRect(&r, SIDE_OWN);
    const POINT end = Screen(bar, {r.right - 1, (r.top + r.bottom) / 2});
    Drag(end, {end.x + c.dx, end.y}, [&] {
      if (c.esc) HeadlessPress(VK_ESCAPE);
    });
    EXPECT_EQ(length(), c.length);
    EXPECT_FALSE(bar->itemTracking);
  }
}

// A press on a press-tracking bar slid onto an open flyout: the flyout's button under the
// pointer takes the release.
TEST_F(ItemDrag, APressSlidOntoTheOpenFlyoutReleasesThere) {
  g_barCustomizeMode = 0;
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B});
  bar->barFlags |= BAR_PRESS_TRACKING;
  auto* flyout = new CFlyoutBar;
  ASSERT_TRUE(flyout->Create(frame_, 9, WS_VISIBLE | CBRS_ALIGN_BOTTOM, 0xE800));
  flyout->EnableDocking(CBRS_ALIGN_ANY);
  flyout->SetOwner(frame_);
  ToolbarAddButton(flyout, 0, CMD_C, true);
  FrameDockBar(frame_, flyout, 0xE81E, nullptr);
  frame_->RecalcLayout();
  flyout->RelayoutBar();
  Item(flyout, 0)->Enable(TRUE);
  Pump();
  g_openFlyoutBar = flyout;
  Drag(Screen(bar, Centre(Item(bar, 0))), Screen(flyout, Centre(Item(flyout, 0))));
  // The flyout's button ran, which closes its flyout.
  EXPECT_EQ(g_openFlyoutBar, nullptr);
  EXPECT_FALSE(bar->pressTracking);
}

}  // namespace
