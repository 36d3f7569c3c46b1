/*
 * Checks the settings loaded from the profile's [intl] section, the digit grouping and decimal
 * sign that follow them, and the format list keyed by atoms. A test writes the section with
 * Profile before it calls Start, because the first start loads the settings and they stay until
 * the last stop. The fixture counts its own starts so that it can balance them at the end.
 */
#include "foundation/intl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/atoms.h"
#include "platform/profile/locale_answers.h"
#include "platform/profile/profile.h"
#include "tests/foundation/env_fixture.h"
#include "tests/foundation/res_fixture.h"

namespace {

// The program's international texts, with the system profile of a fresh settings folder.
class Intl : public FreshEnv {
 protected:
  Intl() : module_(FoundationStrings()) {}
  // The start count outlives the fixture, so open starts are stopped here; otherwise the next
  // test's start would only count and keep this test's settings. The locale answers, which a test
  // may turn off, are turned on again.
  ~Intl() override {
    while (started_ > 0) Stop();
    ProfileSetLocaleAnswers(true);
  }
  void Profile(const std::string& intl) {
    WriteText(Settings() + PROFILE_SYSTEM_FILE, "[intl]\n" + intl);
  }
  void Start() {
    // A failed start leaves before the count goes up, so the destructor does not stop it.
    ASSERT_EQ(IntlStartup(), 1);
    ++started_;
  }
  void Stop() {
    IntlShutdown();
    --started_;
  }

 private:
  ScopedResModule module_;
  int started_ = 0;
};

TEST_F(Intl, WithoutTheSectionTheDefaultsApply) {
  ProfileSetLocaleAnswers(false);
  Start();
  const IntlSettings* d = IntlGetDefaults();
  const IntlSettings* e = IntlGetSettings();
  EXPECT_STREQ(d->currency, "$");
  EXPECT_STREQ(e->currency, "");  // texts 0, 24 and 25 default to empty
  EXPECT_STREQ(e->morning, "");
  EXPECT_STREQ(e->afternoon, "");
  EXPECT_STREQ(e->separators[0], ",");
  EXPECT_STREQ(e->separators[1], ".");
  EXPECT_STREQ(e->dateSeparator, "/");
  EXPECT_EQ(e->dateOrder, 0);
  EXPECT_STREQ(e->pictureA, "h:mm:ss");
  EXPECT_STREQ(e->pictureB, "M/d/yyyy");
}

TEST_F(Intl, PicturesFollowTheProfile) {
  // iDate picks the order: 2 gives yyyy/M/d and 1, below, d/M/yyyy. The "-" from sDate reaches
  // dateSeparator but not the picture.
  Profile("iDate=2\niTLZero=1\ns1159=AM\nsDate=-\nsCurrency=EUR\n");
  Start();
  const IntlSettings* e = IntlGetSettings();
  EXPECT_STREQ(e->currency, "EUR");
  EXPECT_STREQ(e->dateSeparator, "-");
  EXPECT_STREQ(e->pictureB, "yyyy/M/d");  // year, month, day; joined by the default separator
  EXPECT_STREQ(e->pictureA, "hh:mm:ss tt");
  Stop();
  Profile("iDate=1\n");
  Start();  // loads again after the last stop
  // The pointer taken before the stop still serves, as the new start fills the same record.
  EXPECT_STREQ(e->pictureB, "d/M/yyyy");
  Profile("iDate=2\n");
  Start();  // a second start only counts
  EXPECT_STREQ(e->pictureB, "d/M/yyyy");
}

TEST_F(Intl, GroupDigitsByThreesBeforeTheDecimalSeparator) {
  // No Start is needed: the grouping follows the profile as written, so the second Profile below
  // takes effect at once.
  Profile("sThousand=,\nsDecimal=.\n");
  struct Case {
    const char* text;
    int size;
    const char* grouped;
  };
  const Case cases[] = {
      {"123", 32, "123"},
      {"1234567.891", 32, "1,234,567.891"},
      {"-1234", 32, "-1,234"},
      {"12345678", 10, "12345678"},  // no room for the separators
  };
  // In the last case "12,345,678" would need 10 characters and a zero, one more than the size of
  // 10.
  for (const Case& c : cases) {
    char text[32];
    strcpy(text, c.text);
    EXPECT_STREQ(IntlGroupDigits(text, c.size), c.grouped) << c.text;
  }
  Profile("sThousand=\n");
  char text[32] = "1234567";
  EXPECT_STREQ(IntlGroupDigits(text, sizeof text), "1234567");  // no separator: unchanged
}

TEST_F(Intl, FormatsAreKeyedByAtom) {
  MemBlock* list = IntlFormatsCreate();
  ASSERT_NE(list, nullptr);
  ATOM never = GlobalAddAtomA("never registered");
  // An atom that is not in the list gets kind 1, even though it exists in the global table.
  EXPECT_EQ(IntlFormatKind(list, never), 1);
  ATOM date = IntlAddFormat(list, 4, "dd.MM.yyyy", 1);
  ASSERT_NE(date, 0);
  EXPECT_EQ(IntlFormatKind(list, date), 4);
  EXPECT_EQ(IntlAddFormat(list, 2, "dd.MM.yyyy", 0), date);  // already there: unchanged
  EXPECT_EQ(IntlFormatKind(list, date), 4);
  EXPECT_EQ(IntlFormatsDestroy(list), 1);
  GlobalDeleteAtom(never);
}

TEST_F(Intl, DecimalSeparatorIsLocalized) {
  Profile("sDecimal=,\n");
  Start();
  char text[32] = "3.5";
  EXPECT_EQ(IntlLocalizeDecimal(text, sizeof text), 3);
  EXPECT_STREQ(text, "3,5");
  char out[32];
  EXPECT_EQ(IntlFormatDouble(out, sizeof out, 2.25), 4);
  EXPECT_STREQ(out, "2,25");
  std::string longText(300, '1');
  // A text of 300 characters is refused with 0, although the size passed covers it and its ending
  // zero.
  EXPECT_EQ(IntlLocalizeDecimal(longText.data(), 301), 0);
}

TEST(Dbcs, TheProgramsTextHasNoDoubleByteCharacters) {
  EXPECT_FALSE(DbcsIsEnabled());
  EXPECT_TRUE(DbcsNotShiftJis());
}

}  // namespace
