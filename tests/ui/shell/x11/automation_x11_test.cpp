// Recorded scripts on an X server: `limner photo.png`, Edit Checkpoint and Restore Checkpoint
// by keys, Edit Replay History shows the history dialog as its golden has it, its Save writes
// cp.lsc through the save dialog, and `limner --batch cp.lsc --out out --format tif` over
// three photos writes TIFF files that ImageMagick reads equal to the photos.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

// The window's place and size on the screen, as xdotool gives them.
bool Geometry(unsigned long window, RECT* out) {
  std::string text;
  if (RunTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)}, &text) != 0)
    return false;
  int v[4] = {};
  const char* keys[] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
  for (int i = 0; i < 4; ++i) {
    const size_t at = text.find(std::string("\n") + keys[i]);
    if (at == std::string::npos) return false;
    v[i] = std::stoi(text.substr(at + 1 + std::string(keys[i]).size()));
  }
  *out = {v[0], v[1], v[0] + v[2], v[1] + v[3]};
  return true;
}

TEST(AutomationX11, AHistorySavedFromTheDialogReplaysInABatch) {
  const fs::path root = fs::path(testing::TempDir()) / "automation-road";
  fs::remove_all(root);
  fs::create_directories(root / "out");
  fs::create_directories(root / "tmp");
  const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + (root / "config").string(),
                                        "XDG_CACHE_HOME=" + (root / "cache").string(),
                                        "TMPDIR=" + (root / "tmp").string()};
  const std::string photo = (root / "photo.png").string();
  ASSERT_TRUE(WritePhoto(photo, 320, 240));
  // The keys below pick the checkpoint, the return to it and the replay one after another.
  ASSERT_TRUE(WriteForegroundSettings(root / "config"));
  // What the program says of a failure goes to root/log.
  const pid_t limner = StartTool({LIMNER_PROGRAM, photo}, env, (root / "log").string());
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(frame, 0u);
  EXPECT_TRUE(WaitForFocus(frame)) << "the frame has the keyboard";
  ASSERT_TRUE(HideStatusBar(frame));

  // Edit, Checkpoint; Edit, Restore Checkpoint; Edit, Replay History.
  EXPECT_EQ(RunTool({"xdotool", "key", "alt+e", "c", "alt+e", "k", "alt+e", "p"}), 0);
  const unsigned long dialog = WaitForWindow("^Replay History$");
  ASSERT_NE(dialog, 0u);
  RECT at = {};
  ASSERT_TRUE(Geometry(dialog, &at));
  std::string compared = "the dialog is not painted";
  EXPECT_TRUE(ServerUntil([&] {
    Surface shown;
    if (!ReadScreen(at.left, at.top, at.right - at.left, at.bottom - at.top, &shown)) return false;
    compared = CompareGolden(shown, "automation", "history_dialog");
    return compared.empty();
  })) << compared;

  // Save, the name, Enter.
  const std::string script = (root / "cp.lsc").string();
  EXPECT_TRUE(WaitForFocus(dialog));
  EXPECT_EQ(RunTool({"xdotool", "key", "alt+s"}), 0);
  const unsigned long save = WaitForWindow("^Save Recorded Commands$");
  ASSERT_NE(save, 0u);
  EXPECT_TRUE(WaitForFocus(save));
  EXPECT_TRUE(TypeText(script));
  EXPECT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
  // The script is written before the save dialog goes and the history dialog is painted again.
  EXPECT_TRUE(ServerUntil([&] {
    return WindowsNamed("^Save Recorded Commands$", true).empty() && fs::exists(script) &&
           fs::file_size(script) > 0;
  }));
  // Without a window manager the keyboard goes back to the root window when the save dialog
  // goes: it is given to the history dialog, as a window manager would give it.
  EXPECT_EQ(RunTool({"xdotool", "windowfocus", "--sync", std::to_string(dialog)}), 0);
  EXPECT_TRUE(WaitForFocus(dialog));
  EXPECT_EQ(RunTool({"xdotool", "key", "Escape"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return WindowsNamed("^Replay History$", true).empty(); }));
  // The return to the checkpoint changed the image: closing asks whether to save it, and No.
  SendDeleteWindow(frame);
  const unsigned long question = WaitForWindow("^Limner$");
  EXPECT_NE(question, 0u);
  EXPECT_TRUE(WaitForFocus(question));
  EXPECT_EQ(RunTool({"xdotool", "key", "n"}), 0);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);

  // The script over three photos, into TIFF files.
  std::vector<std::string> batch = {LIMNER_PROGRAM, "--batch", script, "--out",
                                    (root / "out").string(), "--format", "tif", "--"};
  const char* names[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    const std::string input = (root / (std::string(names[i]) + ".png")).string();
    ASSERT_TRUE(WritePhoto(input, 64 + 16 * i, 48));
    batch.push_back(input);
  }
  std::vector<std::string> call = {"env"};
  call.insert(call.end(), env.begin(), env.end());
  call.insert(call.end(), batch.begin(), batch.end());
  EXPECT_EQ(RunTool(call), SHELL_EXIT_NORMAL);
  for (const char* name : names) {
    const std::string out = (root / "out" / (std::string(name) + ".tif")).string();
    std::string differ;
    EXPECT_EQ(RunTool({"sh", "-c", "compare -metric AE " + (root / name).string() + ".png " + out +
                                       " null: 2>&1"},
                      &differ),
              0)
        << name;
    EXPECT_EQ(differ, "0") << name;
  }
}

}  // namespace
