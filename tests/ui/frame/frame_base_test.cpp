// The MDI frame base beside the framework's own MDI frame: its dock bars, docking and
// floating through FrameDockBar and FrameFloatBar, and the listed toolbars' visibility.
#include <gtest/gtest.h>

#include "tests/framework/doc/doc_fixture.h"
#include "tests/ui/frame/frame_base_fixture.h"
#include "ui/frame/float_frames.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/toolbars/frame_bar_list.h"

namespace {

class FrameBase : public FrameBaseTest {
 protected:
  CTestBar* MakeBar(CFrameWnd* frame, UINT id, bool visible = true) {
    auto* bar = new CTestBar;
    bar->m_bAutoDelete = TRUE;
    EXPECT_TRUE(bar->CreateOn(frame, WS_CHILD | (visible ? WS_VISIBLE : 0) | CBRS_TOP, id,
                              ID_VIEW_ONLY));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
  }
  int ChildWindows() {
    int n = 0;
    for (HWND c = GetWindow(base_->m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
    return n;
  }
};

TEST_F(FrameBase, EnableDockingTwiceGivesOneProgramDockBarASide) {
  const int children = ChildWindows();
  base_->EnableDocking(CBRS_ALIGN_ANY);
  EXPECT_EQ(ChildWindows(), children) << "a second call makes no dock bar";
  for (UINT id = 0xE81B; id <= 0xE81E; ++id) {
    CControlBar* dock = base_->GetControlBar(id);
    ASSERT_NE(dock, nullptr) << std::hex << id;
    EXPECT_TRUE(dock->IsKindOf(RUNTIME_CLASS(CAppDockBar))) << std::hex << id;
    EXPECT_EQ(dock->GetStyle() & 0xFFFF0000u, 0x56000000u) << std::hex << id;
  }
  EXPECT_EQ(base_->m_pFloatingFrameClass, RUNTIME_CLASS(CBarFloatFrame));
}

TEST_F(FrameBase, OnlyTheFrameBaseDocksAndFloatsThroughTheProgramsCalls) {
  main_->EnableDocking(CBRS_ALIGN_ANY);
  CTestBar* other = MakeBar(main_, 0xE810);
  EXPECT_EQ(FrameDockBar(main_, other, AFX_IDW_DOCKBAR_LEFT, nullptr), 0);
  EXPECT_EQ(FrameFloatBar(main_, other, 100, 100, CBRS_ALIGN_TOP), 0);
  EXPECT_EQ(other->m_pDockBar, nullptr) << "nothing done on another frame class";

  CTestBar* bar = MakeBar(base_, 0xE810);
  EXPECT_EQ(FrameDockBar(base_, bar, AFX_IDW_DOCKBAR_LEFT, nullptr), 1);
  ASSERT_NE(bar->m_pDockBar, nullptr);
  EXPECT_EQ(bar->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
}

TEST_F(FrameBase, ABarFloatingAloneIsOnlyMoved) {
  CTestBar* bar = MakeBar(base_, 0xE811);
  FrameDockBar(base_, bar, AFX_IDW_DOCKBAR_TOP, nullptr);
  ASSERT_EQ(FrameFloatBar(base_, bar, 300, 200, CBRS_ALIGN_TOP), 1);
  ASSERT_TRUE(bar->IsFloating());
  CFrameWnd* floating = bar->GetParentFrame();
  EXPECT_TRUE(floating->IsKindOf(RUNTIME_CLASS(CToolbarFloatFrame)));
  EXPECT_TRUE(floating->IsWindowVisible());
  CRect before;
  floating->GetWindowRect(before);
  EXPECT_EQ(before.TopLeft(), CPoint(300, 200));
  const HWND floatingWnd = floating->m_hWnd;

  FrameFloatBar(base_, bar, 340, 260, CBRS_ORIENT_HORZ);
  EXPECT_EQ(bar->GetParentFrame()->m_hWnd, floatingWnd) << "no second floating frame";
  CRect after;
  GetWindowRect(floatingWnd, after);
  EXPECT_EQ(after.TopLeft(), CPoint(340, 260));
  EXPECT_EQ(after.Size(), before.Size());

  // Aligned on no side its frame shares, it gets a frame of its own.
  FrameFloatBar(base_, bar, 100, 100, CBRS_ALIGN_LEFT);
  EXPECT_NE(bar->GetParentFrame()->m_hWnd, floatingWnd);
  EXPECT_FALSE(IsWindow(floatingWnd)) << "the old frame goes with its last bar";
}

TEST_F(FrameBase, ABarFloatedWhileHiddenStaysHidden) {
  CTestBar* bar = MakeBar(base_, 0xE812, false);
  FrameFloatBar(base_, bar, 200, 150, CBRS_ALIGN_TOP);
  ASSERT_TRUE(bar->IsFloating());
  EXPECT_FALSE(bar->GetParentFrame()->IsWindowVisible());
  EXPECT_FALSE(bar->IsWindowVisible());
}

// Before the frame first shows, a shown bar floated (as a start lays its bars out) keeps its
// floating frame hidden, also through a show of the bar, until the frame's first show.
TEST_F(FrameBase, AFloatingFrameWaitsForTheFramesFirstShow) {
  base_->ShowWindow(SW_HIDE);
  CTestBar* bar = MakeBar(base_, 0xE815);
  FrameFloatBar(base_, bar, 200, 150, CBRS_ALIGN_TOP);
  ASSERT_TRUE(bar->IsFloating());
  CFrameWnd* floating = bar->GetParentFrame();
  EXPECT_FALSE(floating->IsWindowVisible());
  base_->ShowControlBar(bar, TRUE, FALSE);
  EXPECT_FALSE(floating->IsWindowVisible());
  EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE) << "the bar itself shows, as its layout records";
  AddToFrameList(bar);
  SetFrameBarShown(bar, true);
  base_->ShowWindow(SW_SHOW);
  EXPECT_TRUE(floating->IsWindowVisible());
  // The floating frame goes, and the bar with it, before the frame's list does.
  RemoveFromFrameList(bar);
}

TEST_F(FrameBase, ListedToolbarsShowAsBeforeAfterPreviewAndOnTheFirstShow) {
  CTestBar* shown = MakeBar(base_, 0xE813);
  CTestBar* hidden = MakeBar(base_, 0xE814);
  FrameDockBar(base_, shown, AFX_IDW_DOCKBAR_TOP, nullptr);
  FrameDockBar(base_, hidden, AFX_IDW_DOCKBAR_TOP, nullptr);
  base_->ShowControlBar(hidden, FALSE, FALSE);
  AddToFrameList(shown);
  AddToFrameList(hidden);
  ASSERT_TRUE(HasFrameBarList(base_));

  CPrintPreviewState state;
  EXPECT_TRUE(base_->OnSetPreviewMode(TRUE, &state));
  EXPECT_FALSE(shown->IsWindowVisible());
  EXPECT_EQ(base_->OnSetPreviewMode(FALSE, &state), 0);
  EXPECT_TRUE(shown->IsWindowVisible());
  EXPECT_FALSE(hidden->IsWindowVisible());

  // The frame was shown before its toolbars were listed: the first show still to restore
  // them is the next one.
  ASSERT_EQ(base_->firstShowPending, 1);
  base_->ShowWindow(SW_HIDE);
  base_->ShowControlBar(hidden, TRUE, FALSE);
  base_->ShowControlBar(shown, FALSE, FALSE);
  base_->ShowWindow(SW_SHOW);
  EXPECT_EQ(base_->firstShowPending, 0);
  EXPECT_TRUE(shown->IsWindowVisible());
  EXPECT_FALSE(hidden->IsWindowVisible());
}

}  // namespace
