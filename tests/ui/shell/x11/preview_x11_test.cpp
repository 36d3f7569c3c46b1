// View > Full Screen Preview on an X server: the image fills the screen as far as its zoom,
// rounded down to tens, allows, centred on black, and the first character takes it away and
// gives the keyboard back to the frame, past the roll-up floating over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t COLOUR = 0x3C78B4;

TEST(PreviewX11, ThePictureCoversTheScreenUntilAKeyThatGivesTheFrameTheKeyboardBack) {
  const fs::path root = road::FreshRoot("preview-x11");
  ASSERT_TRUE(WriteForegroundSettings(root / "config"));
  ASSERT_TRUE(road::WriteSolid(root / "solid.png", 300, 200, "#3c78b4"));
  const pid_t limner = road::Start(root, {(root / "solid.png").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^solid.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame)) << "the frame has the keyboard";
  ASSERT_EQ(road::Keys({"alt+v", "e"}), 0);
  ASSERT_NE(WaitForWindow("^Tool Settings$"), 0u);

  // 300 x 200 in the 1278 x 1022 inside of the border fits at 426 %, shown at 420 %.
  ASSERT_EQ(road::Keys({"alt+v", "v"}), 0);
  road::ColourArea shown;
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!road::ReadWholeScreen(&screen)) return false;
    shown = road::FindColour(screen, COLOUR);
    return shown.count == 1260L * 840L;
  })) << shown.count;
  EXPECT_EQ(shown.box.left, 10);
  EXPECT_EQ(shown.box.top, 92);
  EXPECT_EQ(shown.box.right, 1270);
  EXPECT_EQ(shown.box.bottom, 932);
  EXPECT_TRUE(ScreenIs(5, 5, 0x000000)) << "black around the picture";

  // A character closes it: the frame shows again, the image in its view at its own size.
  ASSERT_EQ(road::Keys({"x"}), 0);
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!road::ReadWholeScreen(&screen)) return false;
    shown = road::FindColour(screen, COLOUR);
    return shown.count >= 300L * 200L && shown.count < 1260L * 840L;
  })) << shown.count;
  EXPECT_TRUE(WaitForFocus(frame)) << "the frame has the keyboard again";
  ASSERT_EQ(road::Keys({"alt+v"}), 0);
  EXPECT_TRUE(ServerUntil(PopUpShown)) << "the frame's menu opens";
  ASSERT_EQ(road::Keys({"Escape", "Escape"}), 0);
  EXPECT_TRUE(ServerUntil([] { return !PopUpShown(); }));

  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
