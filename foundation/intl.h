// International settings: the separators, words and pictures with which numbers, dates and
// times are shown, in two records of one layout (the defaults from the resource strings and the
// settings in effect, read from the system profile's international section), a list of
// registered format texts by atom, digit grouping, and the far-east text tests (the program's
// text is UTF-8, so there are no double-byte characters). GUI thread only.
#pragma once
#include <cstdint>

#include "foundation/memory/mem_block.h"
#include "platform/base/types.h"

inline constexpr int INTL_TEXT = 20;
inline constexpr int INTL_SHORT = 5;
inline constexpr int INTL_PICTURE = 80;

// Text slots, zero-terminated in their widths, then three integers. The slots' meaning beyond
// the ones named is that of the formatters that read them.
struct IntlSettings {
  char currency[INTL_TEXT];        // text 0
  char separators[3][INTL_SHORT];  // thousands, decimal, list (1 to 3)
  char dateSeparator[INTL_TEXT];   // text 4
  char timeSeparator[INTL_TEXT];   // text 5
  char texts6[4][INTL_TEXT];       // texts 6 to 9
  char short10[INTL_SHORT];        // short text 10
  char shorts11[9][INTL_SHORT];    // short texts 11 to 19 (17 to 19: hour, minute, second)
  char texts20[4][INTL_TEXT];      // texts 20 to 23 (20: the morning/afternoon piece)
  char morning[INTL_TEXT];         // text 24
  char afternoon[INTL_TEXT];       // text 25
  char datePicture[INTL_TEXT];     // text 26
  char pictureA[INTL_PICTURE];     // the time picture
  char pictureB[INTL_PICTURE];     // the date picture
  char shorts27[3][INTL_SHORT];    // short texts 27 to 29
  char texts30[26][INTL_TEXT];     // texts 30 to 55
  char shorts56[2][INTL_SHORT];    // short texts 56 and 57
  char texts58[4][INTL_TEXT];      // texts 58 to 61
  int32_t dateOrder;               // 0 month-day-year, 2 year-month-day, else day-month-year
  int32_t integer2;
  int32_t hourLeadingZero;         // integer 3
};

inline constexpr UINT INTL_STR_SECTION = 20518;  // the profile's international section

// Reference counted: the first start starts the user-interface library (through the hook the
// window layer installs), then loads the defaults, the profile and the texts; 1 when all of
// that succeeded. The last shut-down stops the library.
int IntlStartup();
int IntlShutdown();
// The user-interface library's start and stop; null hooks start nothing.
using IntlUiProc = int (*)();
void IntlSetUiHooks(IntlUiProc start, IntlUiProc stop);
IntlSettings* IntlGetSettings();
IntlSettings* IntlGetDefaults();

// Format lists: items keyed by the atom of a format text, each its text's length + 1 and its
// flags (bits 0-3 the kind: 1 text, 2 date and time, 3 measurement, 4 decimal number; bit 4 the
// flag given, which a measurement takes as showing unit names).
MemBlock* IntlFormatsCreate();
int IntlFormatsDestroy(MemBlock* list);
// The text's atom, with an item added when the list has none for it; 0 when no atom could be
// made or the item not added.
ATOM IntlAddFormat(MemBlock* list, int kind, LPCSTR text, int flag);
// The kind of the atom's item; 1 when the list has none.
int IntlFormatKind(MemBlock* list, ATOM atom);

// The value shown through the atom's format into `out` (`size` bytes): a text value for kind 1,
// a double for the others (a day serial, inches or degrees, a number); null shows the format
// itself in the user's spelling. The length written; 0 when the format failed, is not in the
// list or is empty. `extra` is kept for the number and date kinds, which need nothing of it.
int IntlFormatByKind(MemBlock* list, const void* value, ATOM atom, LPSTR out, int size, int extra);
// The same for a double, which kind 1 shows in the program's one-value format.
int IntlFormatValue(MemBlock* list, double value, ATOM atom, LPSTR out, int size, int extra);

// The double in the program's one-value format, with the effective decimal separator, into
// `out` of `size` bytes; its length.
int IntlFormatDouble(LPSTR out, int size, double value);
// Replaces the first default decimal separator of the text (`size` bytes) by the effective
// one when they differ; the length, or 0 for a text longer than 256 characters.
int IntlLocalizeDecimal(LPSTR text, int size);
// Groups the integer part of a number text (before the decimal separator) by threes with the
// thousands separator, both as the profile's international section gives them; unchanged when
// there is no separator, the integer part has fewer than 4 digits or the grown text would not
// fit `size` bytes. Returns the text.
LPSTR IntlGroupDigits(LPSTR text, int size);

// Far-east text.
BOOL DbcsIsEnabled();
// On double-byte systems copies the noted far-east face (32 bytes at most) into `buffer`.
int DbcsCopyFontName(LPSTR buffer);
// The face of the far-east font that the font search found, kept here for DbcsCopyFontName.
void DbcsNoteFontName(LPCSTR face);
LPCSTR DbcsFontName();
BOOL DbcsNotShiftJis();
int DbcsFontHook();
int DbcsCharsetNotice(HFONT font);
