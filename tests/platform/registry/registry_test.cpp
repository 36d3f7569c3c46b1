/*
 * Calls the registry functions as a program would and checks their results together with the hive
 * files they leave on disk. Each fixture test gets an empty configuration folder, so the user's
 * hive starts empty, while the machine's hive is read from the installation and changed through an
 * overlay in the settings folder. The last test works on the hive text alone, parsing it,
 * formatting it and parsing it again.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/profile/folders.h"
#include "platform/registry/hive_text.h"
#include "tests/platform/non_regular_files.h"

namespace fs = std::filesystem;

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/limner-registry-XXXXXX";
    // mkdtemp fills in the X's in place, so the template must be a writable array and not a
    // literal.
    home_ = mkdtemp(tmpl);
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(home_); }
  // A file that cannot be opened gives an empty text, the same as an empty file.
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string Text(HKEY key, const char* name) {
    char buf[512] = {};
    DWORD size = sizeof buf, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) !=
        ERROR_SUCCESS)
      return "<none>";
    return type == REG_SZ ? std::string(buf) : "<type " + std::to_string(type) + ">";
  }
  std::string home_;
};

TEST_F(RegistryTest, KeysAndValuesMatchWithoutRegardToCase) {
  HKEY key;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Limner\\Sounds", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  const char text[] = "Bell";
  DWORD count = 42;
  // sizeof counts the terminator, so five bytes are stored for "Bell"; the size asked for below
  // must be the same 5.
  EXPECT_EQ(RegSetValueExA(key, "Label", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                           sizeof text),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), 4),
            ERROR_SUCCESS);
  RegCloseKey(key);

  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\limner\\sounds", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(Text(key, "label"), "Bell");
  DWORD type = 0, value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "COUNT", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(value, 42u);
  // Too small a buffer tells the size needed.
  char small[3];
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "Label", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Other", &key), ERROR_FILE_NOT_FOUND);
  // A failed open sets the handle to 0; it does not leave the closed one in place.
  EXPECT_EQ(key, 0u);
  EXPECT_EQ(RegCloseKey(12345), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, DefaultValuesEnumerationAndDeletion) {
  // Default values of subkeys, as the classes root is used.
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".lmn", REG_SZ, "Limner.Document", 0), ERROR_SUCCESS);
  // This also makes the keys on the way, Limner.Document and shell, which have no default value
  // yet. The reading of an empty text below relies on that.
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "Limner.Document\\shell\\open", REG_SZ, "", 0),
            ERROR_SUCCESS);
  // The other spelling must reach the same key; the enumeration below still shows the name as
  // first written.
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "limner.document\\Shell", REG_SZ, "x", 0),
            ERROR_SUCCESS);
  char buf[64];
  LONG size = sizeof buf;
  EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".LMN", buf, &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "Limner.Document");
  // Fifteen characters and the zero.
  EXPECT_EQ(size, 16);
  size = sizeof buf;
  EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "Limner.Document", buf, &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "");  // a key without a default value reads as an empty text
  // The size is both input and output, so it has to be set to the room available before each call.
  size = 4;
  EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".lmn", buf, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 16);

  // Subkeys in order of names without regard to case.
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "B", REG_SZ, "", 0), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "a", REG_SZ, "", 0), ERROR_SUCCESS);
  std::string names;
  char name[32];
  for (DWORD i = 0; RegEnumKeyA(HKEY_CLASSES_ROOT, i, name, sizeof name) == ERROR_SUCCESS; ++i)
    names += std::string(name) + ",";
  // Plain byte order would put B and Limner.Document before a, since capitals come first in ASCII.
  EXPECT_EQ(names, ".lmn,a,B,Limner.Document,");
  // ".lmn" needs five bytes with its zero.
  EXPECT_EQ(RegEnumKeyA(HKEY_CLASSES_ROOT, 0, name, 4), ERROR_MORE_DATA);
  EXPECT_EQ(RegEnumKeyA(HKEY_CLASSES_ROOT, 4, name, sizeof name), ERROR_NO_MORE_ITEMS);

  // The key still has the subkey shell. Only after open and then shell are deleted could it go,
  // and shell itself is deleted below once open is gone.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Limner.Document"), ERROR_ACCESS_DENIED);
  HKEY shell;
  // This handle stays open while its key is deleted, for the last check.
  ASSERT_EQ(RegOpenKeyA(HKEY_CLASSES_ROOT, "Limner.Document\\shell", &shell), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(shell, "OPEN"), ERROR_SUCCESS);
  // A null name means the default value, here the "x" set above; the second call finds it gone.
  EXPECT_EQ(RegDeleteValueA(shell, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(shell, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Limner.Document\\shell"), ERROR_SUCCESS);
  // A handle whose key is gone.
  EXPECT_EQ(RegQueryValueExA(shell, nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_KEY_DELETED);
  RegCloseKey(shell);
}

TEST_F(RegistryTest, HivesAreFilesReadAgainWhenTheyChange) {
  ASSERT_EQ(RegSetValueA(HKEY_CURRENT_USER, "App", REG_SZ, "one", 0), ERROR_SUCCESS);
  std::string file = ProfileSettingsFolder() + REGISTRY_USER_FILE;
  EXPECT_EQ(Get(file), "[App]\n@=\"one\"\n");
  // Another process writes the file: the next read sees it.
  {
    // The inner block closes the stream, so the whole text is in the file before the rename puts
    // it in place of the hive.
    std::ofstream out(file + ".tmp");
    out << "[App]\n@=\"two \\\"quoted\\\"\\n\"\n";
  }
  fs::rename(file + ".tmp", file);
  char buf[32];
  LONG size = sizeof buf;
  EXPECT_EQ(RegQueryValueA(HKEY_CURRENT_USER, "App", buf, &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "two \"quoted\"\n");
}

TEST_F(RegistryTest, MachineHiveNamesItsFolderAndKeepsChangesPerUser) {
  std::string installed = ProfileInstallFolder() + REGISTRY_MACHINE_FILE;
  ASSERT_TRUE(fs::exists(installed)) << installed;
  std::string before = Get(installed);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Limner\\Limner", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(Text(key, "Folder"), ProfileInstallFolder());

  // Changes go to the overlay, which reads consult first; the installation stays as it was.
  const char moved[] = "/elsewhere/";
  // The key was opened with KEY_READ, and the write is still expected to succeed.
  EXPECT_EQ(RegSetValueExA(key, "Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(moved),
                           sizeof moved),
            ERROR_SUCCESS);
  EXPECT_EQ(Text(key, "Folder"), "/elsewhere/");
  EXPECT_EQ(RegDeleteValueA(key, "Folder"), ERROR_SUCCESS);
  EXPECT_EQ(Text(key, "Folder"), "<none>");
  EXPECT_EQ(Get(installed), before);
  // The deletion is kept as a mark, "=-". If the overlay just dropped its own value, the installed
  // one would show through again.
  EXPECT_EQ(Get(ProfileSettingsFolder() + "installation/" + REGISTRY_MACHINE_FILE),
            "[SOFTWARE\\Limner\\Limner]\n\"Folder\"=-\n");
  RegCloseKey(key);

  // Deleting a key of the installation and making it again starts it empty.
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Limner\\Limner"), ERROR_SUCCESS);
  EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Limner\\Limner", &key), ERROR_SUCCESS);
  EXPECT_EQ(Text(key, "Folder"), "<none>");
  RegCloseKey(key);
  // The order of the lines matters: the first hides the installed key with its values, the second
  // makes a new, empty one. The other way round, the new key would be deleted as well.
  EXPECT_EQ(Get(ProfileSettingsFolder() + "installation/" + REGISTRY_MACHINE_FILE),
            "[-SOFTWARE\\Limner\\Limner]\n[Software\\Limner\\Limner]\n");
}

TEST_F(RegistryTest, AHiveFileThatIsNoRegularFileReadsAsEmptyAndIsNeverReplaced) {
  for (SpecialKind kind : {SPECIAL_FIFO, SPECIAL_FOLDER}) {
    const std::string path = ProfileSettingsFolder() + REGISTRY_USER_FILE;
    // No registry call has written anything yet, so the folder for the special file has to be made
    // here.
    fs::create_directories(ProfileSettingsFolder());
    ASSERT_TRUE(MakeSpecialFile(kind, path));
    LSTATUS opened = ERROR_SUCCESS, created = ERROR_SUCCESS;
    // Opening a FIFO for reading can wait for a writer without end, so the calls run under a time
    // limit.
    EXPECT_TRUE(ReturnsInTime(
        [&] {
          HKEY key;
          opened = RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key);
          created = RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Limner", &key);
          if (created == ERROR_SUCCESS) RegCloseKey(key);
        },
        path));
    EXPECT_EQ(opened, ERROR_FILE_NOT_FOUND);
    // Reading treats the hive as empty, but creating a key would have to write it, and that is
    // refused.
    EXPECT_EQ(created, ERROR_ACCESS_DENIED);
    EXPECT_EQ(SpecialType(path), kind == SPECIAL_FIFO ? S_IFIFO : S_IFDIR);
    // Clears the path for the next kind, which is made under the same name.
    fs::remove_all(path);
  }
}

TEST(HiveText, ReadsWhatItWritesAndSkipsDamagedLines) {
  const std::string text =
      "; comment\n"
      "[Key\\Sub]\n"
      "@=\"d\\x01\\\\\"\n"
      "\"n\"=dword:0000002a\n"
      "\"f\"=folder:\n"
      "\"bad\"=dword:xyz\n"
      "\"open\"=\"unterminated\n"
      "[Key\\\\Empty]\n"
      "\"lost\"=\"belongs to no key\"\n"
      "[-Key\\Gone]\n";
  std::vector<RegOp> ops = HiveParse(text, "/inst/");
  // Five operations remain: the key, its three good values and the deletion. The bad number and
  // the open quote are dropped, and so is the header with the doubled backslash, which leaves
  // "lost" without a key.
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[1].value.data, std::string("d\x01\\"));
  EXPECT_EQ(ops[2].value.type, DWORD(REG_DWORD));
  // 0x2a in little-endian order. The length is given because the text would otherwise end at the
  // first zero.
  EXPECT_EQ(ops[2].value.data, std::string("\x2a\0\0\0", 4));
  EXPECT_EQ(ops[3].value.data, "/inst/");
  EXPECT_EQ(ops[4].kind, REGOP_DELETE_KEY);
  // The different folder shows that formatting writes the folder's path as it was resolved: a kept
  // "folder:" would now read as "/other/" and fail the comparison below.
  std::vector<RegOp> again = HiveParse(HiveFormat(ops), "/other/");
  ASSERT_EQ(again.size(), ops.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    EXPECT_EQ(again[i].path, ops[i].path);
    EXPECT_EQ(again[i].value.data, ops[i].value.data);
  }
}

}  // namespace
