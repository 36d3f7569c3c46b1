#include "foundation/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/report.h"
#include "tests/foundation/env_fixture.h"
#include "tests/foundation/res_fixture.h"

namespace {

int g_reports = 0;
int g_lastCode = 0;

int CountBox(HWND, LPCSTR text, LPCSTR, UINT) {
  ++g_reports;
  g_lastCode = std::string(text).find("5002") != std::string::npos ? 5002 : -1;
  return IDOK;
}

// The program's unit names, the C locale's separators and a hook that counts reports.
class Units : public ::testing::Test {
 protected:
  Units() : module_(FoundationStrings() + "strings {\n  20848 \"%s|%d|%s|%d\"\n}\n") {
    ReportErrorInit();
    previous_ = ReportSetMessageBox(CountBox);
    g_reports = 0;
    g_lastCode = 0;
  }
  ~Units() override { ReportSetMessageBox(previous_); }

 private:
  ScopedResModule module_;
  ReportMessageBoxProc previous_ = nullptr;
};

constexpr double INCH = UNIT_INTERNAL_PER_INCH;

TEST_F(Units, ResolutionsArePerThousandMetres) {
  EXPECT_EQ(std::llround(UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, 300)), 11811024);
  EXPECT_EQ(std::llround(UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, 72)), 2834646);
  EXPECT_EQ(UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, 0.4), 0);  // truncates to 0
  // One inch at 300 dots per inch is 300 pixels, also when no resolution is given.
  EXPECT_NEAR(UnitFromInternal(UNIT_PIXEL, 11811024, INCH), 300, 1e-4);
  EXPECT_NEAR(UnitFromInternal(UNIT_PIXEL, 0, INCH), 300, 1e-4);
  EXPECT_NEAR(UnitToInternal(UNIT_PIXEL, 2834646, 72), INCH, 0.05);  // the rounded resolution
}

TEST_F(Units, ConversionRules) {
  EXPECT_DOUBLE_EQ(UnitConvert(UNIT_MILLIMETRE, UNIT_INCH, 0, 1), 25.4);
  EXPECT_DOUBLE_EQ(UnitConvert(UNIT_INCH, UNIT_FOOT, 0, 2), 24);
  EXPECT_NEAR(UnitConvert(UNIT_INCH, UNIT_POINT, 0, 72), 1, 1e-12);  // through the inch
  EXPECT_NEAR(UnitConvert(UNIT_PICA, UNIT_INCH, 0, 1), 6, 1e-12);
  EXPECT_EQ(UnitConvert(UNIT_PERCENT, UNIT_INCH, 0, 7.5), 7.5);  // never converted
  EXPECT_EQ(UnitConvert(UNIT_INCH, UNIT_PLAIN, 0, 7.5), 7.5);
  EXPECT_EQ(UnitToInternal(UNIT_ZERO, 0, 5), 0);
  EXPECT_EQ(UnitToInternal(24, 0, 5), 0);  // invalid units convert to 0
  EXPECT_EQ(UnitFromInternal(-1, 0, 5), 0);

  double v = UnitToInternal(UNIT_INCH, 0, 1);
  UnitStepValue(UNIT_INCH, &v, 2, 3, 0, 0, 1);  // three steps of 1 inch down
  EXPECT_NEAR(UnitFromInternal(UNIT_INCH, 0, v), -2, 1e-12);
  EXPECT_EQ(UnitGetFactor(UNIT_NONE, 0, 1), 1.0);
}

TEST_F(Units, LimitsByUnit) {
  struct Case {
    int unit;
    double max, min;
  };
  const Case cases[] = {
      {1, 10000, 0.005},
      {2, 254000, 0.0254},
      {4, 140, 0.0001},
      {12, 1775, 0.0001},
      {14, 10000.0 / 14, 0.005 / 14},
      {6, 640, 1},
  };
  for (const Case& c : cases) {
    double max = 0, min = 0;
    UnitGetLimits(c.unit, &max, &min, 640);
    EXPECT_DOUBLE_EQ(max, c.max) << c.unit;
    EXPECT_DOUBLE_EQ(min, c.min) << c.unit;
  }
  EXPECT_EQ(g_reports, 0);
  double max = 0, min = 123;
  UnitGetLimits(UNIT_PERCENT, &max, &min, 640);
  EXPECT_EQ(max, -99);
  EXPECT_EQ(min, 123);  // left as it was
  EXPECT_EQ(g_reports, 1);
  EXPECT_EQ(g_lastCode, 5002);
}

TEST_F(Units, Formatting) {
  struct Case {
    double value;  // in the unit
    int unit;
    int decimals;
    int trim;
    const char* text;
  };
  const Case cases[] = {
      {-0.004, UNIT_INCH, 2, 0, "0.00"},  // no sign on a value that shows as zero
      {2.0, UNIT_INCH, 2, 1, "2.0"},
      {2.5, UNIT_INCH, 2, 1, "2.5"},
      {2.5, UNIT_INCH, 2, 0, "2.50"},
      {-1.236, UNIT_MILLIMETRE, 2, 0, "-1.24"},
      {0.5, UNIT_INCH, 1, 0, "0.5"},
      {3.0, UNIT_INCH, 0, 0, "3.000"},  // the unit's default decimals
      {2.7, UNIT_INCH, UNIT_DECIMALS_NONE, 0, "2"},
      {1 + 5.0 / 12, UNIT_PICA, 1, 0, "1,5.0"},      // picas and points
      {1 + 11.999 / 12, UNIT_PICA, 2, 0, "2,0.00"},  // a sub-part that rounds to 12
      {-(2 + 6.0 / 12), UNIT_PICA, 1, 0, "-2,6.0"},
      {299.6, UNIT_PIXEL, 0, 0, "300"},
      {-0.3, UNIT_PIXEL, 0, 0, "0"},
      {-2.6, UNIT_PIXEL, 0, 0, "-3"},
  };
  for (const Case& c : cases) {
    double internal = UnitToInternal(c.unit, 0, c.value);
    EXPECT_STREQ(UnitFormatEx(internal, c.unit, 0, c.decimals, c.trim), c.text) << c.value;
  }
  EXPECT_EQ(g_reports, 0);
}

TEST_F(Units, FormattingAnInvalidUnitReportsAndKeepsTheBuffer) {
  LPSTR before = UnitFormat(UnitToInternal(UNIT_INCH, 0, 1), UNIT_INCH, 0, 1);
  std::string kept = before;
  EXPECT_EQ(UnitFormat(5, 24, 0, 2), before);
  EXPECT_EQ(std::string(before), kept);
  EXPECT_EQ(g_reports, 1);
  EXPECT_EQ(g_lastCode, 5002);
}

TEST_F(Units, Parsing) {
  struct Case {
    const char* text;
    int unit;
    int ok;
    double value;
  };
  const Case cases[] = {
      {"", UNIT_INCH, 1, 0},  // empty text is 0
      {"  12.5 ", UNIT_INCH, 1, 12.5},
      {"- 3", UNIT_INCH, 1, -3},  // one blank may follow the sign
      {"+.25", UNIT_INCH, 1, 0.25},
      {"1\"", UNIT_MILLIMETRE, 1, 25.4},  // a double quote is inches
      {"2'", UNIT_INCH, 1, 24},           // an apostrophe is feet
      {"10 mm", UNIT_CENTIMETRE, 1, 1},   // another unit's suffix converts
      {"3 m", UNIT_MILLIMETRE, 1, 3000},
      {"7 xy", UNIT_INCH, 0, 0},   // not a suffix: not a value
      {"3,6", UNIT_PICA, 1, 3.5},  // picas and points
      {"-3,6", UNIT_PICA, 1, -3.5},
      {",6", UNIT_PICA, 1, 0.5},
      {"3,6", UNIT_MILLIMETRE, 0, 0},  // two parts only in a two-part unit
      {"3,6 x", UNIT_PICA, 0, 0},
      {"5 6", UNIT_INCH, 0, 0},    // a one-part value ends after its suffix
      {"5 mm", UNIT_PLAIN, 0, 0},  // a plain number takes no suffix
      {"abc", UNIT_INCH, 0, 0},
  };
  for (const Case& c : cases) {
    double out = -777;
    EXPECT_EQ(UnitParse(c.text, c.unit, &out), c.ok) << c.text;
    if (c.ok)
      EXPECT_NEAR(out, c.value, 1e-9) << c.text;
    else
      EXPECT_EQ(out, -777) << c.text;  // a failed parse leaves the value alone
  }
  EXPECT_EQ(UnitMatchSuffix("\""), UNIT_INCH);
  EXPECT_EQ(UnitMatchSuffix("cm"), UNIT_CENTIMETRE);
  EXPECT_EQ(UnitMatchSuffix("c"), -1);
}

TEST_F(Units, NamesListsAndSeparators) {
  EXPECT_STREQ(UnitGetName(UNIT_INCH, UNIT_NAME_LONG | UNIT_NAME_SUFFIX), "inches");
  EXPECT_STREQ(UnitGetName(UNIT_INCH, UNIT_NAME_SUFFIX | UNIT_NAME_SHORT), "in");
  EXPECT_STREQ(UnitGetName(UNIT_PICA, UNIT_NAME_SHORT), "pc,pt");  // the C locale's list sign
  EXPECT_STREQ(UnitGetName(17, UNIT_NAME_LONG), "");
  EXPECT_STREQ(UnitGetName(UNIT_INCH, 0), "");
  char name[8];
  EXPECT_EQ(UnitCopyName(UNIT_MILLIMETRE, name, sizeof name), 8);  // cut to the buffer
  EXPECT_STREQ(name, "millime");

  EXPECT_EQ(UnitGetList(0), nullptr);
  EXPECT_EQ(UnitGetList(1)[0], UNIT_INCH);
  const int mine[] = {UNIT_POINT, -1};
  EXPECT_EQ(UnitGetList(reinterpret_cast<uintptr_t>(mine)), mine);
  EXPECT_EQ(UnitListKind(0x18), UNIT_LIST_COMBO);
  EXPECT_EQ(UnitNameVariant(6), UNIT_NAME_SUFFIX);

  char sep[8];
  EXPECT_EQ(UnitGetSeparator(UNIT_INCH, sep), 1);
  EXPECT_STREQ(sep, ".");
  EXPECT_EQ(UnitGetSeparator(UNIT_CICERO, sep), 1);
  EXPECT_STREQ(sep, ",");
  EXPECT_EQ(UnitGetSeparator(UNIT_PIXEL, sep), 0);
}

}  // namespace
