/*
 * Checks the text line reader, the colour file helpers, the folder lookup and the colours kept in
 * settings, mostly against real files in the installation fixture folder. The tests share that
 * folder and the process-wide settings, so each one takes back the files, ini values and path
 * override it put in place. A test that leaves one behind can change the result of a later one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "color/cms_files.h"
#include "color/cms_folders.h"
#include "color/ini_color.h"
#include "color/text_line.h"
#include "foundation/install.h"
#include "foundation/settings.h"
#include "platform/profile/profile.h"
#include "tests/color/color_test_util.h"
#include "tests/color/test_install.h"

namespace {

TEST(TextLine, EndsAtEitherLineEndAndSkipsEmptyLines) {
  char text[] = "\r\n\r\nfirst\r\r\nsecond line\nx\n\nlast";
  // The length leaves out the terminating zero, so the stream ends right after "last", which has
  // no line end and must still be returned.
  FILE* file = fmemopen(text, std::strlen(text), "rb");
  // Eight bytes hold seven characters and the terminator, which splits "second line" into "second
  // " and "line".
  char line[8];
  std::vector<std::string> lines;
  // Only a negative result ends the loop.
  for (int n; (n = TextReadLine(line, sizeof line, file)) >= 0;) {
    EXPECT_EQ(n, static_cast<int>(std::strlen(line)));
    lines.push_back(line);
  }
  std::fclose(file);
  // A line longer than the buffer goes on as the next line.
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second ", "line", "x", "last"}));
}

TEST(CmsFiles, FileMessageNamesVerbAndPath) {
  CaughtBoxes boxes;
  CmsFileMessage(1, "/data/a.icc");
  CmsFileMessage(2, "/data/b.icc");
  // A verb number other than 1 or 2, here 9, gives the general wording "use".
  CmsFileMessage(9, "/data/c.icc");
  EXPECT_EQ(boxes.texts(),
            (std::vector<std::string>{"Limner could not read the colour data file\n/data/a.icc",
                                      "Limner could not write the colour data file\n/data/b.icc",
                                      "Limner could not use the colour data file\n/data/c.icc"}));
  CmsLoadFileTexts();
  EXPECT_STREQ(CmsErrorText(), "Limner Colour");
}

TEST(CmsFiles, StreamsOnlyRead) {
  const std::string text = "abc";
  InstallFixtureWrite("stream.txt", &text);
  const std::string path = InstallFixtureFolder() + "stream.txt";
  // The file exists, so the null answer comes from the second argument: 1 is refused and 0 opens
  // for reading.
  EXPECT_EQ(CmsFileOpenStream(path.c_str(), 1), nullptr);
  FILE* stream = CmsFileOpenStream(path.c_str(), 0);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::fgetc(stream), 'a');
  EXPECT_EQ(CmsFileCloseStream(stream), 1);
  EXPECT_EQ(CmsFileOpenStream((InstallFixtureFolder() + "missing.txt").c_str(), 0), nullptr);
  EXPECT_EQ(CmsFileOpenStream(("/" + std::string(300, 'a')).c_str(), 0), nullptr);
  InstallFixtureWrite("stream.txt", nullptr);
}

// The colour data folder value of the installation settings, for the scope of a test.
class ColorFolderValue {
 public:
  // The ini path is kept in the object so that the destructor edits the same file.
  explicit ColorFolderValue(const char* value) {
    InstGetIniPath(ini_, sizeof ini_);
    WritePrivateProfileStringA("Color", "ColorFolder", value, ini_);
  }
  // A null value deletes the key, which brings back the default folder.
  ~ColorFolderValue() { WritePrivateProfileStringA("Color", "ColorFolder", nullptr, ini_); }

 private:
  char ini_[MAX_PATH];
};

TEST(CmsFolders, FilesOfTheColourDataFolder) {
  // By default the folder "color" of the installation.
  EXPECT_EQ(std::string(CmsFilePath(nullptr)), InstallFixtureFolder() + "color/");
  EXPECT_EQ(std::string(CmsFilePath("dev.icc")), InstallFixtureFolder() + "color/dev.icc");
  char folder[MAX_PATH];
  EXPECT_EQ(CmsColorFolder(folder, sizeof folder), 1);
  EXPECT_EQ(CmsColorFolder(folder, 4), 0);  // too long for the buffer
  {
    const ColorFolderValue value("/var/colour/");
    EXPECT_STREQ(CmsFilePath(nullptr), "/var/colour/");  // no second separator
  }
  {
    // A value without a leading slash is taken below the installation folder.
    const ColorFolderValue value("tables");
    EXPECT_EQ(std::string(CmsFilePath("t.lut")), InstallFixtureFolder() + "tables/t.lut");
  }
  // The folder has 251 characters; with a separator and the 12 of the file name that makes 264,
  // too many for a path, and the answer is an empty string, not a shortened path.
  const std::string longFolder = "/" + std::string(250, 'f');
  const ColorFolderValue value(longFolder.c_str());
  EXPECT_STREQ(CmsFilePath("too-long.icc"), "");
}

TEST(CmsFolders, ProgramFilesPresent) {
  // Empty files are enough, since the check looks at presence and not content.
  const std::string empty;
  const char* engine = "liblimner_cms.so";
  const char* drivers[] = {"liblimner_instrument_a.so", "liblimner_instrument_b.so",
                           "instruments.dat"};
  EXPECT_EQ(CmsModuleFilesPresent(1), 0);
  InstallFixtureWrite(engine, &empty);
  EXPECT_EQ(CmsModuleFilesPresent(1), 1);
  EXPECT_EQ(CmsModuleFilesPresent(0), 0);
  for (const char* name : drivers) {
    // Runs before each write, so the answer must still be 0 with none, one and two of the three
    // files there.
    EXPECT_EQ(CmsModuleFilesPresent(0), 0) << name;
    InstallFixtureWrite(name, &empty);
  }
  EXPECT_EQ(CmsModuleFilesPresent(0), 1);
  InstallFixtureWrite(engine, nullptr);
  for (const char* name : drivers) InstallFixtureWrite(name, nullptr);
}

TEST(IniColor, ColoursAsText) {
  const std::string path = InstallFixtureFolder() + "settings.ini";
  const std::string text = "[Colours]\nEmpty=\nPlain=RGB 1 2 3 CUSTOM\n";
  InstallFixtureWrite("settings.ini", &text);
  IniSetPathOverride(path.c_str(), 1);

  const ColorRec def = Rec(CLR_GRAY, 99);
  // Starts out different from the default, so the comparison shows that a failed read writes the
  // default into it.
  ColorRec out = Rgb(7, 7, 7);
  EXPECT_EQ(IniGetColor("Colours", "Empty", &out, &def), 0);
  EXPECT_COLOR(out, def);
  EXPECT_EQ(IniGetColor("Colours", "Missing", &out, &def), 0);
  EXPECT_COLOR(out, def);
  EXPECT_EQ(IniGetColor("Colours", "Plain", &out, &def), 1);
  EXPECT_COLOR(out, Rgb(1, 2, 3));

  const ColorRec cmyk = Rec(CLR_CMYK_PERCENT, 10, 20, 30, 40);
  EXPECT_TRUE(IniSetColor("Colours", "Cmyk", &cmyk));
  EXPECT_EQ(IniGetColor("Colours", "Cmyk", &out, &def), 1);
  EXPECT_COLOR(out, cmyk);

  // The override outlives the test unless it is lifted here.
  IniSetPathOverride(path.c_str(), 0);
  InstallFixtureWrite("settings.ini", nullptr);
}

}  // namespace
