// Painting in a colour picked from a palette on an X server: `limner white.png` with fresh
// settings, View > Palette > RGB Colours by keys, the palette bar showing the file's first
// colours in order, a click on swatch 3 and a brush drag over the image, then Save As to a PNG
// that ImageMagick reads back with the swatch's colour on the stroke.
#include <gtest/gtest.h>

#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 640, IMAGE_H = 480;
constexpr int SHOWN_W = 560, SHOWN_H = 270;
constexpr POINT FROM = {100, 240}, TO = {500, 240};
// The first swatches of the RGB palette: its cube runs blue fastest in steps of 51.
constexpr uint32_t SWATCHES[] = {0x000033, 0x000066, 0x000099, 0x0000CC};

TEST(PaletteRoadX11, ASwatchOfABuiltInPalettePaintsTheStroke) {
  const fs::path root = FreshRoot("palette-road");
  // A colour image (a plain white PNG would be read as greys).
  ASSERT_EQ(RunTool({"convert", "-size", std::to_string(IMAGE_W) + "x" + std::to_string(IMAGE_H),
                     "xc:white", "PNG24:" + (root / "white.png").string()}),
            0);
  WhiteImageRun run;
  ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &run));
  const POINT image = run.image;

  // View, Palette, RGB Colours: the bar shows swatches 1 to 4 side by side, in order.
  ASSERT_EQ(Keys({"alt+v", "p", "r"}), 0);
  ColourArea cells[4];
  ASSERT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    for (int i = 0; i < 4; ++i)
      if ((cells[i] = FindColour(screen, SWATCHES[i])).count == 0) return false;
    return true;
  })) << "the palette bar's swatches";
  for (int i = 1; i < 4; ++i) {
    EXPECT_GT(cells[i].box.left, cells[i - 1].box.left) << "swatch " << i + 1;
    EXPECT_EQ(cells[i].box.top, cells[i - 1].box.top) << "swatch " << i + 1;
    EXPECT_EQ(cells[i].count, cells[0].count) << "one cell each";
  }

  // Swatch 3 becomes the paint colour; the paint brush strokes across the image.
  const RECT& three = cells[2].box;
  ASSERT_EQ(Click({(three.left + three.right) / 2, (three.top + three.bottom) / 2}), 0);
  auto at = [&](POINT p) { return POINT{image.x + p.x, image.y + p.y}; };
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(at({20, 20}).x),
                     std::to_string(at({20, 20}).y)}),
            0);
  ASSERT_EQ(Keys({"alt+t", "b"}), 0);
  ASSERT_EQ(DragAcross(at(FROM), at(TO), 20), 0);
  const POINT middle = at({(FROM.x + TO.x) / 2, FROM.y});
  EXPECT_TRUE(ServerUntil([&] {
    Surface spot;
    return ReadScreen(middle.x, middle.y, 1, 1, &spot) && SurfaceRow(spot, 0)[0] == SWATCHES[2];
  })) << "the stroke shows in the swatch's colour";

  const std::string saved = (root / "out.png").string();
  ASSERT_TRUE(SaveAsByKeys(saved, "out.png"));
  std::string pixel;
  ASSERT_EQ(RunTool({"convert", saved, "-format",
                     "%[pixel:p{" + std::to_string((FROM.x + TO.x) / 2) + "," +
                         std::to_string(FROM.y) + "}]",
                     "info:"},
                    &pixel),
            0);
  EXPECT_EQ(pixel, "srgb(0,0,153)");
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
