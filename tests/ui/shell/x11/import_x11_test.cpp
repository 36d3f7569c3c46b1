// Files read whole on an X server: an animation made by ImageMagick opens on its first frame,
// painted as ImageMagick reads that frame.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int WIDTH = 48, HEIGHT = 36;

TEST(ImportX11, AnAnimationOpensOnItsFirstFrame) {
  const fs::path root = FreshRoot("import-animation");
  // Three frames of their own colours, the first with a white square in it.
  const std::string first = (root / "a.png").string();
  ASSERT_EQ(RunTool({"convert", "-size", "48x36", "xc:#c02040", "-fill", "white", "-draw",
                     "rectangle 8,6 19,17", first}),
            0);
  ASSERT_TRUE(WriteSolid(root / "b.png", WIDTH, HEIGHT, "#20c040"));
  ASSERT_TRUE(WriteSolid(root / "c.png", WIDTH, HEIGHT, "#2040c0"));
  const fs::path anim = root / "anim.gif";
  ASSERT_EQ(RunTool({"convert", "-delay", "10", first, (root / "b.png").string(),
                     (root / "c.png").string(), anim.string()}),
            0);
  const std::vector<uint32_t> expected = FilePixels(anim.string() + "[0]", WIDTH, HEIGHT);
  ASSERT_EQ(expected.size(), size_t(WIDTH) * HEIGHT);
  const uint32_t corner = expected[0];
  ImageRun run;
  ASSERT_TRUE(StartOnImage(root, "anim.gif",
                           [&](const Surface& s) {
                             const ColourArea a = FindColour(s, corner);
                             return a.count > 0 && a.box.right - a.box.left == WIDTH &&
                                            a.box.bottom - a.box.top == HEIGHT
                                        ? POINT{a.box.left, a.box.top}
                                        : POINT{-1, -1};
                           },
                           &run));
  Surface shown;
  ASSERT_TRUE(ReadScreen(run.image.x, run.image.y, WIDTH, HEIGHT, &shown));
  int differing = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      differing += (SurfaceRow(shown, y)[x] & 0xFFFFFF) != expected[size_t(y) * WIDTH + x];
  EXPECT_EQ(differing, 0);
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
