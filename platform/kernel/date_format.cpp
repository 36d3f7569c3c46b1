#include "platform/kernel/date_format.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <cstring>
#include <string>

#include "platform/base/lasterror.h"
#include "platform/kernel/sysinfo.h"

namespace {

// The locale's form of the time of day without its seconds: "%S" goes with the separator
// before it, and the forms that hold seconds are spelt out first.
std::string WithoutSeconds(std::string form) {
  for (const auto& [whole, parts] : {std::pair{"%T", "%H:%M:%S"}, std::pair{"%r", "%I:%M:%S %p"}})
    for (size_t at; (at = form.find(whole)) != std::string::npos;) form.replace(at, 2, parts);
  for (size_t at; (at = form.find("%S")) != std::string::npos;) {
    // The character before, unless it ends another directive.
    const bool separator = at > 0 && !(at >= 2 && form[at - 2] == '%');
    const size_t from = separator ? at - 1 : at;
    form.erase(from, at + 2 - from);
  }
  return form;
}

// The environment's time locale (the C locale when it names none) for one call.
class TimeLocale {
 public:
  TimeLocale() : loc_(newlocale(LC_TIME_MASK, "", (locale_t)0)) {
    if (!loc_) loc_ = newlocale(LC_TIME_MASK, "C", (locale_t)0);
  }
  ~TimeLocale() {
    if (loc_) freelocale(loc_);
  }
  TimeLocale(const TimeLocale&) = delete;
  TimeLocale& operator=(const TimeLocale&) = delete;

  // The locale's form of `item`, or `fallback`.
  std::string Form(nl_item item, const char* fallback) const {
    const char* f = loc_ ? nl_langinfo_l(item, loc_) : nullptr;
    return f && *f ? f : fallback;
  }

  // `form` applied to `when` (null: now) into `out`.
  int Format(const std::string& form, const SYSTEMTIME* when, LPCSTR format, LPSTR out,
             int size) const {
    if (format != nullptr || size < 0 || (size > 0 && out == nullptr)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    SYSTEMTIME now;
    if (when == nullptr) {
      GetLocalTime(&now);
      when = &now;
    }
    tm t = {};
    t.tm_year = when->wYear - 1900;
    t.tm_mon = when->wMonth - 1;
    t.tm_mday = when->wDay;
    t.tm_hour = when->wHour;
    t.tm_min = when->wMinute;
    t.tm_sec = when->wSecond;
    t.tm_isdst = -1;
    timegm(&t);  // the day of the week and of the year from the date
    char text[256];
    const size_t n = loc_ ? strftime_l(text, sizeof text, form.c_str(), &t, loc_) : 0;
    const int needed = int(n) + 1;
    if (size == 0) return needed;
    if (needed > size) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(out, text, n + 1);
    return needed;
  }

 private:
  locale_t loc_;
};

}  // namespace

int GetTimeFormatA(LCID, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR out,
                   int size) {
  const TimeLocale loc;
  std::string form = loc.Form(T_FMT, "%H:%M:%S");
  if (flags & TIME_NOSECONDS) form = WithoutSeconds(form);
  return loc.Format(form, time, format, out, size);
}

// The long date names the day of the week and the month in the locale's words; its order of
// day, month and year is fixed, as the C library gives the locale no long form.
int GetDateFormatA(LCID, DWORD flags, const SYSTEMTIME* date, LPCSTR format, LPSTR out,
                   int size) {
  const TimeLocale loc;
  const std::string form = (flags & DATE_LONGDATE) ? "%A, %-d %B %Y" : loc.Form(D_FMT, "%m/%d/%y");
  return loc.Format(form, date, format, out, size);
}
