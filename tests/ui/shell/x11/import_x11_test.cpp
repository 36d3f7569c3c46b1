// Files read on an X server: an animation made by ImageMagick opens on its first frame,
// painted as ImageMagick reads that frame; a native file far larger than memory paints the
// part it shows from the tiles it loads, and the program's own memory stays small.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/app/big_native.h"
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

// A field of a process's status in kB (VmRSS, RssAnon, ...).
long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

TEST(ImportX11, AFileLargerThanMemoryPaintsWhatItShows) {
  using namespace big_native;
  const fs::path root = FreshRoot("import-big");
  int64_t tiles = 0;
  ASSERT_TRUE(WriteBigNative((root / "big.lmn").string(), &tiles));
  // The image's top row is row 70 of the top tiles (from their bottom); its first pixel is
  // (0, 70, blue) in memory, which the screen shows with blue as red or as blue.
  constexpr int TOP_K = SIDE - 1 - (SIDE - 1) / 151 * 151;
  const int64_t topRow = (SIDE - 1) / 151;
  const uint8_t blue = TileBlue(0, topRow);
  const uint32_t asRed = uint32_t(blue) << 16 | TOP_K << 8, asBlue = TOP_K << 8 | blue;
  ImageRun run;
  ASSERT_TRUE(StartOnImage(root, "big.lmn",
                           [&](const Surface& s) {
                             for (uint32_t c : {asRed, asBlue}) {
                               const ColourArea a = FindColour(s, c);
                               if (a.count == 1) return POINT{a.box.left, a.box.top};
                             }
                             return POINT{-1, -1};
                           },
                           &run));
  Surface first;
  ASSERT_TRUE(ReadScreen(run.image.x, run.image.y, 1, 1, &first));
  const bool blueAsRed = SurfaceRow(first, 0)[0] == asRed;
  // The first tile column's top two tile rows as the file holds them.
  constexpr int WIDTH = 144, HEIGHT = TOP_K + 1 + 40;
  auto differing = [&] {
    Surface shown;
    if (!ReadScreen(run.image.x, run.image.y, WIDTH, HEIGHT, &shown)) return -1;
    int count = 0;
    for (int y = 0; y < HEIGHT; ++y) {
      const int64_t row = y <= TOP_K ? topRow : topRow - 1;
      const uint32_t k = uint32_t(y <= TOP_K ? TOP_K - y : 150 - (y - TOP_K - 1));
      const uint32_t b = TileBlue(0, row);
      for (int x = 0; x < WIDTH; ++x) {
        const uint32_t expected = blueAsRed ? b << 16 | k << 8 | uint32_t(x) : uint32_t(x) << 16 | k << 8 | b;
        count += SurfaceRow(shown, y)[x] != expected;
      }
    }
    return count;
  };
  ServerUntil([&] { return differing() == 0; });
  EXPECT_EQ(differing(), 0);
  // Painted from a few tiles: the program's own memory stays under a quarter of the image's
  // 432 MB (a build with the address sanitizer keeps freed blocks and shadow memory too).
  const long anon = StatusKb(run.limner, "RssAnon"), rss = StatusKb(run.limner, "VmRSS");
  EXPECT_GT(anon, 0);
  EXPECT_LT(anon, 108 * 1024) << rss << " kB resident";
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
