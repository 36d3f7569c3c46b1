/*
 * Writes catalogue files byte by byte into the test installation, loads them and looks spot
 * colours up by number and by order. A sound file has 2023 entries; anything else is replaced by a
 * single built-in entry and a message box. Loads are counted, and lookups need at least one load
 * that has not been released. The same colours are also checked through the general conversion,
 * ink and monitor functions, which must agree with the direct lookup. One test uses the
 * installation's real catalogue in place of a made one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "color/cms_convert.h"
#include "color/convert.h"
#include "color/pairwise.h"
#include "color/spot_lab.h"
#include "tests/color/color_test_util.h"
#include "tests/color/test_install.h"

namespace {

const char FILE_NAME[] = "spotlab.dat";

// Writes the low byte first, whatever the byte order of the machine.
void PutU16(std::string* out, int v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8 & 0xFF));
}

void PutI32(std::string* out, int32_t v) {
  // The value is made unsigned before the shift, so negative Lab parts are written as their two's
  // complement bytes.
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(static_cast<uint32_t>(v) >> 8 * i));
}

// The numbers stand in file order. The name is stored last, as a length byte and its characters
// with no terminator.
struct SpotEntry {
  int32_t number;
  int32_t inks[6];
  int32_t l, a, b;
  std::string name;
};

// A catalogue file of `count` entries (the header says `header` of them): entry i is number
// i + 1, a grey with no ink but ink 6, named by `name` (i), except entry 4: number 5, inks 100
// and 40, Lab 60 20 -30, named "Five".
std::string SpotFile(int header, int count, std::string (*name)(int)) {
  std::string out;
  PutU16(&out, CLR_SPOT_LAB_MAGIC);
  PutU16(&out, header);
  for (int i = 0; i < count; ++i) {
    SpotEntry e = {i + 1, {0, 0, 0, 0, 0, i % 100}, i % 256, 0, 0, name(i)};
    // Replaces the whole entry, so number 5 is the one with two inks, a real colour and a name of
    // its own.
    if (i == 4) e = {5, {100, 40, 0, 0, 0, 0}, 60, 20, -30, "Five"};
    PutI32(&out, e.number);
    for (int32_t ink : e.inks) PutI32(&out, ink);
    PutI32(&out, e.l);
    PutI32(&out, e.a);
    PutI32(&out, e.b);
    // The length has one byte, so 255 characters is the longest name a file can express.
    out.push_back(static_cast<char>(e.name.size()));
    out += e.name;
  }
  return out;
}

// Index 7 is entry number 8, left without a name to test the fallback to its number.
std::string ShortName(int i) { return i == 7 ? std::string() : "Ink " + std::to_string(i); }
std::string LongName(int) { return std::string(255, 'x'); }

// Each test writes the catalogue it needs, or none, and loads it itself.
class SpotLab : public ::testing::Test {
 protected:
  void TearDown() override {
    // Loads are counted, and a failed assertion can leave a test before its own releases. Sixteen
    // is more than a test here holds, so releasing with nothing loaded has to do nothing.
    for (int i = 0; i < 16; ++i) ClrSpotLabRelease();
    InstallFixtureWrite(FILE_NAME, nullptr);
  }
  static void Write(const std::string& bytes) { InstallFixtureWrite(FILE_NAME, &bytes); }

  static std::string Name(int n) {
    // The question mark shows up in a failed comparison if the call writes nothing.
    char name[300] = "?";
    EXPECT_EQ(ClrSpotLabName(n, name, sizeof name), 1) << n;
    return name;
  }
  static ClrSixInk Inks(const ColorRec& color) {
    ClrSixInk inks;
    ClrToInkPercents(&inks, &color);
    return inks;
  }
  static std::vector<int> InkValues(const ClrSixInk& inks) {
    return std::vector<int>(inks.comp, inks.comp + 6);
  }
  // The catalogue holds only the built-in entry, and a box said why.
  static void ExpectBuiltIn(const CaughtBoxes& boxes) {
    // An assertion that fails here leaves this helper but not the test that called it.
    ASSERT_EQ(boxes.texts().size(), 1u);
    // The message must give the full path of the file.
    EXPECT_NE(boxes.texts()[0].find(InstallFixtureFolder() + FILE_NAME), std::string::npos);
    ColorRec c;
    ASSERT_EQ(ClrSpotLabColorByOrder(0, &c), 1);
    EXPECT_COLOR(c, Rec(CLR_SPOT_LAB, 1, 0, 100, 0, CLR_KIND_SPOT_LAB));
    EXPECT_EQ(ClrSpotLabColorByOrder(1, &c), 0);
    EXPECT_EQ(InkValues(Inks(RecWord(CLR_SPOT_LAB, 1, 100, 0))),
              (std::vector<int>{100, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Name(1), "Spot yellow Lab");
    ColorRec rgb = Rgb(0, 0, 0), expected = Rgb(0, 0, 0);
    // The a and b parts are signed numbers held in bytes, so -13 is stored as 243.
    const ColorRec lab = Rec(CLR_LAB, 233, static_cast<uint8_t>(-13), 107);
    ClrLabToRgb(&expected, &lab);
    ClrSpotLabColor(1, 100, &rgb);
    EXPECT_COLOR(rgb, expected);
  }
};

TEST_F(SpotLab, ReadsEveryEntry) {
  Write(SpotFile(2023, 2023, ShortName));
  ASSERT_EQ(ClrSpotLabLoad(), 1);

  // The tint scales the inks: half of 100 and 40 is 50 and 20. At 250 they would be 250 and 100,
  // and the first is cut.
  EXPECT_EQ(InkValues(Inks(RecWord(CLR_SPOT_LAB, 5, 50, 0))),
            (std::vector<int>{50, 20, 0, 0, 0, 0}));
  EXPECT_EQ(InkValues(Inks(RecWord(CLR_SPOT_LAB, 5, 100, 0))),
            (std::vector<int>{100, 40, 0, 0, 0, 0}));
  EXPECT_EQ(InkValues(Inks(RecWord(CLR_SPOT_LAB, 5, 250, 0))),
            (std::vector<int>{100, 100, 0, 0, 0, 0}));  // tints above 100 cut the inks at 100
  EXPECT_EQ(InkValues(Inks(RecWord(CLR_SPOT_LAB, 2024, 100, 0))),
            (std::vector<int>(6, 0)));
  const ClrSixInk white = Inks(Rgb(255, 255, 255));
  EXPECT_EQ(white.model, CLR_SIX_INK);
  EXPECT_EQ(InkValues(white), (std::vector<int>(6, 0)));

  ColorRec rgb = Rgb(0, 0, 0), expected = Rgb(0, 0, 0);
  const ColorRec lab = Rec(CLR_LAB, 60, 20, static_cast<uint8_t>(-30));
  ClrLabToRgb(&expected, &lab);
  ClrSpotLabColor(5, 100, &rgb);
  EXPECT_COLOR(rgb, expected);
  ClrSpotLabColor(5, 40, &rgb);
  // A tint moves each part towards white. At 40, a part of 55 is 200 short of white, keeps 80 of
  // that and becomes 175.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rgb.comp[i], 255 - (255 - expected.comp[i]) * 40 / 100);
  const ColorRec tinted = RecWord(CLR_SPOT_LAB, 5, 40, 0);
  // A record holds blue first and red third, while a colour reference has red in its low byte,
  // hence the swap.
  EXPECT_EQ(CmsMonitorColorRef(nullptr, &tinted, 0),
            rgb.comp[2] | rgb.comp[1] << 8 | uint32_t{rgb.comp[0]} << 16);  // the device sees it
  // After the tint of 40 each part of rgb is at least 153, so the black must come from this lookup
  // and not from an untouched output.
  ClrSpotLabColor(2024, 100, &rgb);
  EXPECT_COLOR(rgb, Rgb(0, 0, 0));
  const ColorRec spot = RecWord(CLR_SPOT_LAB, 5, 100, 0);
  ClrConvert(&rgb, CLR_RGB, &spot);
  EXPECT_COLOR(rgb, expected);

  EXPECT_EQ(Name(5), "Five Lab");
  EXPECT_EQ(Name(8), "8");  // no name: its number
  EXPECT_EQ(Name(0), "No spot colour");
  EXPECT_EQ(Name(3000), "Spot colour 3000");
  // Room for four characters and the terminator, so the name is cut before " Lab".
  char cut[5];
  ClrSpotLabName(5, cut, sizeof cut);
  EXPECT_STREQ(cut, "Five");

  ColorRec c;
  // The order starts at 0 and the numbers at 1, so the last entry is order 2022 and number 2023,
  // bytes E7 07.
  ASSERT_EQ(ClrSpotLabColorByOrder(2022, &c), 1);
  EXPECT_COLOR(c, Rec(CLR_SPOT_LAB, 0xE7, 0x07, 100, 0, CLR_KIND_SPOT_LAB));
  EXPECT_EQ(ClrSpotLabColorByOrder(2023, &c), 0);
}

TEST_F(SpotLab, DamagedFilesGiveTheBuiltInEntry) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string badMagic = SpotFile(2023, 2023, ShortName);
  badMagic[0] = 0;
  const std::string whole = SpotFile(2023, 2023, ShortName);
  // The first row is complete in itself and refused for its count alone. The row cut by one byte
  // loses the last character of the last name, so the reader has to notice the end of the file
  // even there. Names of 255 characters fit the length byte but are refused too.
  const Case cases[] = {
      {"a count of 2022", SpotFile(2022, 2022, ShortName)},
      {"a wrong magic", badMagic},
      {"a truncated file", whole.substr(0, whole.size() / 2)},
      {"a file cut inside a name", whole.substr(0, whole.size() - 1)},
      {"names of 255 characters", SpotFile(2023, 2023, LongName)},
      {"no bytes", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.bytes);
    // Made anew for each row, so one box is expected every time.
    CaughtBoxes boxes;
    ASSERT_EQ(ClrSpotLabLoad(), 1);
    ExpectBuiltIn(boxes);
    // Without this the next load would just add to the count and keep the catalogue already in
    // memory.
    ClrSpotLabRelease();
  }
}

TEST_F(SpotLab, AMissingFileGivesTheBuiltInEntry) {
  CaughtBoxes boxes;
  ASSERT_EQ(ClrSpotLabLoad(), 1);
  ExpectBuiltIn(boxes);
}

TEST_F(SpotLab, TheInstallationsOwnCatalogueLoadsWithoutANote) {
  // The real catalogue is copied into the test installation, so it is read by the same path as the
  // made ones.
  std::ifstream file(LIMNER_SPOT_LAB_FILE, std::ios::binary);
  ASSERT_TRUE(file) << LIMNER_SPOT_LAB_FILE;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  Write(bytes.str());
  CaughtBoxes boxes;
  ASSERT_EQ(ClrSpotLabLoad(), 1);
  EXPECT_TRUE(boxes.texts().empty());
  ColorRec c;
  ASSERT_EQ(ClrSpotLabColorByOrder(2022, &c), 1);
  EXPECT_EQ(ClrGetWord(c, 0), 2023);
  EXPECT_EQ(ClrSpotLabColorByOrder(2023, &c), 0);
  // Entry 1 is the darkest corner of the grid, entry 1012 its middle grey, each named by its
  // place and with the inks the separation gives its colour.
  struct Case {
    int number;
    int l, a, b;
    const char* name;
  };
  // The names give L in percent and the rows give it as a byte: 51 * 100 / 255 = 20 and 143 gives
  // 56. The final " Lab" is added by the name lookup, as it is for "Five".
  const Case cases[] = {{1, 51, -96, -96, "L 20 a -96 b -96 Lab"},
                        {1012, 143, 0, 0, "L 56 a +0 b +0 Lab"},
                        {2023, 235, 96, 96, "L 92 a +96 b +96 Lab"}};
  for (const Case& e : cases) {
    SCOPED_TRACE(e.number);
    EXPECT_EQ(Name(e.number), e.name);
    const ColorRec lab =
        Rec(CLR_LAB, e.l, static_cast<uint8_t>(e.a), static_cast<uint8_t>(e.b));
    ColorRec rgb = Rgb(0, 0, 0), expected = Rgb(0, 0, 0);
    ClrLabToRgb(&expected, &lab);
    ClrSpotLabColor(e.number, 100, &rgb);
    EXPECT_COLOR(rgb, expected);
    // The inks stored in the file must equal those worked out from the entry's Lab colour.
    EXPECT_EQ(InkValues(Inks(RecWord(CLR_SPOT_LAB, e.number, 100, 0))), InkValues(Inks(lab)));
  }
}

TEST_F(SpotLab, LookupsNeedALoadedCatalogue) {
  Write(SpotFile(2023, 2023, ShortName));
  CaughtBoxes boxes;
  ColorRec rgb;
  // The record is not set beforehand, so black has to be written even when there is no catalogue.
  ClrSpotLabColor(5, 100, &rgb);
  EXPECT_COLOR(rgb, Rgb(0, 0, 0));
  EXPECT_EQ(boxes.texts().size(), 1u);  // the failed lock is reported

  ASSERT_EQ(ClrSpotLabLoad(), 1);
  // Two loads need two releases: the name is still found after the first, and the lock gives null
  // after the second.
  ASSERT_EQ(ClrSpotLabLoad(), 1);
  ClrSpotLabRelease();
  EXPECT_EQ(Name(5), "Five Lab");
  ClrSpotLabRelease();
  EXPECT_EQ(ClrSpotLabLock(), nullptr);
}

}  // namespace
