// A floating toolbar's frame resized by its edges: the toolbar takes whole rows of its buttons
// (the frame is the layout's size, not the pointer's), a corner acts as its nearer edge, Esc and
// the right button leave all as it was, and the frame keeps in reach on the work area. The input
// is queued on the headless display before the press is taken, so that the resize's own loop
// takes what follows the press.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "foundation/ui/ui_kit.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/float_frames.h"
#include "ui/frame/toolbars/toolbar_desc.h"

namespace {

constexpr int BUTTONS = 12;

class ToolbarFrameResize : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    HeadlessClockStart(100000);
    if (UiKitHalftoneBrush() == 0) UiKitMakeHalftoneBrush();
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_, 0));
    bar_ = MakeBar(std::vector<int>(BUTTONS, CMD_A));
    ASSERT_NE(bar_, nullptr);
    ASSERT_EQ(FrameFloatBar(frame_, bar_, 200, 200, CBRS_ALIGN_TOP), 1);
    Pump();
    floating_ = dynamic_cast<CToolbarFloatFrame*>(bar_->GetParentFrame());
    ASSERT_NE(floating_, nullptr);
    RECT r;
    Item(bar_, 0)->GetRect(&r, SIDE_FLOATING);
    button_ = {r.right - r.left, r.bottom - r.top};
    const CRect w = Window(), c = Client();
    border_ = {w.Width() - c.Width(), w.Height() - c.Height()};
  }
  void TearDown() override {
    HeadlessClockStop();
    ToolbarTest::TearDown();
  }

  CRect Window() const {
    CRect r;
    floating_->GetWindowRect(r);
    return r;
  }
  CRect Client() const {
    CRect r;
    floating_->GetClientRect(r);
    floating_->ClientToScreen(r);
    return r;
  }
  // The client size of the frame whose toolbar holds `perRow` buttons a row.
  CSize ClientFor(int perRow) const {
    const int rows = (BUTTONS + perRow - 1) / perRow;
    return {2 * BAR_ITEM_INSET + 2 * bar_->marginX + perRow * button_.cx,
            2 * BAR_ITEM_INSET + 2 * bar_->marginY + rows * button_.cy};
  }
  // The buttons of the toolbar's first row and the number of rows.
  CSize Rows() const {
    std::set<int> tops;
    int first = 0;
    for (int i = 0; i < BUTTONS; ++i) {
      RECT r;
      Item(bar_, i)->GetRect(&r, SIDE_OWN);
      tops.insert(r.top);
      if (tops.size() == 1) ++first;
    }
    return {first, int(tops.size())};
  }
  // The toolbar laid out `perRow` buttons a row, its frame at `at`.
  void Start(int perRow, POINT at) {
    bar_->SetFloatWidth(ClientFor(perRow).cx - 2 * BAR_ITEM_INSET);
    floating_->RecalcLayout();
    floating_->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    ASSERT_EQ(Rows().cx, perRow);
    ASSERT_EQ(Client().Size(), ClientFor(perRow));
  }
  // A press at `from`, moves to the offsets `path` from it, then `between` (keys or the right
  // button) and the release.
  void Drag(POINT from, const std::vector<SIZE>& path, void (*between)() = nullptr) {
    HeadlessClockAdvance(1000);
    HeadlessMouseMove(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    // Moves that follow each other are taken as one: a Shift press keeps them apart.
    for (SIZE by : path) HeadlessMouseMove(from.x + by.cx, from.y + by.cy), HeadlessPress(VK_SHIFT);
    if (between) between();
    HeadlessButton(BB_LEFT, false);
    Pump();
  }
  // The middle of the frame's sides.
  POINT Right() const { return {Window().right - 1, Window().CenterPoint().y}; }
  POINT Left() const { return {Window().left, Window().CenterPoint().y}; }
  POINT Top() const { return {Window().CenterPoint().x, Window().top}; }
  POINT Bottom() const { return {Window().CenterPoint().x, Window().bottom - 1}; }

  CToolbarFloatFrame* floating_ = nullptr;
  CAppToolbar* bar_ = nullptr;
  RECT work_ = {};
  CSize button_, border_;
};

TEST_F(ToolbarFrameResize, AnEdgeDragGivesTheBarWholeRowsOfItsButtons) {
  enum Edge { RIGHT, LEFT, TOP, BOTTOM, CORNER_NEAR_RIGHT, CORNER_NEAR_BOTTOM };
  const int w = 24, h = 22;  // the standard button
  struct Case {
    const char* name;
    int startPerRow;
    Edge edge;
    std::vector<SIZE> path;
    int perRow;
  };
  const Case cases[] = {
      // Half the width, a little either way: two rows of six.
      {"right edge to half the width", 12, RIGHT, {{-6 * w + 5, 0}}, 6},
      {"right edge a little past half", 12, RIGHT, {{-6 * w + 20, 0}}, 6},
      // Five a row take three rows, as four do: the narrowest of the same height.
      {"right edge just before half", 12, RIGHT, {{-6 * w - 5, 0}}, 4},
      {"right edge out to one row", 6, RIGHT, {{6 * w + 3, 0}}, 12},
      {"left edge to half the width", 12, LEFT, {{6 * w - 5, 0}}, 6},
      // Eleven a row take two rows, as six do; a pixel more than twelve takes one. The right
      // side stays where it was through both steps.
      {"left edge out by two steps", 6, LEFT, {{-6 * w + 3, 0}, {-6 * w - 1, 0}}, 12},
      // Taller: the narrowest rows that fit the height; lower: one row at most.
      {"bottom edge down a row and a half", 12, BOTTOM, {{0, h + h / 2}}, 6},
      {"bottom edge up a row", 6, BOTTOM, {{0, -h}}, 12},
      {"top edge up two rows", 12, TOP, {{0, -2 * h - 5}}, 4},
      // Three rows 5 pixels lower than the pointer, then a fourth row's height from the bottom.
      {"top edge up by two steps", 12, TOP, {{0, -2 * h - 5}, {0, -3 * h - 1}}, 3},
      {"corner nearer the right edge", 12, CORNER_NEAR_RIGHT, {{-6 * w + 5, 30}}, 6},
      {"corner nearer the bottom", 12, CORNER_NEAR_BOTTOM, {{-6 * w + 5, h + h / 2}}, 6},
  };
  ASSERT_EQ(button_, CSize(w, h));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.startPerRow, {200, 300});
    const CRect before = Window(), wr = before;
    const POINT from = c.edge == RIGHT                ? Right()
                       : c.edge == LEFT               ? Left()
                       : c.edge == TOP                ? Top()
                       : c.edge == BOTTOM             ? Bottom()
                       : c.edge == CORNER_NEAR_RIGHT  ? POINT{wr.right - 1, wr.bottom - 3}
                                                      : POINT{wr.right - 3, wr.bottom - 1};
    Drag(from, c.path);
    EXPECT_EQ(Rows().cx, c.perRow);
    EXPECT_EQ(Client().Size(), ClientFor(c.perRow));
    EXPECT_EQ(Window().Size(), ClientFor(c.perRow) + border_);
    EXPECT_EQ(GetCapture(), HWND(0));
    // The opposite side stays where it was.
    const CRect after = Window();
    if (c.edge == LEFT) EXPECT_EQ(after.right, before.right);
    else EXPECT_EQ(after.left, before.left);
    if (c.edge == TOP) EXPECT_EQ(after.bottom, before.bottom);
    else EXPECT_EQ(after.top, before.top);
  }
}

TEST_F(ToolbarFrameResize, EscOrTheRightButtonLeaveTheFrameAsItWas) {
  struct Case {
    const char* name;
    void (*between)();
    bool applied;
  };
  const Case cases[] = {
      {"released", nullptr, true},
      {"Esc", [] { HeadlessPress(VK_ESCAPE); }, false},
      {"right button", [] { HeadlessButton(BB_RIGHT, true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(12, {200, 300});
    const CRect before = Window();
    const int width = bar_->floatWidthLimit;
    floating_->SetActiveWindow();  // as the press makes it
    Pump();
    Surface shown, now;
    ASSERT_TRUE(HeadlessScreenshot(&shown));
    Drag(Right(), {{-6 * button_.cx + 5, 0}}, c.between);
    // The right button let go away from every window.
    HeadlessMouseMove(work_.right - 2, work_.bottom - 2);
    HeadlessButton(BB_RIGHT, false);
    Pump();
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(Rows().cx, c.applied ? 6 : 12);
    if (c.applied) continue;
    EXPECT_EQ(Window(), before);
    EXPECT_EQ(bar_->floatWidthLimit, width);
    ASSERT_TRUE(HeadlessScreenshot(&now));
    ASSERT_EQ(now.width, shown.width);
    for (int y = 0; y < now.height; ++y)
      ASSERT_EQ(memcmp(SurfaceRow(now, y), SurfaceRow(shown, y), size_t(now.width) * 4), 0)
          << "nothing left drawn: row " << y;
  }
}

TEST_F(ToolbarFrameResize, TheFrameKeepsInReachOfTheWorkArea) {
  // Grown to one row against the right side of the work area, it moves back onto it.
  Start(6, {work_.right - 4 - ClientFor(6).cx - border_.cx, 300});
  Drag(Bottom(), {{0, -button_.cy}});
  EXPECT_EQ(Rows().cx, 12);
  EXPECT_EQ(Window().right, work_.right);
  EXPECT_EQ(Window().Size(), ClientFor(12) + border_);
  // Low on the work area, a step that leaves nothing of the frame 10 pixels inside it is not
  // taken.
  Start(6, {300, work_.bottom - 10});
  const CRect low = Window();
  Drag(Top(), {{0, button_.cy}});
  EXPECT_EQ(Rows().cx, 6);
  EXPECT_EQ(Window(), low);
}

TEST_F(ToolbarFrameResize, ACaptionDoubleClickDocksTheBarWhereItStood) {
  CRect w = Window();
  POINT caption = {w.CenterPoint().x, w.top};
  while (caption.y < w.bottom &&
         floating_->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)) != HTCAPTION)
    ++caption.y;
  ASSERT_LT(caption.y, w.bottom) << "the frame has a caption";
  floating_->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(caption.x, caption.y));
  Pump();
  ASSERT_FALSE(bar_->IsFloating());
  EXPECT_EQ(bar_->m_pDockBar->GetDlgCtrlID(), int(DockBarOfSide(SIDE_TOP)));
}

}  // namespace
