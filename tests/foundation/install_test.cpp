/*
 * Drives the installation lookup, its settings, registry texts and companion files against a
 * staged installation, and AppFoldersSet against the global environment record. The fixture loads
 * a small string table and swaps the report's message box for a recorder, so a test reads the
 * message and the number of boxes from g_shown. A test first changes the registry or a settings
 * file and then calls InstStartup or a getter. Where a value is kept after its first read,
 * InstForget has to come between the change and the next read.
 */
#include "foundation/install.h"
#include "foundation/install_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/app_folders.h"
#include "foundation/report.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/threads.h"
#include "platform/profile/folders.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"
#include "tests/foundation/env_fixture.h"
#include "tests/foundation/res_fixture.h"

namespace {

// Texts and style are those of the last box, while count adds up all boxes since the fixture was
// built. A test can therefore also tell that no message came.
struct Shown {
  int count = 0;
  std::string text, caption;
  UINT style = 0;
};
Shown g_shown;

// The old count is read before the assignment replaces the record, so it survives. Both texts are
// copied, because the caller's buffers may be gone when the test looks; neither may be null. IDOK
// answers as if the user had closed the box.
int CaptureBox(HWND, LPCSTR text, LPCSTR caption, UINT style) {
  g_shown = {g_shown.count + 1, text, caption, style};
  return IDOK;
}

// The staged installation, found through a fresh user overlay, with message texts that show
// which string was used.
class Install : public FreshEnv {
 protected:
  // Brackets and bars mark where each argument begins and ends, so an expected text such as
  // "NoKey[key|Folder]" checks the order of the arguments as well as the choice of message.
  Install()
      : module_(
            "strings {\n"
            "  12 \"tex\"\n"
            "  2564 \"pre\"\n"
            "  20648 \"Caption\"\n"
            "  20770 \"Damaged[%s|%s]\"\n"
            "  20771 \"unreadable\"\n"
            "  20774 \"nofolder[%s|%s]\"\n"
            "  20778 \"DamagedCopy[%s|%s]\"\n"
            "  20775 \"NoSettings[%s|%s|%s]\"\n"
            "  20776 \"NoKey[%s|%s]\"\n"
            "  20779 \"B:%s/%s/%s\"\n"
            "  20780 \"A:%s/%s/%s\"\n"
            "  20781 \"Edition\"\n"
            "  20782 \"nobody\"\n"
            "}\n") {
    // The recorder and g_shown are global, so the former box is kept for the destructor and the
    // record is cleared for each test.
    previous_ = ReportSetMessageBox(CaptureBox);
    g_shown = {};
  }
  ~Install() override { ReportSetMessageBox(previous_); }

  // Points the installation key at another folder (the change goes to the user's overlay).
  void SetFolderValue(const std::string& folder) {
    // A failed ASSERT leaves only this helper; the calling test goes on with the old folder value.
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, INST_REG_KEY, &key), ERROR_SUCCESS);
    ASSERT_EQ(
        RegSetValueExA(key, INST_REG_FOLDER_VALUE, 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(folder.c_str()), DWORD(folder.size() + 1)),
        ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // Plain joining works because ProfileInstallFolder ends in a separator.
  std::string InstallIni() const { return ProfileInstallFolder() + INST_SETTINGS_FILE; }

 private:
  ScopedResModule module_;
  ReportMessageBoxProc previous_ = nullptr;
};

TEST_F(Install, FindsTheStagedInstallation) {
  EXPECT_EQ(InstStartup(), 1);
  EXPECT_EQ(g_shown.count, 0);
  char buffer[MAX_PATH];
  EXPECT_GT(InstCopyInstallDir(buffer, MAX_PATH), 0);
  EXPECT_EQ(std::string(buffer), ProfileInstallFolder());
  InstGetIniPath(buffer, MAX_PATH);
  EXPECT_EQ(std::string(buffer), InstallIni());
  InstGetConfigDir(buffer, MAX_PATH);
  EXPECT_EQ(std::string(buffer), Settings());  // the user's settings folder
  InstGetDataDir(buffer, MAX_PATH);            // "." in the file: the installation folder
  EXPECT_EQ(std::string(buffer), ProfileInstallFolder());
  EXPECT_EQ(InstGetEngineSetting(), 3);
  EXPECT_EQ(InstUse3dControls(), 1);
  // String 2564, "pre", becomes the subfolder. The result is the length of the whole path: the
  // settings folder plus the 4 characters of "pre/".
  EXPECT_EQ(PathConfigSubfolder(buffer), int(Settings().size() + 4));
  EXPECT_EQ(std::string(buffer), Settings() + "pre/");
}

TEST_F(Install, FewerThan16ScreenColoursTurnThe3dControlsOff) {
  struct Case {
    int colours;
    int flag;
  } cases[] = {{16, 1}, {8, 0}};
  for (const Case& c : cases) {
    // The hook's lambda captures nothing, so the number it returns has to be static. InstForget
    // then keeps the answer of one case from reaching the next.
    static int colours;
    colours = c.colours;
    InstForget();
    InstSetScreenColorHook([] { return colours; });
    EXPECT_EQ(InstUse3dControls(), c.flag) << c.colours;
  }
  // The fixture's destructor restores only the message box, so the hook has to be taken out here.
  InstSetScreenColorHook(nullptr);
  InstForget();
}

TEST_F(Install, AMissingKeyStopsStartUpWithItsMessage) {
  HKEY key;
  ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, INST_REG_KEY, &key), ERROR_SUCCESS);
  // Only the value goes and the key stays. The message names both, so the user can see what to
  // restore.
  ASSERT_EQ(RegDeleteValueA(key, INST_REG_FOLDER_VALUE), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(InstStartup(), 0);
  EXPECT_EQ(g_shown.count, 1);
  EXPECT_EQ(g_shown.caption, "Caption");
  EXPECT_EQ(g_shown.text, std::string("NoKey[") + INST_REG_KEY + "|Folder]");
  EXPECT_EQ(g_shown.style, 0x2030u);
  // Without the folder every getter asks again and answers empty.
  char buffer[MAX_PATH] = "x";
  // A failed lookup is not remembered. InstStartup showed one box, and this getter and the next
  // each show another, which makes three. The buffer starts as "x" so that its clearing can be
  // seen.
  EXPECT_EQ(InstGetDataDir(buffer, MAX_PATH), 0);
  EXPECT_STREQ(buffer, "");
  // With no file to read, the mode falls back to 2.
  EXPECT_EQ(InstGetModeSetting(), 2);
  EXPECT_EQ(g_shown.count, 3);
  EXPECT_EQ(InstUse3dControls(), 1);  // asks without a message
  EXPECT_EQ(g_shown.count, 3);
}

TEST_F(Install, AMissingSettingsFileStopsStartUpWithItsMessage) {
  std::string empty = scratch_.File("empty/");
  std::filesystem::create_directories(empty);
  SetFolderValue(empty);
  // The argument decides whether a failure is shown: 1 reports it, 0 below fails silently.
  EXPECT_EQ(InstGetInstallDir(1), 0);
  EXPECT_EQ(g_shown.text, "NoSettings[" + empty + "install.ini|" + INST_REG_KEY + "|Folder]");
  char buffer[MAX_PATH] = "x";
  // This call searches again and shows the second box.
  EXPECT_EQ(InstCopyInstallDir(buffer, MAX_PATH), 0);  // the folder was emptied
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(InstGetInstallDir(0), 0);
  EXPECT_EQ(g_shown.count, 2);  // the call with messages above, none for this one
}

TEST_F(Install, FoldersComeBackAbsoluteWithASeparator) {
  std::string inst = scratch_.File("inst/"), fills = scratch_.File("abs/fills");
  // The folders have to exist before InstStartup, since a settings file that names a missing
  // folder counts as damaged.
  for (const std::string& folder : {inst + "progs", inst + "named", scratch_.File("Data"), fills})
    std::filesystem::create_directories(folder);
  // The values cover the forms a folder can take: relative with "..", empty, absolute without a
  // separator, relative with one, and ".". For example, "../Data" seen from inst/ comes back as
  // the scratch folder's Data/, and "progs/" gains no second separator.
  WriteText(inst + INST_SETTINGS_FILE,
            "[Limner]\nDataFolder=../Data\nSharedFolder=\nFillFolder=" + fills +
                "\nProgramFolder=progs/\nFilterFolder=.\nFooFolder=named\n[Mode]\nMode=5\n");
  SetFolderValue(inst);
  ASSERT_EQ(InstStartup(), 1);
  char buffer[MAX_PATH];
  InstGetDataDir(buffer, MAX_PATH);
  EXPECT_EQ(std::string(buffer), scratch_.File("Data/"));
  InstGetSharedDir(buffer, MAX_PATH);  // an empty value: the installation folder
  EXPECT_EQ(std::string(buffer), inst);
  InstGetFillDir(buffer, MAX_PATH);
  EXPECT_EQ(std::string(buffer), fills + "/");
  InstGetProgramDir(buffer, MAX_PATH);
  EXPECT_EQ(std::string(buffer), inst + "progs/");
  // The name is completed with "Folder", so "Foo" reads the FooFolder entry. "Script" has no entry
  // in this file and gives 0.
  InstGetNamedFolder(buffer, MAX_PATH, "Foo");
  EXPECT_EQ(std::string(buffer), inst + "named/");
  EXPECT_EQ(InstGetNamedFolder(buffer, MAX_PATH, "Script"), 0);
  EXPECT_STREQ(buffer, "") << "nothing stored";
  // Too small a buffer gets an empty text, never a cut folder.
  char small[8] = "x";
  EXPECT_EQ(InstGetDataDir(small, sizeof small), 0);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(InstGetModeSetting(), 2);  // 5 is out of range
  // The setter stores any number and the getter checks the range, so -1 is accepted but reads as
  // 2. No InstForget is needed before the 1 shows, unlike with the engine setting.
  EXPECT_TRUE(InstSetModeSetting(-1));
  EXPECT_EQ(InstGetModeSetting(), 2);
  EXPECT_TRUE(InstSetModeSetting(1));
  EXPECT_EQ(InstGetModeSetting(), 1);
}

TEST_F(Install, SettersWriteToTheUsersOverlayOnly) {
  ASSERT_EQ(InstStartup(), 1);
  // The installed file's text is kept to show that none of the four setters changes it.
  std::string before = ReadText(InstallIni());
  EXPECT_EQ(InstGetEngineSetting(), 3);
  EXPECT_TRUE(InstSetEngineSetting(5));
  EXPECT_TRUE(InstSetText("brick"));
  EXPECT_TRUE(InstSetTempEntry(0, "/var/tmp/"));
  EXPECT_TRUE(InstSetTempValue(7));
  EXPECT_EQ(ReadText(InstallIni()), before);
  EXPECT_EQ(InstGetEngineSetting(), 3);  // read once per run
  InstForget();
  EXPECT_EQ(InstGetEngineSetting(), 5);  // the next run reads the user's copy
  char text[32];
  // Text getters return the length without the ending zero: 5 for "brick", 9 for "/var/tmp/".
  EXPECT_EQ(InstGetText(text, sizeof text), 5);
  EXPECT_STREQ(text, "brick");
  EXPECT_EQ(InstGetTempEntry(0, text, sizeof text), 9);
  EXPECT_EQ(InstGetTempValue(), 7);
  EXPECT_NE(ReadText(Settings() + "installation/install.ini").find("brick"), std::string::npos);
}

TEST_F(Install, ADamagedUsersCopyIsRefusedAndTheInstalledFileRead) {
  const std::string copy = Settings() + "installation/install.ini";
  const std::string damaged =
      "[Limner]\nDataFolder=missing\nSharedFolder=.\nFillFolder=.\nProgramFolder=.\n"
      "FilterFolder=.\nEngine=9\n";
  WriteText(copy, damaged);
  EXPECT_EQ(InstStartup(), 1);
  EXPECT_EQ(g_shown.count, 1);
  // The message is nested: its second argument is the reason, itself built from the "nofolder"
  // text with the entry's name and the full path that was tried.
  EXPECT_EQ(g_shown.text, "DamagedCopy[" + copy + "|nofolder[DataFolder|" +
                              ProfileInstallFolder() + "missing]]");
  char buffer[MAX_PATH];
  InstGetDataDir(buffer, MAX_PATH);
  EXPECT_EQ(std::string(buffer), ProfileInstallFolder());
  // The installed file's 3 shows that nothing is taken from the refused copy, not even its
  // readable Engine=9.
  EXPECT_EQ(InstGetEngineSetting(), 3);
  EXPECT_FALSE(InstSetEngineSetting(5));  // the copy is neither read nor written
  EXPECT_EQ(ReadText(copy), damaged);

  // Mended, the copy stands for the installed file again.
  InstForget();
  // Cuts out the 7 letters of "missing" and puts "." there, which gives DataFolder=. and leaves
  // the other entries alone.
  WriteText(copy, damaged.substr(0, damaged.find("missing")) + "." +
                      damaged.substr(damaged.find("missing") + 7));
  EXPECT_EQ(InstStartup(), 1);
  // Still the one box from the first start; the mended copy raises no new message, and its
  // Engine=9 now counts.
  EXPECT_EQ(g_shown.count, 1);
  EXPECT_EQ(InstGetEngineSetting(), 9);
}

TEST_F(Install, AnInstallationFileThatIsNoFileIsDamagedNotMissing) {
  std::string inst = scratch_.File("inst/");
  // Makes a folder under the settings file's name, so the path exists but cannot be read as a
  // file. Unlike a damaged user's copy, this leaves nothing to fall back on, so start-up fails.
  std::filesystem::create_directories(inst + INST_SETTINGS_FILE);
  SetFolderValue(inst);
  EXPECT_EQ(InstStartup(), 0);
  EXPECT_EQ(g_shown.text, "Damaged[" + inst + INST_SETTINGS_FILE + "|unreadable]");
  char buffer[MAX_PATH] = "x";
  EXPECT_EQ(InstCopyInstallDir(buffer, MAX_PATH), 0);
}

TEST_F(Install, RegistryTextsAndTheirFormat) {
  char buffer[200];
  // With no texts stored, "nobody" fills both places: 2 + 7 + 1 + 6 + 1 + 6 = 23 characters.
  EXPECT_EQ(InstFormatRegTextsA(buffer, sizeof buffer), 23);
  EXPECT_STREQ(buffer, "A:Edition/nobody/nobody");
  // The length counts the ending zero: 4 for "Ann", 6 for "Works".
  EXPECT_TRUE(InstSetRegTextA("Ann", 4));
  EXPECT_TRUE(InstSetRegTextB("Works", 6));
  DWORD size = 21;
  char a[21];
  EXPECT_TRUE(InstGetRegTextA(a, &size));
  EXPECT_STREQ(a, "Ann");
  EXPECT_GT(InstFormatRegTextsB(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "B:Edition/Ann/Works");
  strcpy(buffer, "x");
  // "B:Edition/Ann/Works" needs 19 characters and a zero. With 12 bytes the result is 0 and an
  // empty text, not a shortened one.
  EXPECT_EQ(InstFormatRegTextsB(buffer, 12), 0);  // too small
  EXPECT_STREQ(buffer, "");
}

TEST_F(Install, CompanionFileIsReadOnlyBesideTheExecutable) {
  char exe[MAX_PATH], folder[MAX_PATH], key[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(0, exe, MAX_PATH), 0u);
  std::string beside =
      std::filesystem::path(exe).parent_path().string() + "/" + INST_COMPANION_FILE;
  // The test writes and finally removes this file, so it must not start with one already there.
  ASSERT_FALSE(std::filesystem::exists(beside));
  // A companion file in the current folder is never read.
  std::string cwd = std::filesystem::current_path().string();
  WriteText(scratch_.File(INST_COMPANION_FILE), "Other\n");
  ASSERT_EQ(chdir(scratch_.path.c_str()), 0);
  EXPECT_EQ(InstLookupCompanionKey(folder, key), 1);  // the default word: the product's key
  EXPECT_EQ(std::string(key), INST_REG_KEY);
  EXPECT_EQ(std::string(folder), ProfileInstallFolder());
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  ASSERT_EQ(chdir(cwd.c_str()), 0);

  struct Case {
    const char* text;
    const char* key;
  };
  // The file's first word becomes the last part of the key and ends at a space or at the end of
  // the text.
  const Case cases[] = {
      {"Other", "SOFTWARE\\Limner\\Other"},  // no line break after the word
      {"Other more\r\n", "SOFTWARE\\Limner\\Other"},
      {"", INST_REG_KEY},        // empty: the default word
      {" Other", INST_REG_KEY},  // a leading space: the default word
  };
  for (const Case& c : cases) {
    WriteText(beside, c.text);
    int found = InstLookupCompanionKey(folder, key);
    EXPECT_EQ(std::string(key), c.key) << c.text;
    // Only the product's own key is staged, so the lookup returns 1 for it and 0 for the key made
    // from "Other".
    EXPECT_EQ(found, std::string(c.key) == INST_REG_KEY) << c.text;  // no such key otherwise
  }
  std::filesystem::remove(beside);
}

TEST_F(Install, CompanionProgramStartsWithItsArgument) {
  char exe[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(0, exe, MAX_PATH), 0u);
  std::string program =
      std::filesystem::path(exe).parent_path().string() + "/" + INST_COMPANION_PROGRAM;
  EXPECT_FALSE(InstRunCompanion());  // not there
  std::string mark = scratch_.File("ran");
  WriteText(program, "#!/bin/sh\necho \"$1\" > '" + mark + "'\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  EXPECT_TRUE(InstRunCompanion());
  // The script runs as a process of its own, so its output is awaited for up to 500 * 10 ms = 5 s.
  // The wait is for content, because the shell creates the file before echo fills it. The program
  // is removed only afterwards, so that it is not gone before it has started.
  for (int i = 0; i < 500 && ReadText(mark).empty(); ++i) Sleep(10);
  std::filesystem::remove(program);
  EXPECT_EQ(ReadText(mark), "--from-limner\n");
}

TEST(AppFolders, SetFillsTheEnvironmentWithSeparators) {
  AppFolders f;
  // Clearing comes first, so that fields not assigned below are null and not leftover stack
  // contents.
  AppFoldersClear(&f);
  EXPECT_EQ(f.settingsPath, nullptr);
  f.settingsPath = "/c/limner.ini";
  f.configFolder = "/c";
  f.textA = "Ann";
  f.title = "Limner";
  f.textB = "";
  f.templateId = 10221;
  EXPECT_EQ(AppFoldersSet(&f), 1);
  EXPECT_EQ(g_uiEnv.ready, 1);
  // A folder gains its separator, "/c" becoming "/c/", while the settings path names a file and
  // stays as given.
  EXPECT_STREQ(g_uiEnv.configFolder, "/c/");
  EXPECT_STREQ(g_uiEnv.sparePath, "");  // null stays empty
  EXPECT_STREQ(g_uiEnv.settingsPath, "/c/limner.ini");
  EXPECT_EQ(g_uiEnv.templateId, 10221);
}

}  // namespace
