// The main window's keys while the tool settings window has the keyboard: `limner white.png`, a
// paint brush stroke, then a click on the brush page's Grid check box, which keeps the focus in
// the settings window. Ctrl+Z there still undoes the stroke, and Alt+F there opens the main
// window's File menu: Save As writes the white image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 640, IMAGE_H = 480;
constexpr int SHOWN_W = 560, SHOWN_H = 270;
constexpr POINT FROM = {100, 240}, TO = {500, 240};
constexpr uint32_t WHITE = 0xFFFFFF;
// The settings window with the brush page, its Grid check box and the part of the page that
// the grid replaces, from the window's top left corner (as the headless panel draws it,
// tests/data/tools/settings/rollup_12015_brush.png).
constexpr int PANEL_W = 208, PANEL_H = 235;
constexpr POINT GRID_BOX = {160, 78};
constexpr RECT NIB_PART = {16, 94, 192, 162};

TEST(SettingsKeysX11, CtrlZAndTheMenusWorkAfterAClickOnASettingsButton) {
  const fs::path root = FreshRoot("settings-keys");
  ASSERT_TRUE(WriteSolid(root / "white.png", IMAGE_W, IMAGE_H, "white"));
  ImageRun run;
  ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &run));
  const POINT image = run.image;
  ASSERT_EQ(Keys({"alt+t", "b"}), 0);
  ASSERT_EQ(DragAcross({image.x + FROM.x, image.y + FROM.y}, {image.x + TO.x, image.y + TO.y}, 20),
            0);
  auto column = [&](Surface* out) { return ReadScreen(image.x + 300, image.y, 1, SHOWN_H, out); };
  Surface shown;
  ASSERT_TRUE(ServerUntil([&] { return column(&shown) && Dark(SurfaceRow(shown, FROM.y)[0]); }))
      << "no stroke";

  ASSERT_EQ(Keys({"alt+v", "e"}), 0);
  const unsigned long window = WaitForWindow("^Tool Settings$");
  ASSERT_NE(window, 0u);
  RECT panel = {};
  ASSERT_TRUE(ServerUntil([&] {
    panel = WindowRect(window);
    return panel.right - panel.left == PANEL_W && panel.bottom - panel.top == PANEL_H;
  }));
  auto nibPart = [&](Surface* out) {
    return ReadScreen(panel.left + NIB_PART.left, panel.top + NIB_PART.top,
                      NIB_PART.right - NIB_PART.left, NIB_PART.bottom - NIB_PART.top, out);
  };
  Surface nib, now;
  ASSERT_TRUE(nibPart(&nib));
  ASSERT_EQ(Click({panel.left + GRID_BOX.x, panel.top + GRID_BOX.y}), 0);
  ASSERT_TRUE(ServerUntil([&] { return nibPart(&now) && !SamePixels(now, nib); }))
      << "the page shows no grid";

  // The keys after the click, taken in their order.
  ASSERT_EQ(Keys({"ctrl+z"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return column(&shown) && SurfaceRow(shown, FROM.y)[0] == WHITE; }))
      << "the stroke stays";
  const std::string saved = (root / "undone.png").string();
  ASSERT_TRUE(SaveAsByKeys(saved, "undone.png"));
  const std::vector<uint32_t> file = FilePixels(saved, IMAGE_W, IMAGE_H);
  ASSERT_EQ(file.size(), size_t(IMAGE_W) * IMAGE_H);
  long white = 0;
  for (uint32_t p : file) white += p == WHITE;
  EXPECT_EQ(white, long(file.size()));
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
