// Texts of the program's code page (UTF-8) as arrays of 16-bit character codes and back: a
// character is one code (characters beyond U+FFFF two, a surrogate pair), and 0 ends the array.
#pragma once
#include "platform/base/types.h"

// One code per character of `text`, then a 0 code; a byte that starts no valid sequence gives
// U+FFFD. `codesOut` needs one code per byte of the text and one more. Null for a null
// argument, else `codesOut`.
WORD* DbcsToCodes(LPCSTR text, WORD* codesOut);
// The UTF-8 text of `count` codes (0: up to the 0 code) with a terminating zero, in `textOut`
// of `outBytes` bytes: a code takes up to three bytes (a surrogate pair four), and the text
// stops before the first character that does not fit. Null for a null argument or no room for
// the terminator, else `textOut`.
LPSTR DbcsFromCodes(const WORD* codes, LPSTR textOut, int count, int outBytes);
// The number of codes before the 0 code; 0 for null.
int DbcsCodesLen(const WORD* codes);
// Copies the codes and the 0 code; null for a null argument, else `codesOut`.
WORD* DbcsCodesCopy(WORD* codesOut, const WORD* codes);
