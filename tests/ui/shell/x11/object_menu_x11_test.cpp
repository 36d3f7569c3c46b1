// The Object menu on an X server, driven by keys from Alt+M and Alt+O: on a photo, objects made
// by object mode and a new object, or by selecting all and floating the selection, then
// duplicated (a save as PNG warns that it would merge them), all undone from the Edit menu; then
// Save As PNG writes a file that ImageMagick reads equal to the photo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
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

// Runs `steps` (three commands) on a fresh photo, checks the save warns of objects, undoes the
// three and checks the saved PNG equals the photo.
void ObjectsUndoBackToThePhoto(const char* name, const std::vector<std::string>& steps) {
  const fs::path root = road::FreshRoot(name);
  // Undo reaches back over every step.
  fs::create_directories(root / "config/limner");
  std::ofstream(root / "config/limner/limner.ini") << "[Preferences]\nUndoDepth=8\n";
  const fs::path photo = root / "photo.png";
  ASSERT_TRUE(WritePhoto(photo.string(), PHOTO_WIDTH, PHOTO_HEIGHT));
  const pid_t limner = road::Start(root, {photo.string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(frame, 0u);
  EXPECT_TRUE(WaitForFocus(frame));
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    return road::ReadWholeScreen(&screen) && FindPhoto(screen, PHOTO_WIDTH, PHOTO_HEIGHT).x >= 0;
  })) << "the photo is read";

  EXPECT_EQ(road::Keys(steps), 0);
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
  EXPECT_EQ(road::Keys({"alt+e", "u", "alt+e", "u", "alt+e", "u"}), 0);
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

}  // namespace
