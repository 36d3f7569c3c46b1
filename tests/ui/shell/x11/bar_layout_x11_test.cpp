// The bars' layout between runs on an X server: `limner photo.png` in a fresh settings folder,
// the toolbox hidden through the bar menu of the standard bar, the status bar made two rows high
// and moved to the top through its menu; after WM_DELETE_WINDOW the toolbar and pane-bar layout
// files begin with their headers, and the next start shows the same screen as the first run's
// last one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/status_strip.h"
#include "tests/ui/shell/toolbar_strips.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int BAR_MENU_TOOLBOX = 9;  // Toolbars..., Customize..., then the bars up to the toolbox
// The status bar's two rows at the top of the frame, from the frame's top, and where its
// read-outs begin from the frame's left.
constexpr RECT STATUS_TOP_ROWS = {0, 40, 0, 92};
constexpr int STATUS_READ_OUTS_LEFT = 600;

std::string Begin(const fs::path& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  return bytes.substr(0, n);
}

// The screen with the free-swap read-out blanked: it tells of the disk, not of the layout.
bool ReadLayoutScreen(RECT readOut, Surface* out) {
  if (!ReadWholeScreen(out)) return false;
  for (int y = std::max(0L, (long)readOut.top); y < std::min((long)out->height, (long)readOut.bottom); ++y)
    for (int x = std::max(0L, (long)readOut.left); x < std::min((long)out->width, (long)readOut.right); ++x)
      SurfaceRow(*out, y)[x] = 0;
  return true;
}

TEST(BarLayoutX11, TheBarsComeBackAsTheUserLeftThem) {
  const fs::path root = FreshRoot("bar-layout");
  const fs::path photo = root / "photo.png";
  ASSERT_TRUE(WritePhoto(photo.string(), 320, 240));
  pid_t limner = Start(root, {photo.string()});
  ASSERT_GT(limner, 0);
  unsigned long window = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(window, 0u);
  const RECT frame = WindowRect(window);
  const RECT box = {frame.left + TOOLBOX_STRIP.left, frame.top + TOOLBOX_STRIP.top,
                    frame.left + TOOLBOX_STRIP.right, frame.top + TOOLBOX_STRIP.bottom};
  Surface shown;
  ASSERT_TRUE(ServerUntil([&] {
    return ReadScreen(box.left, box.top, box.right - box.left, box.bottom - box.top, &shown);
  }));

  // The toolbox hidden from the standard bar's menu.
  ASSERT_EQ(Click({frame.left + FILE_STRIP.left + 14, frame.top + FILE_STRIP.top + 13}, 3), 0);
  ASSERT_TRUE(ServerUntil(PopUpShown)) << "the bar menu";
  for (int i = 0; i < BAR_MENU_TOOLBOX; ++i) ASSERT_EQ(Keys({"Down"}), 0);
  ASSERT_EQ(Keys({"Return"}), 0);
  Surface hidden;
  ASSERT_TRUE(ServerUntil([&] {
    return ReadScreen(box.left, box.top, box.right - box.left, box.bottom - box.top, &hidden) &&
           !SamePixels(hidden, shown);
  })) << "the toolbox gone";

  // The status bar two rows high, then at the top.
  const int left = frame.left + STATUS_STRIP_LEFT;
  ASSERT_EQ(Click({left + 40, frame.bottom - STATUS_STRIP_UP + 5}, 3), 0);
  ASSERT_TRUE(ServerUntil(PopUpShown)) << "the status bar's menu";
  ASSERT_EQ(Keys({"w"}), 0);
  ASSERT_TRUE(ServerUntil([] { return !PopUpShown(); }));
  Surface bottom;
  ASSERT_TRUE(ServerUntil([&] {
    return ReadScreen(left, frame.bottom - STATUS_TWO_ROWS_UP, STATUS_STRIP_WIDTH,
                      STATUS_TWO_ROWS_HEIGHT, &bottom);
  }));
  ASSERT_EQ(Click({left + 40, frame.bottom - STATUS_TWO_ROWS_UP + 5}, 3), 0);
  ASSERT_TRUE(ServerUntil(PopUpShown)) << "the status bar's menu again";
  ASSERT_EQ(Keys({"t"}), 0);
  Surface moved;
  ASSERT_TRUE(ServerUntil([&] {
    return ReadScreen(left, frame.bottom - STATUS_TWO_ROWS_UP, STATUS_STRIP_WIDTH,
                      STATUS_TWO_ROWS_HEIGHT, &moved) &&
           !SamePixels(moved, bottom);
  })) << "the status bar gone from the bottom";

  // The last screen of the first run, read twice alike. The read-outs stand at the right of
  // the status bar's first row, now under the menu bar.
  const RECT readOut = {frame.left + STATUS_READ_OUTS_LEFT, frame.top + STATUS_TOP_ROWS.top,
                        frame.right, frame.top + STATUS_TOP_ROWS.bottom};
  Surface last, twice;
  ASSERT_TRUE(ServerUntil([&] {
    return ReadLayoutScreen(readOut, &last) && ReadLayoutScreen(readOut, &twice) &&
           SamePixels(last, twice);
  }));
  SendDeleteWindow(window);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);

  const fs::path layouts = root / "config" / "limner" / "layouts";
  const std::string common("\x06Limner\x0DLimner layout\x08", 22);
  EXPECT_EQ(Begin(layouts / "toolbars.lyt", 36),
            common + "Toolbars" + std::string("\x56\x55\xC9\x1C\x1E\x00", 6));
  EXPECT_EQ(Begin(layouts / "panebar.lyt", 36),
            common + "Pane bar" + std::string("\x67\x98\xC6\x37\x1E\x00", 6));

  // The second start shows the same frame.
  limner = Start(root, {photo.string()});
  ASSERT_GT(limner, 0);
  window = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(window, 0u);
  Surface again;
  EXPECT_TRUE(ServerUntil([&] { return ReadLayoutScreen(readOut, &again) && SamePixels(again, last); }))
      << "the toolbox hidden, the status bar two rows high at the top";
  SendDeleteWindow(window);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
