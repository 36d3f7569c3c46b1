// International section answers from localeconv and nl_langinfo.
#include "platform/profile/locale_answers.h"

#include <atomic>
#include <clocale>
#include <langinfo.h>

#include "platform/kernel/locale.h"
#include "platform/profile/ini_text.h"

namespace {

// Atomic, so a switch made on one thread is seen by a ProfileIntlValue call on another without a
// lock.
std::atomic<bool> g_localeAnswers{true};

// A date or time format with its composite conversions spelled out.
std::string Expand(const char* format) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    // Needs a character after the '%', so a lone '%' at the end is copied as it stands.
    if (p[0] == '%' && p[1]) {
      switch (p[1]) {
        case 'D': out += "%m/%d/%y"; ++p; continue;
        case 'F': out += "%Y-%m-%d"; ++p; continue;
        case 'T': out += "%H:%M:%S"; ++p; continue;
        case 'R': out += "%H:%M"; ++p; continue;
        default: break;
      }
    }
    out += *p;
  }
  return out;
}

// The first character between two conversions of the format.
std::string Separator(const std::string& format) {
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    // Steps over the conversion letter too: in "%m/%d/%y" the scan passes '%' and 'm' and returns
    // "/".
    if (format[i] == '%') {
      ++i;
      continue;
    }
    return std::string(1, format[i]);
  }
  return {};
}

std::string LocaleText(DWORD type) {
  char text[16];
  // A zero return, the call's failure, becomes an empty text.
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text) ? text : "";
}

std::string DateOrder(const std::string& format) {
  size_t m = format.find("%m"), d = format.find("%d"), y = format.find_first_of("yY");
  // A format that lacks one of the three, such as one with the month as %b, counts as
  // month-day-year.
  if (m == std::string::npos || d == std::string::npos || y == std::string::npos) return "0";
  // "%Y-%m-%d" has y=1, m=3, d=6 and gives "2"; "%d.%m.%Y" has d=0, m=3, y=7 and falls through to
  // "1".
  if (y < m && m < d) return "2";
  return d < m ? "1" : "0";
}

}  // namespace

const std::vector<std::string>& ProfileIntlKeys() {
  // The order must match `answers` in ProfileIntlValue, which pairs the two by index.
  static const std::vector<std::string> keys = {"sDecimal", "sThousand", "sList", "sCurrency",
                                                "sDate",    "sTime",     "s1159", "s2359",
                                                "iDate",    "iTime",     "iTLZero", "iLZero"};
  return keys;
}

bool ProfileIntlValue(const char* key, std::string& value) {
  if (!key || !g_localeAnswers) return false;
  const lconv* lc = localeconv();
  std::string date = Expand(nl_langinfo(D_FMT));
  std::string time = Expand(nl_langinfo(T_FMT));
  // Relies on Expand having turned %T and %R into %H forms. "%I:%M:%S %p" gives iTime 0 and
  // iTLZero 1, "%k:%M" the reverse.
  bool hours24 = time.find("%H") != std::string::npos || time.find("%k") != std::string::npos;
  bool hourZero = time.find("%H") != std::string::npos || time.find("%I") != std::string::npos;
  // Built anew on each call, so a locale changed in between shows in the next answer.
  const std::string answers[] = {
      LocaleText(LOCALE_SDECIMAL), LocaleText(LOCALE_STHOUSAND), LocaleText(LOCALE_SLIST),
      lc->currency_symbol, Separator(date), Separator(time), nl_langinfo(AM_STR),
      nl_langinfo(PM_STR), DateOrder(date), hours24 ? "1" : "0", hourZero ? "1" : "0",
      LocaleText(LOCALE_ILZERO)};
  const auto& keys = ProfileIntlKeys();
  for (size_t i = 0; i < keys.size(); ++i) {
    if (IniNameEqual(keys[i], key)) {
      value = answers[i];
      return true;
    }
  }
  // `value` is left untouched here.
  return false;
}

void ProfileSetLocaleAnswers(bool on) { g_localeAnswers = on; }
