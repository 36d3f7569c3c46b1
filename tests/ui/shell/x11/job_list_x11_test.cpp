// The job list window on an X server: an animation played in the background shows as a row
// of Window > Background Jobs, which suspends, resumes and stops it; the priority buttons show
// their glyphs while the running job may change priority and go grey while it is suspended.
#include <gtest/gtest.h>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/frames_gif.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

// The glyphs of the priority buttons and the selected row are both drawn in navy.
constexpr uint32_t NAVY = 0x000080;
// The Window menu's title on the menu bar, from the frame's top-left corner.
constexpr POINT WINDOW_MENU = {363, 30};

// What the job list window shows, below its caption and the header: a selected row in the
// list (the left part) and the priority buttons' glyphs (the right part).
struct Shown {
  long row = -1, glyphs = -1;
};

Shown Look(unsigned long dialog) {
  const RECT r = WindowRect(dialog);
  Surface s;
  Shown shown;
  if (r.right <= r.left || !ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, &s))
    return shown;
  const int w = r.right - r.left, h = r.bottom - r.top;
  const RECT list = {4, 48, w * 3 / 4, h - 4}, buttons = {w * 4 / 5, 48, w - 4, h - 4};
  shown.row = FindColour(s, NAVY, &list).count;
  shown.glyphs = FindColour(s, NAVY, &buttons).count;
  return shown;
}

TEST(JobListX11, AnAnimationPlayingInTheBackgroundIsSuspendedResumedAndStoppedFromTheList) {
  const fs::path root = FreshRoot("job-list");
  const fs::path anim = root / "anim.gif";
  ASSERT_TRUE(WriteThreeFrameGif(anim.string(), 240, 182));
  const pid_t limner = Start(root, {anim.string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^anim.gif - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
  // Image, Frames, Play: the frames go round as a background job until it is stopped.
  ASSERT_EQ(Keys({"alt+i", "e", "p"}), 0);
  // Window, Background Jobs, by the mouse: the busy document's view takes no keys.
  const RECT f = WindowRect(frame);
  ASSERT_EQ(Click({f.left + WINDOW_MENU.x, f.top + WINDOW_MENU.y}), 0);
  ASSERT_TRUE(ServerUntil(PopUpShown)) << "the Window menu";
  ASSERT_EQ(Keys({"b"}), 0);
  const unsigned long dialog = WaitForFocusedWindow("^Background Jobs$");
  ASSERT_NE(dialog, 0u);

  // The row of the job, selected; at the lowest priority both priority buttons are offered.
  Shown shown;
  EXPECT_TRUE(ServerUntil([&] { return (shown = Look(dialog)).row > 0 && shown.glyphs > 0; }))
      << "row " << shown.row << ", glyphs " << shown.glyphs;
  // Suspend (Alt+S): both priority buttons go grey and the row stays.
  ASSERT_EQ(Keys({"alt+s"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return (shown = Look(dialog)).glyphs == 0 && shown.row > 0; }))
      << "row " << shown.row << ", glyphs " << shown.glyphs;
  // Resume (the same button, now Alt+R): offered again.
  ASSERT_EQ(Keys({"alt+r"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return (shown = Look(dialog)).glyphs > 0; }));
  // Suspended once more and stopped (Alt+T): the job is resumed to see the stop, ends, and
  // its row goes.
  ASSERT_EQ(Keys({"alt+s"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return Look(dialog).glyphs == 0; }));
  ASSERT_EQ(Keys({"alt+t"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return (shown = Look(dialog)).row == 0 && shown.glyphs == 0; }))
      << "row " << shown.row << ", glyphs " << shown.glyphs;

  // Esc closes the list; the program ends normally.
  ASSERT_EQ(Keys({"Escape"}), 0);
  EXPECT_TRUE(WaitGone("^Background Jobs$"));
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
