// Bars moved by the mouse on an X server: `limner photo.png`, the standard bar dragged by its
// border to the frame's left edge docks there as the headless run shows it (its golden, byte for
// byte); dragged to the middle it floats in a window of its own titled as the bar.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
