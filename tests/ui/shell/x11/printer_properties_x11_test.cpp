// The printer's properties dialog from Print Setup on an X server, over the test's own CUPS
// server, driven by keys: Enter on the closed paper list presses OK; on the open list it takes
// the paper shown and leaves the dialog up, and Enter again presses OK.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/shell/x11/print_road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

TEST(PrinterPropertiesX11, EnterOnThePaperListClosesItOrPressesOk) {
  PrintRoad run;
  ASSERT_TRUE(run.Start("printer-properties-x11"));
  ASSERT_EQ(road::Keys({"alt+f", "u"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Print Setup$"), 0u) << "Print Setup";

  // The paper list has the focus as the dialog opens.
  ASSERT_EQ(road::Keys({"alt+p"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Printer Properties$"), 0u) << "the printer's properties";
  ASSERT_EQ(road::Keys({"Return"}), 0);
  EXPECT_NE(road::WaitForFocusedWindow("^Print Setup$"), 0u) << "Enter on the closed list";
  EXPECT_TRUE(road::WaitGone("^Printer Properties$"));

  ASSERT_EQ(road::Keys({"alt+p"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Printer Properties$"), 0u) << "the printer's properties again";
  ASSERT_EQ(road::Keys({"alt+Down", "Down", "Return"}), 0);
  EXPECT_NE(road::WaitForFocusedWindow("^Printer Properties$"), 0u) << "Enter on the open list";
  ASSERT_EQ(road::Keys({"Return"}), 0);
  EXPECT_NE(road::WaitForFocusedWindow("^Print Setup$"), 0u) << "Enter on the list closed again";
  EXPECT_TRUE(road::WaitGone("^Printer Properties$"));

  ASSERT_EQ(road::Keys({"Escape"}), 0);
  EXPECT_TRUE(road::WaitGone("^Print Setup$"));
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
