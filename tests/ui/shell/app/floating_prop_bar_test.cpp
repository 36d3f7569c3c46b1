// The property bar floated into the screen's lower right corner stays on the screen when a tool
// with more controls is chosen: its frame moves left and up as it grows.
#include <gtest/gtest.h>

#include "document/tool_ids.h"
#include "platform/user/metrics.h"
#include "tests/ui/shell/app/prop_bar_fixture.h"
#include "ui/frame/frame_base.h"

namespace {

class FloatingPropBar : public PropBarTest {};

TEST_F(FloatingPropBar, GrowingInTheScreensCornerItStaysOnTheScreen) {
  CAppToolbar* bar = Bar();
  ASSERT_NE(bar, nullptr);
  if (!bar->IsWindowVisible()) MenuItem('V', 'R');
  ASSERT_TRUE(bar->IsWindowVisible());
  Select(TOOL_ZOOM);  // a short bar
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  // Floated (if it stands docked) to learn its frame's size, then into the corner.
  ASSERT_EQ(FrameFloatBar(bar->m_pDockSite, bar, 0, 0, CBRS_ALIGN_TOP), 1);
  CWnd* frame = bar->GetParentFrame();
  CRect before;
  frame->GetWindowRect(before);
  ASSERT_EQ(FrameFloatBar(bar->m_pDockSite, bar, work.right - before.Width() - 4,
                          work.bottom - before.Height() - 2, CBRS_ALIGN_TOP),
            1);
  frame->GetWindowRect(before);
  ASSERT_EQ(before.BottomRight(), CPoint(work.right - 4, work.bottom - 2));

  MenuItem('T', 'B');  // the paint brush, with its merge mode, nib and sliders
  ASSERT_EQ(bar->GetParentFrame(), frame);
  CRect after;
  frame->GetWindowRect(after);
  EXPECT_GT(after.Width(), before.Width());
  EXPECT_GT(after.Height(), before.Height());
  EXPECT_EQ(after.right, work.right);
  EXPECT_EQ(after.bottom, work.bottom);
  EXPECT_GE(after.left, work.left);
  EXPECT_GE(after.top, work.top);
}

}  // namespace
