// Values shown through format texts: units, decimal numbers, fractions, measurements, texts,
// dates and day serials, and the format list's value formatting.
#include "foundation/intl_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>
#include <string>

#include "foundation/intl_dates.h"
#include "platform/profile/locale_answers.h"
#include "tests/foundation/env_fixture.h"
#include "tests/foundation/res_fixture.h"

namespace {

// The program's texts with a fresh settings folder: the token record and the display record.
class IntlFormat : public FreshEnv {
 protected:
  IntlFormat() : module_(FoundationStrings()) {
    ProfileSetLocaleAnswers(false);
    EXPECT_EQ(IntlStartup(), 1);
  }
  ~IntlFormat() override {
    IntlShutdown();
    ProfileSetLocaleAnswers(true);
  }
  const IntlSettings& Tokens() { return *IntlGetDefaults(); }
  const IntlSettings& Display() { return *IntlGetSettings(); }

  // The decimal format's text for the value (null: the format re-spelled), or "FAIL".
  std::string Decimal(const char* format, const double* value,
                      const IntlSettings* display = nullptr) {
    char out[128];
    if (!IntlFormatDecimal(display ? *display : Display(), Tokens(), format, out, sizeof out,
                           value)) {
      return "FAIL";
    }
    return out;
  }
  std::string Measure(const char* format, double value, int withNames, int* unit = nullptr) {
    char out[128];
    int shown = 0;
    if (!IntlFormatMeasure(Display(), Tokens(), format, out, sizeof out, &value, &shown,
                           withNames)) {
      return "FAIL";
    }
    if (unit) *unit = shown;
    return out;
  }
  std::string Date(const char* format, double serial) {
    char out[128];
    if (!IntlFormatDateTime(Display(), Tokens(), format, out, sizeof out, serial)) return "FAIL";
    return out;
  }
  static double Serial(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    double serial;
    DateFromParts(&serial, y, mo, d, h, mi, s);
    return serial;
  }

 private:
  ScopedResModule module_;
};

TEST(UnitPerInchTest, FactorsOfTheUnits) {
  struct Case {
    int unit;
    double factor;
  };
  const Case cases[] = {
      {0x1011, 1.0 / 63360}, {0x1021, 1.0 / 36},   {0x1041, 1.0 / 12},
      {0x1081, 1},           {0x2011, 6},          {0x2021, 72},
      {0x4011, 0.0000254},   {0x4081, 25.4},       {0x8011, 1 / 0.1776},
      {0x8021, 1 / 0.0148},  {0x10021, std::numbers::pi / 180}, {0x10041, 10.0 / 9},
      {0x1234, 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(UnitPerInch(c.unit), c.factor) << std::hex << c.unit;
}

TEST_F(IntlFormat, DecimalFormatsShowValuesAndThemselves) {
  struct Case {
    const char* format;
    double value;
    const char* shown;       // the value through the format
    const char* translated;  // the format re-spelled; null: as written
  };
  const Case cases[] = {
      {"#,##0", 1234567, "1,234,567", nullptr},
      {"#,##0.00", 1234.5, "1,234.50", nullptr},
      {"0000", 42, "0042", nullptr},
      {"0,000", 7, "0,007", nullptr},            // padding zeros are grouped
      {"####,##0", 1234567, "1,234,567", "#,##0"},  // the first separator after any count
      {"#,##,#", 1, "FAIL", "FAIL"},             // a later one after exactly three
      {"#,####", 1, "FAIL", "FAIL"},             // a fourth digit after a separator
      {"0#", 1, "FAIL", "FAIL"},                 // an optional digit after a required one
      {"#.", 5, "5.0", "0"},                     // a shown point without digits: one zero
      {"-#", -3, "-3", "-0"},
      {"-#", 3, "3", "-0"},
      {"--#", 3, "FAIL", "FAIL"},
      {"$'USD' #", 5, "USD 5", "'USD' 0"},
      {"#%", 0.25, "25%", "0%"},
      {"#\u2030", 0.5, "500\u2030", "0\u2030"},
      {"#k", 5000, "5k", "0k"},
      {"0.0E", 10, "1.0E+01", nullptr},
      {"0.00E", 0.00123, "1.23E-03", nullptr},
      {"#x", 1, "FAIL", "FAIL"},  // an unknown token
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decimal(c.format, &c.value), c.shown) << c.format;
    EXPECT_EQ(Decimal(c.format, nullptr), c.translated ? c.translated : c.format) << c.format;
  }

  // The user's separators and digits come from the display record.
  IntlSettings user = Display();
  strcpy(user.separators[0], ".");
  strcpy(user.separators[1], ",");
  strcpy(user.shorts11[0], "o");
  strcpy(user.currency, "US$");
  const double value = 1234.5;
  EXPECT_EQ(Decimal("#,##0.00", &value, &user), "1.234,50");
  EXPECT_EQ(Decimal("00000", &value, &user), "o1234");  // a tie prints to even
  EXPECT_EQ(Decimal("#,##0.00", nullptr, &user), "#.##o,oo");
  EXPECT_EQ(Decimal("$'US$ '0", nullptr, &user), "US$ o");  // the user's symbol in the literal
}

TEST_F(IntlFormat, FractionsStandBehindTheNumber) {
  struct Case {
    const char* format;
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {"# /4", 2.5, "2 1/2"},   // reduced
      {"# //4", 2.5, "2 2/4"},  // a doubled bar keeps it
      {"# /4", 2.0, "2 "},      // n = 0: none
      {"# /4", 2.9, "3 "},      // n = d: the next integer
      {"# /", 2.5, "2 "},       // a bar without digits: none
      {"# /12", 3.5, "3 1/2"},
      {"#.0 /4", 2.5, "FAIL"},  // after a shown decimal point
      {"0.0E/4", 2.5, "FAIL"},  // after the exponent
      {"/4", 2.5, "FAIL"},      // before any digit group
      {"# /4/4", 2.5, "FAIL"},  // a second fraction
  };
  for (const Case& c : cases) EXPECT_EQ(Decimal(c.format, &c.value), c.shown) << c.format;
}

TEST_F(IntlFormat, MeasurementsInOneOrTwoUnits) {
  int unit = 0;
  EXPECT_EQ(Measure("#ft 0in", 23.9999, 1, &unit), "2ft 0in");  // the carry
  EXPECT_EQ(unit, 0x1082);
  EXPECT_EQ(Measure("#ft 0in", 23.4, 1), "1ft 11in");
  EXPECT_EQ(Measure("#ft 0in", 23.4, 0), "1 11");  // names off
  EXPECT_EQ(Measure("#in 0ft", 30, 1), "FAIL");    // a larger second unit
  EXPECT_EQ(Measure("#m 0in", 30, 1), "FAIL");     // another system
  EXPECT_EQ(Measure("# /8in", 2.375, 1), "2 3/8in");
  EXPECT_EQ(Measure("#,##0.0mm", 100, 1), "2,540.0mm");
  EXPECT_EQ(Measure("0.0deg", 1.25, 1), "1.2\u00b0");
  EXPECT_EQ(Measure("0.00", 2.5, 1, &unit), "2.50");
  EXPECT_EQ(unit, INTL_UNIT_INCHES);
  char out[64];
  ASSERT_EQ(IntlFormatMeasure(Display(), Tokens(), "#,##0.0 mm", out, sizeof out, nullptr,
                              &unit, 1),
            1);
  EXPECT_STREQ(out, "#,##0.0 mm");
  EXPECT_EQ(unit, 0x4082);
}

TEST_F(IntlFormat, TextFormats) {
  char out[64];
  EXPECT_EQ(IntlFormatString(Display(), Tokens(), "General", out, sizeof out, "a 'b'"), 1);
  EXPECT_STREQ(out, "a 'b'");
  EXPECT_EQ(IntlFormatString(Display(), Tokens(), "'Name: '@", out, sizeof out, "Bob"), 1);
  EXPECT_STREQ(out, "Name: Bob");
  EXPECT_EQ(IntlFormatString(Display(), Tokens(), "'Name: '@", out, sizeof out, nullptr), 1);
  EXPECT_STREQ(out, "'Name: '@");
  EXPECT_EQ(IntlFormatString(Display(), Tokens(), "'it\\'s' @", out, sizeof out, "x"), 1);
  EXPECT_STREQ(out, "it\\'s x");  // an escaped quote does not close the literal
  EXPECT_EQ(IntlFormatString(Display(), Tokens(), "x@", out, sizeof out, "Bob"), 0);
}

TEST_F(IntlFormat, DaySerialsAndTheCalendar) {
  int y, mo, d, h, mi, s;
  ASSERT_EQ(DateToParts(0, &y, &mo, &d, &h, &mi, &s), 1);
  EXPECT_EQ(std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d), "1899-12-30");
  EXPECT_EQ(DateWeekday(1899, 12, 30), 6);
  ASSERT_EQ(DateToParts(2, &y, &mo, &d, &h, &mi, &s), 1);
  EXPECT_EQ(std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d), "1900-1-1");
  EXPECT_EQ(DateWeekday(1900, 1, 1), 1);
  EXPECT_EQ(Serial(1582, 10, 15) - Serial(1582, 10, 4), 1);
  EXPECT_EQ(Serial(2000, 1, 1), 36526);

  // Serials and times both sides of 1900 come back from their parts.
  for (const double serial : {-100000.75, -1.25, -0.25, 0.0, 0.5, 1.75, 36526.999, 46385.3681}) {
    ASSERT_EQ(DateToParts(serial, &y, &mo, &d, &h, &mi, &s), 1) << serial;
    EXPECT_NEAR(Serial(y, mo, d, h, mi, s), serial, 1.0 / 86400) << serial;
  }
  ASSERT_EQ(DateToParts(Serial(2026, 12, 29, 23, 59, 59), &y, &mo, &d, &h, &mi, &s), 1);
  EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s}), (std::vector<int>{2026, 12, 29, 23, 59, 59}));
  EXPECT_EQ(DateToParts(std::numeric_limits<double>::infinity(), &y, &mo, &d, &h, &mi, &s), 0);
}

TEST_F(IntlFormat, DateAndTimeFormats) {
  const double tuesday = Serial(2026, 12, 29, 13, 5, 9);
  struct Case {
    const char* format;
    double serial;
    const char* shown;
  };
  const Case cases[] = {
      {"d/M/yyyy", tuesday, "29/12/2026"},
      {"dd/MM/yy", Serial(2001, 2, 3), "03/02/01"},
      {"y yyy", tuesday, " "},  // one or three year letters show nothing
      {"yyyyy", tuesday, "FAIL"},
      {"MMM MMMM", tuesday, "Dec December"},
      {"ddd dddd", tuesday, "Tue Tuesday"},
      {"dddd", Serial(2026, 12, 27), "Sunday"},
      {"ddddd", tuesday, "FAIL"},
      {"h:mm tt", Serial(2026, 1, 1, 0, 30), "12:30 AM"},
      {"h:mm tt", tuesday, "1:05 PM"},
      {"hh:mm:ss t", tuesday, "13:05:09 P"},  // the second token keeps 24 hours
      {"'tt' h", tuesday, "tt 13"},           // a quoted token does not switch the clock
      {"h::mm", tuesday, "FAIL"},
      {"hhh", tuesday, "FAIL"},
      {"'Date: 'yyyy", tuesday, "Date: 2026"},
      {"x", tuesday, "FAIL"},
      {"yyyy", 1e300, "FAIL"},
  };
  for (const Case& c : cases) EXPECT_EQ(Date(c.format, c.serial), c.shown) << c.format;
}

TEST_F(IntlFormat, RegisteredFormatsShowValues) {
  MemBlock* list = IntlFormatsCreate();
  char out[64];
  const ATOM decimal = IntlAddFormat(list, 4, "#,##0.00", 0);
  EXPECT_EQ(IntlFormatValue(list, 1234.5, decimal, out, sizeof out, 0), 8);
  EXPECT_STREQ(out, "1,234.50");
  const ATOM text = IntlAddFormat(list, 1, "'v='@", 0);
  EXPECT_EQ(IntlFormatValue(list, 2.5, text, out, sizeof out, 0), 5);
  EXPECT_STREQ(out, "v=2.5");
  const ATOM inches = IntlAddFormat(list, 3, "0.00in", 1);
  EXPECT_EQ(IntlFormatValue(list, 2.5, inches, out, sizeof out, 0), 6);
  EXPECT_STREQ(out, "2.50in");
  const ATOM date = IntlAddFormat(list, 2, "yyyy", 0);
  EXPECT_EQ(IntlFormatValue(list, 36526, date, out, sizeof out, 0), 4);
  EXPECT_STREQ(out, "2000");
  EXPECT_EQ(IntlFormatValue(list, 1, IntlAddFormat(list, 4, "#q", 0), out, sizeof out, 0), 0);
  EXPECT_EQ(IntlFormatValue(list, 1, 0, out, sizeof out, 0), 0);  // no such format
  EXPECT_STREQ(out, "");

  // Extreme values under every kind: nothing written past the output, each answered.
  struct Case {
    double value;
    int decimal, measure, date;  // whether each answers
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1e300, 1, 1, 0}, {1e-300, 1, 1, 1}, {inf, 0, 0, 0}, {std::nan(""), 0, 0, 0}};
  const ATOM grouped = IntlAddFormat(list, 4, "#,##0.0", 0);
  const ATOM scientific = IntlAddFormat(list, 4, "0.00E", 0);
  const ATOM feet = IntlAddFormat(list, 3, "#ft 0in", 1);
  for (const Case& c : cases) {
    char small[20];
    std::memset(small, 'Z', sizeof small);
    const int n = IntlFormatValue(list, c.value, grouped, small, 16, 0);
    EXPECT_EQ(n > 0, c.decimal != 0) << c.value;
    EXPECT_LE(n, 15);
    EXPECT_EQ(std::string(small + 16, 4), "ZZZZ") << c.value;
    EXPECT_EQ(IntlFormatValue(list, c.value, scientific, small, 16, 0) > 0, c.decimal != 0);
    EXPECT_EQ(IntlFormatValue(list, c.value, feet, small, 16, 0) > 0, c.measure != 0);
    EXPECT_EQ(IntlFormatValue(list, c.value, date, small, 16, 0) > 0, c.date != 0);
    EXPECT_GT(IntlFormatValue(list, c.value, text, small, 16, 0), 0);
    EXPECT_EQ(std::string(small + 16, 4), "ZZZZ") << c.value;
  }
  EXPECT_EQ(IntlFormatValue(list, 1e300, scientific, out, sizeof out, 0), 9);
  EXPECT_STREQ(out, "1.00E+300");
  EXPECT_EQ(IntlFormatValue(list, 1e-300, scientific, out, sizeof out, 0), 9);
  EXPECT_STREQ(out, "1.00E-300");
  IntlFormatsDestroy(list);
}

TEST_F(IntlFormat, UnitNamesLoadIntoThreeTables) {
  UnitLoadNames();
  EXPECT_STREQ(UnitLoadedName(0, 0), "");
  EXPECT_STREQ(UnitLoadedName(0, 1), "inches");
  EXPECT_STREQ(UnitLoadedName(1, 1), "in");
  EXPECT_STREQ(UnitLoadedName(2, 14), "");
}

}  // namespace
