// The tool settings roll-up on an X server: View > Tool Settings opens it, it follows the
// current tool (the hand shows as the headless run paints it), and it comes back where it was
// moved to, after a close and after the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

// Where the window is moved: a place the placement store, which scales to 640 x 480, keeps
// exactly on the 1280 x 1024 screen.
constexpr int MOVED_X = 480, MOVED_Y = 320;
constexpr int HAND_ITEM = 12;  // Tools > Hand, below the first item

// `limner white.png` in `root`; its frame once painted and focused.
pid_t StartOnWhite(const fs::path& root, unsigned long* frame) {
  const pid_t limner = road::Start(root, {(root / "white.png").string()});
  *frame = limner > 0 ? WaitForFrame("^white.png - Limner$") : 0;
  // The menu keys go to the focused window: to the frame once it has the focus.
  if (*frame != 0 && !WaitForFocus(*frame)) *frame = 0;
  return limner;
}

// View > Tool Settings by keys.
unsigned long OpenToolSettings() {
  road::Keys({"alt+v", "e"});
  return WaitForWindow("^Tool Settings$");
}

bool WaitAt(unsigned long window, int x, int y) {
  return ServerUntil([&] {
    const RECT r = road::WindowRect(window);
    return r.left == x && r.top == y;
  });
}

TEST(ToolSettingsX11, OpensFollowsTheToolAndKeepsItsPlace) {
  const fs::path root = road::FreshRoot("tool-settings");
  ASSERT_TRUE(road::WriteSolid(root / "white.png", 200, 150, "white"));
  unsigned long frame = 0;
  pid_t limner = StartOnWhite(root, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_NE(frame, 0u);

  // 1, 2: opened by keys, then the hand tool chosen from the Tools menu by the arrows.
  unsigned long window = OpenToolSettings();
  ASSERT_NE(window, 0u);
  std::vector<std::string> keys = {"alt+t"};
  for (int i = 0; i < HAND_ITEM; ++i) keys.push_back("Down");
  keys.push_back("Return");
  road::Keys(keys);
  // The window takes the hand's size as it takes its page.
  EXPECT_EQ(road::WaitForWindowGolden(window, "ui/frame", "rollup_12015_hand"), "");

  // 3: moved, closed by the window manager's close, opened again where it was left.
  ASSERT_EQ(RunTool({"xdotool", "windowmove", std::to_string(window), std::to_string(MOVED_X),
                     std::to_string(MOVED_Y)}),
            0);
  ASSERT_TRUE(WaitAt(window, MOVED_X, MOVED_Y));
  SendDeleteWindow(window);
  ASSERT_TRUE(road::WaitGone("^Tool Settings$"));
  window = OpenToolSettings();
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(WaitAt(window, MOVED_X, MOVED_Y));

  // 4: the next start opens it there too.
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
  limner = StartOnWhite(root, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_NE(frame, 0u);
  window = OpenToolSettings();
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(WaitAt(window, MOVED_X, MOVED_Y));
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
