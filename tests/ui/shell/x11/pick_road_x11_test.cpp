// Objects moved with the pick tool on an X server: on a photo, an area selected with the
// rectangle mask, copied and pasted by keys becomes an object where it was copied from, with
// the pick tool current and the object's handles shown; a drag moves it (the photo shows again
// where it was), Ctrl+Z puts it back and Ctrl+Y moves it again.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int PHOTO_W = 320, PHOTO_H = 240;
// The selected area: columns 40..119, rows 40..99 of the photo; the drag's offset.
constexpr int LEFT = 40, TOP = 40, RIGHT = 119, BOTTOM = 99;
constexpr int DX = 100, DY = 70;
// The handles and outlines reach this far inside an area's edges.
constexpr int EDGE = 6;

uint32_t At(const Surface& s, POINT photo, int x, int y) {
  return SurfaceRow(s, photo.y + y)[photo.x + x] & 0xFFFFFF;
}

// Inside the area (x0, y0) of the selection's size, less the edges, every pixel shows the photo
// from `dx`, `dy` before it; empty, or the first pixel that does not.
std::string AreaFault(const Surface& s, POINT photo, int x0, int y0, int dx, int dy) {
  for (int y = y0 + EDGE; y <= y0 + BOTTOM - TOP - EDGE; ++y)
    for (int x = x0 + EDGE; x <= x0 + RIGHT - LEFT - EDGE; ++x)
      if (At(s, photo, x, y) != PhotoPixel(x - dx, y - dy, PHOTO_W, PHOTO_H))
        return "pixel " + std::to_string(x) + ", " + std::to_string(y) + " differs";
  return "";
}

// The object where the copy came from and the photo at the moved place, or the object moved.
std::string PictureFault(const Surface& s, POINT photo, bool moved) {
  std::string fault = AreaFault(s, photo, LEFT, TOP, 0, 0);
  if (fault.empty())
    fault = AreaFault(s, photo, LEFT + DX, TOP + DY, moved ? DX : 0, moved ? DY : 0);
  return fault;
}

TEST(PickRoadX11, APastedObjectDraggedMovesAndUndoesBackInPlace) {
  const fs::path root = FreshRoot("pick-road");
  ImageRun run;
  ASSERT_TRUE(StartOnPhoto(root, "UndoDepth=8\n", PHOTO_W, PHOTO_H, &run));
  const POINT photo = run.image;
  ASSERT_EQ(Keys({"alt+t", "r"}), 0);
  ASSERT_EQ(DragAcross({photo.x + LEFT, photo.y + TOP}, {photo.x + RIGHT, photo.y + BOTTOM}, 4),
            0);
  ASSERT_EQ(Keys({"ctrl+c", "ctrl+v"}), 0);
  // The pasted object is selected: its upper-left handle inverts the photo at its corner.
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    return ReadWholeScreen(&screen) &&
           At(screen, photo, LEFT + 2, TOP + 2) ==
               (~PhotoPixel(LEFT + 2, TOP + 2, PHOTO_W, PHOTO_H) & 0xFFFFFF);
  })) << "no handles on the pasted object";
  const POINT grab = {photo.x + LEFT + 30, photo.y + TOP + 30};
  ASSERT_EQ(DragAcross(grab, {grab.x + DX, grab.y + DY}, 10), 0);
  std::string fault = "never read";
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    fault = ReadWholeScreen(&screen) ? PictureFault(screen, photo, true) : "no screen";
    return fault.empty();
  })) << "dragged: " << fault;
  const struct {
    const char* key;
    bool moved;
  } steps[] = {{"ctrl+z", false}, {"ctrl+y", true}};
  for (const auto& step : steps) {
    ASSERT_EQ(Keys({step.key}), 0);
    EXPECT_TRUE(ServerUntil([&] {
      Surface screen;
      fault = ReadWholeScreen(&screen) ? PictureFault(screen, photo, step.moved) : "no screen";
      return fault.empty();
    })) << step.key << ": " << fault;
  }
  SendDeleteWindow(run.frame);
  // The moved object is not saved: the program asks, and No closes it.
  ASSERT_NE(WaitForFocusedWindow("^Limner$"), 0u) << "the question to save";
  ASSERT_EQ(Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
