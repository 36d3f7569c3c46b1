// The objects panel on an X server: on the photo, the whole selection floated to an object (the
// area under it cleared to white) and deselected by keys; View > Objects maps the panel at the
// frame's right edge as the headless run paints it; a click on the object's thumbnail selects
// it, a click on its eye hides it (the document area turns white); Edit Undo by its key brings
// the photo back, and the saves before and after the redo are the photo and a white image.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/objects_road.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int PHOTO_WIDTH = 640, PHOTO_HEIGHT = 480;
constexpr int AREA_WIDTH = 320, AREA_HEIGHT = 240;

// The list's cell at `x` in row 0 of the panel's window.
POINT RowZero(unsigned long window, int x) {
  const RECT r = road::WindowRect(window);
  return ObjectsRoadCell({r.left, r.top}, 0, x);
}

// Save As PNG by keys; the program warns that the objects are merged, and OK saves.
testing::AssertionResult SaveMerged(const fs::path& file) {
  if (road::Keys({"alt+f", "a"}) != 0) return testing::AssertionFailure() << "no keys";
  const unsigned long dialog = WaitForWindow("^Save As$");
  if (dialog == 0 || !WaitForFocus(dialog) || !TypeText(file.string()) ||
      road::Keys({"Return"}) != 0)
    return testing::AssertionFailure() << "no Save As dialog";
  const unsigned long warning = WaitForWindow("^Limner - Warning$");
  if (warning == 0 || !WaitForFocus(warning) || road::Keys({"Return"}) != 0)
    return testing::AssertionFailure() << "no warning of the objects";
  const std::string title = "^" + file.filename().string() + " - Limner$";
  if (!ServerUntil([&] { return WindowsNamed(title, true).size() == 1; }))
    return testing::AssertionFailure() << "not saved";
  return testing::AssertionSuccess();
}

TEST(ObjectsPanelX11, TheEyeHidesAFloatedPhotoAndUndoBringsItBack) {
  const fs::path root = road::FreshRoot("objects-panel");
  // Float to Object clears the area under the object to white.
  road::ImageRun run;
  ASSERT_TRUE(
      road::StartOnPhoto(root, "UndoDepth=8\nObjectOption=0\n", PHOTO_WIDTH, PHOTO_HEIGHT, &run));
  const fs::path photo = root / "photo.png";
  const pid_t limner = run.limner;
  const unsigned long frame = run.frame;
  POINT at = run.image;

  // 1: Mask, All; Object, Float to Object; Object, Deselect All.
  EXPECT_EQ(road::Keys({"alt+m", "a", "alt+o", "f", "alt+o", "e"}), 0);
  // 2: View, Objects.
  EXPECT_EQ(road::Keys({"alt+v", "j"}), 0);
  const unsigned long panel = WaitForWindow("^Objects$");
  ASSERT_NE(panel, 0u);
  // Docked against the right edge of the frame's client area, inside the frame's border.
  EXPECT_TRUE(ServerUntil([&] {
    const LONG right = road::WindowRect(panel).right, outer = road::WindowRect(frame).right;
    return right < outer && right >= outer - 8;
  })) << "at the frame's right edge";
  EXPECT_EQ(road::WaitForWindowGolden(panel, "ui/shell", "objects_panel_road"), "");

  // 3: the thumbnail selects the object.
  EXPECT_EQ(road::Click(RowZero(panel, OBJECTS_ROAD_THUMBNAIL_X)), 0);
  EXPECT_EQ(road::WaitForWindowGolden(panel, "ui/shell", "objects_panel_road_selected"), "");

  // 4: the eye hides it: the white left under it shows.
  EXPECT_EQ(road::Click(RowZero(panel, OBJECTS_ROAD_EYE_X)), 0);
  EXPECT_TRUE(ServerUntil([&] {
    Surface area;
    return ReadScreen(at.x, at.y, AREA_WIDTH, AREA_HEIGHT, &area) &&
           road::FindColour(area, 0xFFFFFF).count == long(AREA_WIDTH) * AREA_HEIGHT;
  })) << "the document area is white";

  // 5: Edit Undo by its key: the photo again, the selected object's handles at its corner and
  // edges, saved as it was read.
  EXPECT_TRUE(WaitForFocus(frame));
  EXPECT_EQ(road::Keys({"ctrl+z"}), 0);
  EXPECT_TRUE(ServerUntil([&] {
    return road::ShowsPhoto(at, AREA_WIDTH, AREA_HEIGHT, PHOTO_WIDTH, PHOTO_HEIGHT, 8);
  })) << "the photo shown again";
  const fs::path shown = root / "shown.png";
  ASSERT_TRUE(SaveMerged(shown));
  std::string differ;
  EXPECT_EQ(RunTool({"sh", "-c",
                     "compare -metric AE " + photo.string() + " " + shown.string() + " null: 2>&1"},
                    &differ),
            0)
      << differ;
  EXPECT_EQ(differ, "0");
  // Edit Redo by its key hides the object again: the file is white.
  EXPECT_EQ(road::Keys({"ctrl+y"}), 0);
  const fs::path hidden = root / "hidden.png";
  ASSERT_TRUE(SaveMerged(hidden));
  const std::vector<uint32_t> pixels = road::FilePixels(hidden.string(), PHOTO_WIDTH, PHOTO_HEIGHT);
  ASSERT_EQ(pixels.size(), size_t(PHOTO_WIDTH) * PHOTO_HEIGHT);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu), long(pixels.size()));

  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
