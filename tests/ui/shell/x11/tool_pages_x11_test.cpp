// The tool settings pages on an X server: the paint brush's size, transparency and softness
// typed into its page set the stroke the next drag paints, the saved file shows it, and the
// page shows the same settings after the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 640, IMAGE_H = 480;
constexpr int SHOWN_W = 560, SHOWN_H = 270;
constexpr POINT FROM = {100, 240}, TO = {500, 240};
// The fields of the brush page, from the window's top left corner (as the headless panel
// draws it, tests/data/tools/settings/rollup_12015_brush.png).
constexpr POINT SIZE_FIELD = {153, 103}, TRANSPARENCY_FIELD = {78, 121}, SOFTNESS_FIELD = {78, 139};
constexpr POINT MERGE_COMBO = {128, 182};
constexpr int PANEL_W = 208, PANEL_H = 235;
// The page's fields, without the caption and the tabs.
constexpr RECT PAGE_PART = {13, 69, 193, 196};

// The brush panel's place once the window has its size, with the brush page in it.
RECT WaitForBrushPanel(unsigned long window) {
  RECT r = {};
  EXPECT_TRUE(ServerUntil([&] {
    r = WindowRect(window);
    return r.right - r.left == PANEL_W && r.bottom - r.top == PANEL_H;
  }));
  return r;
}

bool Dark(uint32_t rgb) {
  return (rgb >> 16 & 0xFF) <= 64 && (rgb >> 8 & 0xFF) <= 64 && (rgb & 0xFF) <= 64;
}

TEST(ToolPagesX11, BrushPageSetsThePaintBrush) {
  const fs::path root = FreshRoot("tool-pages-brush");
  // A 24-bit image: on a 1-bit one the page hides the transparency.
  ASSERT_EQ(RunTool({"convert", "-size", "640x480", "xc:white", "PNG24:" + (root / "white.png").string()}),
            0);
  ImageRun run;
  ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &run));
  const POINT image = run.image;
  ASSERT_EQ(Keys({"alt+t", "b"}), 0);
  ASSERT_EQ(Keys({"alt+v", "e"}), 0);
  const unsigned long window = WaitForWindow("^Tool Settings$");
  ASSERT_NE(window, 0u);
  // Each field: the old text cleared, the new one typed and taken with Return.
  const RECT r = WaitForBrushPanel(window);
  auto type = [&](POINT field, const std::string& digits) {
    ASSERT_EQ(Click({r.left + field.x, r.top + field.y}), 0);
    std::vector<std::string> keys = {"End", "BackSpace", "BackSpace", "BackSpace"};
    for (char c : digits) keys.push_back(std::string(1, c));
    keys.push_back("Return");
    ASSERT_EQ(Keys(keys), 0);
  };
  type(SIZE_FIELD, "25");
  type(TRANSPARENCY_FIELD, "0");
  type(SOFTNESS_FIELD, "0");

  ASSERT_EQ(DragAcross({image.x + FROM.x, image.y + FROM.y}, {image.x + TO.x, image.y + TO.y}, 20),
            0);
  // The stroke is on the screen once the middle column has paint.
  auto column = [&](Surface* out) { return ReadScreen(image.x + 300, image.y, 1, SHOWN_H, out); };
  Surface shown;
  ASSERT_TRUE(ServerUntil([&] { return column(&shown) && Dark(SurfaceRow(shown, FROM.y)[0]); }));

  const std::string saved = (root / "brush.png").string();
  ASSERT_TRUE(SaveAsByKeys(saved, "brush.png"));
  const std::vector<uint32_t> file = FilePixels(saved, IMAGE_W, IMAGE_H);
  ASSERT_EQ(file.size(), size_t(IMAGE_W) * IMAGE_H);
  // A hard black stroke 25 pixels across: dark rows, and no grey edge beyond one pixel.
  int dark = 0, grey = 0;
  for (int y = 0; y < IMAGE_H; ++y) {
    const uint32_t p = file[size_t(y) * IMAGE_W + 300];
    if (Dark(p)) ++dark;
    else if (p != 0xFFFFFFu) ++grey;
  }
  EXPECT_NEAR(dark, 25, 1);
  EXPECT_LE(grey, 2) << "a hard edge";

  // The merge mode moved on by one; the page as it shows then comes back at the next start.
  ASSERT_EQ(Click({r.left + MERGE_COMBO.x, r.top + MERGE_COMBO.y}), 0);
  ASSERT_EQ(Keys({"Down", "Return"}), 0);
  auto page = [](const RECT& at, Surface* out) {
    return ReadScreen(at.left + PAGE_PART.left, at.top + PAGE_PART.top,
                      PAGE_PART.right - PAGE_PART.left, PAGE_PART.bottom - PAGE_PART.top, out);
  };
  Surface before, list;
  ASSERT_TRUE(page(r, &list));
  // The list closes and the combo shows the new mode: the page stops changing.
  ASSERT_TRUE(ServerUntil([&] {
    if (!page(r, &before)) return false;
    const bool settled = SamePixels(before, list);
    list = before;
    return settled;
  }));
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);

  ImageRun again;
  ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &again));
  ASSERT_EQ(Keys({"alt+t", "b"}), 0);
  ASSERT_EQ(Keys({"alt+v", "e"}), 0);
  const unsigned long reopened = WaitForWindow("^Tool Settings$");
  ASSERT_NE(reopened, 0u);
  // The combo chosen again without a change, so that it has the keyboard as before.
  const RECT at = WaitForBrushPanel(reopened);
  ASSERT_EQ(Click({at.left + MERGE_COMBO.x, at.top + MERGE_COMBO.y}), 0);
  ASSERT_EQ(Keys({"Return"}), 0);
  Surface after;
  EXPECT_TRUE(ServerUntil([&] { return page(at, &after) && SamePixels(after, before); }))
      << "the page after the restart is the page before it";
  SendDeleteWindow(again.frame);
  EXPECT_EQ(WaitTool(again.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
