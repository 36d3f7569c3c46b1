// File > Histogram on an X server, driven by keys and the mouse: over an image half black and
// half white the graph shows the bars of levels 0 and 255 alone; a drag from level 200 to 100 shows that
// range inverted while the button is held, and the release shows the bars alone again.
#include <gtest/gtest.h>

#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

// The graph on the screen: 260 pixels wide (256 levels in a frame of 2), found by the top
// line of its sunken frame, button shadow up to the highlight of the right edge between button
// face, with the dark inner line below.
constexpr int GRAPH_WIDTH = 260;
constexpr uint32_t FACE = 0xC0C0C0, SHADOW = 0x808080, HIGHLIGHT = 0xFFFFFF;

struct Graph {
  int left = -1, top = -1;  // screen place of the frame's top-left corner
  int Level(int level) const { return left + 2 + level; }
};

Graph FindGraph(const Surface& s) {
  for (int y = 0; y + 1 < s.height; ++y) {
    const uint32_t* row = SurfaceRow(s, y);
    for (int x = 1; x + GRAPH_WIDTH < s.width; ++x) {
      if (row[x - 1] != FACE || row[x] != SHADOW || row[x + GRAPH_WIDTH - 1] != HIGHLIGHT ||
          row[x + GRAPH_WIDTH] != FACE)
        continue;
      bool line = true;
      for (int i = 0; line && i < GRAPH_WIDTH - 1; ++i) line = row[x + i] == SHADOW;
      if (line && SurfaceRow(s, y + 1)[x + 1] == 0) return {x, y};
    }
  }
  return {};
}

bool DarkAt(int x, int y) {
  Surface s;
  return ReadScreen(x, y, 1, 1, &s) && Dark(SurfaceRow(s, 0)[0]);
}

TEST(HistogramX11, TheGraphShowsTheLevelsAndADraggedRange) {
  const fs::path root = FreshRoot("histogram");
  ASSERT_EQ(RunTool({"convert", "-size", "64x64", "xc:black", "xc:white", "+append",
                     "PNG24:" + (root / "halves.png").string()}),
            0);
  ImageRun run;
  ASSERT_TRUE(StartOnImage(root, "halves.png",
                           [](const Surface& s) { return FindWhiteImage(s, 64, 64); }, &run));
  ASSERT_EQ(Keys({"alt+f", "h"}), 0);
  const unsigned long dialog = WaitForWindow("^Histogram$");
  ASSERT_NE(dialog, 0u);
  // The bars of levels 0 and 255 alone, once counted, on a row inside the graph's top; the graph
  // is found again on each read, so that the ramp's frame of the same width below it, found while
  // the graph was not yet painted, is not kept.
  Graph graph;
  int y = 0;
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen) || (graph = FindGraph(screen)).left < 0) return false;
    y = graph.top + 10;
    return DarkAt(graph.Level(0), y) && DarkAt(graph.Level(255), y);
  }));
  ASSERT_GE(graph.left, 0);
  EXPECT_FALSE(DarkAt(graph.Level(1), y) || DarkAt(graph.Level(254), y));
  const int level0 = graph.Level(0);
  const int inner = graph.top + 2;

  // Held from 200 down to 100: the columns between show black from the top.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(level0 + 200), std::to_string(y),
                     "mousedown", "1"}),
            0);
  for (int level : {170, 130, 100})
    ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(level0 + level), std::to_string(y)}),
              0);
  EXPECT_TRUE(ServerUntil([&] { return DarkAt(level0 + 150, inner); })) << "the range inverted";
  EXPECT_FALSE(DarkAt(level0 + 50, inner)) << "outside the range";
  ASSERT_EQ(RunTool({"xdotool", "mouseup", "1"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return !DarkAt(level0 + 150, inner); })) << "released";
  EXPECT_TRUE(DarkAt(level0, inner) && DarkAt(level0 + 255, inner)) << "the bars again";

  EXPECT_EQ(Keys({"Escape"}), 0);
  EXPECT_TRUE(WaitGone("^Histogram$"));
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
