// Painting in a colour picked from a palette on an X server: `limner white.png` with fresh
// settings, View > Palette > RGB Colours by keys, the palette bar showing the file's first
// colours in order, a click on swatch 3 and a brush drag over the image, then Save As to a PNG
// that ImageMagick reads back with the swatch's colour on the stroke. The custom palette opened
// from a text file through the bar's context menu, painted with, saved as a palette file, and
// shown again by the next start. File New with the greys shown: the paper drop-down offers
// them (its grid read back against its golden when its button is clicked), and the image is
// made in the grey chosen by keys or by a click.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/color/ui/color_combo_popup.h"
#include "tests/ui/shell/new_dialog_field.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 640, IMAGE_H = 480;
constexpr int SHOWN_W = 560, SHOWN_H = 270;
constexpr POINT FROM = {100, 240}, TO = {500, 240};
// The first swatches of the RGB palette: its cube runs blue fastest in steps of 51.
constexpr uint32_t SWATCHES[] = {0x000033, 0x000066, 0x000099, 0x0000CC};
// The greys run from white down in steps of one per cent: entry 5 is 95 % of 255.
constexpr uint32_t GREY_ENTRY_5 = 0xF2F2F2;

TEST(PaletteX11, ASwatchOfABuiltInPalettePaintsTheStroke) {
  const fs::path root = FreshRoot("palette-road");
  // A colour image (a plain white PNG would be read as greys).
  ASSERT_EQ(RunTool({"convert", "-size", std::to_string(IMAGE_W) + "x" + std::to_string(IMAGE_H),
                     "xc:white", "PNG24:" + (root / "white.png").string()}),
            0);
  ImageRun run;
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

// The cells of the palette bar with these colours, found left to right in order on the screen's
// row through `onBar` (the toolbar's pictures hold such colours too); false when they do not all
// show.
bool BarCells(const std::vector<uint32_t>& colours, POINT onBar, std::vector<ColourArea>* cells) {
  return ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    const RECT row = {0, onBar.y - 4, screen.width, onBar.y + 4};
    cells->clear();
    for (uint32_t colour : colours) {
      const ColourArea area = FindColour(screen, colour, &row);
      if (area.count == 0) return false;
      if (!cells->empty() && (area.box.left <= cells->back().box.left ||
                              area.box.top != cells->back().box.top))
        return false;
      cells->push_back(area);
    }
    return true;
  });
}

POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The bar's context menu at `at`, its item of `key` chosen, and the dialog of `title` given
// `keys` and then `path`.
bool BarMenuDialog(POINT at, const char* key, const char* title,
                   const std::vector<std::string>& keys, const std::string& path) {
  if (Click(at, 3) != 0 || !ServerUntil(PopUpShown) || Keys({key}) != 0) return false;
  const unsigned long dialog = WaitForWindow(std::string("^") + title + "$");
  if (dialog == 0 || !WaitForFocus(dialog)) return false;
  if (!keys.empty() && Keys(keys) != 0) return false;
  return Keys({"alt+n"}) == 0 && TypeText(path) && Keys({"Return"}) == 0 &&
         WaitGone(std::string("^") + title + "$");
}

TEST(PaletteX11, ACustomPaletteOpenedFromAFilePaintsAndIsSavedAndKept) {
  const fs::path root = FreshRoot("custom-palette-road");
  ASSERT_EQ(RunTool({"convert", "-size", std::to_string(IMAGE_W) + "x" + std::to_string(IMAGE_H),
                     "xc:white", "PNG24:" + (root / "white.png").string()}),
            0);
  // Quoted lines: a name and the CMYK percentages.
  std::ofstream(root / "road.txt") << "\"Magenta\" 0 100 0 0\n\"Yellow\" 0 0 100 0\n"
                                      "\"Cyan\" 100 0 0 0\n\"Red\" 0 100 100 0\n";
  const std::vector<uint32_t> colours = {0xFF00FF, 0xFFFF00, 0x00FFFF, 0xFF0000};
  ImageRun run;
  ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &run));
  const POINT image = run.image;

  // Where the bar's cells stand, from two neighbours of the RGB colours; then the custom
  // palette, which starts with the sixteen basic colours.
  ASSERT_EQ(Keys({"alt+v", "p", "r"}), 0);
  std::vector<ColourArea> cells;
  Surface screen;
  ColourArea first, second;
  ASSERT_TRUE(ServerUntil([&] {
    return ReadWholeScreen(&screen) && (first = FindColour(screen, SWATCHES[0])).count > 0 &&
           (second = FindColour(screen, SWATCHES[1])).count > 0;
  })) << "the palette bar";
  const POINT onBar = Middle(first.box);
  const LONG pitch = second.box.left - first.box.left;
  ASSERT_EQ(Keys({"alt+v", "p", "c"}), 0);

  // Open from the menu right of the cells (a right click on one chooses it), the quoted type
  // (the third), the file: the cells in the file's order.
  const POINT pastStart = {first.box.left + 19 * pitch, onBar.y};
  ASSERT_TRUE(BarMenuDialog(pastStart, "o", "Open Custom Palette", {"alt+t", "Down", "Down"},
                            (root / "road.txt").string()));
  ASSERT_TRUE(BarCells(colours, onBar, &cells)) << "the opened palette's cells";

  // Cell 2 paints the stroke.
  ASSERT_EQ(Click(Middle(cells[1].box)), 0);
  auto at = [&](POINT p) { return POINT{image.x + p.x, image.y + p.y}; };
  ASSERT_EQ(Keys({"alt+t", "b"}), 0);
  ASSERT_EQ(DragAcross(at(FROM), at(TO), 20), 0);
  const std::string saved = (root / "out.png").string();
  ASSERT_TRUE(SaveAsByKeys(saved, "out.png"));
  const std::vector<uint32_t> pixels = FilePixels(saved, IMAGE_W, IMAGE_H);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels[size_t(FROM.y) * IMAGE_W + (FROM.x + TO.x) / 2], colours[1]);

  // Save As from the bar's menu, opened right of the cells (a right click on one chooses it):
  // a palette file of the packed form.
  const fs::path mine = root / "mine.lcp";
  const RECT last = cells.back().box;
  const POINT pastCells = {last.right + 3 * (last.right - last.left), onBar.y};
  ASSERT_TRUE(BarMenuDialog(pastCells, "a", "Save Custom Palette As", {}, mine.string()));
  ASSERT_TRUE(ServerUntil([&] { return fs::exists(mine); }));
  std::ifstream in(mine, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xCC\xDC\x04\x00", 4));
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);

  // The next start on the same settings shows the saved palette.
  ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &run));
  EXPECT_TRUE(BarCells(colours, onBar, &cells)) << "the custom palette again";
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

// `limner` with fresh settings in `root`, View > Palette > Greys by keys, then File New: the
// dialog with the keyboard, or 0.
struct NewImageRun {
  pid_t limner = -1;
  unsigned long frame = 0, dialog = 0;
};
testing::AssertionResult OpenNewImageOnGreys(const fs::path& root, NewImageRun* run) {
  run->limner = Start(root, {});
  if (run->limner <= 0) return testing::AssertionFailure() << "limner did not start";
  run->frame = WaitForFrame("^Limner$");
  if (run->frame == 0 || !WaitForFocus(run->frame))
    return testing::AssertionFailure() << "no focused frame";
  if (Keys({"alt+v", "p", "g"}) != 0 || Keys({"ctrl+n"}) != 0)
    return testing::AssertionFailure() << "the keys";
  run->dialog = WaitForWindow("^New Image$");
  if (run->dialog == 0 || !WaitForFocus(run->dialog))
    return testing::AssertionFailure() << "no New Image dialog with the keyboard";
  return testing::AssertionSuccess();
}

// OK, then File, Save As paper.png in `root`: the default image of 360 by 504 pixels, every one
// the greys' entry 5; the program closed.
void ExpectSavedInGrey5(const fs::path& root, const NewImageRun& run) {
  ASSERT_TRUE(WaitForFocus(run.dialog));
  ASSERT_EQ(Keys({"Return"}), 0);
  const unsigned long document = WaitForWindow("^Untitled-1.* - Limner$");
  ASSERT_NE(document, 0u);
  ASSERT_TRUE(WaitForFocus(document));
  ASSERT_EQ(Keys({"alt+f", "a"}), 0);
  const unsigned long saveAs = WaitForWindow("^Save As$");
  ASSERT_NE(saveAs, 0u);
  ASSERT_TRUE(WaitForFocus(saveAs));
  const std::string saved = (root / "paper.png").string();
  ASSERT_EQ(Keys({"alt+t", "p", "alt+n"}), 0);
  ASSERT_TRUE(TypeText(saved));
  ASSERT_EQ(Keys({"Return"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return WindowsNamed("^paper.png - Limner$", true).size() == 1; }));
  const std::vector<uint32_t> pixels = FilePixels(saved, 360, 504);
  ASSERT_EQ(pixels.size(), 360u * 504u);
  for (size_t i = 0; i < pixels.size(); ++i)
    ASSERT_EQ(pixels[i], GREY_ENTRY_5) << "pixel " << i;
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

TEST(PaletteX11, TheNewImagesPaperIsAColourOfTheDropDown) {
  const fs::path root = FreshRoot("paper-road");
  NewImageRun run;
  ASSERT_TRUE(OpenNewImageOnGreys(root, &run));
  // The paper drop-down's grid opened by Down, the greys' entry 5 reached and chosen by keys.
  ASSERT_EQ(Keys({"alt+p", "Down", "Right", "Right", "Right", "Right", "Right", "Return"}), 0);
  ExpectSavedInGrey5(root, run);
}

TEST(PaletteX11, TheNewImagesPaperIsClickedInTheDropDownsGrid) {
  const fs::path root = FreshRoot("paper-click-road");
  NewImageRun run;
  ASSERT_TRUE(OpenNewImageOnGreys(root, &run));
  // A click on the paper drop-down's button: the grid as the headless run shows it.
  const RECT box = WindowRect(run.dialog);
  ASSERT_EQ(Click({box.left + NEW_DIALOG_PAPER_BUTTON_X, box.top + NEW_DIALOG_PAPER_BUTTON_Y}), 0);
  ASSERT_TRUE(ServerUntil(PopUpShown)) << "the grid";
  const RECT grid = ShownPopUpRect();
  EXPECT_EQ(WaitForGolden(grid.left, grid.top, grid.right - grid.left, grid.bottom - grid.top,
                          "color/ui", "color_combo_popup"),
            "");
  // A click on entry 5 chooses it and closes the grid.
  ASSERT_EQ(Click({grid.left + COMBO_POPUP_ENTRY_5_X, grid.top + COMBO_POPUP_ENTRY_5_Y}), 0);
  ASSERT_TRUE(ServerUntil([] { return !PopUpShown(); })) << "the grid closed";
  ExpectSavedInGrey5(root, run);
}

}  // namespace
