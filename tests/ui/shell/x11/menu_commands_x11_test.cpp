// The Effects menu on an X server: with `limner bits.png` (a 1-bit image) open, Alt+C opens the
// menu, which the root window shows as the headless run does: every effect greyed, the
// sub-menus open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/effects_menu_place.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

TEST(MenuCommandsX11, TheEffectsMenuOfA1BitImageGreysEveryEffect) {
  const fs::path root = road::FreshRoot("menu-commands-x11");
  ASSERT_TRUE(WriteForegroundSettings(root / "config"));
  const std::string bits = (root / "bits.png").string();
  ASSERT_EQ(RunTool({"convert", "-size", "96x64", "pattern:checkerboard", "-colorspace", "gray",
                     "-type", "bilevel", "-define", "png:bit-depth=1", "-define",
                     "png:color-type=0", bits}),
            0);
  const pid_t limner = road::Start(root, {bits});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^bits.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame)) << "the frame has the keyboard";

  ASSERT_EQ(road::Keys({"alt+c"}), 0);
  const RECT at = road::WindowRect(frame);
  std::string compared = "the menu never showed";
  EXPECT_TRUE(ServerUntil([&] {
    Surface menu;
    if (!ReadScreen(at.left + EFFECTS_MENU_X, at.top + EFFECTS_MENU_Y, EFFECTS_MENU_WIDTH,
                    EFFECTS_MENU_HEIGHT, &menu))
      return false;
    compared = CompareGolden(menu, "ui/shell", "menu_effects_bits");
    return compared.empty();
  })) << compared;

  ASSERT_EQ(road::Keys({"Escape", "Escape"}), 0);
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
