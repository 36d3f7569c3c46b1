// Docking: the frame's four dock bars, docking a bar on a side, floating it into a floating
// frame and back, showing a bar at the next idle time, and the bars' docking state kept in the
// settings.
#include <gtest/gtest.h>

#include <string>

#include "framework/bars/mini_frame.h"
#include "platform/profile/profile.h"
#include "platform/user/metrics.h"
#include "tests/framework/doc/doc_fixture.h"

namespace {

// A frame class of its own, so that IsKindOf can tell a frame made from m_pFloatingFrameClass from
// the default CMiniDockFrameWnd. The dynamic-create macros give it the runtime class that the
// frame's field takes.
class CTestFloatFrame : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CTestFloatFrame)
};
IMPLEMENT_DYNCREATE(CTestFloatFrame, CMiniDockFrameWnd)

class Docking : public DocTest {
 protected:
  // Makes a bar with a window on the main frame that may dock on any side, but docks it nowhere:
  // the test does that with DockControlBar or FloatControlBar, after main_->EnableDocking has made
  // the dock bars. No test deletes the pointer, as m_bAutoDelete leaves that to the bar. The
  // creation is checked with EXPECT_TRUE because a fatal ASSERT cannot be used in a function that
  // returns a value.
  CTestBar* MakeBar(UINT id, DWORD side = CBRS_TOP) {
    auto* bar = new CTestBar;
    bar->m_bAutoDelete = TRUE;
    EXPECT_TRUE(bar->CreateOn(main_, WS_CHILD | WS_VISIBLE | side, id, ID_VIEW_ONLY));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
  }
  // Counts the direct children only, walking from the first child through its siblings. Windows
  // inside a dock bar are grandchildren of the frame and do not count.
  int ChildWindows() {
    int n = 0;
    for (HWND c = GetWindow(main_->m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
    return n;
  }
};

TEST_F(Docking, EnableDockingMakesTheFourDockBarsOnce) {
  main_->EnableDocking(CBRS_ALIGN_ANY);
  struct Side {
    UINT id;
    DWORD style;
  };
  // Each dock bar has its border on the edge that faces the middle of the frame, so the top bar
  // pairs with CBRS_BORDER_BOTTOM and the left one with CBRS_BORDER_RIGHT.
  const Side sides[] = {
      {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM},
      {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT},
      {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT},
      {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP},
  };
  for (const Side& s : sides) {
    CControlBar* dock = main_->GetControlBar(s.id);
    ASSERT_NE(dock, nullptr) << std::hex << s.id;
    EXPECT_TRUE(dock->IsDockBar());
    EXPECT_EQ(dock->GetParent(), main_);
    // Only the high word is compared: Windows keeps the general window styles there, while the
    // meaning of the low word depends on the window class.
    EXPECT_EQ(dock->GetStyle() & 0xFFFF0000u, 0x56000000u) << std::hex << s.id;
    EXPECT_EQ(dock->GetBarStyle(), s.style) << std::hex << s.id;
  }
  // Counted after the first call, so a dock bar made again by the second call would raise the
  // number.
  const int children = ChildWindows();
  main_->EnableDocking(CBRS_ALIGN_ANY);
  EXPECT_EQ(ChildWindows(), children) << "a second call makes no dock bar";
  EXPECT_EQ(main_->m_pFloatingFrameClass, RUNTIME_CLASS(CMiniDockFrameWnd));
}

TEST_F(Docking, ABarFloatsIntoAFloatingFrameAndDocksBack) {
  main_->EnableDocking(CBRS_ALIGN_ANY);
  CTestBar* bar = MakeBar(0xE810);
  // No side is named here, and the bar made with CBRS_TOP must land in the top dock bar.
  main_->DockControlBar(bar);
  ASSERT_NE(bar->m_pDockBar, nullptr);
  EXPECT_EQ(bar->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
  EXPECT_FALSE(bar->IsFloating());

  main_->FloatControlBar(bar, CPoint(300, 200));
  ASSERT_TRUE(bar->IsFloating());
  // A floating bar still has a dock bar as its parent, but one that sits in the floating frame and
  // has an id of its own. Code that tests m_pDockBar for null therefore cannot tell floating from
  // docked.
  EXPECT_EQ(bar->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_FLOAT);
  CFrameWnd* floating = bar->GetParentFrame();
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
  EXPECT_EQ(floating->GetOwner(), main_);
  EXPECT_TRUE(floating->IsWindowVisible());
  EXPECT_TRUE(bar->GetBarStyle() & CBRS_FLOATING);
  CRect rect;
  floating->GetWindowRect(rect);
  // The point given to FloatControlBar is the top left corner of the frame's window in screen
  // coordinates, not that of the bar inside it.
  EXPECT_EQ(rect.TopLeft(), CPoint(300, 200));
  CRect client;
  floating->GetClientRect(client);
  EXPECT_EQ(client.Size(), CSize(CTestBar::LENGTH, CTestBar::THICKNESS)) << "fitted to the bar";
  // The handle is kept rather than the frame pointer, because IsWindow can still be asked about it
  // once the frame is destroyed.
  const HWND floatingWnd = floating->m_hWnd;

  // Floating it again where it floats alone only moves its frame.
  main_->FloatControlBar(bar, CPoint(320, 210));
  // The same handle shows that no second frame was made for the move.
  EXPECT_EQ(bar->GetParentFrame()->m_hWnd, floatingWnd);
  GetWindowRect(floatingWnd, rect);
  EXPECT_EQ(rect.TopLeft(), CPoint(320, 210));

  main_->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
  EXPECT_FALSE(bar->IsFloating());
  EXPECT_EQ(bar->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(bar->GetParentFrame(), main_);
  EXPECT_FALSE(IsWindow(floatingWnd)) << "the floating frame goes with its last bar";
  bar->GetWindowRect(rect);
  // Length and thickness change places: the bar was LENGTH wide while it floated and is LENGTH
  // high on the left side.
  EXPECT_EQ(rect.Size(), CSize(CTestBar::THICKNESS, CTestBar::LENGTH)) << "vertical on the left";
}

TEST_F(Docking, BarsShareARowAndADelayedHideWaitsForIdle) {
  main_->EnableDocking(CBRS_ALIGN_ANY);
  CTestBar* first = MakeBar(0xE811);
  CTestBar* second = MakeBar(0xE812);
  main_->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
  main_->DockControlBar(second, AFX_IDW_DOCKBAR_TOP);
  CRect a, b;
  first->GetWindowRect(a);
  second->GetWindowRect(b);
  EXPECT_EQ(b.top, a.bottom) << "each bar docked without a place starts a row";
  // Docked at a place in the first row, it goes beside the first bar.
  CRect beside(a.right, a.top, a.right + CTestBar::LENGTH, a.bottom);
  // The rectangle starts at the first bar's right edge and on its top line, which selects the
  // first row instead of a new one.
  main_->DockControlBar(second, AFX_IDW_DOCKBAR_TOP, beside);
  second->GetWindowRect(b);
  EXPECT_EQ(b.TopLeft(), CPoint(a.right, a.top));
  CControlBar* top = main_->GetControlBar(AFX_IDW_DOCKBAR_TOP);
  CRect dock;
  top->GetWindowRect(dock);
  // The row that the second bar left is gone, so the height covers one bar's thickness and not
  // two.
  EXPECT_EQ(dock.Height(), CTestBar::THICKNESS + 1);

  // The last argument asks for the delayed form. Until the idle step in Pump, IsVisible already
  // gives the wanted state while IsWindowVisible still gives the real one.
  main_->ShowControlBar(first, FALSE, TRUE);
  EXPECT_TRUE(first->IsWindowVisible()) << "not before the next idle time";
  EXPECT_FALSE(first->IsVisible());
  Pump(true);
  EXPECT_FALSE(first->IsWindowVisible());
  // Without the delay the window is hidden before the call returns, so no Pump is needed. Both
  // bars are hidden from here on, which the height of 0 below depends on.
  main_->ShowControlBar(second, FALSE, FALSE);
  EXPECT_FALSE(second->IsWindowVisible());
  top->GetWindowRect(dock);
  EXPECT_EQ(dock.Height(), 0) << "a side with no bar showing takes no room";
}

TEST_F(Docking, TheFramesFloatingFrameClassIsUsed) {
  main_->EnableDocking(CBRS_ALIGN_ANY);
  // Set after EnableDocking, since the field holds CMiniDockFrameWnd once that call is done, and
  // before the float that has to use it.
  main_->m_pFloatingFrameClass = RUNTIME_CLASS(CTestFloatFrame);
  CTestBar* bar = MakeBar(0xE813);
  main_->FloatControlBar(bar, CPoint(100, 100), CBRS_ALIGN_LEFT);
  ASSERT_TRUE(bar->IsFloating());
  EXPECT_TRUE(bar->GetParentFrame()->IsKindOf(RUNTIME_CLASS(CTestFloatFrame)));
  // The alignment passed to FloatControlBar ends up on the dock bar inside the floating frame, and
  // it decides whether the bar lies flat or stands upright.
  EXPECT_EQ(bar->m_pDockBar->GetBarStyle() & CBRS_ALIGN_ANY, (DWORD)CBRS_ALIGN_LEFT);
  CRect rect;
  bar->GetWindowRect(rect);
  EXPECT_EQ(rect.Size(), CSize(CTestBar::THICKNESS, CTestBar::LENGTH)) << "floats upright";
}

TEST_F(Docking, PrintPreviewHidesTheBarsAndGivesBackThoseThatShowed) {
  main_->EnableDocking(CBRS_ALIGN_ANY);
  CTestBar* shown = MakeBar(0xE814);
  CTestBar* hidden = MakeBar(0xE815);
  main_->DockControlBar(shown, AFX_IDW_DOCKBAR_TOP);
  main_->DockControlBar(hidden, AFX_IDW_DOCKBAR_TOP);
  // One bar is hidden before the preview starts, so that leaving it by simply showing every bar
  // would fail the last check.
  main_->ShowControlBar(hidden, FALSE, FALSE);
  // The same state object goes to the call that enters the preview and to the one that leaves it.
  CPrintPreviewState state;
  EXPECT_TRUE(main_->OnSetPreviewMode(TRUE, &state));
  EXPECT_FALSE(shown->IsWindowVisible());
  EXPECT_FALSE(hidden->IsWindowVisible());
  EXPECT_TRUE(main_->OnSetPreviewMode(FALSE, &state));
  EXPECT_TRUE(shown->IsWindowVisible());
  EXPECT_FALSE(hidden->IsWindowVisible());
}

// The state saved puts each bar back where it was left: on its side at its place in the row,
// or floating at its frame's place in a column, shown or hidden.
TEST_F(Docking, TheBarStateBringsEachBarBackWhereItWasLeft) {
  main_->EnableDocking(CBRS_ALIGN_ANY);
  CTestBar* first = MakeBar(0xE816);
  CTestBar* second = MakeBar(0xE817);
  CTestBar* floating = MakeBar(0xE818);
  main_->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
  CRect a;
  first->GetWindowRect(a);
  // The rectangle begins at the first bar's bottom edge and keeps its left and right, so the
  // second bar joins the same column. The first bar must not move: its rectangle was taken before
  // this call and is compared again at the end.
  main_->DockControlBar(second, AFX_IDW_DOCKBAR_LEFT, CRect(a.left, a.bottom, a.right, a.bottom + 80));
  main_->FloatControlBar(floating, CPoint(300, 200), CBRS_ALIGN_LEFT);
  main_->ShowControlBar(floating, FALSE, FALSE);
  CRect b;
  second->GetWindowRect(b);
  main_->SaveBarState("Bars");

  // Elsewhere, then back.
  main_->DockControlBar(first, AFX_IDW_DOCKBAR_BOTTOM);
  // Every bar is now changed in side, place or visibility, so a load that did nothing would fail
  // the checks below.
  main_->FloatControlBar(second, CPoint(50, 60));
  main_->ShowControlBar(floating, TRUE, FALSE);
  main_->DockControlBar(floating, AFX_IDW_DOCKBAR_TOP);
  // The bars load one at a time and in this order, so the first bar is back in its column before
  // the second is placed below it.
  for (CTestBar* bar : {first, second, floating}) EXPECT_TRUE(main_->LoadBarState("Bars", bar));
  CRect now;
  first->GetWindowRect(now);
  EXPECT_EQ(first->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(now, a);
  ASSERT_FALSE(second->IsFloating());
  second->GetWindowRect(now);
  EXPECT_EQ(now, b) << "below the first bar in its row ";
  ASSERT_TRUE(floating->IsFloating());
  EXPECT_FALSE(floating->IsVisible());
  CFrameWnd* frame = floating->GetParentFrame();
  EXPECT_FALSE(frame->IsWindowVisible()) << "hidden with its bar";
  frame->GetWindowRect(now);
  EXPECT_EQ(now.TopLeft(), CPoint(300, 200));
  EXPECT_EQ(floating->m_pDockBar->GetBarStyle() & CBRS_ALIGN_ANY, (DWORD)CBRS_ALIGN_LEFT);
}

// A bar whose stored state is missing or damaged stays where it is.
TEST_F(Docking, AMissingOrDamagedBarStateLeavesTheBarWhereItIs) {
  main_->EnableDocking(CBRS_ALIGN_ANY);
  auto* bar = new CTestBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->CreateOn(main_, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE819, ID_VIEW_ONLY));
  // Only the horizontal sides are allowed, which is why this test does not use MakeBar: the stored
  // left side must be one that this bar refuses.
  bar->EnableDocking(CBRS_ORIENT_HORZ);
  // The id goes into the section name in decimal, so 0xE819 gives "Bars-Bar59417".
  const std::string section = "Bars-Bar" + std::to_string(0xE819);
  struct Case {
    const char* key;    // null: the whole section goes
    const char* value;  // null: the key goes
  };
  // A named string, because the table keeps only its c_str pointer and the text must live until
  // the loop ends.
  const std::string left = std::to_string(AFX_IDW_DOCKBAR_LEFT);
  const Case cases[] = {
      {nullptr, nullptr},
      {"DockBar", "1234"},          // no side
      {"DockBar", left.c_str()},    // a side the bar may not dock on
      {"X", "12abc"},               // no whole number
      {"Y", nullptr},
      {"Visible", "2"},
      {"X", "-5"},
  };
  // The bottom side is saved and the bar then moved to the top, so a load that wrongly took effect
  // would show as a bar at the bottom. Saving again in each round also renews what the round
  // before damaged, so each case has a single fault.
  for (const Case& c : cases) {
    main_->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
    main_->SaveBarState("Bars");
    WritePrivateProfileStringA(section.c_str(), c.key, c.value, profile_.c_str());
    main_->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_FALSE(main_->LoadBarState("Bars", bar)) << (c.key ? c.key : "section");
    EXPECT_EQ(bar->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
    EXPECT_TRUE(bar->IsVisible());
  }
  // Floating off the screen.
  main_->FloatControlBar(bar, CPoint(100, 100));
  main_->SaveBarState("Bars");
  // The screen width is the first X past the right edge of the primary screen: with a width of
  // 1920 the columns run from 0 to 1919.
  WritePrivateProfileStringA(section.c_str(), "X", std::to_string(GetSystemMetrics(SM_CXSCREEN)).c_str(),
                             profile_.c_str());
  main_->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
  EXPECT_FALSE(main_->LoadBarState("Bars", bar));
  EXPECT_FALSE(bar->IsFloating());
  // The state as saved loads.
  WritePrivateProfileStringA(section.c_str(), "X", "100", profile_.c_str());
  EXPECT_TRUE(main_->LoadBarState("Bars", bar));
  EXPECT_TRUE(bar->IsFloating());
}

}  // namespace
