// The print preview on an X server, over the test's own CUPS server: with `limner page.png`
// open, File > Print > Preview shows the preview in the main window's place; Esc closes it and
// brings back the print dialog and the main window where the preview was; Preview again with
// Print to file ticked, then Ctrl+P, asks for the print file and prints into it. The floating
// Separations bar comes back where the user moved it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/ui/shell/x11/print_road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PrintPreviewX11, OpensFromThePrintDialogClosesBackAndPrintsToAFile) {
  PrintRoad run;
  ASSERT_TRUE(run.Start("print-preview-x11"));
  const unsigned long frame = run.frame;
  const std::string printed = (run.root / "printed.ps").string();
  const RECT mainPlace = road::WindowRect(frame);

  // File > Print, then Preview.
  ASSERT_EQ(road::Keys({"alt+f", "p"}), 0);
  unsigned long dialog = road::WaitForFocusedWindow("^Print$");
  ASSERT_NE(dialog, 0u) << "the print dialog";
  ASSERT_EQ(road::Keys({"alt+v"}), 0);
  unsigned long preview = road::WaitForFocusedWindow("Print Preview$");
  ASSERT_NE(preview, 0u) << "the preview";
  EXPECT_TRUE(SameRect(road::WindowRect(preview), mainPlace));
  EXPECT_TRUE(ServerUntil([] { return WindowsNamed("^page.png - Limner$", true).empty(); }))
      << "the main window makes way";

  // The preview moved, then closed: the dialog comes back over the main window at the
  // preview's place.
  ASSERT_EQ(RunTool({"xdotool", "windowmove", std::to_string(preview), "60", "50"}), 0);
  RECT moved = {};
  ASSERT_TRUE(ServerUntil([&] {
    moved = road::WindowRect(preview);
    return !SameRect(moved, mainPlace) && moved.right > moved.left;
  }));
  ASSERT_EQ(road::Keys({"Escape"}), 0);
  dialog = road::WaitForFocusedWindow("^Print$");
  ASSERT_NE(dialog, 0u) << "the print dialog again";
  EXPECT_TRUE(road::WaitGone("Print Preview$"));
  RECT back = {};
  EXPECT_TRUE(ServerUntil([&] {
    if (WindowsNamed("^page.png - Limner$", true).empty()) return false;
    back = road::WindowRect(frame);
    return SameRect(back, moved);
  })) << "the main window at " << back.left << "," << back.top;

  // Print to a file from the preview.
  ASSERT_EQ(road::Keys({"alt+l", "alt+v"}), 0);
  preview = road::WaitForFocusedWindow("Print Preview$");
  ASSERT_NE(preview, 0u) << "the preview again";
  ASSERT_EQ(road::Keys({"ctrl+p"}), 0);
  const unsigned long files = road::WaitForFocusedWindow("^Print to File$");
  ASSERT_NE(files, 0u) << "the print file's question";
  ASSERT_EQ(road::Keys({"ctrl+a"}), 0);
  ASSERT_EQ(RunTool({"xdotool", "type", "--delay", "20", printed}), 0);
  ASSERT_EQ(road::Keys({"Return"}), 0);
  EXPECT_TRUE(road::WaitGone("Print Preview$"));
  // The whole print file, its trailer last.
  std::string text;
  EXPECT_TRUE(ServerUntil([&] {
    std::ifstream in(printed, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
    return text.find("%%EOF") != std::string::npos;
  })) << "the print file";
  EXPECT_EQ(text.substr(0, 4), "%!PS");
  EXPECT_NE(text.find("%%Pages: 1"), std::string::npos);

  // The main window takes no close while the print's progress holds it off: it has the
  // keyboard back once the print is done.
  ASSERT_NE(road::WaitForFocusedWindow("^page.png - Limner$"), 0u) << "the main window again";
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

// The Separations bar floats at first beside the preview's top left corner; moved, it is there
// again when the preview opens next.
TEST(PrintPreviewX11, TheSeparationsBarComesBackWhereItWasMoved) {
  PrintRoad run;
  ASSERT_TRUE(run.Start("print-preview-bars-x11"));
  const unsigned long frame = run.frame;
  ASSERT_EQ(road::Keys({"alt+f", "p"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Print$"), 0u) << "the print dialog";
  // The bar's place from the preview's top left corner; false while either does not show.
  const auto barOffset = [](POINT* offset) {
    const auto previews = WindowsNamed("Print Preview$", true);
    const auto bars = WindowsNamed("^Separations$", true);
    if (previews.size() != 1 || bars.size() != 1) return false;
    const RECT preview = road::WindowRect(previews[0]), bar = road::WindowRect(bars[0]);
    *offset = {bar.left - preview.left, bar.top - preview.top};
    return bar.right > bar.left;
  };
  ASSERT_EQ(road::Keys({"alt+v"}), 0);
  const unsigned long preview = road::WaitForFocusedWindow("Print Preview$");
  ASSERT_NE(preview, 0u) << "the preview";
  POINT offset = {};
  ASSERT_TRUE(ServerUntil([&] { return barOffset(&offset); })) << "the Separations bar";
  EXPECT_EQ(offset.x, 50);
  EXPECT_EQ(offset.y, 105);

  const RECT place = road::WindowRect(preview);
  const unsigned long bar = WindowsNamed("^Separations$", true).at(0);
  ASSERT_EQ(RunTool({"xdotool", "windowmove", std::to_string(bar), std::to_string(place.left + 300),
                     std::to_string(place.top + 400)}),
            0);
  ASSERT_TRUE(ServerUntil([&] { return road::WindowRect(bar).left == place.left + 300; }));
  ASSERT_EQ(road::Keys({"Escape"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Print$"), 0u) << "the print dialog again";
  ASSERT_TRUE(road::WaitGone("Print Preview$"));
  ASSERT_EQ(road::Keys({"alt+v"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("Print Preview$"), 0u) << "the preview again";
  EXPECT_TRUE(ServerUntil([&] { return barOffset(&offset) && offset.x == 300 && offset.y == 400; }))
      << "the bar at " << offset.x << "," << offset.y;

  ASSERT_EQ(road::Keys({"Escape"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Print$"), 0u) << "the print dialog at the end";
  ASSERT_EQ(road::Keys({"Escape"}), 0);
  // The main window takes no close while the dialog holds it off.
  ASSERT_TRUE(road::WaitGone("^Print$"));
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

// Once the preview has opened, its keys go to the sheet, not to the floating option bar: F3
// zooms out at once, and the page's orange shrinks on the screen.
TEST(PrintPreviewX11, KeysReachTheSheetOnceOpened) {
  PrintRoad run;
  ASSERT_TRUE(run.Start("print-preview-keys-x11"));
  const unsigned long frame = run.frame;
  ASSERT_EQ(road::Keys({"alt+f", "p"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Print$"), 0u) << "the print dialog";
  ASSERT_EQ(road::Keys({"alt+v"}), 0);
  const unsigned long preview = road::WaitForFocusedWindow("Print Preview$");
  ASSERT_NE(preview, 0u) << "the preview";

  constexpr uint32_t kOrange = 0xFFA500;
  const auto orangeWidth = [&] {
    Surface screen;
    if (!road::ReadWholeScreen(&screen)) return 0L;
    const road::ColourArea a = road::FindColour(screen, kOrange);
    return a.count ? long(a.box.right - a.box.left) : 0L;
  };
  long before = 0;
  ASSERT_TRUE(ServerUntil([&] { return (before = orangeWidth()) > 0; })) << "the page on the sheet";
  ASSERT_EQ(road::Keys({"F3"}), 0);
  long after = before;
  EXPECT_TRUE(ServerUntil([&] { return (after = orangeWidth()) > 0 && after < before; }))
      << "the page " << before << " pixels wide, then " << after;

  ASSERT_EQ(road::Keys({"Escape"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Print$"), 0u) << "the print dialog again";
  ASSERT_EQ(road::Keys({"Escape"}), 0);
  ASSERT_TRUE(road::WaitGone("^Print$"));
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
