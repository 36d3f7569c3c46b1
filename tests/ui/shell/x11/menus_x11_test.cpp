// The menus on an X server: over a photo, each of the ten pop-ups opened by Alt and its key
// shows as its headless golden, and a click on a greyed item leaves the menu open and runs
// nothing; closing the frame writes layouts/menus.lyt, the next run restores it and writes it
// back unchanged, and a layout of the user's own (Help before Window) is the one the program
// takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Starts the program without a picture and closes its frame again.
bool RunAndClose(const fs::path& root) {
  const pid_t limner = road::Start(root, {});
  if (limner <= 0) return false;
  const unsigned long frame = WaitForFrame("^Limner$");
  if (frame == 0) return false;
  SendDeleteWindow(frame);
  return WaitTool(limner) == SHELL_EXIT_NORMAL;
}

// The byte ranges of a layout's top-level records (short texts only, as the tree has): each
// record is tag 11, a text, an id, and for a pop-up its items and tag 13.
size_t SkipRecords(const Bytes& bytes, size_t at, std::vector<std::pair<size_t, size_t>>* top) {
  while (at + 2 <= bytes.size() && bytes[at] == 11 && bytes[at + 1] == 0) {
    const size_t start = at;
    const size_t length = static_cast<uint8_t>(bytes[at + 2]);
    at += 3 + length;
    const bool popup = bytes.compare(at, 4, Bytes(4, '\0')) == 0 && length > 0;
    at += 4;
    if (popup && bytes.compare(start + 3, length, "<separator>") != 0 &&
        bytes.compare(start + 3, length, "<empty>") != 0)
      at = SkipRecords(bytes, at, nullptr) + 2;  // the pop-up's items and its 13
    if (top) top->push_back({start, at});
  }
  return at;
}

constexpr int PHOTO_WIDTH = 640, PHOTO_HEIGHT = 480;
// The photo's name as the headless goldens show it in the recent files and the Window menu.
constexpr char PHOTO[] = "photo-640x480.png";
// A pop-up's raised frame and the height of its items, in the program's menu metrics.
constexpr int POPUP_FRAME = 3, ITEM_HEIGHT = 18;

// `limner photo-640x480.png` started in the photo's folder (the recent-file entry is then its
// bare name), its frame focused and the photo shown; the pointer left in a corner no pop-up
// reaches.
testing::AssertionResult StartInPhotoFolder(const fs::path& root, road::ImageRun* run) {
  if (!WritePhoto((root / PHOTO).string(), PHOTO_WIDTH, PHOTO_HEIGHT))
    return testing::AssertionFailure() << "the photo was not written";
  const fs::path before = fs::current_path();
  fs::current_path(root);
  const testing::AssertionResult started = road::StartOnImage(
      root, PHOTO, [](const Surface& s) { return FindPhoto(s, PHOTO_WIDTH, PHOTO_HEIGHT); }, run);
  fs::current_path(before);
  if (!started) return started;
  if (RunTool({"xdotool", "mousemove", "1279", "1023"}) != 0)
    return testing::AssertionFailure() << "the pointer was not moved";
  return testing::AssertionSuccess();
}

// Empty once the pop-up on the screen matches the golden `name`, else what differed last.
std::string WaitForPopUpGolden(const char* name) {
  std::string compared = "no pop-up shown";
  ServerUntil([&] {
    const RECT r = ShownPopUpRect();
    Surface shown;
    if (r.right <= r.left || !ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, &shown))
      return false;
    compared = CompareGolden(shown, "ui/shell", name);
    return compared.empty();
  });
  return compared;
}

// The pop-up's pixels as they are now; empty when none shows.
Surface PopUpPixels() {
  Surface shown;
  const RECT r = ShownPopUpRect();
  if (r.right > r.left) ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, &shown);
  return shown;
}

TEST(MenusX11, EachPopUpOpensByItsKeyAsItsHeadlessGolden) {
  const fs::path root = fs::canonical(road::FreshRoot("menus-popups-x11"));
  road::ImageRun run;
  ASSERT_TRUE(StartInPhotoFolder(root, &run));
  const struct {
    const char* key;
    const char* golden;
  } popups[] = {{"alt+f", "menu_file"},  {"alt+e", "menu_edit"},    {"alt+v", "menu_view"},
                {"alt+i", "menu_image"}, {"alt+c", "menu_effects"}, {"alt+m", "menu_mask"},
                {"alt+o", "menu_object"}, {"alt+t", "menu_tools"},  {"alt+w", "menu_window"},
                {"alt+h", "menu_help"}};
  for (const auto& popup : popups) {
    ASSERT_EQ(road::Keys({popup.key}), 0);
    EXPECT_EQ(WaitForPopUpGolden(popup.golden), "") << popup.golden;
    ASSERT_EQ(road::Keys({"Escape", "Escape"}), 0);
    ASSERT_TRUE(ServerUntil([] { return !PopUpShown(); })) << popup.golden;
  }
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

TEST(MenusX11, AClickOnAGreyedItemKeepsTheMenuOpenAndRunsNothing) {
  const fs::path root = fs::canonical(road::FreshRoot("menus-greyed-x11"));
  road::ImageRun run;
  ASSERT_TRUE(StartInPhotoFolder(root, &run));
  // Edit opens with Undo selected; Redo, greyed before an edit, is the second item.
  ASSERT_EQ(road::Keys({"alt+e"}), 0);
  ASSERT_EQ(WaitForPopUpGolden("menu_edit"), "");
  const RECT popup = ShownPopUpRect();
  const POINT redo = {(popup.left + popup.right) / 2, popup.top + POPUP_FRAME + ITEM_HEIGHT * 3 / 2};
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(redo.x), std::to_string(redo.y)}), 0);
  Surface hovered;
  ASSERT_TRUE(ServerUntil([&] {
    hovered = PopUpPixels();
    return hovered.width > 0 && !CompareGolden(hovered, "ui/shell", "menu_edit").empty();
  })) << "the selection follows the pointer to Redo";
  // A press of Down after the click moves the selection only while the menu is still open.
  const std::vector<unsigned long> windows = WindowsNamed(".", true);
  ASSERT_EQ(RunTool({"xdotool", "click", "1", "key", "Down"}), 0);
  EXPECT_TRUE(ServerUntil([&] {
    const Surface now = PopUpPixels();
    return now.width > 0 && !road::SamePixels(now, hovered);
  })) << "the menu stayed open after the click";
  EXPECT_EQ(WindowsNamed(".", true), windows) << "no window opened";
  ASSERT_EQ(road::Keys({"Escape", "Escape"}), 0);
  ASSERT_TRUE(ServerUntil([] { return !PopUpShown(); }));
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL) << "no edit to ask about";
}

TEST(MenusX11, TheLayoutWrittenAtCloseIsRestoredByTheNextRun) {
  const fs::path root = road::FreshRoot("menus-layout-x11");
  const fs::path layout = root / "config/limner/layouts/menus.lyt";
  ASSERT_TRUE(RunAndClose(root));
  ASSERT_TRUE(fs::exists(layout)) << "closing the frame writes the menus";
  const Bytes first = ReadAll(layout);
  ASSERT_TRUE(RunAndClose(root));
  EXPECT_EQ(ReadAll(layout), first) << "restored and written back unchanged";

  // Help before Window: the last two pop-ups of the document menu change places.
  const size_t header = 1 + 6 + 1 + 13 + 1 + 5 + 4 + 2;
  std::vector<std::pair<size_t, size_t>> top;
  SkipRecords(first, header, &top);
  ASSERT_EQ(top.size(), 10u);
  const auto [windowStart, windowEnd] = top[8];
  const auto [helpStart, helpEnd] = top[9];
  ASSERT_EQ(first.compare(windowStart + 3, 7, "&Window"), 0);
  const Bytes swapped = first.substr(0, windowStart) + first.substr(helpStart, helpEnd - helpStart) +
                        first.substr(windowStart, windowEnd - windowStart) + first.substr(helpEnd);
  std::ofstream(layout, std::ios::binary) << swapped;
  ASSERT_TRUE(RunAndClose(root));
  EXPECT_EQ(ReadAll(layout), swapped) << "the user's order is the one the program kept";
}

}  // namespace
