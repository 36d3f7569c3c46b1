// The Object menu on an X server, driven by keys from Alt+M and Alt+O: on a photo, objects made
// by object mode and a new object, or by selecting all and floating the selection, then
// duplicated (a save as PNG warns that it would merge them); the floated objects also hidden
// and shown by their eyes in the objects panel, opened by keys from Alt+V; all undone from the
// Edit menu; then Save As PNG writes a file that ImageMagick reads equal to the photo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/objects_road.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int PHOTO_WIDTH = 320, PHOTO_HEIGHT = 240;

// File, Save As, the name and Enter.
bool StartSaveAs(const fs::path& file) {
  if (road::Keys({"alt+f", "a"}) != 0) return false;
  const unsigned long dialog = WaitForWindow("^Save As$");
  return dialog != 0 && WaitForFocus(dialog) && TypeText(file.string()) &&
         road::Keys({"Return"}) == 0;
}

// What a case does after its keys, given the frame and the photo's corner on the screen: the
// number of further steps it took that undo.
using MoreSteps = std::function<int(unsigned long frame, POINT photo)>;

// Runs `steps` (three commands), then `more`, on a fresh photo with the preferences `settings`
// added; checks the save warns of objects, undoes every step and checks the saved PNG equals the
// photo.
void ObjectsUndoBackToThePhoto(const char* name, const std::vector<std::string>& steps,
                               const std::string& settings = "", const MoreSteps& more = {}) {
  const fs::path root = road::FreshRoot(name);
  // Undo reaches back over every step.
  road::ImageRun run;
  ASSERT_TRUE(road::StartOnPhoto(root, "UndoDepth=8\n" + settings, PHOTO_WIDTH, PHOTO_HEIGHT, &run));
  const fs::path photo = root / "photo.png";
  const pid_t limner = run.limner;
  const unsigned long frame = run.frame;
  const POINT photoAt = run.image;

  EXPECT_EQ(road::Keys(steps), 0);
  const int undos = 3 + (more ? more(frame, photoAt) : 0);
  // Saved as PNG the objects would be merged: the program warns, and Cancel keeps them.
  const fs::path saved = root / "saved.png";
  ASSERT_TRUE(StartSaveAs(saved));
  const unsigned long warning = WaitForWindow("^Limner - Warning$");
  ASSERT_NE(warning, 0u) << "objects were made";
  EXPECT_TRUE(WaitForFocus(warning));
  EXPECT_EQ(road::Keys({"Escape"}), 0);
  EXPECT_TRUE(road::WaitGone("^Limner - Warning$"));
  EXPECT_TRUE(WaitForFocus(frame));

  // Edit, Undo, once for each step; then no object is left to warn of.
  std::vector<std::string> undo;
  for (int i = 0; i < undos; ++i) undo.insert(undo.end(), {"alt+e", "u"});
  EXPECT_EQ(road::Keys(undo), 0);
  ASSERT_TRUE(StartSaveAs(saved));
  EXPECT_TRUE(ServerUntil([&] { return WindowsNamed("^saved.png - Limner$", true).size() == 1; }));
  EXPECT_TRUE(WindowsNamed("^Limner - Warning$", true).empty());
  std::string differ;
  EXPECT_EQ(RunTool({"sh", "-c",
                     "compare -metric AE " + photo.string() + " " + saved.string() + " null: 2>&1"},
                    &differ),
            0)
      << differ;
  EXPECT_EQ(differ, "0");

  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(ObjectMenuX11, ObjectsMadeByKeysUndoBackToThePhoto) {
  // Object, Object Mode; Object, New Object; Object, Duplicate.
  ObjectsUndoBackToThePhoto("object-menu", {"alt+o", "m", "alt+o", "n", "alt+o", "p"});
}

TEST(ObjectMenuX11, ASelectionFloatedAndDuplicatedUndoesBackToThePhoto) {
  // Mask, All; Object, Float to Object; Object, Duplicate.
  ObjectsUndoBackToThePhoto("object-float", {"alt+m", "a", "alt+o", "f", "alt+o", "p"});
}

// Whether the photo's place on the screen shows only white.
bool AreaWhite(POINT photo) {
  Surface area;
  return ReadScreen(photo.x, photo.y, PHOTO_WIDTH, PHOTO_HEIGHT, &area) &&
         road::FindColour(area, 0xFFFFFF).count == long(PHOTO_WIDTH) * PHOTO_HEIGHT;
}

TEST(ObjectMenuX11, FloatedObjectsHiddenAndShownInThePanelUndoBackToThePhoto) {
  // Mask, All; Object, Float to Object (the area under it cleared to white); Object, Duplicate.
  // Then View, Objects, and the eyes of rows 0 and 1 (the two objects) clicked twice each.
  ObjectsUndoBackToThePhoto(
      "object-panel", {"alt+m", "a", "alt+o", "f", "alt+o", "p"}, "ObjectOption=0\n",
      [](unsigned long frame, POINT photo) {
        EXPECT_EQ(road::Keys({"alt+v", "j"}), 0);
        const unsigned long panel = WaitForWindow("^Objects$");
        EXPECT_NE(panel, 0u);
        const RECT r = road::WindowRect(panel);
        auto eye = [&](int row) {
          EXPECT_EQ(road::Click(ObjectsRoadCell({r.left, r.top}, row, OBJECTS_ROAD_EYE_X)), 0);
        };
        eye(0);
        eye(1);
        EXPECT_TRUE(ServerUntil([&] { return AreaWhite(photo); })) << "both objects hidden";
        eye(1);
        EXPECT_TRUE(ServerUntil([&] { return road::ShowsPhoto(photo, PHOTO_WIDTH, PHOTO_HEIGHT, PHOTO_WIDTH, PHOTO_HEIGHT); })) << "the lower object shown";
        eye(0);
        EXPECT_TRUE(WaitForFocus(frame));
        return 4;
      });
}

}  // namespace
