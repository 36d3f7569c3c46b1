// The main frame's toolbars on an X server: `limner photo.png` shows the toolbox and the
// standard bar's New and Open as the headless run paints them (its goldens, byte for byte), a
// click on New opens the New Image dialog, the pointer resting on Open shows its tip, and the
// Image bar, shown from the Toolbars dialog, opens Canvas Size; the shape group's button held
// opens its flyout beside it, and the ellipse slid onto there becomes the button's tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/toolbar_strips.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int TIP_WIDTH = 34, TIP_HEIGHT = 18;  // the tip of Open, as the headless run shows it

// A button of the standard bar, from the frame window's corner: New is the first, Open the
// second, each 24 wide after the bar's 2-pixel inset.
POINT StandardButton(const RECT& frame, int index) {
  return {frame.left + FILE_STRIP.left + 2 + 24 * index + 12, frame.top + FILE_STRIP.top + 13};
}

// `limner photo.png` in a folder of its own; its frame window and rectangle once it is painted.
pid_t StartOnPhoto(const fs::path& root, unsigned long* window, RECT* frame) {
  const std::string photo = (road::FreshFolder(root) / "photo.png").string();
  if (!WritePhoto(photo, 320, 240)) return -1;
  const pid_t limner = road::Start(root, {photo});
  *window = limner > 0 ? WaitForFrame("^photo.png - Limner$") : 0;
  *frame = *window ? road::WindowRect(*window) : RECT{0, 0, 0, 0};
  return limner;
}

std::string WaitForStrip(int x, int y, int width, int height, const char* golden) {
  return road::WaitForGolden(x, y, width, height, "ui/frame", golden);
}

// The same for the strip `box`, given from the frame's corner.
std::string WaitForStrip(const RECT& frame, const RECT& box, const char* golden) {
  return WaitForStrip(frame.left + box.left, frame.top + box.top, box.right - box.left,
                      box.bottom - box.top, golden);
}

TEST(ToolbarsX11, BothBarsShowAsHeadlessAndNewOpensItsDialog) {
  RECT frame;
  unsigned long window = 0;
  const pid_t limner = StartOnPhoto(fs::path(testing::TempDir()) / "toolbars-bars", &window, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_GT(frame.right, frame.left);
  EXPECT_EQ(WaitForStrip(frame, TOOLBOX_STRIP, "frame_toolbars_toolbox"), "");
  EXPECT_EQ(WaitForStrip(frame, FILE_STRIP, "frame_toolbars_file"), "");
  ASSERT_EQ(road::Click(StandardButton(frame, 0)), 0);
  EXPECT_NE(road::WaitForFocusedWindow("^New Image$"), 0u);
  road::Keys({"Escape"});
  EXPECT_TRUE(road::WaitGone("^New Image$"));
  SendDeleteWindow(window);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(ToolbarsX11, RestingOnOpenShowsItsTip) {
  RECT frame;
  unsigned long window = 0;
  const pid_t limner = StartOnPhoto(fs::path(testing::TempDir()) / "toolbars-tip", &window, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_GT(frame.right, frame.left);
  const POINT open = StandardButton(frame, 1);
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(open.x - 3), std::to_string(open.y),
                     "mousemove", std::to_string(open.x), std::to_string(open.y)}), 0);
  EXPECT_EQ(WaitForStrip(open.x, open.y + TIP_BELOW_POINTER, TIP_WIDTH, TIP_HEIGHT,
                         "toolbar_tip_open_tip"), "");
  SendDeleteWindow(window);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

// The Image bar floats from where a bar first floats; its buttons, 24 wide after a 6-pixel
// inset, are the seven modes, a separator (7 wide), the six turns, a separator, Canvas Size.
TEST(ToolbarsX11, TheImageBarShownFromTheToolbarsDialogOpensCanvasSize) {
  RECT frame;
  unsigned long window = 0;
  const pid_t limner = StartOnPhoto(fs::path(testing::TempDir()) / "toolbars-image", &window, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_EQ(road::Keys({"alt+v", "t"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Toolbars$"), 0u);
  // Property Bar, Standard, Zoom, Image: the fourth entry checked, then OK.
  ASSERT_EQ(road::Keys({"Down", "Down", "Down", "space", "Return"}), 0);
  EXPECT_TRUE(road::WaitGone("^Toolbars$"));
  const unsigned long bar = WaitForWindow("^Image$");
  ASSERT_NE(bar, 0u);
  const RECT image = road::WindowRect(bar);
  ASSERT_EQ(road::Click({image.left + 6 + 13 * 24 + 2 * 7 + 12, image.top + 33}), 0);
  EXPECT_NE(road::WaitForFocusedWindow("^Canvas Size$"), 0u);
  road::Keys({"Escape"});
  EXPECT_TRUE(road::WaitGone("^Canvas Size$"));
  SendDeleteWindow(window);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(ToolbarsX11, HoldingTheShapeButtonOpensItsFlyoutAndTheEllipseSlidOntoStays) {
  RECT frame;
  unsigned long window = 0;
  const pid_t limner = StartOnPhoto(fs::path(testing::TempDir()) / "toolbars-flyout", &window, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_GT(frame.right, frame.left);
  const RECT& button = SHAPE_BUTTON_STRIP;
  const RECT& flyout = SHAPE_FLYOUT_STRIP;
  const int y = frame.top + (button.top + button.bottom) / 2;
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(frame.left + button.left + 8),
                     std::to_string(y), "mousedown", "1"}), 0);
  EXPECT_EQ(WaitForStrip(frame, flyout, "toolbox_shape_flyout"), "");
  // The fourth of the flyout's buttons, 24 wide after its 2-pixel inset.
  const int ellipse = frame.left + flyout.left + 2 + 3 * 24 + 12;
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(ellipse), std::to_string(y),
                     "mouseup", "1", "mousemove", "1", "1"}), 0);
  EXPECT_EQ(WaitForStrip(frame, button, "toolbox_shape_ellipse"), "");
  SendDeleteWindow(window);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
