// Small text helpers shared by the path, settings and format code: trimming in place, counting
// characters (UTF-8 sequences, not bytes) and reading tokens off the front of a text.
#pragma once
#include "platform/base/types.h"

// Remove leading or trailing blanks and tabs in place; return the text.
LPSTR TextTrimLeft(LPSTR text);
LPSTR TextTrimRight(LPSTR text);

int TextCharCount(LPCSTR text);

// Occurrences of the byte `ch` in the text.
int TextCountChar(LPCSTR text, char ch);

// Whether the text begins with the whole token; an empty token never does.
bool TextStartsWith(LPCSTR text, LPCSTR token);
// The text after as many bytes as the token is long.
LPCSTR TextSkip(LPCSTR text, LPCSTR token);
