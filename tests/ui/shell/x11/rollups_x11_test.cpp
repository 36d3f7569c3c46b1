// The roll-up windows on an X server: the tool settings window opens docked against the
// frame's right edge, rolls up by its caption's button and down by a double click on its
// caption, floats when its caption is dragged away, and the layout file the frame writes as it
// closes brings it back there, floating, at the next start. Dragged by its caption with Alt
// onto the objects window, it joins that window's group and goes. The colour window, left open
// and docked, is open at the next start against the frame's right edge again. Under a window
// manager, windows opened in turn stack against the frame's edge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

pid_t StartOnWhite(const fs::path& root, unsigned long* frame) {
  const pid_t limner = road::Start(root, {(root / "white.png").string()});
  *frame = limner > 0 ? WaitForFrame("^white.png - Limner$") : 0;
  // The menu keys go to the focused window: to the frame once it has the focus.
  if (*frame != 0 && !WaitForFocus(*frame)) *frame = 0;
  return limner;
}

// A fresh root named `name` with a white picture, and the program started on it: its process id
// (-1 when the picture cannot be written) and its frame.
pid_t StartOnFreshWhite(const char* name, fs::path* root, unsigned long* frame) {
  *root = road::FreshRoot(name);
  *frame = 0;
  if (!road::WriteSolid(*root / "white.png", 200, 150, "white")) return -1;
  return StartOnWhite(*root, frame);
}

unsigned long OpenToolSettings() {
  road::Keys({"alt+v", "e"});
  return WaitForWindow("^Tool Settings$");
}

bool WaitFor(unsigned long window, const std::function<bool(const RECT&)>& test) {
  return ServerUntil([&] { return test(road::WindowRect(window)); });
}

// Unrolled and docked: its right edge against the frame's client area, inside the frame's
// border (the frame read again each time: it may still be taking its place).
bool WaitDocked(unsigned long window, unsigned long frame, RECT* seen, RECT* outer) {
  return WaitFor(window, [&](const RECT& r) {
    const RECT now = road::WindowRect(frame);
    if (now.right == 0 || r.right == 0) return false;  // a reading that failed
    *outer = now;
    *seen = r;
    return r.bottom - r.top > 24 && r.right <= outer->right && r.right >= outer->right - 8;
  });
}

std::string Shown(const RECT& r) {
  return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
         ", " + std::to_string(r.bottom);
}

TEST(RollupsX11, TheToolSettingsWindowRollsDocksFloatsAndComesBack) {
  fs::path root;
  unsigned long frame = 0;
  pid_t limner = StartOnFreshWhite("rollups", &root, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_NE(frame, 0u);

  unsigned long window = OpenToolSettings();
  ASSERT_NE(window, 0u);
  RECT outer = {0, 0, 0, 0}, seen = {0, 0, 0, 0};
  ASSERT_TRUE(WaitDocked(window, frame, &seen, &outer))
      << "window last seen " << Shown(seen) << "; frame " << Shown(outer);
  RECT r = road::WindowRect(window);

  // The roll button: a band from 32 to 20 pixels left of the right edge.
  ASSERT_EQ(road::Click({r.right - 26, r.top + 10}), 0);
  EXPECT_TRUE(WaitFor(window, [](const RECT& now) { return now.bottom - now.top == 24; }));
  // Rolled up, a docked window takes the width of every rolled-up caption.
  const RECT rolled = road::WindowRect(window);
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(rolled.left + 20),
                     std::to_string(rolled.top + 10), "click", "--repeat", "2", "--delay", "80",
                     "1"}),
            0);
  EXPECT_TRUE(WaitFor(window, [&](const RECT& now) {
    return now.bottom - now.top == r.bottom - r.top;
  }));

  // Dragged 200 pixels left by its caption, it floats there.
  r = road::WindowRect(window);
  ASSERT_EQ(road::DragAcross({r.left + 20, r.top + 10}, {r.left - 180, r.top + 10}, 10), 0);
  EXPECT_TRUE(WaitFor(window, [&](const RECT& now) { return now.left == r.left - 200; }));
  const RECT floated = road::WindowRect(window);

  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
  std::ifstream in(root / "config" / "limner" / "layouts" / "rollups.lyt", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.substr(0, 36),
            std::string("\x06Limner\x0DLimner layout\x08Roll-ups\x15\xFA\x51\x4A\x07\x00", 36));

  limner = StartOnWhite(root, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_NE(frame, 0u);
  window = OpenToolSettings();
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(WaitFor(window, [&](const RECT& now) {
    return now.left == floated.left && now.top == floated.top;
  }));
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

// View > Colour, the item without a mnemonic, ninth from the menu's end.
unsigned long OpenColour() {
  road::Keys({"alt+v", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Return"});
  return WaitForWindow("^Colour$");
}

// The colour window comes back where it was, on the screen, whatever places it passed on the
// way (its saved place at the rolled-up caption's width) the server reports after it moved on.
TEST(RollupsX11, ADockedWindowOpenAtExitComesBackAgainstTheEdge) {
  fs::path root;
  unsigned long frame = 0;
  pid_t limner = StartOnFreshWhite("rollups-docked", &root, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_NE(frame, 0u);
  unsigned long window = OpenColour();
  ASSERT_NE(window, 0u);
  RECT outer = {0, 0, 0, 0}, seen = {0, 0, 0, 0};
  ASSERT_TRUE(WaitDocked(window, frame, &seen, &outer))
      << "window last seen " << Shown(seen) << "; frame " << Shown(outer);
  const RECT first = seen;
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);

  limner = StartOnWhite(root, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_NE(frame, 0u);
  window = WaitForWindow("^Colour$");
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(WaitDocked(window, frame, &seen, &outer))
      << "window last seen " << Shown(seen) << "; frame " << Shown(outer);
  EXPECT_EQ(seen.right - seen.left, first.right - first.left);
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

// A window manager carries out each move and resize of the windows it arranges after the
// program asked for the next: opened one after another, the windows docked on the right still
// stand against the frame's edge, rolled up to their captions, with the last one opened
// unrolled below them (the places the manager reports of earlier requests take none back).
TEST(RollupsX11, WindowsOpenedInTurnUnderAWindowManagerStackAgainstTheEdge) {
  const road::WindowManager manager;
  ASSERT_TRUE(manager.Running());
  fs::path root;
  unsigned long frame = 0;
  const pid_t limner = StartOnFreshWhite("rollups-managed", &root, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_NE(frame, 0u);
  std::vector<unsigned long> windows = {OpenToolSettings()};
  windows.push_back(OpenColour());
  road::Keys({"alt+v", "j"});
  windows.push_back(WaitForWindow("^Objects$"));
  road::Keys({"alt+v", "m"});
  windows.push_back(WaitForWindow("^Macros$"));
  for (unsigned long w : windows) ASSERT_NE(w, 0u);

  RECT outer = {0, 0, 0, 0}, seen = {0, 0, 0, 0};
  EXPECT_TRUE(WaitDocked(windows.back(), frame, &seen, &outer))
      << "macros last seen " << Shown(seen) << "; frame " << Shown(outer);
  for (size_t i = 0; i + 1 < windows.size(); ++i)
    EXPECT_TRUE(WaitFor(windows[i], [&](const RECT& r) {
      return r.bottom - r.top <= 24 && r.right <= outer.right && r.right >= outer.right - 8;
    })) << "window " << i << " last seen " << Shown(road::WindowRect(windows[i]));
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(RollupsX11, AWindowDraggedWithAltOntoAnotherJoinsItsGroup) {
  fs::path root;
  unsigned long frame = 0;
  const pid_t limner = StartOnFreshWhite("rollups-drag", &root, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_NE(frame, 0u);
  const unsigned long tools = OpenToolSettings();
  ASSERT_NE(tools, 0u);
  ASSERT_TRUE(WaitFor(tools, [](const RECT& r) { return r.bottom - r.top > 24; }));
  road::Keys({"alt+v", "j"});
  // The objects panel's own window has the title too, never shown.
  unsigned long objects = 0;
  ASSERT_TRUE(ServerUntil([&] {
    const std::vector<unsigned long> shown = WindowsNamed("^Objects$", true);
    return (objects = shown.empty() ? 0 : shown.front()) != 0;
  }));
  // Both in their places: the objects window unrolled, below the tool settings caption.
  RECT from = {}, to = {};
  ASSERT_TRUE(ServerUntil([&] {
    from = road::WindowRect(tools);
    to = road::WindowRect(objects);
    return to.bottom - to.top > 100 && from.bottom > from.top && from.top + 20 < to.top;
  })) << "tools " << from.left << ", " << from.top << ", " << from.right << ", " << from.bottom
      << "; objects " << to.left << ", " << to.top << ", " << to.right << ", " << to.bottom;

  ASSERT_EQ(RunTool({"xdotool", "keydown", "alt"}), 0);
  const int dragged = road::DragAcross({from.left + 20, from.top + 10},
                                       {(to.left + to.right) / 2, to.bottom - 20}, 10);
  ASSERT_EQ(RunTool({"xdotool", "keyup", "alt"}), 0);
  ASSERT_EQ(dragged, 0);
  EXPECT_TRUE(ServerUntil([&] { return !ShownOnServer(tools); })) << "the dragged window goes";
  // The window it joined stays and shows the page that came (of another height).
  EXPECT_TRUE(WaitFor(objects, [&](const RECT& now) {
    return now.bottom - now.top > 24 && now.bottom - now.top != to.bottom - to.top;
  }));
  EXPECT_TRUE(ShownOnServer(objects));

  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
