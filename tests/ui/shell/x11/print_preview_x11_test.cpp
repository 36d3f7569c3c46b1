// The print preview on an X server, over the test's own CUPS server: with `limner page.png`
// open, File > Print > Preview shows the preview in the main window's place; Esc closes it and
// brings back the print dialog and the main window where the preview was; Preview again with
// Print to file ticked, then Ctrl+P, asks for the print file and prints into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/platform/print/cups_fixture.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PrintPreviewX11, OpensFromThePrintDialogClosesBackAndPrintsToAFile) {
  CupsServer cups;
  ASSERT_TRUE(cups.Ready()) << cups.Log();
  const fs::path root = road::FreshRoot("print-preview-x11");
  ASSERT_TRUE(WriteForegroundSettings(root / "config"));
  const std::string image = (root / "page.png").string();
  ASSERT_TRUE(road::WriteSolid(image, 64, 96, "orange"));
  const std::string printed = (root / "printed.ps").string();

  const pid_t limner = road::Start(root, {image});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^page.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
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

  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
