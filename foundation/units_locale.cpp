/*
 * Fills a local UnitLocale from the user's locale and publishes it only when every read succeeds,
 * so a failure leaves the shared state as it was.
 */
#include "foundation/units_locale.h"

#include <cstdio>
#include <cstring>

#include "foundation/units.h"
#include "platform/kernel/locale.h"

namespace {

UnitLocale g_locale;
int g_loaded = 0;

bool Read(DWORD type, char* out) {
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, type, out, UNIT_LOCALE_TEXT) > 0;
}

bool Load() {
  char zero[UNIT_LOCALE_TEXT];
  UnitLocale loc{};
  if (!Read(LOCALE_SLIST, loc.list) || !Read(LOCALE_SDECIMAL, loc.decimal) ||
      !Read(LOCALE_ILZERO, zero) || !Read(LOCALE_SNEGATIVESIGN, loc.negative)) {
    fputs("units: the locale's number separators cannot be read\n", stderr);
    return false;
  }
  loc.leadingZero = strcmp(zero, "1") == 0;
  strcpy(loc.positive, "+");
  g_locale = loc;
  return true;
}

}  // namespace

const UnitLocale& UnitLocaleState() { return g_locale; }

int UnitLocaleReady() {
  // A failed load is not remembered, so the next call tries again and repeats the message.
  if (!g_loaded && Load()) ++g_loaded;
  return g_loaded ? 1 : 0;
}
