// The first brush stroke on an X server: `limner white.png`, the paint brush chosen from the
// Tools menu by keys (and in a second run by F5 in the view), a drag across the image painted
// where it went, undone and redone by keys, and saved by Save As to a PNG that ImageMagick
// reads back with the pixels the screen showed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 640, IMAGE_H = 480;
// The part of the image the check needs on the screen: the stroke with its margins.
constexpr int SHOWN_W = 560, SHOWN_H = 270;
constexpr POINT FROM = {100, 240}, TO = {500, 240};
constexpr uint32_t WHITE = 0xFFFFFF;

// Distance of an image pixel from the dragged segment.
double FromSegment(int x, int y) {
  const double t = std::clamp(double(x - FROM.x) / (TO.x - FROM.x), 0.0, 1.0);
  const double px = FROM.x + t * (TO.x - FROM.x);
  return std::hypot(x - px, double(y - FROM.y));
}

// The stroke lies on the part shown: dark near the segment, white far from it.
std::string StrokeCheck(const Surface& area) {
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const uint32_t p = SurfaceRow(area, y)[x];
      const double d = FromSegment(x, y);
      if (d <= 6 && !Dark(p)) return "light near the segment at " + std::to_string(x) + ", " + std::to_string(y);
      if (d > 14 && p != WHITE) return "paint far from the segment at " + std::to_string(x) + ", " + std::to_string(y);
    }
  return "";
}

bool AllWhite(const Surface& area) {
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      if (SurfaceRow(area, y)[x] != WHITE) return false;
  return true;
}

void PaintUndoRedoSave(const char* name, bool byMenu) {
  const fs::path root = FreshRoot(name);
  ASSERT_TRUE(WriteSolid(root / "white.png", IMAGE_W, IMAGE_H, "white"));
  ImageRun run;
  ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &run));
  const POINT image = run.image;
  auto at = [&](POINT p) { return POINT{image.x + p.x, image.y + p.y}; };
  auto moveTo = [](POINT p) {
    return RunTool({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y)});
  };
  ASSERT_EQ(moveTo(at({20, 20})), 0);
  if (byMenu)
    ASSERT_EQ(Keys({"alt+t", "b"}), 0);
  else
    ASSERT_EQ(Keys({"F5"}), 0);

  // The drag, in 20 steps, and off the window, so that the brush outline is gone.
  ASSERT_EQ(DragAcross(at(FROM), at(TO), 20), 0);

  auto area = [&](Surface* out) {
    return ReadScreen(image.x, image.y, SHOWN_W, SHOWN_H, out);
  };
  Surface painted;
  std::string check = "no read-back";
  EXPECT_TRUE(ServerUntil([&] { return area(&painted) && (check = StrokeCheck(painted)).empty(); }))
      << check;
  EXPECT_EQ(Keys({"ctrl+z"}), 0);
  Surface undone;
  EXPECT_TRUE(ServerUntil([&] { return area(&undone) && AllWhite(undone); })) << "white again";
  EXPECT_EQ(Keys({"ctrl+y"}), 0);
  Surface redone;
  EXPECT_TRUE(ServerUntil([&] { return area(&redone) && SamePixels(redone, painted); }))
      << "the stroke is back";

  // File, Save As stroke.png: the file holds what the screen showed.
  const std::string saved = (root / "stroke.png").string();
  EXPECT_TRUE(SaveAsByKeys(saved, "stroke.png"));
  const std::vector<uint32_t> file = FilePixels(saved, IMAGE_W, IMAGE_H);
  ASSERT_EQ(file.size(), size_t(IMAGE_W) * IMAGE_H);
  int differ = 0;
  for (int y = 0; y < SHOWN_H; ++y)
    for (int x = 0; x < SHOWN_W; ++x) differ += file[size_t(y) * IMAGE_W + x] != SurfaceRow(redone, y)[x];
  EXPECT_EQ(differ, 0) << "pixels of the file unlike the screen";
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

TEST(MainRoadX11, APaintBrushStrokeIsPaintedUndoneRedoneAndSaved) {
  PaintUndoRedoSave("stroke-menu", true);
}

TEST(MainRoadX11, APaintBrushStrokeChosenByF5IsPaintedUndoneRedoneAndSaved) {
  PaintUndoRedoSave("stroke-f5", false);
}

}  // namespace
