// The status bar on an X server: a right click on it opens its menu, and Two Rows makes it two
// rows high as the headless run paints it (its golden, byte for byte).
#include <gtest/gtest.h>

#include "tests/platform/user/golden.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/status_strip.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

std::string WaitForStrip(int x, int y, int width, int height, const char* golden) {
  return WaitForGolden(x, y, width, height, "ui/shell", golden);
}

TEST(StatusBarX11, ARightClickOpensTheBarsMenuAndTwoRowsMakeItTwoRowsHigh) {
  const fs::path root = FreshRoot("status-rows");
  const fs::path photo = root / "photo.png";
  ASSERT_TRUE(WritePhoto(photo.string(), 320, 240));
  const pid_t limner = Start(root, {photo.string()});
  ASSERT_GT(limner, 0);
  const unsigned long window = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(window, 0u);
  const RECT frame = WindowRect(window);
  const int left = frame.left + STATUS_STRIP_LEFT;
  ASSERT_EQ(WaitForStrip(left, frame.bottom - STATUS_STRIP_UP, STATUS_STRIP_WIDTH,
                         STATUS_STRIP_HEIGHT, "status_bar_idle"), "");
  ASSERT_EQ(Click({left + 40, frame.bottom - STATUS_STRIP_UP + 5}, 3), 0);
  ASSERT_TRUE(ServerUntil(PopUpShown)) << "the bar's menu";
  ASSERT_EQ(Keys({"w"}), 0);
  EXPECT_EQ(WaitForStrip(left, frame.bottom - STATUS_TWO_ROWS_UP, STATUS_STRIP_WIDTH,
                         STATUS_TWO_ROWS_HEIGHT, "status_bar_two_rows"), "");
  SendDeleteWindow(window);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
