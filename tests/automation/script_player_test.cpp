// The script player: a script text played through the program's own server leaves no
// translated file behind; a script that cannot be read is shown, naming it and its line, and
// plays nothing; and the player's string loader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/script_player.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "platform/base/msgbox_codes.h"

namespace {

namespace fs = std::filesystem;

// The method handler and the message box are plain functions without a context argument, so what
// they see is gathered here. SetUp empties both lists for each test.
std::vector<std::string> g_played;
std::vector<std::string> g_boxes;

// Keeps the first argument's text, or "-" for a call without arguments, so the order and the
// content of the played calls can be compared.
void Note(CAutomationServer&, AutoArgs& args) {
  g_played.push_back(args.Count() ? args.Text(0) : std::string("-"));
}
const AutoMethodRow kRows[] = {{9200, "Note", "\x08", AUTO_ARGS_ALWAYS, Note}};

// Takes the place of the message box: the text is kept for the test and the answer comes at once,
// so no test waits for a user.
int Box(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.push_back(text);
  return IDOK;
}

class ScriptPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
    AutoRegisterMethods(kRows);
    old_ = ReportSetMessageBox(Box);
    // Must come before TMPDIR is changed below, because temp_directory_path reads that variable
    // and the scripts' folder has to lie outside the redirected one.
    folder_ = fs::temp_directory_path() / ("script_player_" + std::to_string(getpid()));
    fs::create_directories(folder_ / "tmp");
    const char* tmp = std::getenv("TMPDIR");
    // Copied into a string, since the pointer from getenv may not outlive the setenv that follows.
    // An unset variable is kept as an empty string, which TearDown turns back into unset.
    oldTmp_ = tmp ? tmp : "";
    setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
    g_played.clear();
    g_boxes.clear();
    AutoSupportStartup(0, nullptr);
  }
  void TearDown() override {
    AutoSupportShutdown();
    if (oldTmp_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    ReportSetMessageBox(old_);
    AutoUnregisterMethods(kRows);
    fs::remove_all(folder_);
  }
  void Write(const char* name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  // The test's own scripts go into the folder above tmp, so anything found in tmp was put there
  // through TMPDIR.
  bool TempIsEmpty() const { return fs::is_empty(folder_ / "tmp"); }

  ReportMessageBoxProc old_ = nullptr;
  fs::path folder_;
  std::string oldTmp_;
};

TEST_F(ScriptPlayer, AScriptTextIsPlayedAndItsTranslationDeleted) {
  Write("notes.lsc",
        "' Two notes\nScript \"Limner Commands\"\n\t.Note \"a\"\n\t.Note \"b\" & Chr(9)\n"
        "End Script Text\n");
  // This folder ends with a slash; the next test passes one without it, and both must lead to the
  // file.
  const std::string folder = folder_.string() + "/";
  EXPECT_EQ(ScriptPlay("notes.lsc", nullptr, folder.c_str()), 0);
  EXPECT_EQ(g_played, (std::vector<std::string>{"a", "b\t"}));
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  EXPECT_TRUE(TempIsEmpty());
  // A script text given as it stands.
  g_played.clear();
  EXPECT_EQ(ScriptPlay(nullptr, "Script \"x\"\n\t.Note \"c\"\nEnd Script Text\n", nullptr), 0);
  EXPECT_EQ(g_played, (std::vector<std::string>{"c"}));
  EXPECT_TRUE(TempIsEmpty());
}

TEST_F(ScriptPlayer, AScriptThatCannotBeReadIsShownAndPlaysNothing) {
  Write("bad.lsc",
        "Script \"Limner Commands\"\n\t.Note \"a\"\n\t.Paint 1\nEnd Script Text\n");
  // Without a closing slash here: the message expected below shows the path joined with one.
  const std::string folder = folder_.string();
  EXPECT_NE(ScriptPlay("bad.lsc", nullptr, folder.c_str()), 0);
  EXPECT_TRUE(g_played.empty());
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "bad.lsc cannot be played.\nLine 3 of " + folder +
                            "/bad.lsc: there is no method Paint.");
  EXPECT_TRUE(TempIsEmpty());
  g_boxes.clear();
  EXPECT_NE(ScriptPlay("missing.lsc", nullptr, folder.c_str()), 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("cannot be opened"), std::string::npos) << g_boxes[0];
  g_boxes.clear();
  EXPECT_NE(ScriptPlay(nullptr, "\t.Note \"a\"\n", nullptr), 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  // Without a file the words "The script" stand both for the name and for the path.
  EXPECT_EQ(g_boxes[0], "The script\nLine 1 of The script: the script does not begin with its "
                        "Script line.");
}

TEST(AutoSupport, TwoLoadedStringsStayValidAndAMissingOneSaysItsId) {
  ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  const char* first = AutoLoadString(16391);
  const char* second = AutoLoadString(9999);
  EXPECT_STREQ(first, "Scripts");
  EXPECT_STREQ(second, "String 9999");
  // A third load must leave the second result intact. The first is not looked at again, so this
  // test vouches only for the two latest strings.
  EXPECT_STREQ(AutoLoadString(16392), "The script");
  EXPECT_STREQ(second, "String 9999");
  AutoSupportStartup(0, "/scripts/");
  EXPECT_STREQ(AutoSupportFolder(), "/scripts/");
  // A null folder clears the one set before and reads back as an empty string, not null. It also
  // keeps "/scripts/" from reaching later tests.
  AutoSupportStartup(0, nullptr);
  EXPECT_STREQ(AutoSupportFolder(), "");
}

}  // namespace
