// The current tool on an X server: `limner white.png`, F5 in its view (the brush tool, a round
// nib of 20 pixels), and the pointer over the image: the screen shows the nib's outline
// inverted around the pointer, following it, and gone soon after the pointer left the view.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "platform/profile/profile.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 400, IMAGE_H = 300;
constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000;

// The image's top left corner: the first place the screen is white over the whole image.
POINT FindImage(const Surface& s) {
  auto white = [&](int x, int y) { return SurfaceRow(s, y)[x] == WHITE; };
  for (int y = 0; y + IMAGE_H <= s.height; ++y)
    for (int x = 0; x + IMAGE_W <= s.width; ++x) {
      if (!white(x, y) || !white(x + IMAGE_W - 1, y) || !white(x, y + IMAGE_H - 1)) continue;
      bool all = true;
      for (int row = y; all && row < y + IMAGE_H; row += 7)
        for (int col = x; all && col < x + IMAGE_W; ++col) all = white(col, row);
      if (all) return {x, y};
    }
  return {-1, -1};
}

// The black pixels of the screen around a point.
ColourArea RingAround(POINT at) {
  Surface around;
  if (!ReadScreen(at.x - 20, at.y - 20, 40, 40, &around)) return {};
  ColourArea a = FindColour(around, BLACK);
  a.box = {a.box.left + at.x - 20, a.box.top + at.y - 20, a.box.right + at.x - 20,
           a.box.bottom + at.y - 20};
  return a;
}

// A ring 20 pixels across and a little more, centred on the point within a pixel.
bool RingCentredOn(POINT at) {
  const ColourArea a = RingAround(at);
  const int w = a.box.right - a.box.left, h = a.box.bottom - a.box.top;
  const int cx2 = a.box.left + a.box.right, cy2 = a.box.top + a.box.bottom;
  return a.count > 40 && w >= 20 && w <= 24 && h >= 20 && h <= 24 &&
         std::abs(cx2 - 2 * at.x) <= 2 && std::abs(cy2 - 2 * at.y) <= 2;
}

int MoveTo(POINT at) {
  return RunTool({"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y)});
}

TEST(ToolInputX11, TheBrushOutlineFollowsThePointerAndGoesWhenItLeavesTheView) {
  const fs::path root = FreshRoot("tool-outline");
  ASSERT_TRUE(WriteSolid(root / "white.png", IMAGE_W, IMAGE_H, "white"));
  // Cursor style 0: the tools show their own cursors, the brushes their outline.
  fs::create_directories(root / "config/limner");
  ASSERT_TRUE(WritePrivateProfileStringA("Preferences", "CursorKind", "0",
                                         (root / "config/limner/limner.ini").c_str()));
  const pid_t limner = Start(root, {(root / "white.png").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^white.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
  POINT image = {-1, -1};
  ASSERT_TRUE(ServerUntil([&] {
    Surface screen;
    return ReadWholeScreen(&screen) && (image = FindImage(screen)).x >= 0;
  })) << "the white image on the screen";
  const POINT centre = {image.x + IMAGE_W / 2, image.y + IMAGE_H / 2};
  ASSERT_EQ(MoveTo(centre), 0);
  ASSERT_EQ(Keys({"F5"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return RingCentredOn(centre); })) << "the outline at the pointer";
  // It follows the pointer, and the place it left is white again.
  const POINT next = {centre.x + 60, centre.y + 25};
  ASSERT_EQ(MoveTo(next), 0);
  EXPECT_TRUE(ServerUntil([&] { return RingCentredOn(next) && RingAround(centre).count == 0; }))
      << "the outline moved with the pointer";
  // Off the view (over the main window's empty client area below the document window) it goes
  // at the watch's next look.
  const auto left = std::chrono::steady_clock::now();
  ASSERT_EQ(MoveTo({image.x + IMAGE_W / 2, image.y + IMAGE_H + 80}), 0);
  EXPECT_TRUE(ServerUntil([&] { return RingAround(next).count == 0; })) << "the outline erased";
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - left)
                      .count();
  std::printf("the outline went %lld ms after the pointer left the view\n", (long long)ms);
  RecordProperty("erased_after_ms", (int)ms);
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
