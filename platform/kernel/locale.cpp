/*
 * Answers locale questions from two sources: number punctuation is read once from the
 * environment's C locale and kept for the life of the process, and the other answers are fixed
 * here or follow from it. Comparison works on bytes and consults no locale, and the LCID arguments
 * are ignored. The code page is a single atomic value, so it needs no lock.
 */
#include "platform/kernel/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/lasterror.h"

namespace {

// The number punctuation of the environment's locale.
struct Numbers {
  std::string decimal = ".";
  std::string thousands;
};

const Numbers& EnvironmentNumbers() {
  static const Numbers numbers = [] {
    // The static's initializer runs once even when several threads call, so a later change of the
    // environment goes unseen.
    Numbers n;
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", (locale_t)0);
    if (!loc) loc = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    if (loc) {
      const char* radix = nl_langinfo_l(RADIXCHAR, loc);
      const char* sep = nl_langinfo_l(THOUSEP, loc);
      if (radix && *radix) n.decimal = radix;
      if (sep) n.thousands = sep;
      freelocale(loc);
    }
    return n;
  }();
  return numbers;
}

char Fold(char c, bool ignoreCase) { return ignoreCase ? CharFoldCase(c) : c; }

std::atomic<UINT> g_codePage = 0;

}  // namespace

UINT GetACP() {
  const UINT cp = g_codePage;
  return cp ? cp : CP_UTF8;
}

void LocaleSetCodePage(UINT codePage) { g_codePage = codePage; }

int CompareStringA(LCID, DWORD flags, LPCSTR text1, int length1, LPCSTR text2, int length2) {
  if (!text1 || !text2 || length1 < -1 || length2 < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n1 = length1 < 0 ? strlen(text1) : (size_t)length1;
  size_t n2 = length2 < 0 ? strlen(text2) : (size_t)length2;
  bool ignoreCase = flags & NORM_IGNORECASE;
  for (size_t i = 0; i < n1 && i < n2; i++) {
    // Unsigned bytes put a UTF-8 lead byte such as 0xC3 after 'z' (0x7A); as signed values they
    // could sort first.
    unsigned char a = (unsigned char)Fold(text1[i], ignoreCase);
    unsigned char b = (unsigned char)Fold(text2[i], ignoreCase);
    if (a != b) return a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  return n1 == n2 ? CSTR_EQUAL : n1 < n2 ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}

int GetLocaleInfoA(LCID, DWORD type, LPSTR buffer, int size) {
  const Numbers& numbers = EnvironmentNumbers();
  std::string value;
  switch (type) {
    case LOCALE_SDECIMAL: value = numbers.decimal; break;
    case LOCALE_STHOUSAND: value = numbers.thousands; break;
    // A decimal comma would clash with a comma between list items, so ';' separates them there.
    case LOCALE_SLIST: value = numbers.decimal == "," ? ";" : ","; break;
    case LOCALE_ILZERO: value = "1"; break;
    case LOCALE_SNEGATIVESIGN: value = "-"; break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  int needed = (int)value.size() + 1;
  if (size == 0) return needed;
  if (!buffer || size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(buffer, value.c_str(), (size_t)needed);
  return needed;
}
