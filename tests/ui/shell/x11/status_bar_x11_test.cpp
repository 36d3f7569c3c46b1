// The status bar on an X server: while a large picture opens it shows the progress pane, then
// the idle bar; a right click on it opens its menu, and Two Rows makes it two rows high; each as
// the headless run paints it (its golden, byte for byte).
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

// The bar's left end read back at each event of the server, the frame's place read again each
// time (start-up may still move it): empty once it matches the golden.
std::string WaitForBarStrip(unsigned long window, const char* golden) {
  std::string compared = "never read";
  ServerUntil([&] {
    const RECT frame = WindowRect(window);
    Surface strip;
    if (!ReadScreen(frame.left + STATUS_STRIP_LEFT, frame.bottom - STATUS_STRIP_UP,
                    STATUS_STRIP_WIDTH, STATUS_STRIP_HEIGHT, &strip))
      return false;
    compared = CompareGolden(strip, "ui/shell", golden);
    return compared.empty();
  });
  return compared;
}

TEST(StatusBarX11, WhileALargePictureOpensTheBarShowsTheProgressPaneThenTheIdleBar) {
  const fs::path root = FreshRoot("status-progress");
  const fs::path big = root / "big.png";
  // Sixteen bits a channel, so that the pane shows for a good many of the server's events.
  ASSERT_TRUE(WriteNoise(big, 6000, 4000, 16));
  const pid_t limner = Start(root, {big.string()});
  ASSERT_GT(limner, 0);
  // The frame bears the file's name while start-up reads it.
  const unsigned long window = WaitForWindow("^big.png - Limner$");
  ASSERT_NE(window, 0u);
  EXPECT_EQ(WaitForBarStrip(window, "status_bar_progress"), "");
  EXPECT_EQ(WaitForBarStrip(window, "status_bar_idle"), "");
  EXPECT_EQ(WaitForFrame("^big.png - Limner$"), window) << "start-up through";
  SendDeleteWindow(window);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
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
