// The native format on an X server, driven by keys from Alt+M, Alt+O and Alt+F: a photo's whole
// selection floated to an object and duplicated, saved by Save As in the
// native format without a warning, closed and opened again by the Open dialog; the document
// shows the photo again, its objects are there (Save As PNG warns that it would merge them),
// and it closes without asking to be saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int PHOTO_WIDTH = 320, PHOTO_HEIGHT = 240;

// File, Save As, the name and Enter; true once the dialog has gone.
bool StartSaveAs(const fs::path& file) {
  if (road::Keys({"alt+f", "a"}) != 0) return false;
  const unsigned long dialog = WaitForWindow("^Save As$");
  return dialog != 0 && WaitForFocus(dialog) && TypeText(file.string()) && road::Keys({"Return"}) == 0;
}

TEST(NativeRoadX11, ObjectsSavedInTheNativeFormatOpenAgainAsTheyWere) {
  const fs::path root = road::FreshRoot("native-road");
  road::ImageRun run;
  ASSERT_TRUE(road::StartOnPhoto(root, "ObjectOption=0\n", PHOTO_WIDTH, PHOTO_HEIGHT, &run));
  const pid_t limner = run.limner;
  const unsigned long frame = run.frame;
  POINT at = run.image;

  // Mask, All; Object, Float to Object (the area under it cleared to white); Object, Duplicate:
  // the copy over the object shows the photo.
  EXPECT_EQ(road::Keys({"alt+m", "a", "alt+o", "f", "alt+o", "p"}), 0);

  // Saved as the native format: no warning that objects would be merged.
  const fs::path saved = root / "objects.lmn";
  ASSERT_TRUE(road::SaveAsByKeys(saved.string(), "objects.lmn"));
  EXPECT_TRUE(WindowsNamed("^Limner - Warning$", true).empty());
  EXPECT_TRUE(fs::exists(saved));

  // File, Close; File, Open and the file's name.
  EXPECT_EQ(road::Keys({"alt+f", "c"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return WindowsNamed("^objects.lmn - Limner$", true).empty(); }));
  EXPECT_EQ(road::Keys({"alt+f", "o"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Open$"), 0u);
  EXPECT_TRUE(TypeText(saved.string()));
  EXPECT_EQ(road::Keys({"Return"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return WindowsNamed("^objects.lmn - Limner$", true).size() == 1; }));
  // The copy, saved selected, shows its handles along its edges.
  EXPECT_TRUE(ServerUntil([&] { return road::ShowsPhoto(at, PHOTO_WIDTH, PHOTO_HEIGHT, PHOTO_WIDTH, PHOTO_HEIGHT, 8); })) << "the opened document shows what was saved";
  // The objects came back: saved as PNG they would be merged, and the program says so; Cancel.
  ASSERT_TRUE(StartSaveAs(root / "flat.png"));
  ASSERT_NE(road::WaitForFocusedWindow("^Limner - Warning$"), 0u) << "objects came back";
  EXPECT_EQ(road::Keys({"Escape"}), 0);
  EXPECT_TRUE(road::WaitGone("^Limner - Warning$"));
  EXPECT_TRUE(WaitForFocus(frame));
  EXPECT_FALSE(fs::exists(root / "flat.png"));

  // Unmodified: the frame closes without a question.
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
