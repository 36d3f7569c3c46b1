/*
 * Trims, counts and matches null-terminated text without allocating. The trimming pair edits the
 * caller's buffer and hands back null for null, the counters give 0 for null, and the token pair
 * needs valid pointers.
 */
#include "foundation/text_util.h"

#include <cstring>

#include "platform/base/codepage.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

LPSTR TextTrimLeft(LPSTR text) {
  if (!text) return text;
  size_t skip = 0;
  while (IsBlank(text[skip])) ++skip;
  // The + 1 moves the terminator along; memmove copes with the overlap.
  if (skip) memmove(text, text + skip, strlen(text + skip) + 1);
  return text;
}

LPSTR TextTrimRight(LPSTR text) {
  if (!text) return text;
  size_t n = strlen(text);
  while (n > 0 && IsBlank(text[n - 1])) text[--n] = 0;
  return text;
}

int TextCharCount(LPCSTR text) {
  int n = 0;
  for (LPCSTR p = text; p && *p; p = CharNextA(p)) ++n;
  return n;
}

int TextCountChar(LPCSTR text, char ch) {
  int n = 0;
  for (LPCSTR p = text; p && *p; ++p)
    if (*p == ch) ++n;
  return n;
}

bool TextStartsWith(LPCSTR text, LPCSTR token) {
  const size_t n = strlen(token);
  return n && strncmp(text, token, n) == 0;
}

LPCSTR TextSkip(LPCSTR text, LPCSTR token) {
  const size_t n = strlen(token), length = strlen(text);
  // Stops at the terminator: a 5-byte token on a 3-byte text gives its empty end.
  return text + (n < length ? n : length);
}
