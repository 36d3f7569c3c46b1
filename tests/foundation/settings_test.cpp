/*
 * Checks the settings file layer: parsing numbers, lists and colours, choosing the file, surviving
 * a failed write, and the small ring of loaded strings. The fixture points the path override at a
 * scratch file and supplies the default file names as resource strings. CaptureBox counts the
 * error boxes and keeps the last text.
 */
#include "foundation/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/report.h"
#include "platform/kernel/files.h"
#include "tests/foundation/env_fixture.h"
#include "tests/foundation/res_fixture.h"

namespace {

struct Shown {
  int count = 0;
  std::string text;
};
Shown g_shown;

int CaptureBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_shown.count++;
  g_shown.text = text;
  return IDOK;
}

// Reads and writes go to a settings file of the test through the path override.
class Settings : public FreshEnv {
 protected:
  // Strings 1 and 6542 name the main and the alternative file. The report format is a bare %s, so
  // a captured box holds just the message.
  Settings() : module_("strings {\n  1 \"main.ini\"\n  6542 \"alt.ini\"\n  20848 \"%s\"\n}\n") {
    ReportErrorInit();
    previous_ = ReportSetMessageBox(CaptureBox);
    g_shown = {};
    file_ = scratch_.File("settings.ini");
    IniSetPathOverride(file_.c_str(), 1);
  }
  // Overrides and the alternative selection are set through free functions and would outlive the
  // fixture, so each one is cleared here.
  ~Settings() override {
    IniSetPathOverride("", 0);
    IniSetFileOverride(nullptr, 0);
    IniSetAltPath(nullptr);
    IniUseAltFile(0);
    ReportSetMessageBox(previous_);
  }
  std::string file_;

 private:
  ScopedResModule module_;
  ReportMessageBoxProc previous_ = nullptr;
};

TEST_F(Settings, IntegersParseTheirLeadingNumber) {
  WriteText(file_, "[S]\nempty=\nword=abc\nmixed=12abc\nneg= -7\nplus=+4x\n");
  struct Case {
    const char* key;
    int expected;
  };
  // A value without a leading number gives the default, 9. Otherwise blanks and a sign are
  // accepted and the rest is ignored: "12abc" gives 12 and "+4x" gives 4.
  const Case cases[] = {
      {"missing", 9}, {"empty", 9}, {"word", 9}, {"mixed", 12}, {"neg", -7}, {"plus", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(IniGetInt("S", c.key, 9), c.expected) << c.key;
  EXPECT_TRUE(IniSetNumber("S", "res", 2834646));
  EXPECT_EQ(IniGetNumber("S", "res", 0), 2834646);
  EXPECT_TRUE(IniSetInt("S", "n", -42));
  EXPECT_EQ(IniGetInt("S", "n", 0), -42);
}

// The path override beats the file override, which beats the alternative file if selected, and the
// main file comes last. The test adds them from the weakest up and then takes them away again.
TEST_F(Settings, PathPrecedence) {
  std::string fileOverride = scratch_.File("file.ini"), alt = scratch_.File("explicit-alt.ini");
  // The fixture's own path override has to go first, since it would hide every other choice.
  IniSetPathOverride("", 0);
  char config[MAX_PATH];
  ASSERT_GT(InstGetConfigDir(config, MAX_PATH), 0);
  std::string main = std::string(config) + "main.ini";
  EXPECT_EQ(std::string(IniGetPath()), main);

  // The call returns the selection it replaces, so a caller can put it back afterwards.
  EXPECT_EQ(IniUseAltFile(1), 0);
  EXPECT_EQ(std::string(IniGetPath()), std::string(config) + "alt.ini");  // the default
  IniSetAltPath(alt.c_str());
  EXPECT_EQ(std::string(IniGetPath()), alt);
  IniSetAltPath("");  // cleared: the default again
  EXPECT_EQ(std::string(IniGetPath()), std::string(config) + "alt.ini");
  IniSetAltPath(alt.c_str());
  EXPECT_EQ(IniUseAltFile(1), 1);  // nested selections restore in turn
  EXPECT_EQ(IniUseAltFile(1), 1);

  IniSetFileOverride(fileOverride.c_str(), 1);
  EXPECT_EQ(std::string(IniGetPath()), fileOverride);
  IniSetPathOverride(file_.c_str(), 1);
  EXPECT_EQ(std::string(IniGetPath()), file_);  // the path override wins
  // The flag decides: with 0 the override is off even though a path is given.
  IniSetPathOverride(file_.c_str(), 0);
  EXPECT_EQ(std::string(IniGetPath()), fileOverride);
  IniSetFileOverride(nullptr, 0);
  EXPECT_EQ(std::string(IniGetPath()), alt);
  IniUseAltFile(0);
  EXPECT_EQ(std::string(IniGetPath()), main);
}

TEST_F(Settings, ListsSkipEmptyTokens) {
  // A list of nothing but separators counts as missing and gives null. Blanks are not separators
  // here, so " x " keeps its own. A result ends with a null pointer and is released with
  // StrListFree, which also accepts null.
  WriteText(file_, "[L]\nonly=,,;\ntwo=a,,b\nthree=; x ;y,z\n");
  EXPECT_EQ(IniGetList("L", "only", ",;"), nullptr);
  EXPECT_EQ(IniGetList("L", "missing", ","), nullptr);
  char** two = IniGetList("L", "two", ",;");
  ASSERT_NE(two, nullptr);
  EXPECT_STREQ(two[0], "a");
  EXPECT_STREQ(two[1], "b");
  EXPECT_EQ(two[2], nullptr);
  StrListFree(two);
  char** three = IniGetList("L", "three", ",;");
  ASSERT_NE(three, nullptr);
  EXPECT_STREQ(three[0], " x ");
  EXPECT_STREQ(three[2], "z");
  StrListFree(three);
  StrListFree(nullptr);
}

TEST_F(Settings, RgbValuesRoundTripAndBadOnesGiveTheDefault) {
  ColorRec red{CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 255, 0}};
  red.comp[1] = 10;
  EXPECT_TRUE(IniSetRgb("C", "paint", &red));
  // The added line falls into section C because that is the only section in the file. It has two
  // numbers where a colour needs three.
  WriteText(file_, ReadText(file_) + "two=1 2\n");
  ColorRec def{CLR_CMYK, 3, nullptr, {1, 2, 3, 4}};
  ColorRec out{};
  // A marker: a successful read fills three components and must leave the fourth alone.
  out.comp[3] = 99;
  IniGetRgb("C", "paint", &out, &def);
  EXPECT_EQ(out.model, CLR_RGB);
  EXPECT_EQ(out.kind, CLR_KIND_PLAIN);
  EXPECT_EQ(out.comp[2], 255);  // red
  EXPECT_EQ(out.comp[1], 10);
  EXPECT_EQ(out.comp[0], 0);
  EXPECT_EQ(out.comp[3], 99);  // left as it was
  // A bad value copies the whole default, with its model and fourth component, and not just the
  // missing part.
  IniGetRgb("C", "two", &out, &def);
  EXPECT_EQ(out.model, CLR_CMYK);
  EXPECT_EQ(out.comp[3], 4);
}

TEST_F(Settings, AnInterruptedWriteKeepsTheOldFileAndIsReportedOnce) {
  EXPECT_TRUE(IniSetString("S", "kept", "old value"));
  std::string before = ReadText(file_);
  FileSetWriteLimit(10);  // the disk fills half way through the new file
  EXPECT_FALSE(IniSetString("S", "kept", "a much longer new value"));
  // This write fails too, but adds no second box to the count checked below.
  EXPECT_FALSE(IniSetInt("S", "other", 5));
  FileSetWriteLimit(-1);
  // An unchanged file shows that the new content was not written over the old in place.
  EXPECT_EQ(ReadText(file_), before);
  char value[64];
  IniGetString("S", "kept", "", value, sizeof value);
  EXPECT_STREQ(value, "old value");
  EXPECT_EQ(g_shown.count, 1);  // reported once per run, with the file's path
  EXPECT_EQ(g_shown.text, file_);
}

TEST_F(Settings, SmallStringRingKeepsFourResults) {
  LPSTR first = ResLoadStringSmall(1);
  EXPECT_STREQ(first, "main.ini");
  // The missing string takes a buffer as well, so loads 1, 77, 6542 and 1 fill all four and the
  // next one returns to the first.
  EXPECT_STREQ(ResLoadStringSmall(77), "77");  // a missing string gives its id
  ResLoadStringSmall(6542);
  ResLoadStringSmall(1);
  EXPECT_STREQ(first, "main.ini");
  EXPECT_EQ(ResLoadStringSmall(6542), first);  // the fifth load reuses the first buffer
  EXPECT_STREQ(first, "alt.ini");
}

}  // namespace
