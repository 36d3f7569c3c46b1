// The main road's windows on an X server, without a window manager and under openbox: a
// maximised document window hands its state to the one the user picks (by the Window menu or
// File New) and stays hidden behind it, also when the user clicks where it stood; after a modal
// dialog closes the keys reach the main window again, and while one is up a click on the main
// window leaves the keys with the dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/ui/shell/toolbar_strips.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF;
constexpr uint32_t ACTIVE_CAPTION = 0x000080;

// The middle of the maximise button of the document window whose image shows in `image`: the
// caption is the active caption's colour above the image; along its middle row the buttons are
// the runs of other colours right of the title, minimise and maximise side by side, then close.
POINT MaximiseButton(const Surface& s, const RECT& image) {
  const int x = (image.left + image.right) / 2;
  int bottom = image.top - 1;
  while (bottom > 0 && SurfaceRow(s, bottom)[x] != ACTIVE_CAPTION) --bottom;
  int top = bottom;
  while (top > 0 && SurfaceRow(s, top - 1)[x] == ACTIVE_CAPTION) --top;
  const int y = (top + bottom) / 2;
  struct Run {
    int left, right;
  };
  std::vector<Run> runs;
  for (int c = x; c < s.width && runs.size() < 2; ++c) {
    if (SurfaceRow(s, y)[c] == ACTIVE_CAPTION) continue;
    Run r = {c, c};
    while (r.right + 1 < s.width && SurfaceRow(s, y)[r.right + 1] != ACTIVE_CAPTION) ++r.right;
    runs.push_back(r);
    c = r.right;
  }
  if (runs.size() < 2) return {-1, -1};
  const int button = runs[1].right - runs[1].left + 1;
  return {runs[0].right - button / 2, y};
}

// The colour fills the area it is known by (`count` pixels) as a maximised document shows it,
// centred across the frame, and `hidden` shows nowhere.
bool ShownMaximised(const RECT& frame, uint32_t colour, long count, uint32_t hidden) {
  Surface screen;
  if (!ReadWholeScreen(&screen)) return false;
  const ColourArea shown = FindColour(screen, colour, &frame);
  const ColourArea other = FindColour(screen, hidden, &frame);
  const long middle = (shown.box.left + shown.box.right) / 2;
  return shown.count == count && other.count == 0 &&
         std::abs(middle - (frame.left + frame.right) / 2) < 16;
}

// The document area: the frame without its menu bar, its toolbars (whose glyphs hold red and
// blue) and the status bar, whose swatches show the current colours.
RECT DocumentArea(unsigned long frame) {
  RECT area = WindowRect(frame);
  area.top += TOOLBOX_STRIP.top;
  area.left += TOOLBOX_STRIP.right;
  area.bottom -= 80;
  return area;
}

// Waits until Blue.png's 300 x 200 pixels show whole in the area (and some red with `red`), with
// the screen read and where the blue stands.
bool BluePainted(const RECT& area, bool red, Surface* screen, ColourArea* blue) {
  return ServerUntil([&] {
    if (!ReadWholeScreen(screen)) return false;
    *blue = FindColour(*screen, BLUE, &area);
    return blue->count == 300 * 200 && (!red || FindColour(*screen, RED, &area).count > 0);
  });
}

void MaximisedDocumentsHandOver(bool manager) {
  const std::unique_ptr<WindowManager> wm = manager ? std::make_unique<WindowManager>() : nullptr;
  ASSERT_TRUE(!manager || wm->Running()) << "openbox manages the screen";
  const fs::path root = FreshRoot(manager ? "road-maximised-wm" : "road-maximised");
  ASSERT_TRUE(WriteSolid(root / "Red.png", 400, 300, "red"));
  ASSERT_TRUE(WriteSolid(root / "Blue.png", 300, 200, "blue"));
  const pid_t limner = Start(root, {(root / "Red.png").string(), (root / "Blue.png").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^Blue.png - Limner$");
  ASSERT_NE(frame, 0u);
  // Both documents painted, Blue.png over Red.png.
  const RECT area = DocumentArea(frame);
  Surface screen;
  ColourArea blue;
  ASSERT_TRUE(BluePainted(area, true, &screen, &blue));
  // Blue.png maximised with its own button: Red.png goes out of sight.
  const POINT button = MaximiseButton(screen, blue.box);
  ASSERT_GE(button.x, 0) << "the maximise button of Blue.png";
  EXPECT_EQ(Click(button), 0);
  EXPECT_TRUE(ServerUntil([&] { return ShownMaximised(area, BLUE, 300 * 200, RED); }))
      << "Blue.png maximised";
  // Red.png from the Window menu: maximised on top, Blue.png hidden behind it.
  EXPECT_TRUE(WaitForFocusedWindow("^Blue.png - Limner$") == frame);
  EXPECT_EQ(Keys({"alt+w", "1"}), 0);
  EXPECT_TRUE(ServerUntil([&] {
    return !WindowsNamed("^Red.png - Limner$", true).empty() &&
           ShownMaximised(area, RED, 400 * 300, BLUE);
  })) << "Red.png maximised over Blue.png";
  // A click where Blue.png's window stood leaves Red.png in front; File New (the dialog shows
  // once the click is through) opens the new document maximised over both.
  EXPECT_EQ(Click({area.left + 60, area.top + 120}), 0);
  EXPECT_EQ(Keys({"ctrl+n"}), 0);
  EXPECT_NE(WaitForFocusedWindow("^New Image$"), 0u);
  EXPECT_TRUE(WindowsNamed("^Red.png - Limner$", true).size() == 1) << "the click swapped nothing";
  EXPECT_EQ(Keys({"Return"}), 0);
  EXPECT_TRUE(ServerUntil([&] {
    if (!WindowsNamed("^Untitled-1.* - Limner$", true).size()) return false;
    Surface now;
    return ReadWholeScreen(&now) && FindColour(now, RED, &area).count == 0 &&
           FindColour(now, BLUE, &area).count == 0;
  })) << "the new document maximised over both";
  SendDeleteWindow(frame);
  // The new document asks nothing (it is not changed); the program ends.
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(MainRoadX11, AMaximisedDocumentHandsItsStateOnWithoutAWindowManager) {
  MaximisedDocumentsHandOver(false);
}

TEST(MainRoadX11, AMaximisedDocumentHandsItsStateOnUnderOpenbox) {
  MaximisedDocumentsHandOver(true);
}

// A maximised document's system menu stands first in the menu bar as a small window in the
// active caption's colour; a click on it opens the menu, whose Restore gives the document back
// its window.
TEST(MainRoadX11, AMaximisedDocumentsSystemMenuOpensFromItsIcon) {
  const fs::path root = FreshRoot("road-system-menu");
  ASSERT_TRUE(WriteSolid(root / "Blue.png", 300, 200, "blue"));
  const pid_t limner = Start(root, {(root / "Blue.png").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^Blue.png - Limner$");
  ASSERT_NE(frame, 0u);
  const RECT window = WindowRect(frame);
  const RECT area = DocumentArea(frame);
  Surface screen;
  ColourArea blue;
  ASSERT_TRUE(BluePainted(area, false, &screen, &blue));
  const POINT button = MaximiseButton(screen, blue.box);
  ASSERT_GE(button.x, 0);
  EXPECT_EQ(Click(button), 0);
  EXPECT_TRUE(ServerUntil([&] { return ShownMaximised(area, BLUE, 300 * 200, RED); }));
  // The icon: the left end of the menu bar, under the frame's caption.
  const RECT icon = {window.left + 4, window.top + 24, window.left + 26, window.top + 40};
  EXPECT_TRUE(ServerUntil([&] {
    Surface now;
    return ReadWholeScreen(&now) && FindColour(now, ACTIVE_CAPTION, &icon).count > 0;
  })) << "the system menu's icon";
  EXPECT_EQ(Click({(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2}), 0);
  EXPECT_TRUE(ServerUntil([] { return PopUpShown(); })) << "its menu";
  EXPECT_EQ(Keys({"r"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return !PopUpShown() && !ShownMaximised(area, BLUE, 300 * 200, RED); }))
      << "restored";
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

// The caption of the main frame, which the program draws with a manager or without, is drawn
// active.
bool CaptionActive(unsigned long frame) {
  const RECT r = WindowRect(frame);
  Surface caption;
  return ReadScreen(r.left + 200, r.top + 8, 1, 1, &caption) &&
         SurfaceRow(caption, 0)[0] == ACTIVE_CAPTION;
}

void KeysComeBackAfterDialogs(bool manager) {
  const std::unique_ptr<WindowManager> wm = manager ? std::make_unique<WindowManager>() : nullptr;
  ASSERT_TRUE(!manager || wm->Running()) << "openbox manages the screen";
  const fs::path root = FreshRoot(manager ? "road-dialog-focus-wm" : "road-dialog-focus");
  ASSERT_TRUE(WriteSolid(root / "Red.png", 200, 150, "red"));
  // A missing file on the command line: its message box comes first and is closed with OK.
  const pid_t limner =
      Start(root, {(root / "Red.png").string(), (root / "Missing.png").string()});
  ASSERT_GT(limner, 0);
  ASSERT_NE(WaitForFocusedWindow("^Limner - Error$"), 0u) << "the message box has the keys";
  EXPECT_EQ(Keys({"Return"}), 0);
  // Keys given while start-up goes on are lost: they wait for the frame marked painted, which
  // it is once start-up is through.
  const unsigned long frame = WaitForFrame("^Red.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame)) << "the main window has the keys after the message box";
  // Each dialog by its keys, closed by Escape (Customize on its menus page): the main window
  // has the keys again (Ctrl+O opens Open), and its caption is active.
  const struct {
    std::vector<std::string> keys;
    const char* title;
  } dialogs[] = {
      {{"ctrl+o"}, "^Open$"},
      {{"alt+f", "a"}, "^Save As$"},
      {{"ctrl+n"}, "^New Image$"},
      {{"alt+t", "c", "m"}, "^Customize$"},
  };
  for (const auto& dialog : dialogs) {
    EXPECT_EQ(Keys(dialog.keys), 0);
    const unsigned long box = WaitForFocusedWindow(dialog.title);
    ASSERT_NE(box, 0u) << dialog.title;
    EXPECT_EQ(Keys({"Escape"}), 0);
    EXPECT_TRUE(WaitGone(dialog.title)) << dialog.title;
    EXPECT_EQ(WaitForFocusedWindow("^Red.png - Limner$"), frame) << "after " << dialog.title;
    EXPECT_TRUE(ServerUntil([&] { return CaptionActive(frame); })) << dialog.title;
  }
  // While Open is up, a click on the main window leaves the keys with the dialog: Escape
  // closes it.
  EXPECT_EQ(Keys({"ctrl+o"}), 0);
  const unsigned long open = WaitForFocusedWindow("^Open$");
  ASSERT_NE(open, 0u);
  const RECT main = WindowRect(frame), box = WindowRect(open);
  EXPECT_EQ(Click({main.left + 20, (main.top + main.bottom) / 2}), 0) << "left of the dialog";
  (void)box;
  EXPECT_EQ(WaitForFocusedWindow("^Open$"), open) << "the dialog keeps the keys";
  EXPECT_EQ(Keys({"Escape"}), 0);
  EXPECT_TRUE(WaitGone("^Open$"));
  EXPECT_EQ(WaitForFocusedWindow("^Red.png - Limner$"), frame);
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(MainRoadX11, KeysReachTheMainWindowAfterModalDialogsWithoutAWindowManager) {
  KeysComeBackAfterDialogs(false);
}

TEST(MainRoadX11, KeysReachTheMainWindowAfterModalDialogsUnderOpenbox) {
  KeysComeBackAfterDialogs(true);
}

}  // namespace
