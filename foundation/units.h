// Units and value formatting. Lengths are kept in one internal unit (254000 to the inch) and
// shown and typed in a unit of the user's choice; resolutions are dots per 1000 metres (300 dots
// per inch is 11811024). Values are formatted and parsed with the locale's separators. The
// formatters and UnitGetName answer static buffers that the next call overwrites: a caller that
// keeps a result copies it. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// Unit codes 0 to 23; 24 and above are invalid.
enum : int {
  UNIT_NONE = 0,
  UNIT_INCH = 1,
  UNIT_MILLIMETRE = 2,
  UNIT_PICA = 3,  // picas and points
  UNIT_METRE = 4,
  UNIT_CENTIMETRE = 5,
  UNIT_PIXEL = 6,
  UNIT_FOOT = 7,
  UNIT_YARD = 8,
  UNIT_MICROMETRE = 9,
  UNIT_KILOMETRE = 10,
  UNIT_PERCENT = 11,  // never converted
  UNIT_CICERO = 12,   // ciceros and didot points
  UNIT_DECIMETRE = 13,
  UNIT_POINT = 14,
  UNIT_DIDOT = 15,
  UNIT_TWIP = 16,
  UNIT_COUNT_WHOLE = 17,  // a whole number, never converted
  UNIT_DIDOT_B = 18,
  UNIT_PICA_WHOLE = 19,
  UNIT_CICERO_WHOLE = 20,
  UNIT_ZERO = 21,         // converts to 0
  UNIT_PLAIN = 22,        // a number, never converted
  UNIT_PLAIN_WHOLE = 23,  // a whole number, never converted
  UNIT_CODES = 24,
};

inline constexpr double UNIT_INTERNAL_PER_INCH = 254000.0;
inline constexpr double UNIT_DEFAULT_RESOLUTION = 11811024.0;  // 300 dots per inch
inline constexpr int UNIT_TWO_PART_K = 12;  // sub-parts in one whole of units 3 and 12
inline constexpr int UNIT_DECIMALS_NONE = 10000;
inline constexpr UINT UNIT_STR_NAMES = 20854;  // + 3 x unit + variant, units 0 to 16
inline constexpr int UNIT_NAME_BYTES = 20;

// Name variant flags, tested in this order: 1 the long name, 4 the typed suffix, 2 the short.
inline constexpr int UNIT_NAME_LONG = 1;
inline constexpr int UNIT_NAME_SHORT = 2;
inline constexpr int UNIT_NAME_SUFFIX = 4;
// List control flags.
inline constexpr int UNIT_LIST_COMBO = 8;
inline constexpr int UNIT_LIST_LISTBOX = 0x10;
inline constexpr int UNIT_LIST_STATIC = 0x20;

// Conversion.
double UnitToInternal(int unit, double resolution, double value);
double UnitFromInternal(int unit, double resolution, double value);
double UnitConvert(int toUnit, int fromUnit, double resolution, double value);
// A per-length quantity (a resolution) from one unit to another; 0 when it truncates to 0.
double UnitConvertInverse(int toUnit, int fromUnit, double value);
double UnitGetFactor(int unit, int index, int positive);
void UnitStepValue(int unit, double* valueRef, int index, int count, int positive,
                   double resolution, double step);
// The largest and smallest value a field in the unit takes; an invalid unit reports code 5002
// and gives -99 as the maximum.
void UnitGetLimits(int unit, double* maxOut, double* minOut, double pixelMax);
int UnitDefaultDecimals(int unit);

// Formatting of an internal value in a unit: decimals 0 is the unit's default, 10000 none.
// Null when the locale cannot be read.
LPSTR UnitFormat(double value, int unit, double resolution, int decimals);
LPSTR UnitFormatEx(double value, int unit, double resolution, int decimals, int trim);
LPSTR UnitFormatDefault(double value, int unit, double resolution);
// The two formatters behind them; `buffer` holds at least UNIT_FORMAT_BYTES.
inline constexpr int UNIT_FORMAT_BYTES = 400;
void UnitFormatNumber(LPSTR buffer, double value, int decimals, int trim);
void UnitFormatTwoPart(LPSTR buffer, double value, int decimals);

// Parses a value of the unit, with an optional unit suffix that converts it; 1 and the value in
// *out (when given), or 0 with *out untouched.
int UnitParse(LPCSTR text, int unit, double* out);
// The unit whose suffix is `suffix` (short names of units 1 to 16, then "'" for feet and '"'
// for inches), or -1.
int UnitMatchSuffix(LPCSTR suffix);
// The separator that values of the unit may hold, into `buffer` (5 bytes); its length.
int UnitGetSeparator(int unit, LPSTR buffer);
BOOL UnitTakesDecimal(int unit);
BOOL UnitIsTwoPart(int unit);

// Names and unit lists.
LPSTR UnitGetName(int unit, int flags);
// The long name into `buffer` of `size` bytes; its length + 1.
int UnitCopyName(int unit, LPSTR buffer, int size);
// The built-in list (flag bits 1, 2, 4, 8 of a value below 16), or the caller's own list, whose
// address is the value; lists end with -1. Null for 0.
const int* UnitGetList(uintptr_t flags);
int UnitListKind(int flags);
int UnitNameVariant(int flags);

// Loads the locale's separators once; 1 when they are there.
int UnitLocaleReady();
