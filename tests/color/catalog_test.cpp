/*
 * Checks how the spot colour catalogue is read from a text file, looked up by number, load order,
 * name and nearest colour, and used in conversions. The fixture's tests write a catalogue into the
 * test installation, then load it explicitly or let a lookup do so. The loaded catalogue is
 * shared, counted state: a newly written file is seen only once the users of the old one have
 * released it, so the fixture drops them around each test. The line parser is tested alone,
 * without a file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "color/catalog.h"
#include "color/convert.h"
#include "color/tone_curves.h"
#include "tests/color/color_test_util.h"
#include "tests/color/test_install.h"

namespace {

const char FILE_NAME[] = "spotcolors.txt";

// A file that cannot be opened gives an empty string here, so a missing fixture shows up later, as
// failed expectations on the entries.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(LIMNER_TEST_DATA) + "/color/catalog/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The index is the position in load order from 0, not the catalogue number.
std::string NameByOrder(int i) {
  char name[CLR_CATALOG_LINE_BYTES + 8] = "?";
  EXPECT_EQ(ClrCatalogNameByOrder(i, name, sizeof name), 1) << i;
  return name;
}

// The size is what the lookup is told, to test truncation; it must not exceed the 128 bytes of the
// buffer.
std::string SpotName(int n, int size = 128) {
  char name[128] = "?";
  EXPECT_EQ(SpotColorName(n, name, size), 1) << n;
  return name;
}

// Each test starts with no catalogue: lookups keep one they loaded themselves, so every user
// is dropped.
class Catalog : public ::testing::Test {
 protected:
  void SetUp() override { Drop(); }
  void TearDown() override {
    Drop();
    // Leaves no catalogue file behind, which the test of the missing file relies on.
    InstallFixtureWrite(FILE_NAME, nullptr);
  }
  static void Drop() {
    for (int i = 0; i < 16; ++i) ClrCatalogRelease();
  }
  static void Write(const std::string& text) { InstallFixtureWrite(FILE_NAME, &text); }
};

TEST(CatalogLine, Fields) {
  struct Case {
    const char* line;
    int fields, number, isCmyk;
    const char* name;
  };
  // Fields counts the numbers found plus the name. In the fourth case 7, 8, 9 and 10 are picked
  // out from between letters and the name ends with the line, which makes 5. A leading P marks
  // CMYK even where no number follows, the number then keeps its initial -1, and a huge number is
  // held at 999999.
  const Case cases[] = {
      {"P 12 0 100 100 0", 5, 12, 1, ""},
      {"Process-like 7 1 2 3 4 \"Deep \"\"", 6, 7, 1, "Deep "},
      {"12 1 2", 3, 12, 0, ""},
      {"x7y8z9w10 \"unterminated", 5, 7, 0, "unterminated"},
      {"no digits at all", 0, -1, 0, ""},
      {"P only letters", 0, -1, 1, ""},
      {"99999999999 1 2 3", 4, 999999, 0, ""},
  };
  for (const Case& c : cases) {
    int number = -1, components[4] = {}, isCmyk = -1;
    char name[CLR_CATALOG_LINE_BYTES];
    EXPECT_EQ(ClrCatalogParseLine(c.line, &number, components, name, sizeof name, &isCmyk),
              c.fields)
        << c.line;
    EXPECT_EQ(number, c.number) << c.line;
    EXPECT_EQ(isCmyk, c.isCmyk) << c.line;
    EXPECT_STREQ(name, c.name) << c.line;
  }
}

TEST_F(Catalog, TakesEntriesLineByLine) {
  Write(Fixture("lines.txt"));
  ASSERT_EQ(ClrCatalogLoad(), 1);
  ColorRec c;
  ClrCatalogColor(12, &c);
  EXPECT_COLOR(c, Rec(CLR_CMYK_PERCENT, 0, 100, 100, 0));
  EXPECT_EQ(ClrCatalogEntryExists(13), 0);  // three numbers are too few
  ClrCatalogColor(18, &c);
  EXPECT_COLOR(c, Rgb(255, 10, 20));  // 300 is stored as 255
  ClrCatalogColor(19, &c);
  EXPECT_COLOR(c, Rec(CLR_CMYK_PERCENT, 100, 0, 0, 0));
  ClrCatalogColor(14, &c);
  EXPECT_COLOR(c, Rgb(9, 9, 9));  // a later line replaces an entry for lookups by number
  EXPECT_EQ(ClrCatalogEntryExists(17), 0);  // a comment after white space

  // Load order keeps every line taken, the replaced one too; numbers of 1000 are not taken. A
  // name of the byte that marks numbered names is no name.
  const char* names[] = {"12", "Warm red", "42", "16", "18", "19", "Later", "DEEP SEA",
                         "deep lake", "22"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(NameByOrder(i), names[i]) << i;
  char unused[8];
  EXPECT_EQ(ClrCatalogNameByOrder(10, unused, sizeof unused), 0);
  EXPECT_EQ(ClrCatalogColorByOrder(10, &c), 0);
  // By order the result is a reference to entry 14 at full strength (100), not the RGB values that
  // the lookup by number gives.
  ASSERT_EQ(ClrCatalogColorByOrder(1, &c), 1);
  EXPECT_COLOR(c, Rec(CLR_CATALOG, 14, 0, 100, 0, CLR_KIND_CATALOG));

  // Number 0, no spot colour, counts as existing; a number out of range reads as black.
  EXPECT_EQ(ClrCatalogEntryExists(0), 1);
  EXPECT_EQ(ClrCatalogEntryExists(-1), 0);
  EXPECT_EQ(ClrCatalogEntryExists(1000), 0);
  ClrCatalogColor(1000, &c);
  EXPECT_COLOR(c, Rgb(0, 0, 0));
}

TEST_F(Catalog, NamesAndSearches) {
  Write(Fixture("lines.txt"));
  // No explicit load: this lookup brings the catalogue in. A number without an entry, such as 13,
  // gets a made-up name.
  EXPECT_EQ(SpotName(0), "No spot colour");
  EXPECT_EQ(SpotName(14), "Later");
  EXPECT_EQ(SpotName(13), "Spot colour 13");
  EXPECT_EQ(SpotName(14, 4), "Lat");

  // With 1 as second argument the text may be any part of a name, with 0 it must be the whole
  // name, in either case regardless of letter case. The texts are arrays because the search writes
  // to them.
  char lower[] = "sea";
  EXPECT_EQ(ClrCatalogFindName(lower, 1), 20);
  EXPECT_STREQ(lower, "SEA");  // upper-cased in place
  char upper[] = "LAKE";
  EXPECT_EQ(ClrCatalogFindName(upper, 1), 21);
  char whole[] = "later";
  EXPECT_EQ(ClrCatalogFindName(whole, 0), 14);
  char part[] = "Lat";
  EXPECT_EQ(ClrCatalogFindName(part, 0), -1);

  struct Match {
    const char* text;
    const char* pattern;
    int result;
    const char* after;
  };
  // The hyphen is taken out of the text itself unless the pattern matches with it in place, and it
  // stays out even when nothing matches. Hence the writable copy below.
  const Match matches[] = {
      {"Deep-Sea", "deepsea", 1, "DeepSea"},
      {"Deep-Sea", "p-s", 1, "Deep-Sea"},
      {"Deep-Sea", "lake", 0, "DeepSea"},
  };
  for (const Match& m : matches) {
    char text[32];
    std::snprintf(text, sizeof text, "%s", m.text);
    EXPECT_EQ(ClrCatalogNameMatch(text, m.pattern), m.result) << m.pattern;
    EXPECT_STREQ(text, m.after) << m.pattern;
  }

  uint16_t out[2];
  EXPECT_EQ(ClrCatalogFromTable(12, out), 1);
  EXPECT_EQ(out[0], 12);
  EXPECT_EQ(out[1], 100);
  EXPECT_EQ(ClrCatalogFromTable(13, out), 0);
  EXPECT_EQ(ClrCatalogFromTable(0, out), 1);
  EXPECT_EQ(ClrCatalogFromTable(801, out), 0);
  EXPECT_EQ(out[0], 0);
}

TEST_F(Catalog, NearestPicksTheFirstBestEntry) {
  // Seen from black, entries 2 and 3 are both 10 away, entry 4 is 150 and entry 1 is 200; the tie
  // goes to entry 2.
  Write("1 200 0 0\n2 0 0 10\n3 0 0 10\n4 50 50 50\n");
  ColorRec nearest;
  const ColorRec black = Rgb(0, 0, 0);
  ClrCatalogNearest(&nearest, &black);
  EXPECT_COLOR(nearest, Rec(CLR_CATALOG, 2, 0, 100, 0, CLR_KIND_CATALOG));
  // Without this the next search would still use the entries already loaded.
  Drop();

  // Nothing nearer than 765: entry 1, whether it exists or not.
  Write("5 0 0 0\n");
  // White is 3 * 255 = 765 from the only entry, which is not below the starting limit.
  const ColorRec white = Rgb(255, 255, 255);
  ClrCatalogNearest(&nearest, &white);
  EXPECT_COLOR(nearest, Rec(CLR_CATALOG, 1, 0, 100, 0, CLR_KIND_CATALOG));
}

TEST_F(Catalog, ALongCatalogGrowsItsBlock) {
  // 1000 entries with names of 120 letters (cut at the line's 127 characters) are more than the
  // first 56000 bytes hold; the entries after the 1000th are not read.
  const std::string name(120, 'n');
  std::string text;
  for (int n = 0; n < 1000; ++n) text += std::to_string(n) + " 10 20 30 \"" + name + "\"\n";
  // Were this line read, it would replace entry 5, whose colour is checked below.
  text += "5 1 1 1\n";
  Write(text);
  ASSERT_EQ(ClrCatalogLoad(), 1);
  // The prefix takes 14 of the 127 characters, so 113 letters of the name remain and the closing
  // quote is lost.
  const std::string prefix = "999 10 20 30 \"";
  EXPECT_EQ(NameByOrder(999), name.substr(0, CLR_CATALOG_LINE_BYTES - 1 - prefix.size()));
  ColorRec c;
  ClrCatalogColor(5, &c);
  EXPECT_COLOR(c, Rgb(10, 20, 30));
  EXPECT_EQ(ClrCatalogColorByOrder(1000, &c), 0);
}

TEST_F(Catalog, AMissingFileGivesTheBuiltInEntry) {
  // Catches the report of the missing file, which must name its full path; the load still
  // succeeds.
  CaughtBoxes boxes;
  ASSERT_EQ(ClrCatalogLoad(), 1);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_NE(boxes.texts()[0].find(InstallFixtureFolder() + FILE_NAME), std::string::npos);
  EXPECT_EQ(NameByOrder(0), "Black");
  ColorRec c;
  EXPECT_EQ(ClrCatalogColorByOrder(1, &c), 0);
  EXPECT_EQ(ClrCatalogEntryExists(1), 1);
}

// The installation's catalogue: every line that is not a comment is taken, and its first four
// entries are the process inks an image with ink curves starts with (black, cyan, magenta,
// yellow for inks 1 to 4).
TEST_F(Catalog, TheInstallationsCatalogueHoldsTheProcessInksFirst) {
  std::ifstream in(LIMNER_CATALOGUE_FILE, std::ios::binary);
  ASSERT_TRUE(in) << LIMNER_CATALOGUE_FILE;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  Write(bytes.str());
  int lines = 0;
  std::istringstream text(bytes.str());
  for (std::string line; std::getline(text, line);) lines += !line.empty() && line[0] != ';';
  ASSERT_EQ(ClrCatalogLoad(), 1);
  char unused[CLR_CATALOG_LINE_BYTES + 8];
  // The last position is filled and the one after it is not, so exactly the counted lines were
  // taken.
  EXPECT_EQ(ClrCatalogNameByOrder(lines - 1, unused, sizeof unused), 1);
  EXPECT_EQ(ClrCatalogNameByOrder(lines, unused, sizeof unused), 0);
  ToneCurveSet* set = ToneCurvesCreate();
  ASSERT_NE(set, nullptr);
  const ColorRec inks[] = {Rec(CLR_CMYK_PERCENT, 0, 0, 0, 100), Rec(CLR_CMYK_PERCENT, 100, 0, 0, 0),
                           Rec(CLR_CMYK_PERCENT, 0, 100, 0, 0), Rec(CLR_CMYK_PERCENT, 0, 0, 100, 0)};
  for (int i = 0; i < 4; ++i) {
    ColorRec cmyk;
    ToneCurveInkToCmyk(set->channels[i].inkColor, &cmyk);
    EXPECT_COLOR(cmyk, inks[i]);
  }
  // Black is the first ink but has number 4: numbers do not follow the order of the inks.
  EXPECT_EQ(SpotName(4), "Black");
  ToneCurvesFree(set);
}

TEST_F(Catalog, KeptWhileAnyUserHoldsIt) {
  Write("7 1 2 3 \"First\"\n");
  ASSERT_EQ(ClrCatalogLoad(), 1);
  ASSERT_EQ(ClrCatalogLoad(), 1);
  Write("7 1 2 3 \"Second\"\n");
  // One of two users is gone, so the first text stays in force although the file has changed.
  ClrCatalogRelease();
  EXPECT_EQ(SpotName(7), "First");
  ClrCatalogRelease();
  EXPECT_EQ(SpotName(7), "Second");  // the lookup loads it again
}

TEST_F(Catalog, ConversionsReachTheEntries) {
  Write("7 255 0 0\nP 8 0 0 0 100\n");
  ColorRec rgb = Rgb(1, 1, 1);
  // Half strength mixes the entry evenly with white: red stays 255, while 0 becomes 127.5, rounded
  // to 128.
  const ColorRec halfRed = RecWord(CLR_CATALOG, 7, 50, 0);
  ClrConvert(&rgb, CLR_RGB, &halfRed);
  EXPECT_COLOR(rgb, Rgb(255, 128, 128));
  const ColorRec black = RecWord(CLR_CATALOG, 8, 100, 0);
  ClrConvert(&rgb, CLR_RGB, &black);
  EXPECT_COLOR(rgb, Rgb(0, 0, 0));
}

}  // namespace
