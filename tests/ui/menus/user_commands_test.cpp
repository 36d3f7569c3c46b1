// User commands: ids handed out by (provider, parameter) with their references, placeholders for
// providers nobody answers, and the script folder's provider over a folder of the case's own.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/wnd/cmd_ui.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/menus/command_providers.h"
#include "ui/menus/user_commands.h"

namespace {

namespace fs = std::filesystem;

using UserCommands = MenusTest;

// A global because the runner is a plain function pointer with no context to carry a list.
// ScriptFolder's SetUp empties it, so each of its tests starts with no runs noted.
std::vector<std::string> g_ran;
int NoteRun(const char* path) {
  g_ran.emplace_back(path);
  return 0;
}

// Both bounds belong to the range, which gives 34300 - 34100 + 1 = 201 ids. The caller owns the
// table.
UserCommandTable* MakeTable() {
  auto* table = new UserCommandTable;
  table->firstId = 34100;
  table->lastId = 34300;
  return table;
}

TEST_F(UserCommands, IdsAreCountedAndTheLowestFreeComesNext) {
  std::unique_ptr<UserCommandTable> table(MakeTable());
  // The same pair asked for twice gives one id with two references, so it takes two releases
  // before 34100 is free again.
  EXPECT_EQ(table->GetCommandId("P", "a"), 34100u);
  EXPECT_EQ(table->GetCommandId("P", "a"), 34100u);
  EXPECT_EQ(table->RefCount(34100), 2);
  EXPECT_EQ(table->GetCommandId("P", "b"), 34101u);
  EXPECT_EQ(table->FindCommandId("P", "b"), 34101u);
  EXPECT_EQ(table->RefCount(34101), 1) << "finding takes no reference";
  EXPECT_TRUE(table->Release(34100));
  EXPECT_TRUE(table->IsUserCommand(34100));
  EXPECT_TRUE(table->Release(34100));
  EXPECT_FALSE(table->IsUserCommand(34100));
  EXPECT_FALSE(table->Release(34100));
  // 34101 is still held, yet the new pair gets 34100: a gap left by a release is filled before the
  // range goes on.
  EXPECT_EQ(table->GetCommandId("P", "c"), 34100u);
  EXPECT_STREQ(table->GetParameter(34100), "c");
  EXPECT_STREQ(table->GetProviderName(34100), "P");
  EXPECT_EQ(table->GetParameter(34102), nullptr);

  // 201 ids: the 202nd new pair gets none, while a known pair keeps its id.
  for (int i = 2; i < 201; ++i)
    ASSERT_EQ(table->GetCommandId("P", std::to_string(i).c_str()), UINT(34100 + i));
  // By now 34100 holds "c", 34101 holds "b" and the loop took 34102 to 34300, so 0 is the answer
  // of a full range.
  EXPECT_EQ(table->GetCommandId("P", "one too many"), 0u);
  EXPECT_EQ(table->GetCommandId("P", "b"), 34101u);
}

TEST_F(UserCommands, AnUnknownProviderGetsOnePlaceholder) {
  std::unique_ptr<UserCommandTable> table(MakeTable());
  EXPECT_FALSE(table->HasProvider("Gone"));
  const UINT first = table->GetCommandId("Gone", "One");
  const UINT second = table->GetCommandId("Gone", "Two");
  EXPECT_TRUE(table->HasProvider("Gone"));
  // The position is passed by reference and moved on by each call; a null provider ends the walk.
  size_t position = table->GetFirstProvider();
  int providers = 0;
  while (CCommandProvider* provider = table->GetNextProvider(position)) {
    ++providers;
    EXPECT_TRUE(provider->IsKindOf(RUNTIME_CLASS(CCommandRecord)));
    EXPECT_EQ(provider->IsListed(), 0);
    EXPECT_EQ(provider->FindFirst(), HANDLE(0));
  }
  EXPECT_EQ(providers, 1);
  // Run gives true although the placeholder only showed a box: the id was known and its provider
  // was asked.
  EXPECT_TRUE(table->Run(second));
  EXPECT_EQ(app_->boxes, std::vector<std::string>{"Two of Gone cannot run"});
  CString description;
  EXPECT_TRUE(table->GetDescription("Gone", "One", &description));
  EXPECT_STREQ(description, "One (Gone) is not there");
  // 34300 lies inside the range, but no pair holds it, so there is nothing to run.
  EXPECT_FALSE(table->Run(34300));
  EXPECT_NE(first, second);
}

class ScriptFolder : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // Set before a test can run anything, so that scripts are noted and not started. TearDown
    // takes it out again, as the setting outlives the fixture.
    ScriptProviderSetRunner(NoteRun);
    g_ran.clear();
    fs::create_directories(File("scripts"));
    for (const char* name : {"MYSCRIPT.XYZ", "tidy.up.xyz", "other.txt"})
      std::ofstream(File(std::string("scripts/") + name)) << "x";
    // Lies beside the scripts folder so that "../outside" names a real script: a path joined
    // without a check would run it and show up in g_ran.
    std::ofstream(File("outside.xyz")) << "x";
  }
  void TearDown() override {
    ScriptProviderSetRunner(nullptr);
    MenusTest::TearDown();
  }
};

// The settings folder's scripts folder, as the installation names none.
TEST_F(ScriptFolder, ItemsAreTheScriptFilesAndRunTheirOwnFile) {
  std::unique_ptr<UserCommandTable> table(MakeTable());
  table->AddProvider(RUNTIME_CLASS(CConfiguredScriptRecord));
  size_t position = table->GetFirstProvider();
  CCommandProvider* provider = table->GetNextProvider(position);
  ASSERT_NE(provider, nullptr);
  EXPECT_STREQ(provider->GetName(), "Script Folder");
  EXPECT_EQ(provider->IsListed(), 1);
  EXPECT_FALSE(provider->HasFixedOrder());
  std::vector<std::string> items;
  // FindNext names the item at the handle and moves the handle on, to 0 after the last one.
  for (HANDLE handle = provider->FindFirst(); handle;) items.emplace_back(provider->FindNext(handle));
  // The order of a folder's entries depends on the file system, so only the sorted names can be
  // compared.
  std::sort(items.begin(), items.end());
  // Only the last extension is dropped and the case is evened out: MYSCRIPT.XYZ becomes Myscript,
  // tidy.up.xyz becomes Tidy.up.
  EXPECT_EQ(items, (std::vector<std::string>{"Myscript", "Tidy.up"}));
  EXPECT_STREQ(table->FindProviderOfItem("Myscript"), "Script Folder");

  const UINT id = table->GetCommandId("Script Folder", "Myscript");
  EXPECT_TRUE(table->Run(id));
  // The item's changed spelling has to lead back to the file name as it stands on disk.
  EXPECT_EQ(g_ran, std::vector<std::string>{File("scripts/MYSCRIPT.XYZ")});
  // Not empty at first, so that the check below proves the description was overwritten and not
  // just left alone.
  CString description = "stale";
  EXPECT_TRUE(table->GetDescription("Script Folder", "Myscript", &description));
  EXPECT_STREQ(description, "");

  // Names that would reach outside the folder, or no file, run nothing.
  g_ran.clear();
  for (const char* parameter : {"../outside", "..\\outside", "/etc/passwd", "Other", ".."}) {
    // Emptied in each round, so that the count of one box belongs to this parameter alone.
    app_->boxes.clear();
    table->Run(table->GetCommandId("Script Folder", parameter));
    EXPECT_EQ(app_->boxes.size(), 1u) << parameter;
  }
  EXPECT_TRUE(g_ran.empty());
  fs::remove(File("scripts/MYSCRIPT.XYZ"));
  EXPECT_TRUE(table->GetDescription("Script Folder", "Myscript", &description));
  EXPECT_STREQ(description, "") << "a file gone has no description";
}

TEST_F(ScriptFolder, AFolderWithoutScriptsHasNoItems) {
  // The folder itself goes, not only its files, so the search has nothing to open and must still
  // end in a plain 0.
  fs::remove_all(File("scripts"));
  CConfiguredScriptRecord provider;
  EXPECT_EQ(provider.FindFirst(), HANDLE(0));
}

}  // namespace
