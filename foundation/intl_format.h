// Values shown the user's way: format texts written in the program's own token language (the
// token record) read and filled with a value, or re-spelled, in the user's conventions (the
// display record): texts, measurements in one or two units, and decimal numbers with groups,
// fractions, scales and scientific notation; the units' factors. Outputs are the caller's
// buffers of `size` bytes, never written past.
#pragma once
#include <cstdint>

#include "foundation/intl.h"

// The parse state of one format.
struct IntlFmtState {
  int32_t firstDone;
  int32_t noMoreNumbers;
  int32_t minusSeen;
  int32_t scientific;
  int32_t denominator;  // 0: none
  int32_t unreduced;
  int32_t firstUnit;
  int32_t firstIntDigits;
  int32_t firstFracDigits;
  int32_t grouping;
  int32_t firstPoint;
  int32_t secondUnit;
  int32_t secondIntDigits;
  int32_t secondFracDigits;
  int32_t fractionSeen;
  int32_t secondPoint;
};

inline constexpr int INTL_UNIT_INCHES = 0x1083;

// Units per inch (per degree for angles) of a unit code; 1 for a code it does not know.
double UnitPerInch(int unit);

// Each fills `out` (emptied first) from the format. With a value (not null) the value is
// written; without, the format itself in the user's spelling. 1 when the whole format was
// understood; 0 otherwise (an unknown token or one in a wrong place, a value that is not a
// finite number, no memory for the work), the output then holding what was written before.
int IntlFormatString(const IntlSettings& display, const IntlSettings& tokens, const char* format,
                     char* out, int size, const char* text);
// The value in inches (degrees for angles); `*unit` gets the second unit when the format has
// two, else the first, else INTL_UNIT_INCHES. Unit names are written only `withNames`.
int IntlFormatMeasure(const IntlSettings& display, const IntlSettings& tokens, const char* format,
                      char* out, int size, const double* value, int* unit, int withNames);
int IntlFormatDecimal(const IntlSettings& display, const IntlSettings& tokens, const char* format,
                      char* out, int size, const double* value);

// The three tables of unit names (long, short and typed, 20 bytes each), loaded from the
// resource strings at user-interface start-up; slot 0 is empty.
inline constexpr int UNIT_NAME_TABLE_SLOTS = 14;
void UnitLoadNames();
const char* UnitLoadedName(int table, int slot);
