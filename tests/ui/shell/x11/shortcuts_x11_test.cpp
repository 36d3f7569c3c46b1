// Keyboard shortcuts on an X server: Ctrl+N, given to the program's frame through the server,
// shows the new-image dialog, and Escape closes it again.
#include <gtest/gtest.h>

#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

TEST(ShortcutsX11, CtrlNOpensTheNewImageDialog) {
  const pid_t limner = Start(FreshRoot("shortcuts"), {});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
  EXPECT_EQ(Keys({"ctrl+n"}), 0);
  const unsigned long dialog = WaitForWindow("^New Image$");
  ASSERT_NE(dialog, 0u);
  EXPECT_TRUE(WaitForFocus(dialog)) << "the dialog has the keys";
  EXPECT_EQ(Keys({"Escape"}), 0);
  EXPECT_TRUE(WaitForFocus(frame)) << "back to the frame";
  EXPECT_TRUE(WindowsNamed("^New Image$", true).empty());
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
