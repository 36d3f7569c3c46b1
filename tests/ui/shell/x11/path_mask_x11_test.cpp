// A path made into a mask on an X server: `limner white.png`, Tools > Path Nodes by keys, three
// clicks on the corners of a triangle and a click on the first corner again to close it; the
// tool settings page's "mask from the path" button asks whether to antialias (Enter takes the
// box as it stands) and makes the mask, Edit > Fill paints it with
// the current fill (a uniform red kept in the settings file), and the saved file has the
// triangle red on white. With more than one step of undo kept, two Ctrl+Z take back the fill
// and the mask: the file saved then is white.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "raster/fill.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 320, IMAGE_H = 240;
constexpr uint32_t WHITE = 0xFFFFFF, RED = 0xFF0000, ACTIVE_CAPTION = 0x000080;
// The corners, image pixels; the triangle's area by the shoelace formula.
constexpr POINT CORNERS[3] = {{60, 40}, {260, 70}, {120, 210}};
constexpr double AREA = 0.5 * ((260 - 60) * (210 - 40) - (120 - 60) * (70 - 40));
// Points well inside and well outside the triangle.
constexpr POINT INSIDE[] = {{147, 107}, {100, 60}, {220, 75}, {125, 185}};
constexpr POINT OUTSIDE[] = {{10, 10}, {300, 230}, {60, 150}, {200, 170}, {160, 30}};
// The middles of the page's buttons, from the settings window's top left corner (their first
// row, as the page lays out its dialog units): "mask from the path", and the one enabled only
// with a mask.
constexpr POINT TO_MASK_BUTTON = {113, 80}, WITH_MASK_BUTTON = {95, 80};
// The fill sheet's OK button, from the sheet's top-left corner.
constexpr POINT SHEET_OK_BUTTON = {458, 284};

uint32_t ScreenPixel(POINT at) {
  Surface one;
  if (!ReadScreen(at.x, at.y, 1, 1, &one)) return 0x1000000;
  return SurfaceRow(one, 0)[0] & 0xFFFFFF;
}

// Whether the letter of the push-like button whose middle is `at` shows black, as it does while
// the button is enabled (a disabled one greys it).
bool Enabled(POINT at) {
  Surface block;
  if (!ReadScreen(at.x - 4, at.y - 4, 9, 9, &block)) return false;
  for (int y = 0; y < block.height; ++y)
    for (int x = 0; x < block.width; ++x)
      if ((SurfaceRow(block, y)[x] & 0xFFFFFF) == 0) return true;
  return false;
}

// Pixels of `colour` in the file.
long CountOf(const std::vector<uint32_t>& file, uint32_t colour) {
  long n = 0;
  for (uint32_t p : file) n += p == colour;
  return n;
}

TEST(PathMaskX11, ATriangleDrawnAsAPathIsMaskedFilledSavedAndUndone) {
  const fs::path root = FreshRoot("path-mask");
  // Full colour: a plain white file would be read as a one-bit image.
  ASSERT_EQ(RunTool({"convert", "-size", "320x240", "xc:white", "PNG24:" + (root / "white.png").string()}),
            0);
  fs::create_directories(root / "config/limner");
  std::ofstream(root / "config/limner/limner.ini")
      << "[Preferences]\nUndoDepth=8\n[Current Fill]\nFillKind=" << FILL_UNIFORM
      << "\nUniformColor=RGB 255 0 0 CUSTOM CUSTOM\n";
  ImageRun run;
  ASSERT_TRUE(StartOnWhiteImage(root, IMAGE_W, IMAGE_H, &run));
  const POINT image = run.image;
  auto onScreen = [&](POINT p) { return POINT{image.x + p.x, image.y + p.y}; };

  ASSERT_EQ(Keys({"alt+t", "d"}), 0);
  ASSERT_EQ(Keys({"alt+v", "e"}), 0);
  const unsigned long settings = WaitForWindow("^Tool Settings$");
  ASSERT_NE(settings, 0u);
  RECT panel = {};
  ASSERT_TRUE(ServerUntil([&] {
    panel = WindowRect(settings);
    return panel.right > panel.left;
  }));
  const POINT toMask = {panel.left + TO_MASK_BUTTON.x, panel.top + TO_MASK_BUTTON.y};
  const POINT withMask = {panel.left + WITH_MASK_BUTTON.x, panel.top + WITH_MASK_BUTTON.y};

  // The corners, then the first again; the page enables the button once the path has nodes.
  for (POINT corner : CORNERS) ASSERT_EQ(Click(onScreen(corner)), 0);
  ASSERT_EQ(Click(onScreen(CORNERS[0])), 0);
  ASSERT_TRUE(ServerUntil([&] { return Enabled(toMask); })) << "the button stays off";
  EXPECT_FALSE(Enabled(withMask)) << "a mask before there is one";
  ASSERT_EQ(Click(toMask), 0);
  ASSERT_NE(WaitForFocusedWindow("^Path Option$"), 0u) << "nothing asked";
  ASSERT_EQ(Keys({"Return"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return Enabled(withMask); })) << "no mask";

  // The button keeps the keys in the settings window, whose page takes Alt+E for its Elastic
  // box: a click on the frame's caption gives them back to the frame. Then Edit > Fill, its
  // sheet taken by OK: the inside takes the current fill.
  const RECT frame = WindowRect(run.frame);
  const POINT caption = {(frame.left + frame.right) / 2, frame.top + 11};
  ASSERT_EQ(Click(caption), 0);
  ASSERT_TRUE(ServerUntil([&] { return ScreenPixel(caption) == ACTIVE_CAPTION; }));
  ASSERT_EQ(Keys({"alt+e", "f"}), 0);
  // OK is clicked: a key could come before the sheet has taken the focus from the frame.
  const unsigned long sheet = WaitForFocusedWindow("^Fill$");
  ASSERT_NE(sheet, 0u) << "no fill sheet";
  const RECT sheetBox = WindowRect(sheet);
  ASSERT_EQ(Click({sheetBox.left + SHEET_OK_BUTTON.x, sheetBox.top + SHEET_OK_BUTTON.y}), 0);
  ASSERT_TRUE(WaitGone("^Fill$")) << "the sheet stays";
  ASSERT_TRUE(ServerUntil([&] { return ScreenPixel(onScreen(INSIDE[0])) == RED; }))
      << "no fill on the screen";

  const std::string filled = (root / "filled.png").string();
  ASSERT_TRUE(SaveAsByKeys(filled, "filled.png"));
  std::vector<uint32_t> file = FilePixels(filled, IMAGE_W, IMAGE_H);
  ASSERT_EQ(file.size(), size_t(IMAGE_W) * IMAGE_H);
  for (POINT p : INSIDE) EXPECT_EQ(file[size_t(p.y) * IMAGE_W + p.x], RED) << p.x << ", " << p.y;
  for (POINT p : OUTSIDE) EXPECT_EQ(file[size_t(p.y) * IMAGE_W + p.x], WHITE) << p.x << ", " << p.y;
  const long painted = CountOf(file, RED);
  EXPECT_LE(std::abs(painted - AREA), 0.02 * AREA) << painted << " pixels painted";

  // Undo the fill, then the mask.
  ASSERT_EQ(Keys({"ctrl+z"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return ScreenPixel(onScreen(INSIDE[0])) == WHITE; }))
      << "the fill stays";
  // The keys are taken in order: the Save As asked next comes after the mask's undo.
  ASSERT_EQ(Keys({"ctrl+z"}), 0);
  const std::string undone = (root / "undone.png").string();
  ASSERT_TRUE(SaveAsByKeys(undone, "undone.png"));
  file = FilePixels(undone, IMAGE_W, IMAGE_H);
  ASSERT_EQ(file.size(), size_t(IMAGE_W) * IMAGE_H);
  EXPECT_EQ(CountOf(file, WHITE), long(file.size()));
  // A mask is saved as the file's transparency: without one every pixel is opaque.
  std::string opaque;
  ASSERT_EQ(RunTool({"identify", "-format", "%[opaque]", undone}, &opaque), 0);
  EXPECT_EQ(opaque, "true") << "the mask stays";

  // The drawn path was never kept in a file: the program asks, and is told not to keep it.
  SendDeleteWindow(run.frame);
  ASSERT_NE(WaitForFocusedWindow("^Paths$"), 0u);
  ASSERT_EQ(Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
