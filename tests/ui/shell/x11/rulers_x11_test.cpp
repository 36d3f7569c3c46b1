// The rulers on an X server: `limner photo.png`, View > Rulers by the arrow keys, and the document
// window grows round them, the photo moving right and down by their thickness; the horizontal
// ruler above it shows black ticks at even steps, one of them over the photo's left column
// (the ruler origin), taller than the subdivision ticks next to it.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int PHOTO_W = 320, PHOTO_H = 240;

bool Black(const Surface& s, int x, int y) { return (SurfaceRow(s, y)[x] & 0xFFFFFF) == 0; }

// The black run in column x going up from row y.
int RunUp(const Surface& s, int x, int y) {
  int n = 0;
  while (y - n >= 0 && Black(s, x, y - n)) ++n;
  return n;
}

TEST(MainRoadX11, TheRulersShowTicksFromThePhotosCorner) {
  const fs::path root = FreshRoot("road-rulers");
  ImageRun run;
  ASSERT_TRUE(StartOnPhoto(root, "", PHOTO_W, PHOTO_H, &run));
  // The pointer off the view, so that no indicator line crosses the ruler.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "2", "2"}), 0);
  // Rulers is the fourteenth item of the View menu, which opens on the first.
  std::vector<std::string> keys = {"alt+v"};
  keys.insert(keys.end(), 13, "Down");
  keys.push_back("Return");
  ASSERT_EQ(Keys(keys), 0);
  POINT moved = run.image;
  ASSERT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    moved = FindPhoto(screen, PHOTO_W, PHOTO_H);
    return moved.x > run.image.x && moved.y > run.image.y;
  }));
  EXPECT_EQ(moved.x - run.image.x, moved.y - run.image.y);
  Surface screen;
  ASSERT_TRUE(ReadWholeScreen(&screen));
  // Up the photo's left column: the view's edge, then the ruler's black bottom line, its
  // shadow line, and from the row above that the ticks rise.
  int bottom = moved.y - 1;
  while (bottom > moved.y - 40 && !Black(screen, moved.x, bottom)) --bottom;
  ASSERT_GT(bottom, moved.y - 40);
  const int tickRow = bottom - 2;
  std::vector<int> ticks;
  for (int x = moved.x - 2; x < moved.x + PHOTO_W; ++x)
    if (Black(screen, x, tickRow)) ticks.push_back(x);
  ASSERT_GE(ticks.size(), 8u);
  EXPECT_EQ(ticks[0], moved.x);
  const int step = ticks[1] - ticks[0];
  EXPECT_GE(step, 4);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], step, 1) << i;
  EXPECT_GT(RunUp(screen, ticks[0], tickRow), RunUp(screen, ticks[1], tickRow));
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
