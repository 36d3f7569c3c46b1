// The progress control: what its messages answer, the position held to the range, and the
// classic look of its blocks.
#include <gtest/gtest.h>

#include "platform/comctl/progress.h"
#include "platform/user/paint.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

class Progress : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    ASSERT_TRUE(ProgressRegisterClass());
    bar = Make(PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 150, 12, 13);
    ASSERT_NE(bar, HWND(0));
  }
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return SendMessageA(bar, message, wParam, lParam);
  }
  HWND bar = 0;
};

TEST_F(Progress, MessagesAnswerWhatWasBeforeAndThePositionStaysInTheRange) {
  EXPECT_EQ(Send(PBM_SETRANGE, 0, MAKELONG(0, 200)), MAKELONG(0, 100)) << "0 to 100 at first";
  EXPECT_EQ(Send(PBM_SETPOS, 40), 0);
  EXPECT_EQ(Send(PBM_SETPOS, 70), 40);
  EXPECT_EQ(Send(PBM_DELTAPOS, 5), 70);
  EXPECT_EQ(Send(PBM_GETPOS, 0), 75);
  EXPECT_EQ(Send(PBM_SETPOS, 900), 75);
  EXPECT_EQ(Send(PBM_GETPOS, 0), 200) << "held to the high end";
  // A reversed range holds the position between its ends too; a narrower one pulls it in.
  EXPECT_EQ(Send(PBM_SETRANGE, 0, MAKELONG(100, 0)), MAKELONG(0, 200));
  EXPECT_EQ(Send(PBM_GETPOS, 0), 100);
  EXPECT_EQ(Send(PBM_SETPOS, WPARAM(-5)), 100);
  EXPECT_EQ(Send(PBM_GETPOS, 0), 0);
}

TEST_F(Progress, GoldenBlocksFillFromTheLeft) {
  Send(PBM_SETPOS, 40);
  UpdateWindow(bar);
  EXPECT_EQ(CompareWindowGolden(bar, "progress_40"), "");
}

}  // namespace
