// The macro panel on an X server: View > Macros maps the panel; with its record button down,
// Image > Mirror and Image > Flip by keys go into the script; after Stop, two undos bring the
// photo back, and Play turns it round again as the recording did. A tape button hands the
// keyboard back to the document: the view's own keys work after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int PHOTO_WIDTH = 320, PHOTO_HEIGHT = 240;
// The tape buttons stand side by side this far apart, record last.
constexpr int BUTTON_STEP = 33;
constexpr int RECORD = 0, STOP = 1, PLAY = 4;


// The centre of a tape button, counted leftwards from the record button's red face.
POINT Button(const POINT& record, int fromRecord) {
  return {record.x - fromRecord * BUTTON_STEP, record.y};
}

// Whether the screen at `at` shows the photo mirrored, and flipped too when `flipped`.
bool ShowsTurnedPhoto(POINT at, bool flipped = true) {
  Surface shown;
  if (!ReadScreen(at.x, at.y, PHOTO_WIDTH, PHOTO_HEIGHT, &shown)) return false;
  for (int y = 0; y < PHOTO_HEIGHT; ++y)
    for (int x = 0; x < PHOTO_WIDTH; ++x)
      if ((SurfaceRow(shown, y)[x] & 0xFFFFFF) !=
          PhotoPixel(PHOTO_WIDTH - 1 - x, flipped ? PHOTO_HEIGHT - 1 - y : y, PHOTO_WIDTH,
                     PHOTO_HEIGHT))
        return false;
  return true;
}

TEST(MacroPanelX11, RecordedCommandsPlayAgainAfterTheyWereUndone) {
  const fs::path root = road::FreshRoot("macro-panel");
  road::ImageRun run;
  ASSERT_TRUE(road::StartOnPhoto(root, "BackgroundJobs=0\nUndoDepth=8\n", PHOTO_WIDTH,
                                 PHOTO_HEIGHT, &run));
  const POINT at = run.image;

  EXPECT_EQ(road::Keys({"alt+v", "m"}), 0);
  const unsigned long panel = WaitForWindow("^Macros$");
  ASSERT_NE(panel, 0u);
  // The record button's face is the panel's only pure red.
  POINT record = {-1, -1};
  ASSERT_TRUE(ServerUntil([&] {
    Surface shown;
    const RECT r = road::WindowRect(panel);
    if (r.right <= r.left || !ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, &shown))
      return false;
    const road::ColourArea red = road::FindColour(shown, 0xFF0000);
    if (red.count < 20) return false;
    record = {r.left + (red.box.left + red.box.right) / 2, r.top + (red.box.top + red.box.bottom) / 2};
    return true;
  })) << "no record button";

  EXPECT_EQ(road::Click(Button(record, RECORD)), 0);
  // Each command once the one before has shown: keys typed ahead would open the menu while the
  // document still works.
  EXPECT_EQ(road::Keys({"alt+i", "i"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return ShowsTurnedPhoto(at, false); })) << "mirrored";
  EXPECT_EQ(road::Keys({"alt+i", "f"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return ShowsTurnedPhoto(at); })) << "mirrored and flipped";
  EXPECT_EQ(road::Click(Button(record, STOP)), 0);
  EXPECT_EQ(road::Keys({"ctrl+z"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return ShowsTurnedPhoto(at, false); })) << "the flip undone";
  EXPECT_EQ(road::Keys({"ctrl+z"}), 0);
  EXPECT_TRUE(ServerUntil([&] {
    return road::ShowsPhoto(at, PHOTO_WIDTH, PHOTO_HEIGHT, PHOTO_WIDTH, PHOTO_HEIGHT);
  })) << "the photo back";

  EXPECT_EQ(road::Click(Button(record, PLAY)), 0);
  EXPECT_TRUE(ServerUntil([&] { return ShowsTurnedPhoto(at); })) << "played as recorded";
  // The view's own key (F5: the paint tool and its settings) reaches the view, not the button.
  EXPECT_EQ(road::Keys({"F5"}), 0);
  EXPECT_NE(WaitForWindow("^Tool Settings$"), 0u) << "the panel kept the keyboard";

  // The script was recorded and not saved: the program asks, and No lets it end.
  SendDeleteWindow(run.frame);
  const unsigned long question = WaitForWindow("^Limner - Question$");
  ASSERT_NE(question, 0u);
  EXPECT_TRUE(WaitForFocus(question));
  EXPECT_EQ(road::Keys({"n"}), 0);
  // Then the played photo's own question.
  const unsigned long save = WaitForWindow("^Limner$");
  ASSERT_NE(save, 0u);
  EXPECT_TRUE(WaitForFocus(save));
  EXPECT_EQ(road::Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
