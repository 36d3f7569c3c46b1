// Times and dates as text in the environment's locale (its LC_TIME): the time of day with or
// without seconds, and the short or long date.
#pragma once
#include "platform/base/types.h"

#define TIME_NOSECONDS 0x00000002
#define DATE_SHORTDATE 0x00000001
#define DATE_LONGDATE 0x00000002

// `time` (null: now, local) formatted by the locale; `format` must be null (the locale's own
// form). With `size` 0 returns the size needed; otherwise the characters copied with the
// terminator, or 0 (ERROR_INSUFFICIENT_BUFFER) when they do not fit.
int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR out,
                   int size);
int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR format, LPSTR out,
                   int size);
