// limner with a display: a start-up message is a message box on it, found by its caption,
// and the program ends with its code once the user has pressed Enter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "platform/profile/profile.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

// An installation of the program without its installation files: the executable and its
// resource module, nothing else.
fs::path BareInstallation() {
  const fs::path root = fs::path(testing::TempDir()) / "bare-installation";
  fs::remove_all(root);
  fs::create_directories(root / "bin");
  fs::create_directories(root / "share/limner");
  fs::create_directories(root / "config");
  fs::copy_file(LIMNER_PROGRAM, root / "bin/limner");
  fs::copy_file(LIMNER_RES_MODULE, root / "share/limner/limner.res");
  // The font configuration library loses a few bytes in every program that starts it; the leak
  // checker of the sanitizer build passes over them.
  FILE* f = std::fopen((root / "leaks.txt").c_str(), "w");
  std::fputs("leak:libfontconfig.so\n", f);
  std::fclose(f);
  return root;
}

TEST(LimnerOnX11, AMissingInstallationShowsItsMessageBoxAndEndsWithItsCode) {
  const fs::path root = BareInstallation();
  const pid_t limner = StartTool({(root / "bin/limner").string()},
                                 {"XDG_CONFIG_HOME=" + (root / "config").string(),
                                  "XDG_CACHE_HOME=" + (root / "cache").string(),
                                  "LSAN_OPTIONS=suppressions=" + (root / "leaks.txt").string()});
  ASSERT_GT(limner, 0);
  const unsigned long box = WaitForWindow("^Limner$");
  EXPECT_NE(box, 0u) << "the box shows with the installation's caption";
  if (box != 0) {
    EXPECT_TRUE(WaitForFocus(box)) << "and has the keyboard";
    EXPECT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
  }
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_INSTALLATION);
}

}  // namespace

namespace {

// The program opens its main frame, titled with its name, with no note of the colour module
// before it (the installation has its colour data), and ends normally once the user closes it,
// its settings written.
TEST(LimnerOnX11, TheMainFrameOpensAndClosingItEndsTheProgram) {
  const fs::path root = fs::path(testing::TempDir()) / "main-frame";
  fs::remove_all(root);
  fs::create_directories(root / "config");
  const pid_t limner =
      StartTool({LIMNER_PROGRAM}, {"XDG_CONFIG_HOME=" + (root / "config").string(),
                                   "XDG_CACHE_HOME=" + (root / "cache").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^Limner$");
  ASSERT_NE(frame, 0u);
  EXPECT_TRUE(WindowsNamed("^Limner Colour$").empty());
  std::string name;
  RunTool({"xprop", "-id", std::to_string(frame), "WM_NAME"}, &name);
  EXPECT_NE(name.find("\"Limner\""), std::string::npos) << name;
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
  std::ifstream settings(root / "config/limner/limner.ini");
  std::stringstream text;
  text << settings.rdbuf();
  EXPECT_NE(text.str().find("MainWindow="), std::string::npos) << text.str();
}

}  // namespace

namespace {

// Two runs on one settings folder, each with a file of its own: after both closed, the settings
// file holds both runs' recent files and the keys of every group another program changed
// meanwhile (neither run writes back keys it left alone).
TEST(LimnerOnX11, TwoRunsOnOneSettingsFolderKeepEachOthersSettings) {
  const fs::path root = fs::path(testing::TempDir()) / "two-runs";
  fs::remove_all(root);
  fs::create_directories(root / "config/limner");
  fs::create_directories(root / "work");
  for (const char* name : {"first.png", "second.png"})
    fs::copy_file(std::string(LIMNER_TEST_DATA) + "/platform/gdi/ellipse.png", root / "work" / name);
  const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + (root / "config").string(),
                                        "XDG_CACHE_HOME=" + (root / "cache").string()};
  const std::string settings = (root / "config/limner/limner.ini").string();
  auto start = [&](const char* name) {
    const pid_t pid = StartTool({LIMNER_PROGRAM, (root / "work" / name).string()}, env);
    const unsigned long frame = WaitForFrame(std::string("^") + name + " - Limner$");
    EXPECT_NE(frame, 0u) << name;
    return std::make_pair(pid, frame);
  };
  const auto first = start("first.png");
  const auto second = start("second.png");
  ASSERT_GT(first.first, 0);
  ASSERT_GT(second.first, 0);
  // Another program changes keys of each group the exit writes while both run.
  const char* const changed[][3] = {  // section, key, value
      {"Preferences", "SnapDistance", "17"}, {"Colors", "Paper", "RGB 1 2 3 CUSTOM CUSTOM"},
      {"TextTool", "Face", "Their Face"},    {"TextTool", "Size", "31"},
      {"Preferences", "UndoDepth", "7"},     {"Preferences", "ObjectOption", "0"},
  };
  for (const auto& e : changed) WritePrivateProfileStringA(e[0], e[1], e[2], settings.c_str());
  // Both close at once: their exits take turns under the settings folder's lock.
  SendDeleteWindow(first.second);
  SendDeleteWindow(second.second);
  EXPECT_EQ(WaitTool(first.first), SHELL_EXIT_NORMAL);
  EXPECT_EQ(WaitTool(second.first), SHELL_EXIT_NORMAL);
  char recent[4096];
  const DWORD n = GetPrivateProfileSectionA("Recent File List", recent, sizeof recent,
                                            settings.c_str());
  std::string entries(recent, n);
  EXPECT_NE(entries.find("second.png"), std::string::npos) << entries;
  EXPECT_NE(entries.find("first.png"), std::string::npos) << entries;
  for (const auto& e : changed) {
    char value[64];
    GetPrivateProfileStringA(e[0], e[1], "", value, sizeof value, settings.c_str());
    EXPECT_STREQ(value, e[2]) << e[0] << " " << e[1];
  }
}

}  // namespace
