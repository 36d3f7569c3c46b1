// The program's windows under a window manager (openbox) show one frame each, the one the
// program draws: the manager's frame around them adds nothing, a drag on the program's caption
// moves the window, the manager's close key closes a dialog and the caption's close button the
// main window; its minimise button leaves the window to the manager as an icon.
#include <gtest/gtest.h>

#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr uint32_t ACTIVE_CAPTION = 0x000080;

// The size of the window and of the top-level window holding it (a manager's frame, or the
// window itself without a manager).
struct Sizes {
  SIZE window = {0, 0}, top = {0, 0};
};
Sizes SizesOf(unsigned long window) {
  Sizes sizes;
  const XConnection d = ConnectX();
  if (!d) return sizes;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d.get(), window, &a)) return sizes;
  sizes.window = {a.width, a.height};
  Window top = window, root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  while (XQueryTree(d.get(), top, &root, &parent, &children, &count) && parent != root) {
    if (children) XFree(children);
    children = nullptr;
    top = parent;
  }
  if (children) XFree(children);
  if (XGetWindowAttributes(d.get(), top, &a)) sizes.top = {a.width, a.height};
  return sizes;
}

// Whether the manager framed the window without adding any decoration of its own.
bool FramedAlone(unsigned long window) {
  const Sizes s = SizesOf(window);
  return s.window.cx > 0 && s.window.cx == s.top.cx && s.window.cy == s.top.cy;
}

// A point in the program's caption of a window at `origin`: left of its buttons, below the
// thickest frame the program draws.
POINT InCaption(POINT origin) { return {origin.x + 60, origin.y + 10}; }

TEST(WindowFramesX11, WindowsShowTheProgramsFrameAloneUnderOpenbox) {
  const WindowManager wm;
  ASSERT_TRUE(wm.Running()) << "openbox manages the screen";
  const fs::path root = FreshRoot("window-frames");
  const OpenDialogRun run = StartOnTheOpenDialog(root);
  ASSERT_GT(run.limner, 0);
  ASSERT_NE(run.frame, 0u);
  ASSERT_NE(run.dialog, 0u);
  EXPECT_TRUE(ServerUntil([&] { return FramedAlone(run.frame); })) << "the main window";
  EXPECT_TRUE(ServerUntil([&] { return FramedAlone(run.dialog); })) << "the Open dialog";

  // The dialog's caption is the program's, drawn active at the window's top; a drag on it
  // moves the dialog by as much as the pointer went.
  const POINT from = RootOrigin(run.dialog), grip = InCaption(from);
  EXPECT_TRUE(ServerUntil([&] { return ScreenIs(grip.x, grip.y, ACTIVE_CAPTION); }));
  ASSERT_EQ(DragAcross(grip, {grip.x + 70, grip.y + 40}, 5), 0);
  EXPECT_TRUE(ServerUntil([&] {
    const POINT now = RootOrigin(run.dialog);
    return now.x == from.x + 70 && now.y == from.y + 40;
  })) << "the dialog moved with its caption";
  const POINT moved = InCaption({from.x + 70, from.y + 40});
  EXPECT_TRUE(ServerUntil([&] { return ScreenIs(moved.x, moved.y, ACTIVE_CAPTION); }))
      << "the caption drawn where the dialog went";

  // The manager's close key closes the dialog; the main window has the keys again and closes
  // by its caption's close button (the rightmost, in the sizing frame's caption).
  EXPECT_EQ(Keys({"alt+F4"}), 0);
  EXPECT_TRUE(WaitGone("^Open$"));
  ASSERT_TRUE(WaitForFocus(run.frame));
  const POINT origin = RootOrigin(run.frame);
  const RECT frame = WindowRect(run.frame);
  EXPECT_TRUE(ServerUntil([&] {
    const POINT c = InCaption(origin);
    return ScreenIs(c.x, c.y, ACTIVE_CAPTION);
  })) << "the main window's caption";
  EXPECT_EQ(Click({origin.x + (frame.right - frame.left) - 14, origin.y + 13}), 0);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

// Minimised by its caption's button, the main window is kept as the manager's icon; brought
// back from there (as a task bar does), it shows again where it stood, its caption active.
TEST(WindowFramesX11, AMinimisedWindowIsTheManagersIconUntilTheUserBringsItBack) {
  const WindowManager wm;
  ASSERT_TRUE(wm.Running()) << "openbox manages the screen";
  const fs::path root = FreshRoot("window-frames-minimised");
  const pid_t limner = Start(root, {});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
  const POINT origin = RootOrigin(frame), caption = InCaption(origin);
  const RECT r = WindowRect(frame);
  // Minimise is the third button from the right, each 16 pixels wide with 2 between.
  EXPECT_EQ(Click({origin.x + (r.right - r.left) - 48, origin.y + 13}), 0);
  EXPECT_TRUE(ServerUntil([&] { return !ShownOnServer(frame); })) << "kept as an icon";
  RunTool({"xdotool", "windowactivate", std::to_string(frame)});
  EXPECT_TRUE(ServerUntil([&] {
    const POINT now = RootOrigin(frame);
    return ShownOnServer(frame) && now.x == origin.x && now.y == origin.y &&
           ScreenIs(caption.x, caption.y, ACTIVE_CAPTION);
  })) << "shown again where it stood";
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
