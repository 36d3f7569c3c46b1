// Dates and times: day serials (whole days since 30 December 1899, the time of day as the
// fraction) split into calendar parts and made from them, the weekday, and date and time
// formats filled with a serial's parts in the user's conventions and names.
#pragma once

#include "foundation/intl.h"

// Fills `out` (`size` bytes, emptied first) from the format: 1 when the whole format was
// understood; 0 when it was not (the output then holding what was written before), for a serial
// that is not a number of days a calendar can show, or without memory for the work.
int IntlFormatDateTime(const IntlSettings& display, const IntlSettings& tokens, const char* format,
                       char* out, int size, double serial);

// Gregorian from 15 October 1582, Julian before; a time of 24:00 shows as 0:00. 1, or 0 for a
// serial outside the calendar's range (the parts then untouched).
int DateToParts(double serial, int* year, int* month, int* day, int* hour, int* minute,
                int* second);
// There is no year 0: year -1 is the one before year 1.
void DateFromParts(double* serial, int year, int month, int day, int hour, int minute,
                   int second);
// 1 Monday .. 7 Sunday.
int DateWeekday(int year, int month, int day);
