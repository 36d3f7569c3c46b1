/*
 * Turns day serials into calendar parts and back, and shows a serial through a date and time
 * format. IntlFormatDateTime splits the serial with DateToParts, settles the 12- or 24-hour clock
 * by looking ahead through the format, and then lets small readers consume the format token by
 * token. A reader answers that the front is not its token, that it was taken, or that the format
 * is wrong. Tokens are matched in the spelling of one settings record and written in that of the
 * other.
 */
#include "foundation/intl_dates.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/intl_reader.h"
#include "foundation/res_string.h"
#include "foundation/text_util.h"

namespace {

constexpr int64_t JULIAN_DAY_OF_SERIAL_0 = 2415019;  // 30 December 1899
constexpr int64_t FIRST_GREGORIAN_DAY = 2299161;     // 15 October 1582
constexpr double MOST_DAYS = 1e9;                     // of a serial either side of 0
constexpr double TIME_TOLERANCE = 1e-7;               // days
// Bases one below the first name, as months and weekdays count from 1: January is 20480 short and
// 20492 long, Monday 20505 and 20512.
constexpr UINT SHORT_MONTHS = 20479, LONG_MONTHS = 20491;
constexpr UINT SHORT_DAYS = 20504, LONG_DAYS = 20511;
constexpr UINT SUNDAY_LONG = 20504;  // 20518 names the international section

enum Letter { YEAR, MONTH, DAY, HOUR, MINUTE, SECOND };

// The parts of the serial being shown, and the clock.
struct DateReader {
  IntlReader& r;
  int year, month, day, hour, minute, second;
  bool afternoon;
};

void AppendNumber(IntlOut& out, int value, bool twoDigits) {
  char text[16];
  std::snprintf(text, sizeof text, twoDigits ? "%02d" : "%d", value);
  IntlOutAppend(out, text);
}

// How many of the letter stand at the front, all consumed.
int TakeRun(IntlReader& r, Letter letter) {
  int count = 0;
  while (IntlTakeToken(r, IntlDateLetter(r.tokens, letter))) count++;
  return count;
}

IntlTake TakeYear(DateReader& d) {
  const int n = TakeRun(d.r, YEAR);
  if (n == 0) return INTL_NOT_MINE;
  if (n >= 5) return INTL_WRONG;
  // 1999 gives 99 and 2005 gives 05. Runs of one or three letters are accepted but write nothing.
  if (n == 2) AppendNumber(d.r.out, ((d.year % 100) + 100) % 100, true);
  if (n == 4) AppendNumber(d.r.out, d.year, true);
  return INTL_TAKEN;
}

// Months and days: the number, two digits, the short and the long name.
IntlTake TakeNamed(DateReader& d, Letter letter) {
  const int n = TakeRun(d.r, letter);
  if (n == 0) return INTL_NOT_MINE;
  if (n > 4) return INTL_WRONG;
  const int value = letter == MONTH ? d.month : d.day;
  if (n <= 2) {
    AppendNumber(d.r.out, value, n == 2);
    return INTL_TAKEN;
  }
  if (letter == MONTH) {
    IntlOutAppend(d.r.out, ResLoadString((n == 3 ? SHORT_MONTHS : LONG_MONTHS) + UINT(value)));
    return INTL_TAKEN;
  }
  const int weekday = DateWeekday(d.year, d.month, d.day);
  const UINT id = n == 3 ? SHORT_DAYS + UINT(weekday)
                  : weekday == 7 ? SUNDAY_LONG
                                 : LONG_DAYS + UINT(weekday);
  IntlOutAppend(d.r.out, ResLoadString(id));
  return INTL_TAKEN;
}

IntlTake TakeTime(DateReader& d, Letter letter) {
  const int n = TakeRun(d.r, letter);
  if (n == 0) return INTL_NOT_MINE;
  if (n > 2) return INTL_WRONG;
  AppendNumber(d.r.out, letter == HOUR ? d.hour : letter == MINUTE ? d.minute : d.second, n == 2);
  return INTL_TAKEN;
}

// One separator; two in a row are wrong.
IntlTake TakeSeparator(IntlReader& r, const char* token, const char* shown) {
  if (!IntlTakeToken(r, token)) return INTL_NOT_MINE;
  if (TextStartsWith(r.rest, token)) return INTL_WRONG;
  IntlOutAppend(r.out, shown);
  return INTL_TAKEN;
}

IntlTake TakeAmPm(DateReader& d) {
  for (int which = 0; which < 2; which++) {
    if (IntlTakeToken(d.r, IntlAmPm(d.r.tokens, which))) {
      // The time of day, not the format's token, decides between morning and afternoon. The token
      // only picks the spelling: 0 or 1 for the morning, 2 or 3 for the afternoon.
      IntlOutAppend(d.r.out, IntlAmPm(d.r.display, d.afternoon ? 2 + which : which));
      return INTL_TAKEN;
    }
  }
  return INTL_NOT_MINE;
}

// Whether the first morning/afternoon token stands in the format outside quoted literals.
bool HasAmPm(const IntlSettings& tokens, const char* format) {
  const char* quote = IntlQuote(tokens);
  const char* escape = IntlEscape(tokens);
  const size_t quoteN = strlen(quote), escapeN = strlen(escape);
  for (const char* p = format; *p;) {
    if (TextStartsWith(p, IntlAmPm(tokens, 0))) return true;
    if (!TextStartsWith(p, quote)) {
      p++;
      continue;
    }
    // Past the literal's closing quote, one the escape does not precede.
    const char* first = p + quoteN;
    // The escape is looked for only from here on, so the opening quote is never read as part of
    // one.
    const char* end = first;
    while (*end && !(TextStartsWith(end, quote) &&
                     !(escapeN && size_t(end - first) >= escapeN &&
                       strncmp(end - escapeN, escape, escapeN) == 0))) {
      end++;
    }
    p = *end ? end + quoteN : end;
  }
  return false;
}

// The whole units in the rest times `factor`, the rest left as a fraction of one of them; a
// rest within `tolerance` of the next unit counts up.
int TakeUnits(double* rest, double factor, double tolerance) {
  *rest *= factor;
  int whole = int(std::trunc(*rest));
  *rest -= whole;
  // Keeps a time such as 8:00, held as a fraction slightly below a third of a day, from showing as
  // 7:59:59.
  if (*rest > 1 - tolerance) {
    whole++;
    *rest = 0;
  }
  return whole;
}

}  // namespace

int DateToParts(double serial, int* year, int* month, int* day, int* hour, int* minute,
                int* second) {
  if (!std::isfinite(serial) || std::fabs(serial) > MOST_DAYS) return 0;
  // The day below the serial, so that a time before 1900 counts from its own midnight.
  const double whole = std::floor(serial);
  int64_t j = int64_t(whole) + JULIAN_DAY_OF_SERIAL_0;
  // Puts back the days the Gregorian calendar has dropped, so that the Julian arithmetic below
  // serves both calendars. For serial 0, alpha is 14 and 1 + 14 - 3 = 12 days are added.
  if (j >= FIRST_GREGORIAN_DAY) {
    const int64_t alpha = int64_t((double(j) - 1867216.25) / 36524.25);
    j += 1 + alpha - int64_t(std::trunc(alpha / 4.0));
  }
  const int64_t b = j < 1721424 ? j + 1158 : j + 1524;
  // Serial 0 gives b 2416555, c 6615, d 2416128 and e 13, hence day 30, month 12, year 1899.
  const int64_t c = int64_t((double(b) - 122.1) / 365.25);
  const int64_t d = int64_t(365.25 * double(c));
  const int64_t e = int64_t((double(b - d)) / 30.6001);
  *day = int(b - d - int64_t(30.6001 * double(e)));
  *month = int(e < 14 ? e - 1 : e - 13);
  *year = int(c - 4716 + (*month <= 2 ? 1 : 0));

  double rest = serial - whole;
  // The tolerance is the same stretch of time in the three calls, about 0.009 seconds, given in
  // the unit being counted. Fractions of a second below it are cut, not rounded.
  int h = TakeUnits(&rest, 24, TIME_TOLERANCE * 24);
  int m = TakeUnits(&rest, 60, TIME_TOLERANCE * 1440);
  int s = TakeUnits(&rest, 60, TIME_TOLERANCE * 86400);
  // Carries go from the seconds up, so that a full minute can still fill the hour: 7:59:60 becomes
  // 7:60 and then 8:00.
  if (s == 60) s = 0, m++;
  if (m == 60) m = 0, h++;
  *hour = h == 24 ? 0 : h;
  *minute = m;
  *second = s;
  return 1;
}

void DateFromParts(double* serial, int year, int month, int day, int hour, int minute,
                   int second) {
  if (year < 0) year++;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the year's end.
  if (month <= 2) {
    year--;
    month += 12;
  }
  constexpr int64_t KEY = 100;
  const bool gregorian = (int64_t(year) * KEY + month) * KEY + day >= (1582 * KEY + 10) * KEY + 15;
  // 694024 makes 30 December 1899 serial 0: 397 + 693609 + 30 - 694024 is 12, and the Gregorian
  // term below takes those 12 off.
  double days = std::trunc(30.6001 * (month + 1)) + std::trunc(365.25 * year) + day - 694024;
  if (gregorian) {
    const double a = std::trunc(year / 100.0);
    days += 2 - a + std::trunc(a / 4);
  }
  *serial = days + hour / 24.0 + minute / 1440.0 + second / 86400.0;
}

int DateWeekday(int year, int month, int day) {
  double serial;
  DateFromParts(&serial, year, month, day, 0, 0, 0);
  // Serial 0 was a Saturday: (0 + 5) % 7 + 1 is 6.
  int weekday = int((int64_t(std::trunc(serial)) + 5) % 7) + 1;
  // A negative serial can leave a negative remainder: -6 gives -1 + 1 = 0, which becomes 7, a
  // Sunday.
  if (weekday < 1) weekday += 7;
  return weekday;
}

int IntlFormatDateTime(const IntlSettings& display, const IntlSettings& tokens, const char* format,
                       char* out, int size, double serial) {
  IntlReader r{display, tokens, IntlOutOver(out, size), nullptr, ""};
  DateReader d{r, 0, 0, 0, 0, 0, 0, false};
  if (!DateToParts(serial, &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second)) return 0;
  d.afternoon = d.hour >= 12;
  // The hour may stand before its marker in the format, so the marker is sought before anything is
  // read. Hour 0 then shows as 12 and 13 as 1.
  if (HasAmPm(tokens, format)) {
    if (d.hour > 11) d.hour -= 12;
    if (d.hour == 0) d.hour = 12;
  }
  if (!IntlReaderOpen(r, format)) return 0;
  const bool understood = IntlReadAll(
      r, [&] { return IntlTakeLiteral(r); }, [&] { return TakeYear(d); },
      [&] { return TakeNamed(d, MONTH); }, [&] { return TakeNamed(d, DAY); },
      [&] { return TakeSeparator(r, tokens.timeSeparator, display.timeSeparator); },
      [&] { return TakeTime(d, HOUR); }, [&] { return TakeTime(d, MINUTE); },
      [&] { return TakeTime(d, SECOND); },
      [&] { return TakeSeparator(r, tokens.dateSeparator, display.dateSeparator); },
      [&] { return TakeAmPm(d); }, [&] { return IntlTakeQuoted(r, false); });
  IntlReaderClose(r);
  return understood ? 1 : 0;
}
