// Flyouts: the width and the place of a flyout beside its button, and the toolbox's group
// button on a bar at the left: a click chooses its tool, a held press (on the virtual clock) or
// one on its corner opens its group's flyout beside it, a button chosen there runs and closes
// it, and Esc, the focus leaving it and another flyout opening close it too.
#include <gtest/gtest.h>

#include <iterator>
#include <new>

#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/toolbars/flyout_bar.h"
#include "ui/frame/toolbars/flyout_button.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_sounds.h"

namespace {

TEST(FlyoutPlace, WidthInColumnsAndKeptOnTheScreen) {
  struct WidthCase { int count; bool horizontal, oneRow; int width; };
  for (const WidthCase& c : {WidthCase{12, true, false, 2 * 24 + 4},    // 8 rows at most
                             WidthCase{12, false, false, 6 * 24 + 4},   // beside: 2 rows
                             WidthCase{8, false, false, 8 * 24 + 4},    // one row of 8
                             WidthCase{3, true, false, 24 + 4},
                             WidthCase{5, true, true, 0},               // one column
                             WidthCase{5, false, true, 0x7FFFFFFF}}) {  // one row
    EXPECT_EQ(FlyoutFloatWidth(c.count, c.horizontal, c.oneRow, 24, 2), c.width) << c.count;
  }
  struct PlaceCase { POINT at; bool horizontal; POINT place; };
  const SIZE screen = {800, 600}, size = {100, 50};
  for (const PlaceCase& c : {
           PlaceCase{{300, 200}, false, {300, 200}},  // fits
           PlaceCase{{750, 200}, false, {750 - 24 - 100, 200}},  // to the button's left
           PlaceCase{{300, 580}, false, {300, 550}},             // held at the bottom
           PlaceCase{{750, 200}, true, {700, 200}},              // held at the right
           PlaceCase{{300, 580}, true, {300, 580 - 22 - 50}},    // above the button
       }) {
    const POINT p = FlyoutKeepOnScreen(c.at, size, c.horizontal, 24, 22, screen);
    EXPECT_EQ(p.x, c.place.x) << c.at.x << "," << c.at.y << " " << c.horizontal;
    EXPECT_EQ(p.y, c.place.y) << c.at.x << "," << c.at.y << " " << c.horizontal;
  }
}

// Two groups: one of three buttons standing for B at first, one whose toolbar is not registered.
constexpr UINT CMD_GROUP_ONE = 41040, CMD_GROUP_NONE = 41041;
constexpr int GROUP_BAR = 1020;
CBarItem* CreateToolbox() { return new (std::nothrow) CToolboxButtonItem; }
const BarItemDesc GROUP_KINDS[] = {
    {CMD_GROUP_ONE, 0, CreateToolbox, 0, 4},
    {CMD_GROUP_NONE, 0, CreateToolbox, 0, 4},
};
const FlyoutGroup GROUPS[] = {{CMD_GROUP_ONE, CMD_B, GROUP_BAR}, {CMD_GROUP_NONE, CMD_A, 999}};

class Flyout : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    AddBarItemKinds(GROUP_KINDS, int(std::size(GROUP_KINDS)));
    g_flyoutGroups = GROUPS;
    g_flyoutGroupCount = int(std::size(GROUPS));
    const int members[] = {int(CMD_A), int(CMD_B), int(CMD_C)};
    RegisterToolbar("Group", GROUP_BAR, members, 3, 0x806, nullptr, 0);
    HeadlessClockStart(100000);
    bar_ = MakeBar({int(CMD_GROUP_ONE), int(CMD_GROUP_NONE), int(CMD_A)}, SIDE_LEFT);
    ASSERT_NE(bar_, nullptr);
    group_ = static_cast<CToolboxButtonItem*>(Item(bar_, 0));
  }
  void TearDown() override {
    CloseFlyout();
    HeadlessClockStop();
    ToolbarTest::TearDown();
  }
  // The input and the timers waiting, dispatched; the commands the buttons post stay queued.
  static void Input() {
    MSG msg;
    const auto take = [&](UINT first, UINT last) {
      return PeekMessageA(&msg, 0, first, last, PM_REMOVE) != FALSE;
    };
    while (take(WM_KEYFIRST, WM_KEYLAST) || take(WM_MOUSEFIRST, WM_MOUSELAST) ||
           take(WM_TIMER, WM_TIMER))
      DispatchMessageA(&msg);
  }
  // A press at the bar client point (no double click), held for `ms` on the clock.
  void Press(POINT client, int ms = 0) {
    HeadlessClockAdvance(1000);
    POINT p = client;
    bar_->ClientToScreen(&p);
    HeadlessMouseMove(p.x, p.y);
    HeadlessButton(BB_LEFT, true);
    Input();
    HeadlessClockAdvance(DWORD(ms));
    Input();
  }
  void Release() {
    HeadlessButton(BB_LEFT, false);
    Input();
  }
  // A click on the open flyout's button `i`; its buttons have no handlers and are enabled by
  // hand.
  void ClickFlyoutButton(int i) {
    ASSERT_NE(g_openFlyoutBar, nullptr);
    for (INT_PTR k = 0; k < g_openFlyoutBar->GetCurrentSet()->GetSize(); ++k)
      Item(g_openFlyoutBar, int(k))->Enable(TRUE);
    POINT p = Centre(Item(g_openFlyoutBar, i));
    g_openFlyoutBar->ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
    Input();
  }
  CAppToolbar* bar_ = nullptr;
  CToolboxButtonItem* group_ = nullptr;
};

TEST_F(Flyout, AClickChoosesTheGroupsToolAndTheCommandUpdateChangesIt) {
  EXPECT_EQ(group_->currentTool, CMD_B) << "the group's tool at the start";
  EXPECT_EQ(group_->GetStringId(), CMD_B);
  EXPECT_EQ(group_->toolGlyphColumn, 1u);
  EXPECT_EQ(group_->HasDropArrow(), 1);
  PostedCommands();
  Press(Centre(group_));
  Release();
  EXPECT_EQ(PostedCommands(), std::vector<UINT>{CMD_GROUP_ONE}) << "the button's Execute";
  EXPECT_EQ(group_->GetCheck(), 1);
  EXPECT_EQ(g_openFlyoutBar, nullptr) << "a short click opens nothing";
  EXPECT_FALSE(group_->Pressed());
  // The command update tells it another tool: it shows that one; an id without a kind is kept.
  CToolCmdUI state;
  state.item = group_;
  state.SetValue(int(CMD_C));
  EXPECT_EQ(group_->currentTool, CMD_C);
  EXPECT_EQ(group_->toolGlyphColumn, 2u);
  EXPECT_EQ(group_->SetCurrentTool(CMD_NO_KIND), 0);
  EXPECT_EQ(group_->currentTool, CMD_C);
  g_barCustomizeMode = 1;
  EXPECT_EQ(group_->GetStringId(), CMD_GROUP_ONE) << "customising: the group's own";
  g_barCustomizeMode = 0;
}

TEST_F(Flyout, AHeldPressOpensTheFlyoutBesideTheButtonAndAButtonChosenThereClosesIt) {
  const int opened = SoundPlayedCount(SoundEventName(SOUND_FLYOUT_OPEN));
  Press(Centre(group_), 249);
  EXPECT_EQ(g_openFlyoutBar, nullptr) << "not yet at 249 ms";
  HeadlessClockAdvance(1);
  Input();
  ASSERT_NE(g_openFlyoutBar, nullptr) << "at 250 ms";
  EXPECT_EQ(g_flyoutOwner, group_);
  EXPECT_TRUE(g_openFlyoutBar->IsFloating());
  EXPECT_EQ(g_openFlyoutBar->GetCurrentSet()->GetSize(), 3);
  EXPECT_EQ(g_openFlyoutBar->GetBarTitle(), CString("Group"));
  EXPECT_EQ(SoundPlayedCount(SoundEventName(SOUND_FLYOUT_OPEN)), opened + 1);
  // To the right of the button on a bar at the left: one row of the three buttons.
  RECT window, flyout, r;
  bar_->GetWindowRect(&window);
  group_->GetRect(&r, SIDE_OWN);
  g_openFlyoutBar->GetParentFrame()->GetWindowRect(&flyout);
  EXPECT_EQ(flyout.left, window.left + r.right - 1);
  EXPECT_EQ(flyout.top, window.top + r.top);
  RECT first, last;
  Item(g_openFlyoutBar, 0)->GetRect(&first, SIDE_OWN);
  Item(g_openFlyoutBar, 2)->GetRect(&last, SIDE_OWN);
  EXPECT_EQ(first.top, last.top);
  Release();
  EXPECT_NE(g_openFlyoutBar, nullptr) << "released on its button: it stays open";
  EXPECT_TRUE(group_->Pressed());
  PostedCommands();
  ClickFlyoutButton(2);
  EXPECT_EQ(PostedCommands(), std::vector<UINT>{CMD_C});
  EXPECT_EQ(g_openFlyoutBar, nullptr) << "closed after the button ran";
  EXPECT_EQ(g_flyoutOwner, nullptr);
  EXPECT_FALSE(group_->Pressed()) << "the group button pops up";
}

TEST_F(Flyout, TheCornerOpensAtOnceAndEscTheFocusOrAnotherFlyoutClose) {
  RECT r;
  group_->GetRect(&r, SIDE_OWN);
  const POINT corner = {r.right - 2, r.bottom - 2};
  Press(corner);
  ASSERT_NE(g_openFlyoutBar, nullptr) << "the corner opens it without the hold";
  Release();
  ASSERT_NE(g_openFlyoutBar, nullptr);
  EXPECT_EQ(GetFocus(), g_openFlyoutBar->m_hWnd) << "the flyout has the keys";
  HeadlessPress(VK_ESCAPE);
  Input();
  EXPECT_EQ(g_openFlyoutBar, nullptr) << "Esc";
  EXPECT_FALSE(group_->Pressed());
  // The focus going elsewhere closes it.
  Press(corner);
  Release();
  ASSERT_NE(g_openFlyoutBar, nullptr);
  frame_->SetFocus();
  Pump();
  EXPECT_EQ(g_openFlyoutBar, nullptr) << "the focus left it";
  // Opening another closes the first and pops its button up.
  group_->OpenFlyout(0, 0);
  CAppToolbar* first = g_openFlyoutBar;
  ASSERT_NE(first, nullptr);
  group_->SetPressed(TRUE);
  auto* other = static_cast<CToolboxButtonItem*>(CreateToolbox());
  other->commandId = CMD_GROUP_ONE;
  other->Attach(bar_, 0);
  EXPECT_EQ(other->OpenFlyout(0, 0), 1);
  EXPECT_NE(g_openFlyoutBar, nullptr);
  EXPECT_EQ(g_flyoutOwner, other);
  EXPECT_FALSE(group_->Pressed());
  CloseFlyout();
  other->Delete();
}

// A click elsewhere closes the open flyout and pops its button up, also on a bar that takes
// no focus: a plain button of another bar, or another tool of the toolbox itself.
TEST_F(Flyout, AClickOnAnotherBarOrToolClosesTheFlyout) {
  CAppToolbar* other = MakeBar({int(CMD_B)}, SIDE_TOP, 2);
  ASSERT_NE(other, nullptr);
  RECT r;
  group_->GetRect(&r, SIDE_OWN);
  for (CBarItem* clicked : {Item(other, 0), Item(bar_, 2)}) {
    Press({r.right - 2, r.bottom - 2});
    Release();
    ASSERT_NE(g_openFlyoutBar, nullptr);
    clicked->Enable(TRUE);
    POINT p = Centre(clicked);
    clicked->bar->ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
    Input();
    EXPECT_EQ(g_openFlyoutBar, nullptr) << clicked->commandId;
    EXPECT_FALSE(group_->Pressed()) << clicked->commandId;
  }
}

TEST_F(Flyout, AGroupWithoutAToolbarOpensNothingAndItsButtonPopsUp) {
  auto* none = static_cast<CToolboxButtonItem*>(Item(bar_, 1));
  EXPECT_EQ(none->OpenFlyout(0, 0), 0);
  Press(Centre(none), 300);
  EXPECT_EQ(g_openFlyoutBar, nullptr);
  EXPECT_TRUE(none->Pressed()) << "held down";
  Release();
  EXPECT_FALSE(none->Pressed());
}

}  // namespace
