// Locale answers from the C library's locale of the process environment: number punctuation
// and case-insensitive comparison. The program's code page is UTF-8 (65001).
#pragma once
#include "platform/base/types.h"

#define CP_UTF8 65001
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400

#define NORM_IGNORECASE 0x00000001
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

#define LOCALE_SLIST 0x0000000C
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_ILZERO 0x00000012
#define LOCALE_SNEGATIVESIGN 0x00000051

// 65001, unless a test set another code page.
UINT GetACP();
// A test hook: the code page GetACP answers from now on; 0 goes back to 65001.
void LocaleSetCodePage(UINT codePage);

// Byte order (UTF-8 order of code points); NORM_IGNORECASE folds ASCII letters. A length of
// -1 means up to the terminator. 0 on bad arguments.
int CompareStringA(LCID locale, DWORD flags, LPCSTR text1, int length1, LPCSTR text2,
                   int length2);

// The list separator, decimal sign, thousands separator, leading-zero flag ("1": 0.5 shows
// its zero) and negative sign. With `size` 0 returns the size needed; otherwise the
// characters copied with the terminator, or 0 (ERROR_INSUFFICIENT_BUFFER) when it does not fit.
int GetLocaleInfoA(LCID locale, DWORD type, LPSTR buffer, int size);
