// The tool settings pages on an X server: the paint brush's size, transparency and softness
// typed into its page set the stroke the next drag paints, the saved file shows it, the
// property bar's nib box shows the size, and the page shows the same settings after the next
// start; the fill page's fountain button makes the fountain the current fill, which its swatch
// shows, the fill tool paints and the next start keeps.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "raster/fill.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/x11/graded_pixels.h"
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
// The property bar's nib box, from the bar's top left corner (as the headless bar paints it,
// tests/data/ui/frame/propbar_nib_25.png).
constexpr RECT NIB_BOX = {293, 21, 322, 41};

// The brush panel's place once the window has its size, with the brush page in it.
RECT WaitForBrushPanel(unsigned long window) {
  RECT r = {};
  EXPECT_TRUE(ServerUntil([&] {
    r = WindowRect(window);
    return r.right - r.left == PANEL_W && r.bottom - r.top == PANEL_H;
  }));
  return r;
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

  // The property bar shows the size the page set: its nib box as the headless bar paints it at
  // that size. Hidden again, so that the rest runs as before.
  ASSERT_EQ(Keys({"alt+v", "r"}), 0);
  const unsigned long bar = WaitForWindow("^Property Bar$");
  ASSERT_NE(bar, 0u);
  std::string nib = "never read";
  ServerUntil([&] {
    const RECT b = WindowRect(bar);
    Surface box;
    if (!ReadScreen(b.left + NIB_BOX.left, b.top + NIB_BOX.top, NIB_BOX.right - NIB_BOX.left,
                    NIB_BOX.bottom - NIB_BOX.top, &box))
      return false;
    nib = CompareGolden(box, "ui/frame", "propbar_nib_25");
    return nib.empty();
  });
  EXPECT_EQ(nib, "") << "the nib box at size 25";
  ASSERT_EQ(Keys({"alt+v", "r"}), 0);
  ASSERT_TRUE(WaitGone("^Property Bar$"));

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
    // Swapped, not copied: a copied surface would still point into the pixels of the one it
    // came from, which the next reading replaces.
    std::swap(list, before);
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
      << "the page after the restart is the page before it" << [&] {
           std::string d;
           for (int y = 0; y < after.height && d.size() < 400; ++y)
             for (int x = 0; x < after.width && d.size() < 400; ++x)
               if (y < before.height && x < before.width && SurfaceRow(after, y)[x] != SurfaceRow(before, y)[x])
                 d += " " + std::to_string(x) + "," + std::to_string(y);
           return d;
         }();
  SendDeleteWindow(again.frame);
  EXPECT_EQ(WaitTool(again.limner), SHELL_EXIT_NORMAL);
}

// The fill page in its panel, from the window's top left corner (as the headless panel lays it
// out, tests/tools/settings/page_previews_test.cpp): the fountain button and the swatch inside
// its well's frame, whose pixels are tests/data/tools/settings/page_12079_fountain.png.
constexpr int FILL_PANEL_W = 208, FILL_PANEL_H = 278;
constexpr POINT FOUNTAIN_BUTTON = {61, 88};
constexpr RECT SWATCH = {139, 79, 188, 124};
// The four kind buttons.
constexpr RECT KIND_BUTTONS = {21, 77, 130, 100};
// The fountain of the settings file: 256 steps from the image's corner.
constexpr char FOUNTAIN_SETTINGS[] =
    "[Current Fill]\nFountainSteps=256\nFountainCenterX=0\nFountainCenterY=0\n";

RECT WaitForFillPanel(unsigned long window) {
  RECT r = {};
  EXPECT_TRUE(ServerUntil([&] {
    r = WindowRect(window);
    return r.right - r.left == FILL_PANEL_W && r.bottom - r.top == FILL_PANEL_H;
  }));
  return r;
}

bool ReadPart(const RECT& window, const RECT& part, Surface* out) {
  return ReadScreen(window.left + part.left, window.top + part.top, part.right - part.left,
                    part.bottom - part.top, out);
}

// The fill tool with its page shown: the panel's place.
RECT OpenFillPage() {
  EXPECT_EQ(Keys({"alt+t", "f"}), 0);
  EXPECT_EQ(Keys({"alt+v", "e"}), 0);
  const unsigned long window = WaitForWindow("^Tool Settings$");
  EXPECT_NE(window, 0u);
  return window ? WaitForFillPanel(window) : RECT{};
}

TEST(ToolPagesX11, FillPageChoosesTheFountain) {
  const fs::path root = FreshRoot("tool-pages-fill");
  ASSERT_EQ(RunTool({"convert", "-size", "640x480", "xc:white", "PNG24:" + (root / "white.png").string()}),
            0);
  fs::create_directories(root / "config/limner");
  const fs::path ini = root / "config/limner/limner.ini";
  std::ofstream(ini) << FOUNTAIN_SETTINGS;
  Surface golden;
  ASSERT_TRUE(ReadGolden("tools/settings", "page_12079_fountain", &golden));

  // 1. The fountain button: the swatch shows the fountain.
  ImageRun run;
  ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &run));
  const POINT image = run.image;
  const RECT r = OpenFillPage();
  ASSERT_EQ(Click({r.left + FOUNTAIN_BUTTON.x, r.top + FOUNTAIN_BUTTON.y}), 0);
  Surface swatch;
  EXPECT_TRUE(ServerUntil([&] { return ReadPart(r, SWATCH, &swatch) && SamePixels(swatch, golden); }))
      << "the swatch is the fountain's";

  // 2. A click in the image fills it with the fountain, as the graded fill renderer draws it.
  // The keyboard goes to the view, so that the kind buttons show no focus.
  ASSERT_EQ(Click({image.x + 100, image.y + 100}), 0);
  Surface kinds;
  ASSERT_TRUE(ReadPart(r, KIND_BUTTONS, &kinds));
  const std::string saved = (root / "fountain.png").string();
  ASSERT_TRUE(SaveAsByKeys(saved, "fountain.png"));
  const std::vector<uint32_t> file = FilePixels(saved, IMAGE_W, IMAGE_H);
  const std::vector<uint32_t> want = GradedPixels(IMAGE_W, IMAGE_H, 256);
  ASSERT_EQ(want.size(), size_t(IMAGE_W) * IMAGE_H);
  ASSERT_EQ(file.size(), want.size());
  long differ = 0;
  for (size_t i = 0; i < want.size(); ++i) differ += file[i] != want[i];
  EXPECT_EQ(differ, 0) << "pixels unlike the graded fill";
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);

  // 3. The fountain is kept: the settings file's kind is 3, and the next start's page shows the
  // fountain button pressed.
  std::ifstream in(ini);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string kind = "\nFillKind=" + std::to_string(FILL_LINEAR);
  const size_t found = text.find(kind);
  ASSERT_NE(found, std::string::npos) << text;
  EXPECT_TRUE(text[found + kind.size()] == '\r' || text[found + kind.size()] == '\n') << text;
  ImageRun again;
  ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &again));
  const RECT at = OpenFillPage();
  Surface after;
  EXPECT_TRUE(ServerUntil([&] { return ReadPart(at, KIND_BUTTONS, &after) && SamePixels(after, kinds); }))
      << "the kind buttons after the restart are those before it";
  SendDeleteWindow(again.frame);
  EXPECT_EQ(WaitTool(again.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
