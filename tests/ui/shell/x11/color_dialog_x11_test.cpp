// Choosing the paint colour on an X server: `limner white.png` with fresh settings, Tools >
// Paint Colour by keys, values typed into the RGB and CMYK views and a click in the picker (each
// look read back against its golden), OK; a paint brush stroke saved by Save As holds the
// colour; a second start opens the dialog on the colour, and Cancel keeps it.
#include <gtest/gtest.h>

#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 640, IMAGE_H = 480;
constexpr int SHOWN_W = 560, SHOWN_H = 270;
constexpr POINT FROM = {100, 240}, TO = {500, 240};
constexpr char TITLE[] = "^Paint Colour$";
constexpr char GOLDENS[] = "color/ui";
constexpr uint32_t BLACK = 0x000000, CHOSEN = 0xC81E28, CMYK_RED = 0xFF0000;
// Somewhat fewer pixels than one colour swatch has, and than the white of the name, search and
// three value fields.
constexpr long SWATCH = 1500, EDITS = 7000;

// The field after the label of the mnemonic: its text replaced by `text`, then Tab.
bool TypeInto(const char* mnemonic, const std::string& text) {
  return Keys({mnemonic, "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
               "BackSpace"}) == 0 &&
         TypeText(text) && Keys({"Tab"}) == 0;
}

// The view list, reached back from the first field, moved by the key (a letter goes to the
// next view whose name starts with it).
bool ChooseView(const char* firstField, const char* key) {
  return Keys({firstField, "shift+Tab", key}) == 0;
}

// Waits until at least `pixels` pixels of the dialog show the colour (the swatches show it),
// or, with `fewer`, until fewer do.
bool WaitForSwatches(unsigned long dialog, uint32_t rgb, long pixels, bool fewer = false) {
  return ServerUntil([&] {
    const RECT r = WindowRect(dialog);
    Surface shown;
    if (!ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, &shown)) return false;
    const long count = FindColour(shown, rgb).count;
    return fewer ? count < pixels : count >= pixels;
  });
}

bool TypeRgb(int r, int g, int b) {
  return TypeInto("alt+r", std::to_string(r)) && TypeInto("alt+g", std::to_string(g)) &&
         TypeInto("alt+b", std::to_string(b));
}

// Tools, then up past Customize and Preferences to Paint Colour (it has no key of its own).
// The dialog in the golden once its swatches show `rgb` and its edit fields are painted (white).
std::string Shows(unsigned long dialog, uint32_t rgb, long pixels, const char* golden) {
  if (!WaitForSwatches(dialog, rgb, pixels)) return "the swatches never showed the colour";
  if (!WaitForSwatches(dialog, 0xFFFFFF, EDITS)) return "the edit fields were never painted";
  return WaitForWindowGolden(dialog, GOLDENS, golden);
}

unsigned long OpenPaintColour() {
  if (Keys({"alt+t", "Up", "Up", "Up", "Up", "Return"}) != 0) return 0;
  return WaitForFocusedWindow(TITLE);
}

TEST(ColorDialogX11, ThePaintColourChosenPaintsAndPersists) {
  const fs::path root = FreshRoot("paint-colour");
  // An RGB image (a plain white one would be written grey), so that the colours stay RGB.
  ASSERT_EQ(RunTool({"convert", "-size", "640x480", "xc:white", "PNG24:" + (root / "white.png").string()}), 0);
  {
    ImageRun run;
    ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &run));
    const unsigned long dialog = OpenPaintColour();
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(Shows(dialog, BLACK, 2 * SWATCH, "color_dialog_x11_open"), "");

    ASSERT_TRUE(TypeRgb(200, 30, 40));
    EXPECT_EQ(Shows(dialog, CHOSEN, SWATCH, "color_dialog_x11_typed"), "");
    // A click in the picker's field.
    const RECT d = WindowRect(dialog);
    ASSERT_EQ(Click({d.left + 260, d.top + 130}), 0);
    ASSERT_TRUE(WaitForSwatches(dialog, CHOSEN, SWATCH, true));
    EXPECT_EQ(Shows(dialog, BLACK, SWATCH, "color_dialog_x11_clicked"), "");
    ASSERT_TRUE(ChooseView("alt+r", "c"));
    ASSERT_TRUE(TypeInto("alt+c", "0") && TypeInto("alt+m", "100") && TypeInto("alt+y", "100") &&
                TypeInto("alt+k", "0"));
    EXPECT_EQ(Shows(dialog, CMYK_RED, SWATCH, "color_dialog_x11_cmyk"), "");
    // Fresh settings have no colour management, so the list offers no Lab view.
    ASSERT_TRUE(ChooseView("alt+c", "Home"));
    ASSERT_TRUE(TypeRgb(200, 30, 40));
    EXPECT_EQ(Shows(dialog, CHOSEN, SWATCH, "color_dialog_x11_typed"), "");
    // Back from Keep into the last field, where Return is OK.
    ASSERT_EQ(Keys({"shift+Tab", "Return"}), 0);
    ASSERT_TRUE(WaitGone(TITLE));

    // The paint brush, a drag across the image, and Save As.
    const POINT image = run.image;
    ASSERT_EQ(Keys({"alt+t", "b"}), 0);
    ASSERT_EQ(DragAcross({image.x + FROM.x, image.y + FROM.y}, {image.x + TO.x, image.y + TO.y}, 20), 0);
    ASSERT_TRUE(ServerUntil([&] {
      Surface shown;
      return ReadScreen(image.x + 300, image.y + FROM.y, 1, 1, &shown) &&
             SurfaceRow(shown, 0)[0] == 0xC81E28u;
    })) << "the stroke in the chosen colour";
    const std::string saved = (root / "stroke.png").string();
    ASSERT_TRUE(SaveAsByKeys(saved, "stroke.png"));
    const std::vector<uint32_t> file = FilePixels(saved, IMAGE_W, IMAGE_H);
    ASSERT_EQ(file.size(), size_t(IMAGE_W) * IMAGE_H);
    EXPECT_EQ(file[size_t(FROM.y) * IMAGE_W + 300], 0xC81E28u);
    SendDeleteWindow(run.frame);
    EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
  }

  // A second start: the dialog opens on the colour; Cancel keeps it.
  ImageRun run;
  ASSERT_TRUE(StartOnWhiteImage(root, SHOWN_W, SHOWN_H, &run));
  unsigned long dialog = OpenPaintColour();
  ASSERT_NE(dialog, 0u);
  EXPECT_EQ(Shows(dialog, CHOSEN, 2 * SWATCH, "color_dialog_x11_again"), "");
  ASSERT_TRUE(TypeRgb(1, 2, 3));
  ASSERT_TRUE(WaitForSwatches(dialog, CHOSEN, 2 * SWATCH, true));
  ASSERT_EQ(Keys({"Escape"}), 0);
  ASSERT_TRUE(WaitGone(TITLE));
  dialog = OpenPaintColour();
  ASSERT_NE(dialog, 0u);
  EXPECT_EQ(Shows(dialog, CHOSEN, 2 * SWATCH, "color_dialog_x11_again"), "");
  ASSERT_EQ(Keys({"Escape"}), 0);
  ASSERT_TRUE(WaitGone(TITLE));
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
