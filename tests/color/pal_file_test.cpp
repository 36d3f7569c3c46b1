// Palette files: the packed form written and read back, the older form, damaged files, the two
// text forms and the file checks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "color/catalog.h"
#include "color/cms_context.h"
#include "color/pal_custom.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "platform/kernel/files.h"
#include "tests/color/color_test_util.h"
#include "tests/color/pal_fixture.h"
#include "tests/color/test_install.h"

namespace {

// Binary mode keeps every byte for exact comparison. A file that can't be opened reads as an empty
// string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Loaded {
  ColorRec color;
  std::string name;
};

// Reads a kind through the public calls, so the names come as they are handed out, with the kind's
// word in front where it has one. A failing entry is reported without ending the loop.
std::vector<Loaded> Entries(ColorContext* context, int kind) {
  std::vector<Loaded> out;
  for (int i = 0; i < PalKindCount(context, kind); ++i) {
    Loaded e;
    char name[PAL_NAME_BYTES];
    EXPECT_TRUE(PalKindEntry(context, kind, i, &e.color, name));
    e.name = name;
    out.push_back(e);
  }
  return out;
}

// Compares the saved bytes with ones built independently by the fixture, then loads the file, so
// an error that writer and reader share would still show.
TEST_F(PaletteTest, ThePackedFormRoundTrips) {
  PalCustomNew(&context, Path("mine.pal").c_str());
  const ColorRec red = Rgb(255, 0, 0);
  const ColorRec cmyk = Rec(CLR_CMYK_PERCENT, 10, 20, 30, 40);
  ASSERT_EQ(PalKindAppend(&context, 5, &red, "Red"), 0);
  ASSERT_EQ(PalKindAppend(&context, 5, &cmyk, ""), 1);
  ASSERT_TRUE(PalCustomSave(&context));

  const std::string bytes = ReadAll(Path("mine.pal"));
  std::string expected = Packed(PAL_MARK_CURRENT, 2);
  expected += Current(red, "Red") + Current(cmyk, "");
  EXPECT_EQ(bytes, expected);
  // The head takes 4 bytes and the name field starts 4 bytes into the first record, hence offset
  // 8. The name itself follows the record, so the field carries nothing.
  EXPECT_EQ(bytes.substr(4 + 4, 4), std::string(4, '\0')) << "the name field is stored as 0";

  // Starts a new list first, so the entries compared below are the file's and not those appended
  // above.
  PalCustomNew(&context, nullptr);
  ASSERT_TRUE(PalKindLoad(&context, 5, Path("mine.pal").c_str()));
  const auto loaded = Entries(&context, 5);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_COLOR(loaded[0].color, red);
  EXPECT_EQ(loaded[0].name, "Red");
  EXPECT_COLOR(loaded[1].color, cmyk);
  // Loading must not count as an edit.
  EXPECT_EQ(context.customList.modified, 0);
}

// The word and all the spaces after it go: "RGB   Dusk" is stored as "Dusk". "Dawn" never had the
// word, yet is handed out with it too. No load is called here; asking for kind 1 reads rgb216.pal.
TEST_F(PaletteTest, TheOlderFormDropsTheNameWord) {
  // Kind 1's name word is "RGB"; the older form stores it in the names.
  WriteShared("rgb216.pal", Packed(PAL_MARK_OLDER, 2) + Older(Rgb(1, 2, 3), "RGB   Dusk") +
                                Older(Rgb(4, 5, 6), "Dawn"));
  const auto loaded = Entries(&context, 1);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(context.sharedList.kind, 1);
  EXPECT_EQ(loaded[0].name, "RGB Dusk") << "handed out with the word, stored without";
  EXPECT_EQ(loaded[1].name, "RGB Dawn");
  EXPECT_EQ(loaded[0].color.kind, 1);
  // The lock gives the stored entries themselves, which is the one way here to see the names
  // without the word. It needs the matching unlock.
  PalEntry* stored = PalKindLock(&context, 1);
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored[0].name, "Dusk");
  PalKindUnlock(&context, 1);
}

// A readable file loads with result 1 however damaged it is; only the count tells how much was
// usable. An entry counts only when it is complete.
TEST_F(PaletteTest, DamagedPackedFilesKeepWhatTheyHold) {
  const std::string longName(40, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    int result, count;
  } cases[] = {
      {"an unknown marker is an empty palette", Packed(0x1234, 3) + Current(Rgb(1, 1, 1), "a"), 1, 0},
      {"an empty file", "", 1, 0},
      {"a count past the data keeps what was read",
       Packed(PAL_MARK_CURRENT, 10) + Current(Rgb(1, 1, 1), "a") + Current(Rgb(2, 2, 2), "b"), 1, 2},
      {"an entry cut inside its name is dropped",
       Packed(PAL_MARK_CURRENT, 2) + Current(Rgb(1, 1, 1), "a") + Current(Rgb(2, 2, 2), "bcd").substr(0, 14),
       1, 1},
      {"an older entry cut short is dropped",
       Packed(PAL_MARK_OLDER, 2) + Older(Rgb(1, 1, 1), "a") + Older(Rgb(1, 1, 1), "b").substr(0, 30), 1, 1},
  };
  // The same file name and list are used for each case, so every load also has to replace what the
  // case before it left behind.
  for (const Case& c : cases) {
    WriteShared("bad.pal", c.bytes);
    EXPECT_EQ(PalKindLoad(&context, 5, Path("bad.pal").c_str()), c.result) << c.what;
    EXPECT_EQ(PalKindCount(&context, 5), c.count) << c.what;
  }

  // Names are read within the file and cut to 31 bytes; the next entry follows the long name.
  WriteShared("long.pal", Packed(PAL_MARK_CURRENT, 2) + Current(Rgb(1, 1, 1), longName) +
                              Current(Rgb(9, 9, 9), "next"));
  ASSERT_TRUE(PalKindLoad(&context, 5, Path("long.pal").c_str()));
  const auto loaded = Entries(&context, 5);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].name, longName.substr(0, 31));
  // The length byte says 40 while 31 bytes are kept. The reader must still skip the other 9, or
  // the second record would start inside the first name and neither its name nor its colour would
  // match.
  EXPECT_EQ(loaded[1].name, "next");
  EXPECT_COLOR(loaded[1].color, Rgb(9, 9, 9));
}

TEST_F(PaletteTest, APackedCountAboveTheCapIsCut) {
  // All 4000 entries are really in the file, so the shorter count comes from the cap and not from
  // the data running out.
  std::string bytes = Packed(PAL_MARK_CURRENT, 4000);
  for (int i = 0; i < 4000; ++i) bytes += Current(Rgb(i & 255, 0, 0), "");
  WriteShared("many.pal", bytes);
  ASSERT_TRUE(PalKindLoad(&context, 5, Path("many.pal").c_str()));
  EXPECT_EQ(PalKindCount(&context, 5), PAL_MAX_ENTRIES);
}

// Result 0 sets a missing file apart from an empty one, which gives 1. The list is still marked as
// touched.
TEST_F(PaletteTest, AMissingFileIsReportedAndGivesAnEmptyList) {
  CaughtBoxes boxes;
  EXPECT_EQ(PalKindLoad(&context, 5, Path("none.pal").c_str()), 0);
  EXPECT_EQ(PalKindCount(&context, 5), 0);
  EXPECT_EQ(context.customList.touched, 1);
  // Checked before the second load, which could add a message of its own.
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_NE(boxes.texts()[0].find("none.pal"), std::string::npos);
  EXPECT_EQ(PalKindLoad(&context, 5, Path("noextension").c_str()), 0);
}

// Numbers are brought into range instead of failing the line: 150 becomes 100 and -20 becomes 20.
// The third line has numbers but no quotes and is skipped, and its \r\n ending does not disturb
// the line after it.
TEST_F(PaletteTest, QuotedTextLines) {
  WriteShared("quoted.txt", "\"Sky\" 150 -20 0 5\n\"   \" 1 2 3 4\nno quotes 1 2 3 4\r\n"
                            "\"A name that is much longer than thirty-one\" 1 2 3 4\n");
  PalCustomLoad(&context, Path("quoted.txt").c_str(), PAL_FILE_QUOTED);
  EXPECT_EQ(context.customList.loadResult, 1);
  const auto loaded = Entries(&context, 5);
  ASSERT_EQ(loaded.size(), 2u) << "blank names and lines without a name are skipped";
  EXPECT_COLOR(loaded[0].color, Rec(CLR_CMYK_PERCENT, 100, 20, 0, 5));
  EXPECT_EQ(loaded[0].name, "Sky");
  EXPECT_EQ(loaded[1].name, std::string("A name that is much longer than thirty-one").substr(0, 31));
  EXPECT_EQ(context.customList.modified, 0);
  EXPECT_EQ(context.customList.touched, 1);
}

// P takes a catalogue number and a tint, and number 0 stands for black, so "P 0 30" is 30 percent
// K. U takes four inks and a tint that scales them: 10 20 30 40 at 50 gives 5 10 15 20. Leading
// spaces are allowed.
TEST_F(PaletteTest, LetterTextLines) {
  // The catalogue has to be loaded first, because a P entry takes its name from it; a U entry has
  // none.
  ASSERT_TRUE(ClrCatalogLoad());
  WriteShared("letters.plt", "  P 12 50\nP 0 30\nU 10 20 30 40 50\nU 1 2 3\nX 1 2\nU 99999 0 0 0 99999\n");
  PalCustomLoad(&context, Path("letters.plt").c_str(), PAL_FILE_LETTERS);
  const auto loaded = Entries(&context, 5);
  ASSERT_EQ(loaded.size(), 4u) << "a U line needs five numbers, other letters are skipped";
  ColorRec spot = RecWord(CLR_CATALOG, 12, 50, 0);
  spot.kind = CLR_KIND_CATALOG;
  EXPECT_COLOR(loaded[0].color, spot);
  char name[64];
  ASSERT_TRUE(SpotColorName(12, name, sizeof name));
  EXPECT_EQ(loaded[0].name, std::string(name).substr(0, 31));
  EXPECT_COLOR(loaded[1].color, Rec(CLR_CMYK_PERCENT, 0, 0, 0, 30));
  EXPECT_COLOR(loaded[2].color, Rec(CLR_CMYK_PERCENT, 5, 10, 15, 20));
  EXPECT_EQ(loaded[2].name, "");
  EXPECT_COLOR(loaded[3].color, Rec(CLR_CMYK_PERCENT, 100, 0, 0, 0)) << "held to 100 percent";
  ClrCatalogRelease();
}

// Both files hold 3100 good lines, more than either reader takes, so the two loops must stop at
// the same cap.
TEST_F(PaletteTest, TextFormsReadAtMost3006Entries) {
  std::string quoted, letters;
  for (int i = 0; i < 3100; ++i) {
    quoted += "\"c\" 1 2 3 4\n";
    letters += "U 1 2 3 4 100\n";
  }
  WriteShared("big.txt", quoted);
  WriteShared("big.plt", letters);
  PalCustomLoad(&context, Path("big.txt").c_str(), PAL_FILE_QUOTED);
  EXPECT_EQ(PalKindCount(&context, 5), PAL_TEXT_MAX_ENTRIES);
  PalCustomLoad(&context, Path("big.plt").c_str(), PAL_FILE_LETTERS);
  EXPECT_EQ(PalKindCount(&context, 5), PAL_TEXT_MAX_ENTRIES);
  // A list past the cap is cut to it before it takes another entry.
  const ColorRec grey = Rec(CLR_GRAY, 5);
  // The text forms may leave one entry more than PAL_MAX_ENTRIES. The append first drops that one,
  // then puts the new entry at index PAL_MAX_ENTRIES, so the count ends where it was although the
  // last entry is another.
  EXPECT_EQ(PalKindAppend(&context, 5, &grey, "g"), PAL_MAX_ENTRIES);
  EXPECT_EQ(PalKindCount(&context, 5), PAL_TEXT_MAX_ENTRIES);
}

// The content decides, not the extension: either marker makes a packed file, even with a count of
// 0. The text types need one usable line; "P 12" lacks its tint and a blank name doesn't count.
// The empty first line of letters.plt is passed over.
TEST_F(PaletteTest, FileChecksByType) {
  WriteShared("packed.pal", Packed(PAL_MARK_CURRENT, 0));
  WriteShared("older.pal", Packed(PAL_MARK_OLDER, 0));
  WriteShared("letters.plt", "\n  U 1 2 3 4 5\n");
  WriteShared("short.plt", "P 12\n");
  WriteShared("quoted.txt", "\"Sky\" 1 2 3 4\n");
  WriteShared("blank.txt", "\"  \" 1 2 3 4\n");
  struct Case {
    const char* file;
    int type;
    bool fits;
  } cases[] = {
      {"packed.pal", PAL_FILE_PACKED, true},  {"older.pal", PAL_FILE_PACKED, true},
      {"quoted.txt", PAL_FILE_PACKED, false}, {"letters.plt", PAL_FILE_LETTERS, true},
      {"short.plt", PAL_FILE_LETTERS, false}, {"quoted.txt", PAL_FILE_LETTERS, false},
      {"quoted.txt", PAL_FILE_QUOTED, true},  {"blank.txt", PAL_FILE_QUOTED, false},
      {"packed.pal", PAL_FILE_QUOTED, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PalFileCheck(Path(c.file).c_str(), c.type), c.fits) << c.file;
  // Caught from here on, so the single message belongs to the missing file and not to a check in
  // the table.
  CaughtBoxes boxes;
  EXPECT_FALSE(PalFileCheck(Path("none.pal").c_str(), PAL_FILE_PACKED));
  EXPECT_EQ(boxes.texts().size(), 1u);
}

// The save answers 1, the same as a success, although no file appears; a caller can't learn from
// the result that nothing was stored.
TEST_F(PaletteTest, SavingATextNameWritesNothing) {
  PalCustomNew(&context, Path("notes.txt").c_str());
  const ColorRec red = Rgb(255, 0, 0);
  PalKindAppend(&context, 5, &red, "Red");
  EXPECT_EQ(PalCustomSave(&context), 1);
  EXPECT_FALSE(std::filesystem::exists(Path("notes.txt")));
}

TEST_F(PaletteTest, AFailedSaveKeepsTheOldFile) {
  WriteShared("kept.pal", Packed(PAL_MARK_CURRENT, 0));
  PalCustomNew(&context, Path("kept.pal").c_str());
  // The names and their length bytes alone come to 2200 bytes, so the save is sure to run into the
  // 64-byte limit part-way.
  for (int i = 0; i < 100; ++i) {
    const ColorRec c = Rgb(i, i, i);
    PalKindAppend(&context, 5, &c, "a grey of the palette");
  }
  CaughtBoxes boxes;
  FileSetWriteLimit(64);
  EXPECT_EQ(PalCustomSave(&context), 0);
  // The limit outlasts the save, so it is lifted before anything else writes a file.
  FileSetWriteLimit(-1);
  EXPECT_EQ(ReadAll(Path("kept.pal")), Packed(PAL_MARK_CURRENT, 0));
  EXPECT_EQ(boxes.texts().size(), 1u);
  // A failed save must not leave its partial file beside the kept one.
  for (const auto& entry : std::filesystem::directory_iterator(InstallFixtureFolder()))
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

}  // namespace

namespace {

// The palettes the installation comes with load as their kinds.
TEST_F(PaletteTest, TheBuiltInPalettesLoad) {
  // Each row pairs a kind with the file it is read from. The first entry shows that the kind's
  // word is put before the stored name and that the colours were read in the right model.
  struct Case {
    int kind;
    const char* file;
    int count;
    ColorRec first;
    const char* firstName;
  } cases[] = {
      {1, "rgb216.pal", 216, Rgb(0, 0, 0), "RGB 0 0 0"},
      {2, "cmyk81.pal", 81, Rec(CLR_CMYK_PERCENT, 0, 0, 0, 0), "CMYK C0 M0 Y0 K0"},
      {7, "grey101.pal", 101, Rec(CLR_CMYK_PERCENT, 0, 0, 0, 0), "Grey 0%"},
      {8, "rgb64.pal", 64, Rgb(0, 0, 0), "Web 0 0 0"},
      {9, "vga16.pal", 16, Rgb(0, 0, 0), "VGA Black"},
      {10, "hues48.pal", 48, Rec(CLR_HLS, 0, 0, 63, 255), "Hue 0 L25"},
      {11, "pastels27.pal", 27, Rgb(128, 128, 128), "Pastel 128 128 128"},
      {13, "standard236.pal", 236, Rgb(0, 0, 0), "Standard 0 0 0"},
      {14, "warm32.pal", 32, Rgb(96, 0, 0), "Warm 1"},
      {15, "cool32.pal", 32, Rgb(0, 0, 96), "Cool 1"},
  };
  for (const Case& c : cases) {
    // Putting the file in place is enough: the count call below is the first to ask for the kind
    // and loads it.
    std::filesystem::copy_file(std::string(LIMNER_SHARE_FOLDER) + "/" + c.file, Path(c.file),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(PalKindCount(&context, c.kind), c.count) << c.file;
    ColorRec first;
    char name[PAL_NAME_BYTES];
    ASSERT_TRUE(PalKindEntry(&context, c.kind, 0, &first, name));
    ColorRec expected = c.first;
    // An entry is handed out stamped with the kind it came from, which the expected colour made
    // above doesn't have.
    expected.kind = int16_t(c.kind);
    EXPECT_COLOR(first, expected);
    EXPECT_STREQ(name, c.firstName);
    // Removed so that later tests don't find a palette they did not write.
    InstallFixtureWrite(c.file, nullptr);
  }
  // The standard palette's greys follow its cube.
  std::filesystem::copy_file(std::string(LIMNER_SHARE_FOLDER) + "/standard236.pal",
                             Path("standard236.pal"));
  // The shared list holds one kind at a time and the loop left kind 15 in it, so asking for kind
  // 13 reads the file again.
  ColorRec grey;
  ASSERT_TRUE(PalKindEntry(&context, 13, 225, &grey, nullptr));
  // The cube fills entries 0 to 215 and the 20 greys follow. Entry 225 is grey step 9 of 0 to 19:
  // 255 * 9 / 19 = 120 in whole numbers.
  EXPECT_EQ(grey.comp[0], 255 * 9 / 19);
  InstallFixtureWrite("standard236.pal", nullptr);
}

}  // namespace
