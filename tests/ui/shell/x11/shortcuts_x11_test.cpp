// Keyboard shortcuts on an X server: Ctrl+N, given to the program's frame through the server,
// shows the new-image dialog, and Escape closes it again.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

TEST(ShortcutsX11, CtrlNOpensTheNewImageDialog) {
  const fs::path root = fs::path(testing::TempDir()) / "shortcuts";
  fs::remove_all(root);
  fs::create_directories(root / "config");
  const pid_t limner =
      StartTool({LIMNER_PROGRAM}, {"XDG_CONFIG_HOME=" + (root / "config").string(),
                                   "XDG_CACHE_HOME=" + (root / "cache").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
  EXPECT_EQ(RunTool({"xdotool", "key", "ctrl+n"}), 0);
  const unsigned long dialog = WaitForWindow("^New Image$");
  ASSERT_NE(dialog, 0u);
  EXPECT_TRUE(WaitForFocus(dialog)) << "the dialog has the keys";
  EXPECT_EQ(RunTool({"xdotool", "key", "Escape"}), 0);
  EXPECT_TRUE(WaitForFocus(frame)) << "back to the frame";
  EXPECT_TRUE(WindowsNamed("^New Image$", true).empty());
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
