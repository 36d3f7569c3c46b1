// The system profile's international section as the program's locale answers it: the
// separators, the currency symbol, the morning and afternoon texts, the date order and the
// clock form, under the keys that section has always used.
#pragma once
#include <string>
#include <vector>

inline constexpr const char* PROFILE_INTL_SECTION = "intl";

// The keys answered: sDecimal, sThousand, sList and iLZero (1 when 0.5 shows its zero) as
// GetLocaleInfoA gives them; sCurrency, sDate, sTime, s1159, s2359, iDate (0 month-day-year,
// 1 day-month-year, 2 year-month-day), iTime (1 for a 24-hour clock) and iTLZero (1 when hours
// have a leading zero) from the locale's formats.
const std::vector<std::string>& ProfileIntlKeys();
// The locale's value for the key (matched without regard to case); false for another key or
// while the answers are switched off.
bool ProfileIntlValue(const char* key, std::string& value);
// Switches the locale's answers off (tests of a profile without an international section) or
// on again.
void ProfileSetLocaleAnswers(bool on);
