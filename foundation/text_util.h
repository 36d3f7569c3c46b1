// Small text helpers shared by the path and settings code: trimming in place and counting
// characters (UTF-8 sequences, not bytes).
#pragma once
#include "platform/base/types.h"

// Remove leading or trailing blanks and tabs in place; return the text.
LPSTR TextTrimLeft(LPSTR text);
LPSTR TextTrimRight(LPSTR text);

int TextCharCount(LPCSTR text);

// Occurrences of the byte `ch` in the text.
int TextCountChar(LPCSTR text, char ch);
