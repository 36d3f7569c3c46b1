/*
 * Checks the path helpers, mostly with tables of cases that pair an input with its result code and
 * text. Some helpers edit the caller's buffer in place and others write to a separate output, with
 * buffers of MAX_PATH bytes. Making paths relative and making them absolute are tested apart and
 * then together, through a settings file that stores a path relative to its own folder and gives
 * it back absolute. The text helpers for trimming and counting come last.
 */
#include "foundation/file_path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/text_util.h"
#include "platform/profile/profile.h"
#include "tests/foundation/env_fixture.h"
#include "tests/foundation/res_fixture.h"

namespace {

// Turns a char pointer into a string, so that EXPECT_EQ compares the characters and not the
// addresses.
std::string Buf(const char* text) { return text; }

TEST(FilePath, SeparatorsAreAddedAndRemovedOnce) {
  struct Case {
    const char* path;
    const char* added;
    const char* trimmed;
  };
  const Case cases[] = {
      {"/usr/share", "/usr/share/", "/usr/share"},
      {"/usr/share/", "/usr/share/", "/usr/share"},
      {"C:\\dir\\", "C:\\dir\\", "C:\\dir"},  // a backslash is a separator too
      {"/", "/", "/"},                        // the root keeps its separator
      {"", "/", ""},
  };
  for (const Case& c : cases) {
    char path[MAX_PATH];
    strcpy(path, c.path);
    EXPECT_TRUE(FileAddSeparator(path));
    EXPECT_STREQ(path, c.added) << c.path;
    // The path is copied afresh because FileAddSeparator has already changed the buffer in place.
    strcpy(path, c.path);
    FileTrimDirSeparator(path);
    EXPECT_STREQ(path, c.trimmed) << c.path;
  }
  char full[MAX_PATH];
  // The text and its terminator fill the buffer exactly, so one more character would be written
  // past its end.
  memset(full, 'a', MAX_PATH - 1);
  full[MAX_PATH - 1] = 0;
  EXPECT_FALSE(FileAddSeparator(full));  // no room: an error, not a cut path
  EXPECT_EQ(strlen(full), size_t(MAX_PATH - 1));
}

TEST(FilePath, SplitCombineAndExtensionKeepCase) {
  char folder[MAX_PATH], name[MAX_PATH], out[MAX_PATH];
  // The folder part keeps its separator, so folder and name joined give the path again. An output
  // that is not wanted may be null, as in the next call.
  FileSplitPath("/Home/Pics/Holiday.PNG", folder, name);
  EXPECT_STREQ(folder, "/Home/Pics/");
  EXPECT_STREQ(name, "Holiday.PNG");
  FileSplitPath("plain", folder, nullptr);
  EXPECT_STREQ(folder, "");

  // Just the last component of the third argument is used; its folders are dropped, and the
  // missing separator is added.
  EXPECT_TRUE(FileCombine(out, "/data/Fills", "/other/place/Brick.fil"));
  EXPECT_STREQ(out, "/data/Fills/Brick.fil");

  // The new extension is taken from the end of another path, with its case. The dot in the folder
  // a.b must not be mistaken for the start of one, and a null source removes the extension.
  strcpy(out, "/a.b/picture.tif");
  EXPECT_TRUE(FileSetExtension(out, "x/other.Jpg"));
  EXPECT_STREQ(out, "/a.b/picture.Jpg");
  EXPECT_TRUE(FileSetExtension(out, nullptr));
  EXPECT_STREQ(out, "/a.b/picture");
  strcpy(out, "/home/.profile");  // a leading dot begins the name, not an extension
  EXPECT_TRUE(FileSetExtension(out, "a.ini"));
  EXPECT_STREQ(out, "/home/.profile.ini");

  EXPECT_TRUE(FileHasDirAndName("/tmp/a"));
  EXPECT_FALSE(FileHasDirAndName("/tmp/"));
  EXPECT_FALSE(FileHasDirAndName("a"));
}

TEST(FilePath, ShortenForDisplayKeepsTheLastWholeFolders) {
  // The mark for the part left out is a string resource, so the test supplies a module that holds
  // it.
  ScopedResModule module("strings {\n  20974 \"...\"\n}\n");
  char path[MAX_PATH];
  strcpy(path, "/home/user/pictures/2024/summer/beach.png");
  EXPECT_EQ(FileShortenForDisplay(path, 60), 0);  // fits: unchanged
  // Whole folders go from the left until the rest fits. The result has 25 characters; keeping
  // /pictures as well would make 34, over the limit of 30.
  EXPECT_EQ(FileShortenForDisplay(path, 30), 1);
  EXPECT_STREQ(path, ".../2024/summer/beach.png");
  EXPECT_LE(strlen(path), 30u);

  // Folders are not enough: the start of the name goes too.
  strcpy(path, "/a/longfilename.png");
  // The mark takes 3 of the 12 characters and .png another 4, which leaves 5 for the end of the
  // name.
  EXPECT_EQ(FileShortenForDisplay(path, 12), 1);
  EXPECT_STREQ(path, "...ename.png");
  // Nor the name: the rest comes off the extension.
  strcpy(path, "/a/n.extension");
  EXPECT_EQ(FileShortenForDisplay(path, 8), 1);
  EXPECT_STREQ(path, "...nsion");
}

// The result is 1 when the folder was joined on and 0 when the path comes back as given, either
// because it is absolute already or because there is no folder. The output is filled in both
// cases. Backslashes in the path count as separators and come out as slashes.
TEST(FilePath, MakeAbsoluteJoinsAndResolvesDots) {
  struct Case {
    const char* folder;
    const char* path;
    int result;
    const char* out;
  };
  const Case cases[] = {
      {"/opt/limner/", "/etc/other", 0, "/etc/other"},  // absolute: unchanged
      {"/opt/limner/", "Data", 1, "/opt/limner/Data"},
      {"/opt/limner", "./Data/", 1, "/opt/limner/Data/"},  // a relative folder comes back absolute
      {"/opt/limner/", "../share\\Fills", 1, "/opt/share/Fills"},
      {"/opt/", "../../..", 1, "/"},  // nothing above the root
      {"/home/u/.config/", "limner/x.ini", 1, "/home/u/.config/limner/x.ini"},
      {"/opt/limner/", "", 1, "/opt/limner/"},  // an empty value names the folder
      {"", "Data", 0, "Data"},
  };
  for (const Case& c : cases) {
    char out[MAX_PATH];
    EXPECT_EQ(FileMakeAbsolute(c.folder, c.path, out), c.result) << c.path;
    EXPECT_STREQ(out, c.out) << c.path;
  }
}

// The last argument to FileMakeRelative is the least number of leading components both paths must
// share. /home/u/cfg/ and /home/u/pics/a.png share two, and the one left in the folder, cfg,
// becomes one "../". With too few shared, or with a path that is not absolute, the result is 0 and
// the output is the path unchanged. Blanks around the folder are ignored.
TEST(FilePath, MakeRelativeNeedsSharedComponents) {
  struct Case {
    const char* folder;
    const char* path;
    int minimum;
    int result;
    const char* out;
  };
  const Case cases[] = {
      {"/home/u/cfg/", "/home/u/pics/a.png", 1, 1, "../pics/a.png"},
      {"/home/u/cfg/sub", "/home/u/pics/Ab.png", 2, 1, "../../pics/Ab.png"},
      {"/home/u/", "/home/u/presets/p.ini", 1, 1, "./presets/p.ini"},
      {" /home/u/\t", "/home/u/a", 1, 1, "./a"},
      {"/home/u/", "/var/a", 1, 0, "/var/a"},        // nothing shared
      {"/home/u/", "/home/v/a", 2, 0, "/home/v/a"},  // fewer than asked
      {"/home/u/", "relative/a", 0, 0, "relative/a"},
      {"/home/U/", "/home/u/a", 2, 0, "/home/u/a"},  // names differ by case
  };
  for (const Case& c : cases) {
    char out[MAX_PATH];
    EXPECT_EQ(FileMakeRelative(c.folder, c.path, out, c.minimum), c.result) << c.path;
    EXPECT_STREQ(out, c.out) << c.path;
  }
}

TEST(FilePath, PathValuesAreStoredRelativeAndReadAbsolute) {
  ScratchFolder dir;
  // The file and the target lie in sibling folders, so the stored value has to climb one level
  // from cfg.
  std::string ini = dir.File("cfg/settings.ini");
  WriteText(ini, "");
  std::string target = dir.File("pics/Cat.png");
  EXPECT_TRUE(IniSetPathValue("Paths", "Last", target.c_str(), ini.c_str()));
  char stored[MAX_PATH];
  // Read with the plain profile call, which does not resolve the path, to see what is really in
  // the file.
  GetPrivateProfileStringA("Paths", "Last", "", stored, MAX_PATH, ini.c_str());
  EXPECT_STREQ(stored, "../pics/Cat.png");
  char out[MAX_PATH];
  // The result is the length without the terminator.
  EXPECT_EQ(IniGetPathValue("Paths", "Last", "", out, MAX_PATH, ini.c_str()), int(target.size()));
  EXPECT_EQ(std::string(out), target);
  // Too small a buffer: 0 and the buffer untouched.
  strcpy(out, "untouched");
  // A path cut to fit would name some other file, so a value too long for the buffer counts as a
  // failure.
  EXPECT_EQ(IniGetPathValue("Paths", "Last", "", out, 10, ini.c_str()), 0);
  EXPECT_STREQ(out, "untouched");
}

TEST(TextUtil, TrimsAndCounts) {
  char text[32] = " \t a b \t";
  EXPECT_EQ(Buf(TextTrimRight(TextTrimLeft(text))), "a b");
  // Characters are counted, not bytes: in UTF-8 this word takes 7 bytes, as two of its letters
  // need two each.
  EXPECT_EQ(TextCharCount("Größe"), 5);
  EXPECT_EQ(TextCountChar("MM/dd/yy", 'M'), 2);
}

}  // namespace
