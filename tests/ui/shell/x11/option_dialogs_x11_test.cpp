// The option dialogs of file reading on an X server, driven by keys: Ctrl+O on an animation of
// three frames shows the frame preview; End on its frame slider shows the third frame as
// ImageMagick reads it, once painted; the range typed as 2 to 3 and Return open the document on
// the range's first frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/frames_gif.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

// The preview's place (280 x 182) narrows to frames of this size and shows them pixel for pixel.
constexpr int WIDTH = 240, HEIGHT = 182;

TEST(OptionDialogsX11, TheFramePreviewShowsTheFrameChosenAndOpensTheRange) {
  const fs::path root = FreshRoot("option-dialogs-frames");
  const fs::path anim = root / "anim.gif";
  ASSERT_TRUE(WriteThreeFrameGif(anim.string(), WIDTH, HEIGHT));
  std::vector<uint32_t> third = FilePixels(anim.string() + "[2]", WIDTH, HEIGHT);
  const std::vector<uint32_t> second = FilePixels(anim.string() + "[1]", WIDTH, HEIGHT);
  ASSERT_EQ(third.size(), size_t(WIDTH) * HEIGHT);
  ASSERT_EQ(second.size(), size_t(WIDTH) * HEIGHT);
  Surface frame3;
  frame3.width = WIDTH;
  frame3.height = HEIGHT;
  frame3.stride = WIDTH;
  frame3.pixels = third.data();

  const OpenDialogRun run = StartOnTheOpenDialog(root);
  ASSERT_NE(run.dialog, 0u);
  EXPECT_TRUE(TypeText(anim.string()));
  EXPECT_EQ(Keys({"Return"}), 0);
  const unsigned long preview = WaitForFocusedWindow("^Frame Preview$");
  ASSERT_NE(preview, 0u) << "the frame preview shows";
  // The frame slider has the keyboard: End goes to the last frame.
  EXPECT_EQ(Keys({"End"}), 0);
  POINT at = {-1, -1};
  EXPECT_TRUE(ServerUntil([&] {
    const RECT r = WindowRect(preview);
    Surface shown;
    if (!ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, &shown)) return false;
    at = FindBlock(shown, frame3);
    return at.x >= 0;
  })) << "the preview never showed the third frame";
  // The range's start typed (its label's letter reaches the field); Return takes it and OK.
  EXPECT_EQ(Keys({"alt+r", "End", "BackSpace", "2", "Return"}), 0);
  EXPECT_TRUE(WaitGone("^Frame Preview$"));
  ASSERT_NE(WaitForFrame("^anim.gif - Limner$"), 0u) << "the animation opened";
  // The document shows the range's first frame.
  const uint32_t corner = second[0];
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    const ColourArea a = FindColour(screen, corner);
    if (a.count == 0 || a.box.right - a.box.left != WIDTH || a.box.bottom - a.box.top != HEIGHT)
      return false;
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x)
        if ((SurfaceRow(screen, a.box.top + y)[a.box.left + x] & 0xFFFFFF) != second[size_t(y) * WIDTH + x])
          return false;
    return true;
  })) << "the document never showed the second frame";
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
