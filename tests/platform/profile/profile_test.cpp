#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel/files.h"
#include "platform/profile/folders.h"
#include "platform/profile/locale_answers.h"
#include "tests/platform/non_regular_files.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a settings folder of its own.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/limner-profile-XXXXXX";
    home_ = mkdtemp(tmpl);
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    file_ = ProfileSettingsFolder() + "test.ini";
  }
  void TearDown() override {
    FileSetWriteLimit(-1);
    ProfileSetLocaleAnswers(true);
    fs::remove_all(home_);
  }
  void Put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string home_, file_;
};

const char kFixture[] =
    "; settings\n"
    "[Numbers]\r\n"
    "Empty=\n"
    "Letters=abc\n"
    "Mixed=12abc\n"
    "Negative=-7x\n"
    "  Spaced =  42  \n"
    "Quoted=\"  hi  \"\n"
    "Long=abcdefghij\n"
    "\n"
    "[Other]\n"
    "Key=value\n"
    "[numbers]\n"
    "Dup=second\n";

TEST_F(ProfileTest, IntegersReadTheLeadingNumberAndTheDefaultOnlyWhenMissing) {
  Put(file_, kFixture);
  struct Case { const char* section; const char* key; int expected; };
  const Case cases[] = {
      {"Numbers", "Missing", 99},  // missing key: the default
      {"Nowhere", "Empty", 99},    // missing section
      {"Numbers", "Empty", 0},     // empty value: 0, not the default
      {"Numbers", "Letters", 0},   // no digits: 0
      {"Numbers", "Mixed", 12},    // digits up to the first other character
      {"Numbers", "Negative", -7},
      {"NUMBERS", "mixed", 12},    // names match without regard to case
      {"Numbers", "Spaced", 42},   // blanks around keys and values dropped
      {"Numbers", "Dup", 99},      // only the first section of a name is read
  };
  for (const auto& c : cases)
    EXPECT_EQ(int(GetPrivateProfileIntA(c.section, c.key, 99, file_.c_str())), c.expected)
        << c.section << "/" << c.key;
  EXPECT_EQ(int(GetPrivateProfileIntA("Numbers", "Mixed", 99, "/nonexistent/x.ini")), 99);
}

TEST_F(ProfileTest, StringsAreCutToTheBufferWithTheCountCopied) {
  Put(file_, kFixture);
  struct Case { const char* key; const char* def; DWORD size; const char* text; DWORD count; };
  const Case cases[] = {
      {"Long", "", 64, "abcdefghij", 10},
      {"Long", "", 5, "abcd", 4},           // size - 1 characters and a terminator
      {"Long", "", 1, "", 0},
      {"Missing", "dflt", 64, "dflt", 4},
      {"Missing", "dflt  ", 64, "dflt", 4},  // the default loses its trailing blanks
      {"Missing", "default", 4, "def", 3},
      {"Missing", nullptr, 64, "", 0},
      {"Quoted", "", 64, "  hi  ", 6},       // matching quotes taken off, blanks inside kept
      {"Spaced", "", 64, "42", 2},
      {"Empty", "dflt", 64, "", 0},         // an empty value is not the default
  };
  for (const auto& c : cases) {
    char buf[64];
    memset(buf, 'x', sizeof buf);
    DWORD n = GetPrivateProfileStringA("Numbers", c.key, c.def, buf, c.size, file_.c_str());
    EXPECT_EQ(n, c.count) << c.key << " size " << c.size;
    EXPECT_STREQ(buf, c.text) << c.key << " size " << c.size;
  }
}

std::string List(const char* buf, DWORD size) { return std::string(buf, size); }

TEST_F(ProfileTest, ListingsAreDoubleTerminatedAlsoWhenCut) {
  Put(file_, kFixture);
  char buf[128];
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "x", buf, sizeof buf, file_.c_str()), 14u);
  EXPECT_EQ(List(buf, 15), std::string("Numbers\0Other\0\0", 15));  // in order, once each

  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buf, 11, file_.c_str()), 9u);
  EXPECT_EQ(List(buf, 11), std::string("Numbers\0O\0\0", 11));  // cut: size - 2
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buf, 9, file_.c_str()), 7u);
  EXPECT_EQ(List(buf, 9), std::string("Numbers\0\0", 9));

  EXPECT_EQ(GetPrivateProfileStringA("numbers", nullptr, "", buf, sizeof buf, file_.c_str()), 48u);
  EXPECT_EQ(List(buf, 49),
            std::string("Empty\0Letters\0Mixed\0Negative\0Spaced\0Quoted\0Long\0\0", 49));

  EXPECT_EQ(GetPrivateProfileSectionA("Other", buf, sizeof buf, file_.c_str()), 10u);
  EXPECT_EQ(List(buf, 11), std::string("Key=value\0\0", 11));
  EXPECT_EQ(GetPrivateProfileSectionA("Other", buf, 6, file_.c_str()), 4u);
  EXPECT_EQ(List(buf, 6), std::string("Key=\0\0", 6));

  EXPECT_EQ(GetPrivateProfileStringA("Nowhere", nullptr, "x", buf, sizeof buf, file_.c_str()), 0u);
  EXPECT_EQ(List(buf, 2), std::string("\0\0", 2));
}

TEST_F(ProfileTest, ListingsNameEachSectionAndKeyOnceInOrderOfFirstOccurrence) {
  // Enough names to make the listing's table grow, each repeated in another case.
  std::string text, expectedSections, expectedKeys = "[Keys]\n";
  for (int i = 0; i < 3000; ++i) {
    std::string n = std::to_string(i);
    text += "[Sec" + n + "]\nk=1\n[SEC" + n + "]\n";
    expectedSections += "Sec" + n + std::string(1, '\0');
    expectedKeys += "Key" + n + "=1\nKEY" + n + "=2\n";
  }
  Put(file_, text + expectedKeys);
  std::vector<char> buf(64 * 1024);
  DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buf.data(), DWORD(buf.size()),
                                     file_.c_str());
  EXPECT_EQ(std::string(buf.data(), n), expectedSections + "Keys" + std::string(1, '\0'));
  n = GetPrivateProfileStringA("keys", nullptr, "", buf.data(), DWORD(buf.size()), file_.c_str());
  std::string keys(buf.data(), n);
  EXPECT_EQ(keys.substr(0, 14), std::string("Key0\0Key1\0Key2\0", 14));
  EXPECT_EQ(std::count(keys.begin(), keys.end(), '\0'), 3000);
  EXPECT_EQ(keys.find("KEY"), std::string::npos);
  // Deleting a section takes every copy of it; a write goes to the first.
  EXPECT_TRUE(WritePrivateProfileStringA("sec7", nullptr, nullptr, file_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("SEC8", "k", "2", file_.c_str()));
  std::string after = Get(file_);
  EXPECT_EQ(after.find("[Sec7]"), std::string::npos);
  EXPECT_EQ(after.find("[SEC7]"), std::string::npos);
  EXPECT_NE(after.find("[Sec8]\r\nk=2\r\n[SEC8]\r\n"), std::string::npos);
}

TEST_F(ProfileTest, FilesThatAreNotRegularReadAsMissingAndAreNeverReplaced) {
  for (const auto& [kind, name] : SpecialKinds()) {
    std::string path = home_ + "/special-" + std::to_string(kind) + ".ini";
    ASSERT_TRUE(MakeSpecialFile(kind, path)) << name;
    mode_t type = SpecialType(path);
    char buf[32] = "x";
    UINT number = 0;
    BOOL written = TRUE;
    EXPECT_TRUE(ReturnsInTime(
        [&] {
          GetPrivateProfileStringA("S", "k", "dflt", buf, sizeof buf, path.c_str());
          number = GetPrivateProfileIntA("S", "k", 5, path.c_str());
          written = WritePrivateProfileStringA("S", "k", "v", path.c_str());
        },
        path))
        << name;
    EXPECT_STREQ(buf, "dflt") << name;
    EXPECT_EQ(number, 5u) << name;
    // A dangling link names no file: the write makes one in its place.
    EXPECT_EQ(written, kind == SPECIAL_DANGLING) << name;
    if (kind != SPECIAL_DANGLING) { EXPECT_EQ(SpecialType(path), type) << name; }
  }
}

TEST_F(ProfileTest, AFileWithoutReadAccessReadsAsMissingAndIsNeverReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  Put(file_, "[S]\nk=kept\n");
  fs::permissions(file_, fs::perms::none);
  EXPECT_EQ(int(GetPrivateProfileIntA("S", "k", 5, file_.c_str())), 5);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "lost", file_.c_str()));
  fs::permissions(file_, fs::perms::owner_read);
  EXPECT_EQ(Get(file_), "[S]\nk=kept\n");
}

TEST_F(ProfileTest, WritesEditInPlaceAndKeepTheRest) {
  Put(file_, "; head\n[A]\nx=1\n\n[B]\ny=2 ; kept\n");
  const char* f = file_.c_str();
  EXPECT_TRUE(WritePrivateProfileStringA("a", "X", "10", f));    // replaces, keeps the key's case
  EXPECT_TRUE(WritePrivateProfileStringA("A", "z", "3", f));     // new key at the section's end
  EXPECT_TRUE(WritePrivateProfileStringA("C", "w", "4", f));     // new section at the end
  EXPECT_TRUE(WritePrivateProfileStringA("B", "y", nullptr, f)); // null value: key deleted
  EXPECT_EQ(Get(file_), "; head\r\n[A]\r\nx=10\r\nz=3\r\n\r\n[B]\r\n[C]\r\nw=4\r\n");
  EXPECT_TRUE(WritePrivateProfileStringA("a", nullptr, nullptr, f));  // null key: section gone
  EXPECT_EQ(Get(file_), "; head\r\n[B]\r\n[C]\r\nw=4\r\n");
  // Deleting what is not there changes nothing and succeeds.
  EXPECT_TRUE(WritePrivateProfileStringA("Q", "q", nullptr, f));
  EXPECT_TRUE(WritePrivateProfileStringA("Q", nullptr, nullptr, f));
  EXPECT_EQ(Get(file_), "; head\r\n[B]\r\n[C]\r\nw=4\r\n");
  // A value that would break the file into lines is refused.
  EXPECT_FALSE(WritePrivateProfileStringA("C", "w", "5\r\n[D]", f));
  EXPECT_EQ(int(GetPrivateProfileIntA("C", "w", 0, f)), 4);
}

// Reads see the file as it is now, however it changed since the last read or write: edited in
// place to the same size with its old modification time put back, replaced by another file of
// the same size, or written by this process and then edited.
TEST_F(ProfileTest, ReadsFollowEveryChangeOfTheFile) {
  const char* f = file_.c_str();
  auto value = [&] { return int(GetPrivateProfileIntA("S", "k", -1, f)); };
  auto keepTimes = [&](const std::string& text) {
    struct stat before;
    ASSERT_EQ(stat(f, &before), 0);
    std::fstream(file_, std::ios::in | std::ios::out | std::ios::binary) << text;
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, f, times, 0), 0);
  };
  Put(file_, "[S]\nk=1\n");
  EXPECT_EQ(value(), 1);
  keepTimes("[S]\nk=2\n");
  EXPECT_EQ(value(), 2) << "edited in place";
  const std::string other = file_ + ".new";
  Put(other, "[S]\nk=3\n");
  ASSERT_EQ(rename(other.c_str(), f), 0);
  EXPECT_EQ(value(), 3) << "replaced";
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "4", f));
  EXPECT_EQ(value(), 4) << "written";
  keepTimes("[S]\r\nk=5\r\n");
  EXPECT_EQ(value(), 5) << "written, then edited in place";
}

TEST_F(ProfileTest, WriteCreatesFileAndFolders) {
  std::string path = home_ + "/deep/er/new.ini";
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", path.c_str()));
  EXPECT_EQ(Get(path), "[S]\r\nk=v\r\n");
  // A name without a folder is a file of the settings folder.
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "bare", "bare.ini"));
  EXPECT_EQ(Get(ProfileSettingsFolder() + "bare.ini"), "[S]\r\nk=bare\r\n");
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFileWhole) {
  Put(file_, "[S]\nk=old\n");
  FileSetWriteLimit(3);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", file_.c_str()));
  FileSetWriteLimit(-1);
  EXPECT_EQ(Get(file_), "[S]\nk=old\n");
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(file_).parent_path()))
    files += e.path().filename() != PROFILE_LOCK_FILE;
  EXPECT_EQ(files, 1);  // no half-written file left behind
}

// Another process holding the folder's lock file keeps a write waiting, up to the time-out; the
// thread holding the lock takes it again at once, so writes under a held lock go through.
TEST_F(ProfileTest, TheFolderLockExcludesOtherHoldersAndNestsInItsThread) {
  const std::string folder = ProfileSettingsFolder();
  ASSERT_TRUE(ProfileMakeFolders(folder));
  const int other = open((folder + PROFILE_LOCK_FILE).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);  // an open file of its own stands for another process
  EXPECT_FALSE(ProfileFolderLock(folder, 20).Held());
  flock(other, LOCK_UN);
  {
    const ProfileFileLock exitLock(file_.c_str());
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "the file's lock is the folder's";
    EXPECT_TRUE(ProfileFolderLock(folder, 0).Held()) << "the holding thread takes it again";
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "under the lock", file_.c_str()));
  }
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "released with its last hold";
  close(other);
  EXPECT_EQ(Get(file_), "[S]\r\nk=under the lock\r\n");
}

TEST_F(ProfileTest, InstallationFilesChangeOnlyThroughTheirUserCopy) {
  std::string installed = ProfileInstallFolder() + "install.ini";
  ASSERT_TRUE(fs::exists(installed)) << installed;
  std::string before = Get(installed);
  EXPECT_TRUE(WritePrivateProfileStringA("Test", "key", "7", installed.c_str()));
  EXPECT_EQ(Get(installed), before);
  std::string copy = ProfileSettingsFolder() + "installation/install.ini";
  EXPECT_EQ(ProfileOverlayPath(installed), copy);
  EXPECT_NE(Get(copy).find("key=7"), std::string::npos);
  EXPECT_EQ(int(GetPrivateProfileIntA("Test", "key", 0, installed.c_str())), 7);
  EXPECT_EQ(ProfileOverlayPath(file_), "");
}

// The folders by the XDG rule: a relative variable is ignored, and without HOME the home
// folder comes from the password database.
TEST_F(ProfileTest, UserFoldersFollowTheXdgRule) {
  const passwd* entry = getpwuid(getuid());
  if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/') GTEST_SKIP() << "no home folder";
  const std::string own = std::string(entry->pw_dir) + (entry->pw_dir[1] ? "/" : "");
  struct Case {
    const char *config, *cache, *home;
    std::string settings, swap;
  };
  const Case cases[] = {
      {"/x/conf", "/x/cache/", "/h", "/x/conf/limner/", "/x/cache/limner/"},
      {"rel/conf", "", "/h/", "/h/.config/limner/", "/h/.cache/limner/"},
      {nullptr, nullptr, "/h", "/h/.config/limner/", "/h/.cache/limner/"},
      {nullptr, nullptr, nullptr, own + ".config/limner/", own + ".cache/limner/"},
      {"conf", "cache", "relative/home", own + ".config/limner/", own + ".cache/limner/"},
      {"/x/conf", nullptr, nullptr, "/x/conf/limner/", own + ".cache/limner/"},
  };
  auto saved = [](const char* name) { return getenv(name) ? std::string(getenv(name)) : ""; };
  const std::string home = saved("HOME"), cache = saved("XDG_CACHE_HOME");
  auto put = [](const char* name, const char* value) {
    value ? setenv(name, value, 1) : unsetenv(name);
  };
  for (const Case& c : cases) {
    put("XDG_CONFIG_HOME", c.config);
    put("XDG_CACHE_HOME", c.cache);
    put("HOME", c.home);
    EXPECT_EQ(ProfileSettingsFolder(), c.settings) << (c.home ? c.home : "no HOME");
    EXPECT_EQ(ProfileCacheFolder(), c.swap) << (c.home ? c.home : "no HOME");
  }
  put("HOME", home.empty() ? nullptr : home.c_str());
  put("XDG_CACHE_HOME", cache.empty() ? nullptr : cache.c_str());
  setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
}

TEST_F(ProfileTest, SystemProfileAnswersItsInternationalSectionFromTheLocale) {
  char buf[32];
  EXPECT_EQ(GetProfileStringA("intl", "sDecimal", "?", buf, sizeof buf), 1u);
  EXPECT_STREQ(buf, ".");
  EXPECT_EQ(int(GetProfileIntA("Intl", "iDate", 9)), 0);  // month, day, year
  EXPECT_EQ(int(GetProfileIntA("intl", "iTime", 9)), 1);  // a 24-hour clock
  GetProfileStringA("intl", "s2359", "", buf, sizeof buf);
  EXPECT_STREQ(buf, "PM");
  // The system profile's own file comes first; other sections are the file's alone.
  Put(ProfileSettingsFolder() + PROFILE_SYSTEM_FILE, "[intl]\nsDecimal=,\n[menus]\nleft=2\n");
  GetProfileStringA("intl", "sDecimal", "?", buf, sizeof buf);
  EXPECT_STREQ(buf, ",");
  EXPECT_EQ(int(GetProfileIntA("menus", "left", 0)), 2);
  EXPECT_EQ(int(GetProfileIntA("menus", "right", 1)), 1);
  ProfileSetLocaleAnswers(false);
  GetProfileStringA("intl", "sTime", "dflt", buf, sizeof buf);
  EXPECT_STREQ(buf, "dflt");
}

}  // namespace
