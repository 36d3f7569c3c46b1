// Palette bars docked and floated by their own drag, their floating frame's corners, caption
// and borders, and the floating frames the program makes for its toolbars.
#include <gtest/gtest.h>

#include "framework/wnd/menu.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/float_frames.h"
#include "ui/frame/palette_bar.h"

namespace {

// A palette of fixed shapes that notes the client rectangles its floating frame offers.
class CTestPalette : public CPaletteBar {
 public:
  CSize CalcVertSize() override { return CSize(30, 100); }
  CSize CalcHorzSize() override { return CSize(100, 30); }
  CSize CalcFloatSize(BOOL) override { return CSize(client.Width(), client.Height()); }
  void AdjustFloatClient(RECT* rect, BOOL commit) override {
    if (rect->bottom - rect->top < 20) rect->bottom = rect->top + 20;
    if (!commit) client = CRect(0, 0, rect->right - rect->left, rect->bottom - rect->top);
  }
  CRect client = CRect(0, 0, 100, 40);
};

class FlyoutTestBar : public CAppToolbar {
 public:
  bool IsFlyoutBar() const override { return true; }
};

class PaletteBar : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    HeadlessClockStart(100000);
    bar_ = new CTestPalette;
    bar_->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar_->Create(frame_, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE900));
    bar_->EnableDocking(CBRS_ALIGN_ANY);
    bar_->dockSiteFrame = frame_;
    bar_->holdFrameHidden = 0;
    bar_->DockAt(0xE81B, nullptr);
    frame_->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    HeadlessClockStop();
    ToolbarTest::TearDown();
  }
  RECT Client() {
    RECT r;
    frame_->GetClientRect(&r);
    frame_->ClientToScreen(&r);
    return r;
  }
  // A press on the palette, a move and the release, queued before the press is taken.
  void Drag(POINT to) {
    POINT from = {5, 5};
    bar_->ClientToScreen(&from);
    HeadlessClockAdvance(1000);
    HeadlessMouseMove(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    HeadlessMouseMove(to.x, to.y);
    HeadlessButton(BB_LEFT, false);
    Pump();
  }

  CTestPalette* bar_ = nullptr;
};

TEST_F(PaletteBar, DocksOnlyWhereThePointerTouchesAnOuterEdge) {
  const RECT c = Client();
  const int middleY = (c.top + c.bottom) / 2;
  struct Case {
    const char* name;
    POINT to;
    UINT dockId;  // 0: floating
  };
  const Case cases[] = {
      {"middle", {(c.left + c.right) / 2, middleY}, 0},
      {"near the left edge", {c.left + 10, middleY}, 0xE81C},
      {"inside the frame beside the left edge", {c.left + 40, middleY}, 0},
      {"near the right edge", {c.right - 12, middleY + 20}, 0xE81D},
      // The top dock bar holds the palette; its inner part is no target.
      {"inside the top dock bar", {(c.left + c.right) / 2 + 30, c.top + 20}, 0},
      {"on the top edge", {(c.left + c.right) / 2, c.top - 4}, 0xE81B},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Drag(k.to);
    EXPECT_FALSE(bar_->dragging);
    EXPECT_EQ(GetCapture(), HWND(0));
    if (k.dockId == 0) {
      EXPECT_TRUE(bar_->IsFloating());
    } else {
      ASSERT_FALSE(bar_->IsFloating());
      EXPECT_EQ(UINT(bar_->m_pDockBar->GetDlgCtrlID()), k.dockId);
      EXPECT_EQ(bar_->dockId, k.dockId);
    }
  }
}

TEST_F(PaletteBar, ItsFloatingFrameResizesByTheNearerEdgeAndDocksBackOnACaptionDoubleClick) {
  bar_->FloatAt(200, 200, CBRS_ALIGN_TOP);
  Pump();
  ASSERT_TRUE(bar_->IsFloating());
  auto* floating = dynamic_cast<CBarFloatFrame*>(bar_->GetParentFrame());
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->IsWindowVisible());
  EXPECT_EQ(floating->GetStyle() & 0x800, 0u);
  CRect w;
  floating->GetWindowRect(w);
  struct Case {
    POINT at;
    LRESULT hit;
  };
  const Case corners[] = {
      {{w.right - 2, w.bottom - 1}, HTBOTTOM},  // nearer the bottom edge
      {{w.right - 1, w.bottom - 3}, HTRIGHT},
      {{w.right - 2, w.bottom - 2}, HTBOTTOM},  // a tie: the bottom edge
      {{w.left + 1, w.top + 1}, HTTOP},
      {{w.left, w.top + 2}, HTLEFT},
  };
  for (const Case& c : corners)
    EXPECT_EQ(floating->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit)
        << c.at.x << ", " << c.at.y;

  // The bottom-right corner nearer the bottom: only the height changes; below the bar's
  // least height it stops there.
  struct Resize {
    int down;
    int height;  // 0: the frame's client height and `down`
  };
  for (const Resize r : {Resize{25, 0}, Resize{-200, 20}}) {
    SCOPED_TRACE(r.down);
    CRect inside;
    floating->GetClientRect(inside);
    const POINT from = {w.right - 2, w.bottom - 1};
    HeadlessClockAdvance(1000);
    HeadlessMouseMove(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    HeadlessMouseMove(from.x, from.y + r.down);
    HeadlessButton(BB_LEFT, false);
    Pump();
    EXPECT_EQ(bar_->client.Width(), inside.Width());
    EXPECT_EQ(bar_->client.Height(), r.height ? r.height : inside.Height() + r.down);
    EXPECT_EQ(GetCapture(), HWND(0));
    floating->GetWindowRect(w);
  }

  // A caption double click docks the bar where it last stood.
  floating->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(w.left + 20, w.top + 5));
  Pump();
  ASSERT_FALSE(bar_->IsFloating());
  EXPECT_EQ(bar_->m_pDockBar->GetDlgCtrlID(), 0xE81B);
}

// A top edge held at the bar's least height on the way keeps the bottom where it was: the next
// step measures from it.
TEST_F(PaletteBar, ItsFloatingFramesTopEdgeMovesAloneThroughItsSteps) {
  bar_->FloatAt(200, 200, CBRS_ALIGN_TOP);
  Pump();
  CWnd* floating = bar_->GetParentFrame();
  CRect w, inside;
  floating->GetWindowRect(w);
  floating->GetClientRect(inside);
  const POINT from = {w.CenterPoint().x, w.top};
  HeadlessClockAdvance(1000);
  HeadlessMouseMove(from.x, from.y);
  HeadlessButton(BB_LEFT, true);
  HeadlessMouseMove(from.x, from.y + inside.Height());  // held at 20
  HeadlessPress(VK_SHIFT);  // keeps the moves apart
  HeadlessMouseMove(from.x, from.y + 10);
  HeadlessButton(BB_LEFT, false);
  Pump();
  EXPECT_EQ(bar_->client.Height(), inside.Height() - 10);
  CRect after;
  floating->GetWindowRect(after);
  EXPECT_EQ(after.bottom, w.bottom);
}

TEST_F(PaletteBar, AHeldFrameStaysHidden) {
  bar_->holdFrameHidden = 1;
  bar_->FloatAt(200, 200, CBRS_ALIGN_TOP);
  Pump();
  ASSERT_TRUE(bar_->IsFloating());
  EXPECT_FALSE(bar_->GetParentFrame()->IsWindowVisible());
}

TEST_F(PaletteBar, ToolbarFramesHaveCaptionsByTheSettingAndFlyoutFramesNone) {
  CAppToolbar plain;
  FlyoutTestBar flyout;
  struct Case {
    CAppToolbar* bar;
    int captions;
    bool caption;
    bool systemMenu;
  };
  const Case cases[] = {
      {&plain, 1, true, true}, {&plain, 0, false, true}, {&flyout, 1, false, false}};
  const int saved = g_floatingCaptions;
  for (const Case& c : cases) {
    g_floatingCaptions = c.captions;
    CToolbarFloatFrame* floating = frame_->CreateToolbarFloatFrame(c.bar, CBRS_ALIGN_LEFT);
    ASSERT_NE(floating, nullptr);
    const DWORD style = floating->GetStyle();
    EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, c.caption);
    EXPECT_EQ((style & WS_SYSMENU) != 0, c.systemMenu);
    EXPECT_TRUE(floating->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(floating->m_wndDockBar.GetBarStyle() & CBRS_ALIGN_LEFT);
    if (c.systemMenu) {
      EXPECT_EQ(GetMenuState(::GetSystemMenu(floating->m_hWnd, FALSE), SC_SIZE, MF_BYCOMMAND),
                UINT(-1));
    }
    floating->DestroyWindow();
  }
  g_floatingCaptions = saved;
}

}  // namespace
