// Customise drops on the pane bar: which region and place a point means, the mark of an empty
// region, and removing a button with its separators.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/user/position.h"
#include "platform/user/window.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/pane_bar.h"

namespace {

class PaneBarDrop : public ToolbarTest {
 protected:
  void Make(const std::vector<int>& ids, CPaneBar* bar = nullptr) {
    if (bar == nullptr) bar = &bar_;
    ASSERT_TRUE(bar->Create(frame_));
    bar->LoadLayout(ids.data(), int(ids.size()), 0);
    frame_->RecalcLayout();
    Pump();
    bar->GetClientRect(&client_);
  }
  void TearDown() override {
    if (bar_.m_hWnd) bar_.DestroyWindow();
    ToolbarTest::TearDown();
  }
  static RECT RectOf(CBarItem* item) {
    RECT r;
    item->GetRect(&r, SIDE_OWN);
    return r;
  }
  std::vector<UINT> Region(int region, CPaneBar* bar = nullptr) {
    std::vector<UINT> ids;
    CBarItemArray* set = (bar ? bar : &bar_)->GetCurrentSet(region);
    for (INT_PTR i = 0; i < set->GetSize(); ++i) ids.push_back(set->GetAt(i)->GetCommandId());
    return ids;
  }

  CPaneBar bar_;
  RECT client_ = {0, 0, 0, 0};
};

TEST_F(PaneBarDrop, ThePointPicksTheRegionByTheMiddleBetweenThem) {
  Make({CMD_A, CMD_B, -1, CMD_C});
  const RECT b = RectOf(bar_.GetCurrentSet(PANE_REGION_ROW1_RIGHT)->GetAt(1));
  const RECT c = RectOf(bar_.GetCurrentSet(PANE_REGION_ROW1_LEFT)->GetAt(0));
  const int middle = (b.left + c.right) / 2, y = (b.top + b.bottom) / 2;
  struct Case {
    int x;
    int region, before, after;
  };
  const Case cases[] = {
      {middle + 1, PANE_REGION_ROW1_RIGHT, 1, -1},  // beyond B: after the last item
      {middle, PANE_REGION_ROW1_LEFT, 0, -1},
      {(b.left + b.right) / 2 + 2, PANE_REGION_ROW1_RIGHT, 0, 1},  // right of B's middle
      {c.left + 1, PANE_REGION_ROW1_LEFT, -1, 0},
  };
  for (const Case& k : cases) {
    int before, after;
    EXPECT_EQ(bar_.DropRegion({k.x, y}, &before, &after), k.region) << k.x;
    EXPECT_EQ(before, k.before) << k.x;
    EXPECT_EQ(after, k.after) << k.x;
    EXPECT_EQ(bar_.currentContext, k.region);
  }
  int before, after;
  EXPECT_EQ(bar_.DropRegion({client_.right + 5, y}, &before, &after), 0);
}

TEST_F(PaneBarDrop, AnEmptyRegionShowsTheFirstButtonsPlaceAtItsEdge) {
  Make({});
  const int y = (client_.bottom - client_.top) / 2;
  struct Case {
    int x;
    int left, right;
  };
  const Case cases[] = {
      {10, 4, 4 + bar_.buttonWidth},
      {bar_.RightLimit() - 5, bar_.RightLimit() - bar_.buttonWidth, bar_.RightLimit()},
  };
  for (const Case& k : cases) {
    POINT screen = {k.x, y};
    bar_.ClientToScreen(&screen);
    bar_.ToolbarDropFeedback(screen, 0);
    RECT mark = bar_.insertMarks[0];
    bar_.ScreenToClient(&mark);
    EXPECT_EQ(mark.left, k.left) << k.x;
    EXPECT_EQ(mark.right, k.right) << k.x;
    EXPECT_EQ(mark.top, 2);
    EXPECT_EQ(mark.bottom - mark.top, bar_.buttonHeight);
    bar_.ToolbarEraseDropFeedback(0);
  }
}

TEST_F(PaneBarDrop, RemovingAButtonKeepsNoSeparatorAtTheRegionsEnds) {
  Make({CMD_A, 0, CMD_B, -1, CMD_C, 0, CMD_D});
  // The only button after the separator: the separator goes with it.
  bar_.ToolbarRemoveItem(bar_.GetCurrentSet(PANE_REGION_ROW1_RIGHT)->GetAt(2));
  EXPECT_EQ(Region(PANE_REGION_ROW1_RIGHT), std::vector<UINT>{CMD_A});
  // In another region than the current one as well.
  bar_.currentContext = PANE_REGION_ROW1_RIGHT;
  bar_.ToolbarRemoveItem(bar_.GetCurrentSet(PANE_REGION_ROW1_LEFT)->GetAt(0));
  EXPECT_EQ(Region(PANE_REGION_ROW1_LEFT), std::vector<UINT>{CMD_D});
}

TEST_F(PaneBarDrop, TheSeparatorBesideAButtonIsToggledInItsOwnRegion) {
  // Right regions run from the right end: the item before a button stands right of it. The
  // current region is always the other row-one region, so the button's own must be found.
  const UINT S = 0;
  struct Case {
    const char* what;
    int region, index;
    BOOL insert;
    std::vector<UINT> right, left;
  };
  const Case cases[] = {
      {"inserted before C, towards the right end", PANE_REGION_ROW1_RIGHT, 2, TRUE,
       {CMD_A, CMD_B, S, CMD_C}, {CMD_D, S, CMD_A}},
      {"after A, none before it", PANE_REGION_ROW1_RIGHT, 0, FALSE, {CMD_A, S, CMD_B, CMD_C},
       {CMD_D, S, CMD_A}},
      {"removed before A", PANE_REGION_ROW1_LEFT, 2, FALSE, {CMD_A, CMD_B, CMD_C}, {CMD_D, CMD_A}},
      {"removed after D", PANE_REGION_ROW1_LEFT, 0, TRUE, {CMD_A, CMD_B, CMD_C}, {CMD_D, CMD_A}},
  };
  for (const Case& k : cases) {
    CPaneBar bar;
    Make({CMD_A, CMD_B, CMD_C, -1, CMD_D, 0, CMD_A}, &bar);
    bar.currentContext =
        k.region == PANE_REGION_ROW1_LEFT ? PANE_REGION_ROW1_RIGHT : PANE_REGION_ROW1_LEFT;
    bar.ToolbarToggleSeparator(k.insert, bar.GetCurrentSet(k.region)->GetAt(k.index));
    EXPECT_EQ(Region(PANE_REGION_ROW1_RIGHT, &bar), k.right) << k.what;
    EXPECT_EQ(Region(PANE_REGION_ROW1_LEFT, &bar), k.left) << k.what;
    bar.DestroyWindow();
  }
  // Laid out again: B moves away from A, out from the right end.
  Make({CMD_A, CMD_B, -1, CMD_C});
  CBarItem* b = bar_.GetCurrentSet(PANE_REGION_ROW1_RIGHT)->GetAt(1);
  const RECT before = RectOf(b);
  bar_.ToolbarToggleSeparator(TRUE, b);
  EXPECT_LT(RectOf(b).right, before.right);
  bar_.ToolbarToggleSeparator(FALSE, b);
  EXPECT_EQ(RectOf(b).right, before.right);
}

}  // namespace
