// The pane bar's items: the regions an id list fills, where each region packs, the row heights,
// which items hosted windows and prompts hide, and finding an item by point and by index.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/user/metrics.h"

#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/pane_bar.h"
#include "ui/frame/toolbars/toolbar_registry.h"

namespace {

constexpr int IDS[] = {CMD_A, CMD_B, -1, CMD_C, CMD_NO_KIND, -1, CMD_D};

class PaneBarRegions : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    ASSERT_TRUE(bar_.Create(frame_));
    bar_.LoadLayout(IDS, int(std::size(IDS)), 0);
    frame_->RecalcLayout();
    Pump();
    bar_.GetClientRect(client_);
  }
  void TearDown() override {
    bar_.DestroyWindow();
    ToolbarTest::TearDown();
  }
  CBarItem* At(int region, int i) { return bar_.GetCurrentSet(region)->GetAt(i); }
  static CRect RectOf(CBarItem* item) {
    RECT r;
    item->GetRect(&r, SIDE_OWN);
    return r;
  }
  std::vector<bool> Shown() {
    std::vector<bool> shown;
    bar_.ForEachItem([&](int, CBarItem* item) { shown.push_back(item->IsVisible() != 0); });
    return shown;
  }

  CPaneBar bar_;
  CRect client_;
};

TEST_F(PaneBarRegions, IdsFillTheRegionsInTurnAndEachPacksFromItsEdge) {
  ASSERT_EQ(bar_.GetCurrentSet(PANE_REGION_ROW1_RIGHT)->GetSize(), 2);
  ASSERT_EQ(bar_.GetCurrentSet(PANE_REGION_ROW1_LEFT)->GetSize(), 1) << "an id without a kind makes nothing";
  ASSERT_EQ(bar_.GetCurrentSet(PANE_REGION_ROW2_RIGHT)->GetSize(), 1);
  EXPECT_EQ(bar_.GetCurrentSet(PANE_REGION_ROW2_LEFT)->GetSize(), 0);
  EXPECT_EQ(bar_.GetCurrentSet(5), nullptr);
  EXPECT_EQ(At(1, 0)->GetCommandId(), CMD_A);
  EXPECT_EQ(At(2, 0)->GetCommandId(), CMD_C);
  EXPECT_EQ(At(3, 0)->GetCommandId(), CMD_D);
  // Without the size grip the right region starts 8 pixels from the right edge; the first item
  // of a right region is the rightmost.
  const CRect a = RectOf(At(1, 0)), b = RectOf(At(1, 1)), c = RectOf(At(2, 0));
  EXPECT_EQ(a.right, client_.right - 8);
  EXPECT_EQ(b.right, a.left);
  EXPECT_EQ(c.left, client_.left + 4);
  // Rows of the button height h: items centred on it, 3 down; the second row h + 5 lower.
  int cx, h;
  bar_.GetButtonSize(cx, h);
  EXPECT_EQ(a.top, client_.top + (h - a.Height()) / 2 + 3);
  EXPECT_EQ(RectOf(At(3, 0)).top, a.top + h + 2);
  EXPECT_EQ(RectOf(At(3, 0)).right, client_.right - 8);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false})) << "the second row is not there";
}

TEST_F(PaneBarRegions, OneRowIsHPlusOneHighAndTwoRows2HPlus2) {
  int cx, h;
  bar_.GetButtonSize(cx, h);
  CRect r;
  bar_.GetWindowRect(r);
  EXPECT_EQ(r.Height(), h + 1);
  bar_.SetRows(2);
  Pump();
  bar_.GetWindowRect(r);
  EXPECT_EQ(r.Height(), 2 * h + 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(PaneBarRegions, HostedWindowsAndPromptsHideTheItemsTheyCover) {
  // A pane that does not fill covers the right end: the right-region items under it go.
  const PaneCreateParams side = {0x0C, 0, 0, 0};
  CBarPaneWnd* pane = bar_.AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &side);
  ASSERT_NE(pane, nullptr);
  CRect p;
  pane->GetWindowRect(p);
  bar_.ScreenToClient(p);
  const bool aClear = RectOf(At(1, 0)).right < p.left, bClear = RectOf(At(1, 1)).right < p.left;
  EXPECT_EQ(Shown()[0], aClear);
  EXPECT_EQ(Shown()[1], bClear);
  EXPECT_FALSE(aClear) << "the pane covers the rightmost item";
  // One that fills hides every item.
  const PaneCreateParams whole = {13, 0, 0, 1};
  CBarPaneWnd* filling = bar_.AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &whole);
  ASSERT_NE(filling, nullptr);
  bar_.UpdateItemVisibility();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(bar_.RemovePaneWindow(filling));
  EXPECT_TRUE(bar_.RemovePaneWindow(pane));
  bar_.LayoutWindows();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false}));
  // A prompt hides every item, so that none is hit; the idle prompt brings them back.
  const POINT centre = Centre(At(2, 0));
  EXPECT_EQ(bar_.ItemFromPoint(centre.x, centre.y), At(2, 0));
  ASSERT_TRUE(bar_.SetMessageText("A prompt"));
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(bar_.ItemFromPoint(centre.x, centre.y), nullptr);
  ASSERT_TRUE(bar_.SetMessageText(nullptr));
  EXPECT_EQ(bar_.ItemFromPoint(centre.x, centre.y), At(2, 0));
}

TEST_F(PaneBarRegions, AnItemsIndexIsInItsRegionWhichBecomesTheCurrentOne) {
  CBarItem* b = At(1, 1);
  CBarItem* c = At(2, 0);
  EXPECT_EQ(bar_.IndexOfItem(c), 0);
  EXPECT_EQ(bar_.currentContext, PANE_REGION_ROW1_LEFT);
  EXPECT_EQ(bar_.IndexOfItem(b), 1);
  EXPECT_EQ(bar_.currentContext, PANE_REGION_ROW1_RIGHT);
  EXPECT_EQ(bar_.IndexOfItem(nullptr), -1);
  EXPECT_EQ(CPaneBar::LastVisibleItem(bar_.GetCurrentSet(PANE_REGION_ROW1_RIGHT)), b);
  EXPECT_EQ(CPaneBar::LastVisibleItem(bar_.GetCurrentSet(PANE_REGION_ROW2_RIGHT)), nullptr);
  EXPECT_EQ(CPaneBar::LastVisibleItem(nullptr), nullptr);
}

// The reset builds the regions from the kept ids again, one row high at the bottom.
TEST_F(PaneBarRegions, TheResetBuildsTheRegionsFromTheKeptIdsAgain) {
  bar_.TogglePosition();
  bar_.SetRows(2);
  bar_.DescFromIds(IDS, 1);
  ASSERT_EQ(bar_.GetCurrentSet(PANE_REGION_ROW1_LEFT)->GetSize(), 0);
  bar_.ResetLayout();
  EXPECT_FALSE(bar_.AtTop());
  EXPECT_EQ(bar_.m_rows, 1);
  EXPECT_EQ(bar_.GetCurrentSet(PANE_REGION_ROW1_RIGHT)->GetSize(), 2);
  ASSERT_EQ(bar_.GetCurrentSet(PANE_REGION_ROW1_LEFT)->GetSize(), 1);
  EXPECT_EQ(At(2, 0)->GetCommandId(), CMD_C);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false}));
}

// The bar paints the items of every region, and none while a prompt stands in their place.
TEST_F(PaneBarRegions, EveryRegionsShownItemsArePainted) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t facePixel = 0xFF000000u | GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face);
  auto inkIn = [&](const CRect& r) {
    const Surface picture = DrawnPicture(client_.Width(), client_.Height(), [&](HDC dc) {
      CDC paint;
      paint.Attach(dc);
      bar_.DoPaint(&paint);
      paint.Detach();
    });
    int ink = 0;
    for (int y = r.top; y < r.bottom && y < client_.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ink += SurfaceRow(picture, y)[x] != facePixel;
    return ink;
  };
  const CRect a = RectOf(At(1, 0)), c = RectOf(At(2, 0));
  EXPECT_GT(inkIn(a), 0);
  EXPECT_GT(inkIn(c), 0);
  ASSERT_TRUE(bar_.SetMessageText("A prompt"));
  EXPECT_EQ(inkIn(a), 0);
}

// The forced update reaches the pane bar before the listed toolbars, and there only the items
// of the groups asked for: the commands have no handlers, so an updated item is disabled.
TEST_F(PaneBarRegions, AForcedUpdateReachesThePaneBarsItemsOfItsGroupsOnly) {
  EXPECT_EQ(g_paneBar, &bar_);
  bar_.SetRows(2);  // every item shown: a hidden one answers as disabled
  bar_.ForEachItem([](int, CBarItem* item) { item->Enable(TRUE); });
  At(2, 0)->updateGroups = 1;
  UpdateBarsNow(1, frame_);
  std::vector<bool> enabled;
  bar_.ForEachItem([&](int, CBarItem* item) { enabled.push_back(item->IsEnabled() != 0); });
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, true}));
  UpdateBarsNow(0, frame_);
  enabled.clear();
  bar_.ForEachItem([&](int, CBarItem* item) { enabled.push_back(item->IsEnabled() != 0); });
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false}));
}

}  // namespace
