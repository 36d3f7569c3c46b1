// Bars moved by the mouse on an X server: `limner photo.png`, the standard bar dragged by its
// border to the frame's left edge docks there as the headless run shows it (its golden, byte for
// byte); dragged to the middle it floats in a window of its own titled as the bar. Buttons
// dragged with Alt: Save off every bar is gone, New copied with Ctrl as well lands on the status
// bar (the toolbox, a fixed bar, takes none), and the next start shows the bars so.
#include <gtest/gtest.h>

#include <string>
#include <vector>


#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/toolbar_strips.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

// `limner photo.png` in a fresh settings folder: its frame window and rectangle once painted.
pid_t StartOnPhoto(const std::string& name, unsigned long* window, RECT* frame) {
  const fs::path root = FreshRoot(name);
  const fs::path photo = root / "photo.png";
  if (!WritePhoto(photo.string(), 320, 240)) return -1;
  const pid_t limner = Start(root, {photo.string()});
  *window = limner > 0 ? WaitForFrame("^photo.png - Limner$") : 0;
  *frame = *window ? WindowRect(*window) : RECT{0, 0, 0, 0};
  return limner;
}

POINT At(const RECT& frame, POINT offset) { return {frame.left + offset.x, frame.top + offset.y}; }

// The floating standard bar, from its window's top-left corner: the New and Open strip (as
// docked at the top), the rows of its buttons, points near either end of New (two presses
// there are no double click) and Save's middle, the button pitch, and the page of New's glyph
// within those rows.
constexpr POINT FLOAT_FILE_STRIP = {4, 19};
constexpr int FLOAT_ROW_TOP = 19, FLOAT_ROW_HEIGHT = 26, FLOAT_PITCH = 24;
constexpr POINT FLOAT_NEW_LEFT = {10, 32}, FLOAT_NEW_RIGHT = {26, 32}, FLOAT_SAVE = {66, 32};
constexpr RECT NEW_PAGE = {13, 8, 22, 19};
// The toolbox once no bar stands above it, from the frame's corner, and the height of the
// status bar's strip at the frame's bottom.
constexpr RECT TOOLBOX_RAISED = {4, 42, 32, 354};
constexpr int STATUS_UP = 30;

// The screen's pixels in `r`; empty when they cannot be read.
Surface ScreenPart(const RECT& r) {
  Surface s;
  if (!ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, &s)) return Surface();
  return s;
}

// Whether `a` from column `ax` and `b` from column `bx` hold the same pixels over `width`
// columns of every row.
bool SameColumns(const Surface& a, int ax, const Surface& b, int bx, int width) {
  if (a.height != b.height || width <= 0 || ax + width > a.width || bx + width > b.width)
    return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < width; ++x)
      if (SurfaceRow(a, y)[ax + x] != SurfaceRow(b, y)[bx + x]) return false;
  return true;
}

// Whether the box `part` of `from` shows anywhere in `s`.
bool Shows(const Surface& s, const Surface& from, const RECT& part) {
  const int w = part.right - part.left, h = part.bottom - part.top;
  for (int y = 0; y + h <= s.height; ++y)
    for (int x = 0; x + w <= s.width; ++x) {
      bool same = true;
      for (int r = 0; same && r < h; ++r)
        for (int c = 0; same && c < w; ++c)
          same = SurfaceRow(s, y + r)[x + c] == SurfaceRow(from, part.top + r)[part.left + c];
      if (same) return true;
    }
  return false;
}

// Drags with Alt held (and the other `keys`, all pressed before the button).
int AltDrag(POINT from, POINT to, const std::vector<std::string>& keys = {}) {
  std::vector<std::string> down = {"xdotool", "keydown"}, up = {"xdotool", "keyup", "alt"};
  down.insert(down.end(), keys.begin(), keys.end());
  down.push_back("alt");
  up.insert(up.end(), keys.begin(), keys.end());
  int failed = RunTool(down);
  if (failed == 0) failed = DragAcross(from, to, 8);
  const int released = RunTool(up);
  return failed ? failed : released;
}

TEST(BarDragX11, TheStandardBarDocksAtTheLeftEdgeAndFloatsInTheMiddle) {
  RECT frame;
  unsigned long window = 0;
  const pid_t limner = StartOnPhoto("bar-drag", &window, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_GT(frame.right, frame.left);
  // The bar's file buttons painted first: the press then finds the bar in place.
  ASSERT_EQ(WaitForGolden(frame.left + FILE_STRIP.left, frame.top + FILE_STRIP.top,
                          FILE_STRIP.right - FILE_STRIP.left, FILE_STRIP.bottom - FILE_STRIP.top,
                          "ui/frame", "frame_toolbars_file"), "");

  const POINT drop = At(frame, LEFT_EDGE_DROP);
  ASSERT_EQ(DragAcross(At(frame, STANDARD_GRIP), drop, 8), 0);
  const RECT& strip = STANDARD_LEFT_STRIP;
  EXPECT_EQ(WaitForGolden(frame.left + strip.left, frame.top + strip.top, strip.right - strip.left,
                          strip.bottom - strip.top, "ui/frame", "frame_bar_left"), "");

  // From its border at the left to the middle of the frame: a window of its own.
  const POINT from = At(frame, {strip.left + 1, strip.top + 1});
  const POINT middle = {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
  ASSERT_EQ(DragAcross(from, middle, 8), 0);
  EXPECT_NE(WaitForWindow("^Standard$"), 0u) << "the bar floating";

  SendDeleteWindow(window);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(BarDragX11, ButtonsDraggedWithAltAndTheFloatingBarAreKeptAtTheNextStart) {
  RECT frame;
  unsigned long window = 0;
  pid_t limner = StartOnPhoto("bar-alt-drag", &window, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_GT(frame.right, frame.left);
  ASSERT_EQ(WaitForGolden(frame.left + FILE_STRIP.left, frame.top + FILE_STRIP.top,
                          FILE_STRIP.right - FILE_STRIP.left, FILE_STRIP.bottom - FILE_STRIP.top,
                          "ui/frame", "frame_toolbars_file"), "");
  const POINT middle = {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
  ASSERT_EQ(DragAcross(At(frame, STANDARD_GRIP), middle, 8), 0);
  const unsigned long floating = WaitForWindow("^Standard$");
  ASSERT_NE(floating, 0u);
  auto buttonRow = [&](unsigned long bar) {
    const RECT r = WindowRect(bar);
    return ScreenPart(
        {r.left, r.top + FLOAT_ROW_TOP, r.right, r.top + FLOAT_ROW_TOP + FLOAT_ROW_HEIGHT});
  };
  const RECT& tb = TOOLBOX_RAISED;
  auto toolboxShown = [&] {
    return WaitForGolden(frame.left + tb.left, frame.top + tb.top, tb.right - tb.left,
                         tb.bottom - tb.top, "ui/frame", "frame_toolbars_toolbox");
  };
  const RECT statusBox = {frame.left, frame.bottom - STATUS_UP, frame.right, frame.bottom};
  // The bar painted in its window, the toolbox risen into the emptied top row.
  const RECT placed = WindowRect(floating);
  ASSERT_EQ(WaitForGolden(placed.left + FLOAT_FILE_STRIP.x, placed.top + FLOAT_FILE_STRIP.y,
                          FILE_STRIP.right - FILE_STRIP.left, FILE_STRIP.bottom - FILE_STRIP.top,
                          "ui/frame", "frame_toolbars_file"), "");
  ASSERT_EQ(toolboxShown(), "");
  const Surface before = buttonRow(floating);
  ASSERT_FALSE(Shows(ScreenPart(statusBox), before, NEW_PAGE)) << "no New on the status bar yet";

  // Save off every bar: the buttons after it move up one place and the window narrows.
  ASSERT_EQ(AltDrag(At(placed, FLOAT_SAVE), {middle.x, middle.y + 150}), 0);
  Surface after;
  EXPECT_TRUE(ServerUntil([&] {
    after = buttonRow(floating);
    const int from = FLOAT_SAVE.x - FLOAT_PITCH / 2;
    return after.width == before.width - FLOAT_PITCH &&
           SameColumns(after, from, before, from + FLOAT_PITCH, after.width - from) &&
           SameColumns(after, 0, before, 0, from);
  })) << "Save gone";

  // New with Ctrl as well: the toolbox refuses it, the status bar takes a copy.
  ASSERT_EQ(AltDrag(At(placed, FLOAT_NEW_LEFT), At(frame, {16, 120}), {"ctrl"}), 0);
  ASSERT_EQ(AltDrag(At(placed, FLOAT_NEW_RIGHT), {frame.left + 590, frame.bottom - 13}, {"ctrl"}),
            0);
  EXPECT_TRUE(ServerUntil([&] { return Shows(ScreenPart(statusBox), before, NEW_PAGE); }))
      << "New copied onto the status bar";
  EXPECT_EQ(toolboxShown(), "") << "the toolbox took nothing";
  EXPECT_TRUE(SameColumns(buttonRow(floating), 0, after, 0, after.width)) << "New stays on its bar";

  SendDeleteWindow(window);
  ASSERT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);

  // The next start: the bar floats where it stood, without Save; the status bar has New.
  const fs::path root = fs::path(testing::TempDir()) / "bar-alt-drag";
  limner = Start(root, {(root / "photo.png").string()});
  ASSERT_GT(limner, 0);
  window = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(window, 0u);
  const unsigned long again = WaitForWindow("^Standard$");
  ASSERT_NE(again, 0u);
  EXPECT_TRUE(ServerUntil([&] {
    const RECT r = WindowRect(again);
    return r.left == placed.left && r.top == placed.top &&
           SameColumns(buttonRow(again), 0, after, 0, after.width);
  })) << "the bar floating at the same place without Save";
  EXPECT_TRUE(ServerUntil([&] { return Shows(ScreenPart(statusBox), before, NEW_PAGE); }))
      << "the status bar with New";
  EXPECT_EQ(toolboxShown(), "");
  SendDeleteWindow(window);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
