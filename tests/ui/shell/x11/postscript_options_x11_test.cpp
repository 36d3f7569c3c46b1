// The PostScript options on an X server, over the test's own CUPS server: with `limner page.png`
// open on its PostScript printer, File > Print > Options, the Options tab and PostScript...
// bring up the image settings of pages placed by their own rectangles; Compress image data
// ticked there and OK on both dialogs, the job printed to a file says so in its prolog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/ui/shell/x11/print_road_x11.h"

namespace {

TEST(PostScriptOptionsX11, TheOptionsPageOpensThemAndTheChoiceReachesThePrintFile) {
  PrintRoad run;
  ASSERT_TRUE(run.Start("postscript-options-x11"));
  const std::string printed = (run.root / "printed.ps").string();

  ASSERT_EQ(road::Keys({"alt+f", "p"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Print$"), 0u) << "the print dialog";
  ASSERT_EQ(road::Keys({"alt+o"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Print Options$"), 0u) << "the print options";
  ASSERT_EQ(road::Keys({"ctrl+Prior", "alt+p"}), 0);
  const unsigned long options = road::WaitForFocusedWindow("^PostScript Options$");
  ASSERT_NE(options, 0u) << "the PostScript options";
  if (const char* shot = std::getenv("LIMNER_SHOT_POSTSCRIPT_OPTIONS"))
    RunTool({"import", "-window", "root", shot});
  ASSERT_EQ(road::Keys({"alt+c", "Return"}), 0);
  EXPECT_TRUE(road::WaitGone("^PostScript Options$"));
  // The focus is back on the PostScript button: Tab leaves it for the settings list, where
  // Enter is the dialog's OK.
  ASSERT_NE(road::WaitForFocusedWindow("^Print Options$"), 0u) << "the print options again";
  ASSERT_EQ(road::Keys({"Tab", "Return"}), 0);
  EXPECT_TRUE(road::WaitGone("^Print Options$"));
  ASSERT_NE(road::WaitForFocusedWindow("^Print$"), 0u) << "the print dialog again";

  ASSERT_EQ(road::Keys({"alt+l", "Return"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Print to File$"), 0u) << "the print file's question";
  ASSERT_EQ(road::Keys({"ctrl+a"}), 0);
  ASSERT_EQ(RunTool({"xdotool", "type", "--delay", "20", printed}), 0);
  ASSERT_EQ(road::Keys({"Return"}), 0);
  std::string text;
  EXPECT_TRUE(ServerUntil([&] {
    std::ifstream in(printed, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
    return text.find("%%EOF") != std::string::npos;
  })) << "the print file";
  EXPECT_NE(text.find("/Lpacked true def\n"), std::string::npos) << text.substr(0, 400);
}

}  // namespace
