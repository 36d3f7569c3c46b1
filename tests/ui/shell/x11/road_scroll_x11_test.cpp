// Scrolling a 2000 x 1500 image at 100 % on an X server: the arrows step by a line (also twice
// for two quick clicks, and as often as the time held holds), the wheel scrolls three lines a
// notch (with Shift, or tilted, across), Page Down a page, End and Ctrl+End to the ends, and
// Ctrl+wheel zooms to the next step about the pointer. Every pixel of the image tells where it
// lies (red and green the low bits of x and y, blue their high bits), so one pixel read back
// from the screen tells how far the view scrolled.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>

#include <cstdio>

#include "platform/user/metrics.h"
#include "platform/user/scroll.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 2000, IMAGE_H = 1500;

bool WritePlace(const fs::path& path) {
  const std::string ppm = path.string() + ".ppm";
  FILE* f = std::fopen(ppm.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", IMAGE_W, IMAGE_H);
  for (int y = 0; y < IMAGE_H; ++y)
    for (int x = 0; x < IMAGE_W; ++x) {
      const unsigned char rgb[3] = {uint8_t(x), uint8_t(y), uint8_t(x >> 8 | (y >> 8) << 4)};
      std::fwrite(rgb, 1, 3, f);
    }
  std::fclose(f);
  const bool written = RunTool({"convert", ppm, path.string()}) == 0;
  std::remove(ppm.c_str());
  return written;
}

POINT Place(uint32_t pixel) {
  const int r = int(pixel >> 16) & 255, g = int(pixel >> 8) & 255, b = int(pixel) & 255;
  return {(b & 15) * 256 + r, (b >> 4) * 256 + g};
}

// The image point that the screen shows at `at`.
POINT ShownAt(POINT at) {
  Surface one;
  if (!ReadScreen(at.x, at.y, 1, 1, &one)) return {-1, -1};
  return Place(SurfaceRow(one, 0)[0]);
}

// Holds the left button down at `at` for `ms`, timed by the server: the press at once, the
// release `ms` later by the server's clock. True once the server has taken the release.
bool HoldButton(POINT at, unsigned ms) {
  const XConnection d = ConnectX();
  int event = 0, error = 0, major = 0, minor = 0;
  if (!d || !XTestQueryExtension(d.get(), &event, &error, &major, &minor)) return false;
  XTestFakeMotionEvent(d.get(), -1, at.x, at.y, 0);
  XTestFakeButtonEvent(d.get(), Button1, True, 0);
  XTestFakeButtonEvent(d.get(), Button1, False, ms);
  XSync(d.get(), False);
  return true;
}

bool Shows(POINT at, POINT place) {
  const POINT now = ShownAt(at);
  return now.x == place.x && now.y == place.y;
}

TEST(MainRoadX11, ScrollingMovesTheViewByLinesPagesAndEnds) {
  const fs::path root = FreshRoot("road-scroll");
  ASSERT_TRUE(WritePlace(root / "Place.png"));
  const pid_t limner = Start(root, {});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^Limner$");
  ASSERT_NE(frame, 0u);
  // A small main window, so that the document's view is a small part of the image.
  ASSERT_EQ(RunTool({"xdotool", "windowsize", std::to_string(frame), "720", "440"}), 0);
  ASSERT_TRUE(ServerUntil([&] {
    const RECT r = WindowRect(frame);
    return r.right - r.left == 720 && r.bottom - r.top == 440;
  }));
  ASSERT_EQ(WaitForFocusedWindow("^Limner$"), frame);
  EXPECT_EQ(Keys({"ctrl+o"}), 0);
  ASSERT_NE(WaitForFocusedWindow("^Open$"), 0u);
  EXPECT_TRUE(TypeText((root / "Place.png").string()));
  EXPECT_EQ(Keys({"Return"}), 0);
  ASSERT_EQ(WaitForFocusedWindow("^Place.png - Limner$"), frame);

  // The view's corner: image point (0, 0); its visible width and height, read once the whole
  // view is painted: its scroll bars' arrows then begin right beside its last column and right
  // below its last row (a view still being painted ends short of them).
  POINT corner = {-1, -1};
  int width = 0, height = 0;
  const COLORREF light = GetSysColor(COLOR_3DLIGHT);
  const uint32_t edge = uint32_t(GetRValue(light)) << 16 | uint32_t(GetGValue(light)) << 8 |
                        uint32_t(GetBValue(light));
  ASSERT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    const auto shows = [&](int x, int y, POINT place) {
      if (x >= screen.width || y >= screen.height) return false;
      const POINT p = Place(SurfaceRow(screen, y)[x]);
      return p.x == place.x && p.y == place.y;
    };
    corner = {-1, -1};
    for (int y = 0; y + 1 < screen.height && corner.x < 0; ++y)
      for (int x = 0; x + 1 < screen.width; ++x)
        if (SurfaceRow(screen, y)[x] == 0 && SurfaceRow(screen, y)[x + 1] == 0x010000 &&
            SurfaceRow(screen, y + 1)[x] == 0x000100) {
          corner = {x, y};
          break;
        }
    if (corner.x < 0) return false;
    width = height = 0;
    while (shows(corner.x + width, corner.y, {width, 0})) ++width;
    while (shows(corner.x, corner.y + height, {0, height})) ++height;
    return corner.x + width < screen.width && corner.y + height < screen.height &&
           SurfaceRow(screen, corner.y + 1)[corner.x + width] == edge &&
           SurfaceRow(screen, corner.y + height)[corner.x + 1] == edge;
  })) << "the image's corner in its whole view";
  ASSERT_GT(width, 100);
  ASSERT_GT(height, 100);
  ASSERT_LT(height * 4, IMAGE_H) << "the view is a small part of the image";
  const int lineX = std::max({1, (IMAGE_W - 1) / width, width / 10});
  const int lineY = std::max({1, (IMAGE_H - 1) / height, height / 10});
  const int endX = IMAGE_W - width, endY = IMAGE_H - height;
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const POINT downArrow = {corner.x + width + bar / 2, corner.y + height - bar / 2};
  const POINT inside = {corner.x + width / 2, corner.y + height / 2};
  const std::string wheelAt[2] = {std::to_string(inside.x), std::to_string(inside.y)};

  struct Row {
    const char* what;
    std::vector<std::string> input;  // an xdotool command line
    POINT moved;                     // from the image's top left corner
  };
  const Row rows[] = {
      {"arrow click",
       {"mousemove", std::to_string(downArrow.x), std::to_string(downArrow.y), "click", "1"},
       {0, lineY}},
      {"two quick clicks on the arrow",
       {"mousemove", std::to_string(downArrow.x), std::to_string(downArrow.y), "click",
        "--repeat", "2", "--delay", "40", "1"},
       {0, 2 * lineY}},
      {"wheel notch", {"mousemove", wheelAt[0], wheelAt[1], "click", "5"}, {0, 3 * lineY}},
      {"Shift+wheel",
       {"mousemove", wheelAt[0], wheelAt[1], "keydown", "shift", "click", "5", "keyup", "shift"},
       {3 * lineX, 0}},
      {"wheel tilted right", {"mousemove", wheelAt[0], wheelAt[1], "click", "7"}, {3 * lineX, 0}},
      {"Page Down", {"key", "Next"}, {0, std::min(height, endY)}},
      {"End", {"key", "End"}, {0, endY}},
      {"Ctrl+End", {"key", "ctrl+End"}, {endX, endY}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Keys({"ctrl+Home"}), 0);
    ASSERT_TRUE(ServerUntil([&] { return Shows(corner, {0, 0}); })) << "Ctrl+Home before " << row.what;
    std::vector<std::string> args = {"xdotool"};
    args.insert(args.end(), row.input.begin(), row.input.end());
    EXPECT_EQ(RunTool(args), 0) << row.what;
    EXPECT_TRUE(ServerUntil([&] { return Shows(corner, row.moved); }))
        << row.what << ": shows " << ShownAt(corner).x << ", " << ShownAt(corner).y
        << " instead of " << row.moved.x << ", " << row.moved.y;
  }

  // The arrow held for two seconds steps at the press, then after SCROLL_FIRST_DELAY ms and every
  // SCROLL_REPEAT_DELAY ms after that. The server times the release itself, half an interval
  // past a repeat time, so a busy machine changes neither the count nor where the view ends.
  EXPECT_EQ(Keys({"ctrl+Home"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return Shows(corner, {0, 0}); }));
  constexpr int INTERVALS = 36;  // after the first delay
  const int steps = 1 + 1 + INTERVALS;
  ASSERT_LT(steps * lineY, endY) << "the held arrow stops short of the end";
  EXPECT_TRUE(HoldButton(downArrow, SCROLL_FIRST_DELAY + INTERVALS * SCROLL_REPEAT_DELAY +
                                        SCROLL_REPEAT_DELAY / 2));
  EXPECT_TRUE(ServerUntil([&] { return Shows(corner, {0, steps * lineY}); }))
      << "held arrow: shows " << ShownAt(corner).x << ", " << ShownAt(corner).y << " instead of 0, "
      << steps * lineY;

  // Ctrl+wheel zooms to 200 % about the pointer: the image point under it stays there, and each
  // image pixel now covers two screen pixels. The view may show its corner before its middle
  // is painted: both are waited for.
  EXPECT_EQ(Keys({"ctrl+Home"}), 0);
  const POINT under = {inside.x - corner.x, inside.y - corner.y};
  ASSERT_TRUE(ServerUntil([&] { return Shows(corner, {0, 0}) && Shows(inside, under); }));
  EXPECT_EQ(RunTool({"xdotool", "mousemove", wheelAt[0], wheelAt[1], "keydown", "ctrl", "click",
                     "4", "keyup", "ctrl"}),
            0);
  EXPECT_TRUE(ServerUntil([&] {
    const POINT a = ShownAt(inside), b = ShownAt({inside.x + 2, inside.y + 2});
    return std::abs(a.x - under.x) <= 1 && std::abs(a.y - under.y) <= 1 && b.x == a.x + 1 &&
           b.y == a.y + 1;
  })) << "zoomed to 200 % about the pointer";
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
