// The locale state of the unit formatter and parser: separators and signs read once from the
// user's locale.
#pragma once

inline constexpr int UNIT_LOCALE_TEXT = 5;  // 4 bytes and the terminator

struct UnitLocale {
  char list[UNIT_LOCALE_TEXT];
  char decimal[UNIT_LOCALE_TEXT];
  char negative[UNIT_LOCALE_TEXT];
  char positive[UNIT_LOCALE_TEXT];
  bool leadingZero;  // 0.5 shows its 0
};

// The state; valid once UnitLocaleReady() answered 1.
const UnitLocale& UnitLocaleState();
