// The tint list: its default file, references to its entries and back, names, saving at the
// last free, and lookups once the tint context is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "color/convert.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "color/tint_list.h"
#include "tests/color/color_test_util.h"
#include "tests/color/pal_fixture.h"
#include "tests/color/test_install.h"

namespace {

// Asks the palette code for the path, so the tests look where the list is really written.
std::string UserTintFile() {
  char path[MAX_PATH];
  EXPECT_TRUE(PalUserFilePath(14738, path, MAX_PATH));
  return path;
}

// Takes red first, while the record stores blue first and the tint in its fourth component.
ColorRec Tint(int red, int green, int blue, int tint) {
  return Rec(CLR_RGB_TINT, blue, green, red, tint, CLR_KIND_TINT_LIST);
}

// Each test starts with neither a user file nor a shared one, so the first use of the list creates
// the default of five entries.
class TintList : public PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    std::filesystem::remove(UserTintFile());
    InstallFixtureWrite("tints.pal", nullptr);
    // Several lookups take no context argument and use the one set here.
    TintListSetContext(&context);
  }
  void TearDown() override {
    PaletteTest::TearDown();
    // Comes after the base class's teardown, because freeing a changed list writes this file
    // again.
    std::filesystem::remove(UserTintFile());
  }
};

TEST_F(TintList, WithoutAFileTheDefaultIsWrittenAndRead) {
  // Asking for the count is what loads the list, and with no file to read it first writes the
  // default.
  ASSERT_EQ(PalKindCount(&context, 16), 5);
  EXPECT_TRUE(std::filesystem::exists(UserTintFile()));
  const ColorRec expected[] = {Tint(0, 0, 0, 100), Tint(255, 0, 0, 100), Tint(0, 255, 0, 100),
                               Tint(0, 0, 255, 100), Tint(255, 255, 255, 100)};
  const char* names[] = {"Black", "Red", "Green", "Blue", "White"};
  for (int i = 0; i < 5; ++i) {
    PalEntry* entries = PalKindLock(&context, 16);
    ASSERT_NE(entries, nullptr);
    EXPECT_COLOR(entries[i].color, expected[i]);
    EXPECT_STREQ(entries[i].name, names[i]);
    // Every lock is paired with an unlock, so the entries are used only in between.
    PalKindUnlock(&context, 16);
  }
}

TEST_F(TintList, TheSharedFolderFileIsReadWhenTheUserHasNone) {
  // A file with a single entry, so a count of 1 cannot come from the default list.
  WriteShared("tints.pal", Packed(PAL_MARK_CURRENT, 1) + Current(Tint(1, 2, 3, 100), "Shared"));
  ASSERT_EQ(PalKindCount(&context, 16), 1);
  // Reading the shared file must not create a user file; just the path for later saves points
  // there.
  EXPECT_FALSE(std::filesystem::exists(UserTintFile()));
  EXPECT_EQ(std::string(context.sharedList.path), UserTintFile()) << "saves go to the settings";
}

TEST_F(TintList, ReferencesAndTheirColours) {
  ASSERT_EQ(PalKindCount(&context, 16), 5);
  // A tint-50 red that matches an entry refers to it with 50 in byte 2; the entry stays at 100.
  ColorRec colour = Tint(255, 0, 0, 50);
  // Entries are matched by colour and name without regard to the tint: 50 here against 100 in the
  // list. The record is rewritten in place as a reference, with the entry's index in its first
  // word.
  ASSERT_EQ(TintColorReference(&colour, "Red", 0), 1);
  EXPECT_EQ(colour.model, CLR_TINT_ENTRY);
  EXPECT_EQ(ClrGetWord(colour, 0), 1);
  EXPECT_EQ(colour.comp[2], 50);
  ColorRec back = Rgb(1, 1, 1);
  ASSERT_EQ(ClrTintListColor(&colour, &back), 1);
  EXPECT_COLOR(back, Tint(255, 0, 0, 50));
  // The reference's tint must not have leaked into the entry itself.
  EXPECT_EQ(PalKindLock(&context, 16)[1].color.comp[3], 100);
  PalKindUnlock(&context, 16);
  ColorRec rgb;
  ClrConvert(&rgb, CLR_RGB, &colour);
  ColorRec direct;
  const ColorRec tinted = Tint(255, 0, 0, 50);
  ClrConvert(&direct, CLR_RGB, &tinted);
  EXPECT_COLOR(rgb, direct);
  // Component 0 is blue, which full red has at 0, so a value above 0 means the tint was mixed
  // towards white.
  EXPECT_GT(rgb.comp[0], 0) << "a half tint of red is lighter than red";

  // An empty name refers to the first entry of equal colour; a colour none has is appended.
  ColorRec white = Tint(255, 255, 255, 30);
  ASSERT_EQ(TintColorReference(&white, "", 0), 1);
  EXPECT_EQ(ClrGetWord(white, 0), 4);
  ColorRec teal = Tint(0, 128, 128, 100);
  ASSERT_EQ(TintColorReference(&teal, "Teal", 0), 1);
  // Five entries were there, so the appended one has index 5 and the count becomes 6.
  EXPECT_EQ(ClrGetWord(teal, 0), 5);
  EXPECT_EQ(PalKindCount(&context, 16), 6);

  // An index at or past the count gives 0 with the output untouched.
  const ColorRec past = RecWord(CLR_TINT_ENTRY, 6, 100, 0);
  ColorRec untouched = Rgb(7, 7, 7);
  EXPECT_EQ(ClrTintListColor(&past, &untouched), 0);
  EXPECT_COLOR(untouched, Rgb(7, 7, 7));
  char name[32] = "";
  EXPECT_EQ(TintColorName(&past, name, sizeof name), 0);
}

TEST_F(TintList, NamesAndFinding) {
  ASSERT_EQ(PalKindCount(&context, 16), 5);
  char name[32] = "";
  // Found by its colour although the tint is 40 and the entry's is 100.
  const ColorRec green = Tint(0, 255, 0, 40);
  ASSERT_EQ(TintColorName(&green, name, sizeof name), 1);
  EXPECT_STREQ(name, "Green");
  // The next three records have the same green but are refused: one has another palette kind, one
  // already carries a name and one is plain RGB.
  ColorRec otherKind = green;
  otherKind.kind = CLR_KIND_PLAIN;
  EXPECT_EQ(TintColorName(&otherKind, name, sizeof name), 0);
  ColorRec named = green;
  named.name = "x";
  EXPECT_EQ(TintColorName(&named, name, sizeof name), 0);
  const ColorRec rgb = Rgb(0, 255, 0);
  EXPECT_EQ(TintColorName(&rgb, name, sizeof name), 0);

  ColorRec out;
  // The last argument says how many matches to pass over, not where to start. Names beginning with
  // "B" are Black at 0 and Blue at 3, so 0 gives 0, 1 gives 3 and 2 finds nothing. An empty name
  // matches every entry, so 4 gives index 4.
  EXPECT_EQ(TintListFindName(&context, "B", &out, 0), 0);
  EXPECT_EQ(TintListFindName(&context, "B", &out, 1), 3);
  EXPECT_COLOR(out, Tint(0, 0, 255, 100));
  EXPECT_EQ(TintListFindName(&context, "B", &out, 2), -1);
  EXPECT_EQ(TintListFindName(&context, "b", &out, 0), -1) << "letter case counts";
  EXPECT_EQ(TintListFindName(&context, "", &out, 4), 4);
}

TEST_F(TintList, AChangedListIsSavedAtTheLastFree) {
  ASSERT_EQ(PalKindCount(&context, 16), 5);
  ColorRec teal = Tint(0, 128, 128, 100);
  ASSERT_EQ(TintColorReference(&teal, "Teal", 0), 1);
  // Another context takes the shared list over instead of reading the file.
  ColorContext other = {};
  // With the file gone, six entries in the second context can only come from the list already in
  // memory.
  std::filesystem::remove(UserTintFile());
  EXPECT_EQ(PalKindCount(&other, 16), 6);
  // Both contexts must hold the same storage, not copies.
  EXPECT_EQ(other.sharedList.storage, context.sharedList.storage);
  PalKindFree(&other.sharedList);
  // The shared record is already cleared by the first free, while the first context still has its
  // own list to free.
  EXPECT_EQ(g_tintListRecord.storage, nullptr);
  PalKindFree(&context.sharedList);
  // The file was removed above and the default has five entries, so six prove that a free wrote
  // the changed list.
  ASSERT_EQ(PalKindCount(&context, 16), 6) << "read back from the saved file";
  char name[32];
  const ColorRec reference = RecWord(CLR_TINT_ENTRY, 5, 100, 0);
  ASSERT_EQ(TintColorName(&reference, name, sizeof name), 1);
  EXPECT_STREQ(name, "Teal");
}

TEST_F(TintList, LookupsFindNothingOnceTheTintContextIsFreed) {
  ASSERT_EQ(PalKindCount(&context, 16), 5);
  // Lookups that take no context go through g_tintContext, so clearing it makes them report
  // nothing found.
  TintListContextFreed(&context);
  EXPECT_EQ(g_tintContext, nullptr);
  const ColorRec reference = RecWord(CLR_TINT_ENTRY, 0, 100, 0);
  ColorRec out = Rgb(3, 3, 3);
  EXPECT_EQ(ClrTintListColor(&reference, &out), 0);
  // The output keeps its old colour when the lookup fails.
  EXPECT_COLOR(out, Rgb(3, 3, 3));
  char name[32];
  EXPECT_EQ(TintColorName(&reference, name, sizeof name), 0);
  ColorRec colour = Tint(0, 0, 0, 100);
  EXPECT_EQ(TintColorReference(&colour, "Black", 0), 0);
  // A failed reference leaves the record as a tinted colour and does not turn it into an entry
  // number.
  EXPECT_EQ(colour.model, CLR_RGB_TINT);
}

}  // namespace
