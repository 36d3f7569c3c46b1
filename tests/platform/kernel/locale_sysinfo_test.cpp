// Locale answers, times and dates as text, and system information.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/lasterror.h"
#include "platform/kernel/date_format.h"
#include "platform/kernel/locale.h"
#include "platform/kernel/sysinfo.h"

namespace {

// A length of -1 means the text runs to its terminator, so the counted case compares only "abc" of
// "abcXYZ" with "ABC". Without folding, "Layer" is greater than "LAYER" because 'a' is 0x61 and
// 'A' is 0x41. The underscore, 0x5F, lies between the two cases: it comes before 'a' but would
// come after 'A', so that row pins the direction of folding.
TEST(Locale, CompareStringOrdersBytesAndFoldsCase) {
  struct Case {
    DWORD flags;
    const char* a;
    int na;
    const char* b;
    int nb;
    int expected;
  } cases[] = {
      {NORM_IGNORECASE, "Layer", -1, "LAYER", -1, CSTR_EQUAL},
      {0, "Layer", -1, "LAYER", -1, CSTR_GREATER_THAN},
      {NORM_IGNORECASE, "abc", -1, "abd", -1, CSTR_LESS_THAN},
      {NORM_IGNORECASE, "ab", -1, "abc", -1, CSTR_LESS_THAN},  // a prefix is less
      {NORM_IGNORECASE, "abcXYZ", 3, "ABC", -1, CSTR_EQUAL},   // counted lengths
      {NORM_IGNORECASE, "", 0, "", -1, CSTR_EQUAL},
      {NORM_IGNORECASE, "_", -1, "a", -1, CSTR_LESS_THAN},     // folding is to lower case
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, c.flags, c.a, c.na, c.b, c.nb), c.expected) << c.a << " " << c.b;
  // Zero is the failure result and differs from all three orderings, so a null string cannot be
  // mistaken for a smaller one.
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, nullptr, -1, "a", -1), 0);
  // 65001 is the code page number of UTF-8.
  EXPECT_EQ(GetACP(), 65001u);
}

TEST(Locale, NumberPunctuation) {
  char buffer[16];
  // The returned count includes the terminator, so a one-character sign gives 2.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SNEGATIVESIGN, buffer, 16), 2);
  EXPECT_STREQ(buffer, "-");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ILZERO, buffer, 16), 2);
  EXPECT_STREQ(buffer, "1");
  // The decimal sign depends on the environment, so the test demands only a non-empty text and
  // copies it before the buffer is reused.
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 16), 1);
  std::string decimal = buffer;
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST, buffer, 16), 1);
  EXPECT_STREQ(buffer, decimal == "," ? ";" : ",");  // never the decimal sign
  // A null buffer of size 0 asks for the size needed. The answer may be 1, the terminator alone,
  // since a locale can have no thousands separator.
  int needed = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, nullptr, 0);
  EXPECT_GE(needed, 1);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 1), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x9999, buffer, 16), 0);
}

// In the C locale: the time with or without seconds, the short and the long date (the day of
// the week worked out from the date), the size asked for, and what does not fit.
TEST(Locale, TimesAndDatesInTheLocalesForm) {
  // The text is copied because setenv can invalidate the pointer from getenv. Afterwards the
  // pointer serves only to tell whether the variable was set.
  const char* before = std::getenv("LC_ALL");
  const std::string kept = before ? before : "";
  setenv("LC_ALL", "C", 1);
  // The third field is the day of the week. It says 0, Sunday, while the date falls on a
  // Wednesday, so the long date below shows that this field is ignored.
  const SYSTEMTIME when = {2026, 12, 0, 30, 14, 5, 9, 0};
  char text[64];
  EXPECT_GT(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &when, nullptr, text, sizeof text), 0);
  EXPECT_STREQ(text, "14:05:09");
  EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &when, nullptr, text, sizeof text), 6);
  EXPECT_STREQ(text, "14:05");
  EXPECT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, text, sizeof text), 0);
  EXPECT_STREQ(text, "12/30/26");
  const int needed = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &when, nullptr, nullptr, 0);
  EXPECT_EQ(needed, int(sizeof "Wednesday, 30 December 2026"));
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &when, nullptr, text, needed), needed);
  EXPECT_STREQ(text, "Wednesday, 30 December 2026");
  // Clearing the last error keeps a code left by an earlier call from satisfying the check after
  // the failure.
  SetLastError(0);
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &when, nullptr, text, needed - 1), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  // A caller's own format picture is refused, even one as plain as "HH".
  EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &when, "HH", text, sizeof text), 0);
  EXPECT_GT(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, text, sizeof text), 0) << "now";
  // The checks above are all EXPECT, so a failed one still reaches this restore. An ASSERT would
  // return early and leave later tests in the C locale.
  if (before) setenv("LC_ALL", kept.c_str(), 1);
  else unsetenv("LC_ALL");
}

TEST(SysInfo, VersionSystemAndNames) {
  OSVERSIONINFOA version = {};
  // The caller must fill in the structure's size first; the zero left by the initializer is
  // refused.
  EXPECT_FALSE(GetVersionExA(&version));
  version.dwOSVersionInfoSize = sizeof(version);
  ASSERT_TRUE(GetVersionExA(&version));
  EXPECT_EQ(version.dwPlatformId, (DWORD)VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(version.dwMajorVersion, 4u);
  EXPECT_EQ(version.dwMinorVersion, 0u);

  SYSTEM_INFO info;
  GetSystemInfo(&info);
  EXPECT_EQ(info.dwAllocationGranularity, 65536u);
  EXPECT_GE(info.dwPageSize, 4096u);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);

  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
  EXPECT_TRUE(now.wMonth >= 1 && now.wMonth <= 12);
  EXPECT_LE(now.wDayOfWeek, 6);

  char name[256];
  DWORD size = sizeof(name);
  ASSERT_TRUE(GetUserNameA(name, &size));
  EXPECT_EQ(size, std::string(name).size() + 1);  // with the terminator
  // The size goes in as the capacity and comes back, on failure, as the capacity needed, so it
  // must be set again before each call.
  DWORD small = 1;
  EXPECT_FALSE(GetUserNameA(name, &small));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(small, size);

  size = sizeof(name);
  ASSERT_TRUE(GetComputerNameA(name, &size));
  EXPECT_EQ(size, std::string(name).size());  // without it
  small = 1;
  EXPECT_FALSE(GetComputerNameA(name, &small));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_BUFFER_OVERFLOW);
  // On failure the needed size counts the terminator, though on success the length does not: a
  // four-letter name gives 4 above and 5 here.
  EXPECT_EQ(small, size + 1);
}

}  // namespace
