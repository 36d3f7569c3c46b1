// A floating toolbar's frame on the work area: one that grows where it stands moves left and up
// to stay inside, and a move leaves at least 10 pixels of it on the work area.
#include <gtest/gtest.h>

#include "platform/user/metrics.h"
#include "tests/framework/doc/doc_fixture.h"
#include "tests/ui/frame/frame_base_fixture.h"
#include "ui/frame/float_frames.h"
#include "ui/frame/frame_base.h"

namespace {

// A bar of the size it is given.
class CSizedBar : public CTestBar {
 public:
  CSize CalcFixedLayout(BOOL, BOOL) override { return size; }
  CSize size = {LENGTH, THICKNESS};
};

class FloatFrameReach : public FrameBaseTest {
 protected:
  void SetUp() override {
    FrameBaseTest::SetUp();
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_, 0));
    bar_ = new CSizedBar;
    bar_->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar_->CreateOn(base_, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE816, ID_VIEW_ONLY));
    bar_->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_EQ(FrameFloatBar(base_, bar_, 300, 300, CBRS_ALIGN_TOP), 1);
    frame_ = bar_->GetParentFrame();
    ASSERT_TRUE(frame_->IsKindOf(RUNTIME_CLASS(CToolbarFloatFrame)));
    const CRect r = Rect();
    border_ = {r.Width() - CTestBar::LENGTH, r.Height() - CTestBar::THICKNESS};
  }
  CRect Rect() {
    CRect r;
    frame_->GetWindowRect(r);
    return r;
  }
  // The frame around a bar of `size`: its width and height.
  CSize Around(CSize size) { return size + border_; }
  // The bar at `size`, its frame fitted to it as a bar's new layout fits it.
  void Fit(CSize size) {
    bar_->size = size;
    frame_->RecalcLayout();
  }
  void MoveTo(CPoint p) { frame_->SetWindowPos(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }

  RECT work_ = {};
  CSizedBar* bar_ = nullptr;
  CFrameWnd* frame_ = nullptr;
  CSize border_;
};

TEST_F(FloatFrameReach, AFrameGrowingWhereItStandsMovesBackOntoTheWorkArea) {
  const CSize small(CTestBar::LENGTH, CTestBar::THICKNESS), wide(180, small.cy),
      tall(small.cx, 74);
  const int w = work_.right, h = work_.bottom;
  const struct {
    const char* name;
    CPoint start;
    CSize grown;
    CPoint expect;
  } cases[] = {
      {"past the right edge", {w - 4 - Around(small).cx, 300}, wide, {w - Around(wide).cx, 300}},
      {"past the bottom", {300, h - 4 - Around(small).cy}, tall, {300, h - Around(tall).cy}},
      {"wider than the work area", {w - 4 - Around(small).cx, 300}, {w + 4 - border_.cx, small.cy},
       {work_.left, 300}},
      // A frame the user left standing out stands out no further.
      {"out already", {w + 30 - Around(small).cx, 300}, wide, {w + 30 - Around(wide).cx, 300}},
      {"shrinking", {w - 4 - Around(small).cx, 300}, {40, small.cy},
       {w - 4 - Around(small).cx, 300}},
  };
  for (const auto& c : cases) {
    Fit(small);
    MoveTo(c.start);
    ASSERT_EQ(Rect().TopLeft(), c.start) << c.name;
    Fit(c.grown);
    EXPECT_EQ(Rect().TopLeft(), c.expect) << c.name;
    EXPECT_EQ(Rect().Size(), Around(c.grown)) << c.name << ": never shrunk";
  }
}

TEST_F(FloatFrameReach, AMoveLeavesTenPixelsOnTheWorkArea) {
  const CSize size = Around({CTestBar::LENGTH, CTestBar::THICKNESS});
  const int w = work_.right, h = work_.bottom;
  const struct {
    const char* name;
    CPoint to;
    CPoint expect;
  } cases[] = {
      {"past the right edge", {w - 3, 300}, {w - 10, 300}},
      {"past the left edge", {-size.cx - 50, 300}, {10 - size.cx, 300}},
      {"above the top", {300, -size.cy - 50}, {300, 10 - size.cy}},
      {"below the bottom", {300, h + 40}, {300, h - 10}},
      {"inside", {w - 200, 300}, {w - 200, 300}},
  };
  for (const auto& c : cases) {
    MoveTo({300, 300});
    MoveTo(c.to);
    EXPECT_EQ(Rect().TopLeft(), c.expect) << c.name;
    EXPECT_EQ(Rect().Size(), size) << c.name;
  }
}

}  // namespace
