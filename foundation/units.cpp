// Unit tables, conversion, limits, formatting and names.
#include "foundation/units.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/units_locale.h"
#include "platform/base/codepage.h"

namespace {

enum ConvertKind : char {
  CONV_NEVER,   // returned unchanged
  CONV_FACTOR,  // times the unit's factor
  CONV_PIXEL,   // through the resolution
  CONV_INCH,    // through the inch and the unit's ratio
  CONV_ZERO,    // always 0
};

// UnitFormatEx picks the formatter by this: a decimal number, a whole with its twelfths, or a
// number rounded to a whole.
enum FormatClass : char { FMT_DECIMAL, FMT_TWO_PART, FMT_WHOLE };

constexpr double INCH = UNIT_INTERNAL_PER_INCH;
// The point's 0.376065 mm over the 25.4 mm of an inch.
constexpr double DIDOT_INCHES = 0.376065 / 25.4;

// One row of UNITS, which is indexed by unit code, so the rows must keep the order of the codes.
// With CONV_FACTOR the factor counts internal units (10000 to the millimetre); with CONV_INCH it
// is a fraction of an inch (1/72 for the point). The steps run from small to large.
struct UnitInfo {
  ConvertKind convert;
  FormatClass format;
  double factor;  // internal units per unit, or the unit's ratio to the inch
  int decimals;
  double steps[3];
};

// clang-format off
constexpr UnitInfo UNITS[UNIT_CODES] = {
    {CONV_NEVER,  FMT_DECIMAL,  1,             2, {1, 1, 1}},             // 0 no unit
    {CONV_FACTOR, FMT_DECIMAL,  INCH,          3, {0.01, 0.1, 1}},        // 1 inch
    {CONV_FACTOR, FMT_DECIMAL,  10000,         2, {0.1, 1, 10}},          // 2 millimetre
    {CONV_FACTOR, FMT_TWO_PART, INCH / 6,      1, {1.0 / 12, 1, 6}},      // 3 picas, points
    {CONV_FACTOR, FMT_DECIMAL,  1e7,           4, {0.001, 0.01, 0.1}},    // 4 metre
    {CONV_FACTOR, FMT_DECIMAL,  1e5,           3, {0.01, 0.1, 1}},        // 5 centimetre
    {CONV_PIXEL,  FMT_WHOLE,    1,             0, {1, 10, 100}},          // 6 pixel
    {CONV_FACTOR, FMT_DECIMAL,  INCH * 12,     4, {0.01, 0.1, 1}},        // 7 foot
    {CONV_FACTOR, FMT_DECIMAL,  INCH * 36,     4, {0.01, 0.1, 1}},        // 8 yard
    {CONV_FACTOR, FMT_DECIMAL,  10,            1, {1, 10, 100}},          // 9 micrometre
    {CONV_FACTOR, FMT_DECIMAL,  1e10,          7, {1e-6, 1e-5, 1e-4}},    // 10 kilometre
    {CONV_NEVER,  FMT_DECIMAL,  1,             1, {1, 5, 10}},            // 11 percent
    {CONV_FACTOR, FMT_TWO_PART, INCH * 12 * DIDOT_INCHES, 1, {1.0 / 12, 1, 6}},  // 12 ciceros
    {CONV_FACTOR, FMT_DECIMAL,  1e6,           3, {0.01, 0.1, 1}},        // 13 decimetre
    {CONV_INCH,   FMT_DECIMAL,  1.0 / 72,      2, {0.1, 1, 10}},          // 14 point
    {CONV_INCH,   FMT_DECIMAL,  DIDOT_INCHES,  2, {0.1, 1, 10}},          // 15 didot point
    {CONV_FACTOR, FMT_DECIMAL,  INCH / 1440,   1, {1, 10, 100}},          // 16 twip
    {CONV_NEVER,  FMT_WHOLE,    1,             0, {1, 10, 100}},          // 17 count
    {CONV_INCH,   FMT_DECIMAL,  DIDOT_INCHES,  2, {0.1, 1, 10}},          // 18 didot point
    {CONV_INCH,   FMT_DECIMAL,  1.0 / 6,       3, {0.01, 0.1, 1}},        // 19 pica
    {CONV_INCH,   FMT_DECIMAL,  12 * DIDOT_INCHES, 3, {0.01, 0.1, 1}},    // 20 cicero
    {CONV_ZERO,   FMT_DECIMAL,  1,             2, {1, 1, 1}},             // 21
    {CONV_NEVER,  FMT_DECIMAL,  1,             2, {1, 10, 100}},          // 22 number
    {CONV_NEVER,  FMT_WHOLE,    1,             0, {1, 10, 100}},          // 23 whole number
};

// Field limits of units 1 to 16: maximum, minimum (unit 6 takes the caller's maximum).
constexpr double LIMITS[17][2] = {
    {0, 0},          {10000, 0.005}, {254000, 0.0254}, {1600, 0.0001}, {140, 0.0001},
    {25400, 0.0025}, {0, 1},         {10000, 0.005},   {10000, 0.005}, {10000, 0.005},
    {10000, 0.005},  {0, 0},         {1775, 0.0001},   {150, 0.0001},  {10000.0 / 14, 0.005 / 14},
    {1000, 0.0005},  {10000, 0.005},
};
// clang-format on

constexpr double MIN_RESOLUTION = 1.0;         // below it, pixels take 300 dots per inch
constexpr double WHOLE_NEGATIVE_BOUND = -0.5;  // whole values above it and below 0 print 0
constexpr double SMALLEST_MINIMUM = 1.0 / 50800000;
constexpr int MAX_DECIMALS = 15;  // a double holds no more

// No length goes with these lists, so the closing -1 is the only mark of their end.
constexpr int LIST_LENGTHS[] = {1, 2, 5, 3, 14, 6, -1};
constexpr int LIST_LENGTHS_NO_PIXELS[] = {1, 2, 5, 3, 14, -1};
constexpr int LIST_NUMBERS[] = {22, 23, -1};
constexpr int LIST_ALL[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, -1};

// Values and names have separate buffers, so a name survives the formatting of a value, but not
// the fetching of another name.
char g_result[UNIT_FORMAT_BYTES];
char g_name[UNIT_NAME_BYTES];

bool Valid(int unit) { return unit >= 0 && unit < UNIT_CODES; }

// Takes the caller's line, so that the report points at the function that refused the unit and not
// at this helper.
void ReportInvalidUnit(int line) { ReportError(REPORT_CODE_INVALID_ARG, __FILE__, line, "", 0); }

// The pixel size's factor: internal units to kilometres (unit 10).
double PixelFactor(double resolution) {
  // The negated comparison also sends NaN to the default. That default gives 11811024 / 1e10
  // pixels per internal unit, about 300 for the 254000 units of an inch.
  if (!(resolution > MIN_RESOLUTION)) resolution = UNIT_DEFAULT_RESOLUTION;
  return resolution / UNITS[UNIT_KILOMETRE].factor;
}

// Appends `text` to the buffer of UNIT_FORMAT_BYTES at `at`; returns the new end.
char* Put(char* buffer, char* at, const char* text) {
  size_t room = size_t(buffer + UNIT_FORMAT_BYTES - at);
  int n = snprintf(at, room, "%s", text);
  // snprintf answers the length it wanted to write, so after a cut the new end is the terminator's
  // place. At least one byte of room therefore remains for the next call.
  return at + (n < 0 ? 0 : size_t(n) < room ? size_t(n) : room - 1);
}

// Pads with zeros on the left up to `digits`: a fraction of 5 at 2 decimals becomes 05, without
// which 1.05 would read 1.5. The formatters pass whole values, so nothing is rounded here.
char* PutNumber(char* buffer, char* at, double value, int digits) {
  char text[UNIT_FORMAT_BYTES];
  snprintf(text, sizeof text, "%0*.0f", digits, value);
  return Put(buffer, at, text);
}

}  // namespace

// 1 inch gives 254000, and so do 72 points through 72 * (1/72) * 254000. Invalid units and unit 21
// give 0. The resolution matters for pixels only.
double UnitToInternal(int unit, double resolution, double value) {
  if (!Valid(unit)) return 0;
  const UnitInfo& u = UNITS[unit];
  switch (u.convert) {
    case CONV_NEVER:
      return value;
    case CONV_FACTOR:
      return value * u.factor;
    case CONV_PIXEL:
      return value / PixelFactor(resolution);
    case CONV_INCH:
      return value * u.factor * INCH;
    default:
      return 0;
  }
}

double UnitFromInternal(int unit, double resolution, double value) {
  if (!Valid(unit)) return 0;
  const UnitInfo& u = UNITS[unit];
  switch (u.convert) {
    case CONV_NEVER:
      return value;
    case CONV_FACTOR:
      return value * (1.0 / u.factor);
    case CONV_PIXEL:
      return value * PixelFactor(resolution);
    case CONV_INCH:
      return value * (1.0 / INCH) * (1.0 / u.factor);
    default:
      return 0;
  }
}

// Goes through the internal unit: 25.4 mm become 254000 and then 1 inch. When either side is a
// unit that is never converted, the value comes back as it is, whatever the other side is.
double UnitConvert(int toUnit, int fromUnit, double resolution, double value) {
  auto never = [](int u) { return Valid(u) && UNITS[u].convert == CONV_NEVER; };
  if (never(toUnit) || never(fromUnit)) return value;
  return UnitFromInternal(toUnit, resolution, UnitToInternal(fromUnit, resolution, value));
}

double UnitConvertInverse(int toUnit, int fromUnit, double value) {
  // Also keeps the division below from meeting a zero. For 300 per inch to per kilometre, 1/300
  // inch is converted and the result inverted, about 11811024.
  if (std::trunc(value) == 0) return 0;
  return 1.0 / UnitConvert(toUnit, fromUnit, 0, 1.0 / value);
}

// Index 0 is the smallest step and 2 the largest; a `positive` of 0 turns the sign. For picas,
// index 0 is 1/12, one point.
double UnitGetFactor(int unit, int index, int positive) {
  if (!Valid(unit) || index < 0 || index > 2) return 0;
  double f = UNITS[unit].steps[index];
  return positive ? f : -f;
}

// The step is added in the shown unit, not the internal one. 100000 in millimetres is 10; index 1,
// count 2 and step 1 make it 12, stored as 120000.
void UnitStepValue(int unit, double* valueRef, int index, int count, int positive,
                   double resolution, double step) {
  double v = UnitFromInternal(unit, resolution, *valueRef);
  v += UnitGetFactor(unit, index, positive) * count * step;
  *valueRef = UnitToInternal(unit, resolution, v);
}

void UnitGetLimits(int unit, double* maxOut, double* minOut, double pixelMax) {
  // LIMITS has rows for codes up to 16 only, and percent has no limits in it. On this path *minOut
  // is not written.
  if (unit < 1 || unit > 16 || unit == UNIT_PERCENT) {
    ReportInvalidUnit(__LINE__);
    *maxOut = -99;
    return;
  }
  *maxOut = unit == UNIT_PIXEL ? pixelMax : LIMITS[unit][0];
  double minimum = LIMITS[unit][1];
  if (minimum > 0 && minimum < SMALLEST_MINIMUM) minimum = SMALLEST_MINIMUM;
  *minOut = minimum;
}

int UnitDefaultDecimals(int unit) { return Valid(unit) ? UNITS[unit].decimals : 0; }

void UnitFormatNumber(LPSTR buffer, double value, int decimals, int trim) {
  const UnitLocale& loc = UnitLocaleState();
  bool negative = value < 0;
  double magnitude = std::fabs(value);
  char* at = buffer;
  *at = 0;
  // Without decimals the value is cut, not rounded: 2.7 gives 2. A caller that wants rounding does
  // it first, as the FMT_WHOLE case does.
  if (decimals <= 0) {
    double whole = std::floor(magnitude);
    if (negative && whole != 0) at = Put(buffer, at, loc.negative);
    PutNumber(buffer, at, whole, 0);
    return;
  }
  if (decimals > MAX_DECIMALS) decimals = MAX_DECIMALS;
  double p = std::pow(10.0, decimals);
  // Half of the last place is added so that cutting rounds: 1.999 at 2 decimals becomes 2.004 and
  // prints 2.00.
  magnitude += 0.5 / p;
  double whole = std::floor(magnitude);
  double fraction = std::floor((magnitude - whole) * p);
  if (fraction >= p) {  // rounding reached the next whole
    whole += 1;
    fraction = 0;
  }
  if (trim) {
    // `decimals` shrinks with the fraction so that its leading zeros stay right: 50 at 2 places
    // becomes 5 at 1. A fraction of 0 still prints one place, as in 2.0.
    while (fraction > 0 && std::fmod(fraction, 10) == 0) {
      fraction /= 10;
      --decimals;
    }
    if (fraction == 0 || decimals < 0) decimals = 1;
  }
  // The sign depends on the rounded digits, so a value that rounds to zero has none.
  if (negative && (whole != 0 || fraction != 0)) at = Put(buffer, at, loc.negative);
  if (whole != 0 || loc.leadingZero) at = PutNumber(buffer, at, whole, 0);
  at = Put(buffer, at, loc.decimal);
  PutNumber(buffer, at, fraction, decimals);
}

// Splits the value into wholes and twelfths: 2.5 gives 2, the list separator and 6.0.
void UnitFormatTwoPart(LPSTR buffer, double value, int decimals) {
  const UnitLocale& loc = UnitLocaleState();
  double magnitude = std::fabs(value);
  double whole = std::floor(magnitude);
  double sub = (magnitude - whole) * UNIT_TWO_PART_K;
  // Close to a full twelve the whole is raised, or the second part could print as 12.0. 1.999 has
  // a second part of 11.988, which at 1 decimal becomes 2 and 0.0.
  if (UNIT_TWO_PART_K - sub < std::pow(10.0, -decimals)) {
    sub = 0;
    whole += 1;
  }
  char* at = buffer;
  *at = 0;
  if (value < 0 && (whole != 0 || sub != 0)) at = Put(buffer, at, loc.negative);
  at = PutNumber(buffer, at, whole, 0);
  at = Put(buffer, at, loc.list);
  // UnitFormatNumber writes from the start of its buffer, so the second part is built apart and
  // then appended.
  char subText[UNIT_FORMAT_BYTES];
  UnitFormatNumber(subText, sub, decimals, 0);
  Put(buffer, at, subText);
}

LPSTR UnitFormatEx(double value, int unit, double resolution, int decimals, int trim) {
  if (!UnitLocaleReady()) return nullptr;
  if (!Valid(unit)) {
    ReportInvalidUnit(__LINE__);
    return g_result;
  }
  // The default is filled in before 10000 turns into 0; the other way round, a request for no
  // decimals would get the default.
  if (decimals == 0) decimals = UNITS[unit].decimals;
  if (decimals == UNIT_DECIMALS_NONE) decimals = 0;
  value = UnitFromInternal(unit, resolution, value);
  switch (UNITS[unit].format) {
    case FMT_DECIMAL:
      // A negative value smaller than one last place becomes 0 before rounding: at 2 decimals
      // -0.006 shows 0.00, while 0.006 shows 0.01.
      if (value < 0 && -value < std::pow(10.0, -decimals)) value = 0;
      UnitFormatNumber(g_result, value, decimals, trim);
      break;
    case FMT_TWO_PART:
      UnitFormatTwoPart(g_result, value, decimals);
      break;
    case FMT_WHOLE:
      if (value < 0 && value > WHOLE_NEGATIVE_BOUND) value = 0;
      // Halves go up: 2.5 gives 3 and -2.5 gives -2.
      UnitFormatNumber(g_result, std::floor(value + 0.5), 0, 0);
      break;
  }
  return g_result;
}

LPSTR UnitFormat(double value, int unit, double resolution, int decimals) {
  return UnitFormatEx(value, unit, resolution, decimals, 0);
}

LPSTR UnitFormatDefault(double value, int unit, double resolution) {
  return UnitFormatEx(value, unit, resolution, 0, 0);
}

LPSTR UnitGetName(int unit, int flags) {
  g_name[0] = 0;
  int variant = UnitNameVariant(flags);
  if (unit < 0 || unit > 16 || variant == 0) return g_name;
  // Three strings in a row belong to each unit: long, short, suffix. The short name of millimetre
  // is 20854 + 3 * 2 + 1 = 20861. The parser reads the suffixes by the same layout.
  int offset = variant == UNIT_NAME_LONG ? 0 : variant == UNIT_NAME_SHORT ? 1 : 2;
  const char* name = ResLoadString(UNIT_STR_NAMES + UINT(3 * unit + offset));
  // A comma reads as the locale's list separator, as in a typed two-part value.
  char shown[2 * RES_STRING_MAX];
  // Only the first comma is replaced; without a readable locale the name keeps it.
  const char* comma = strchr(name, ',');
  if (comma && UnitLocaleReady()) {
    snprintf(shown, sizeof shown, "%.*s%s%s", int(comma - name), name, UnitLocaleState().list,
             comma + 1);
    name = shown;
  }
  lstrcpynA(g_name, name, UNIT_NAME_BYTES);
  return g_name;
}

// Unlike UnitGetName, this leaves a comma in the name as it is and does not touch g_name. The
// result counts the text after any cut to `size`.
int UnitCopyName(int unit, LPSTR buffer, int size) {
  const char* name = unit >= 0 && unit <= 16 ? ResLoadString(UNIT_STR_NAMES + UINT(3 * unit)) : "";
  lstrcpynA(buffer, name, size);
  return int(strlen(buffer)) + 1;
}

const int* UnitGetList(uintptr_t flags) {
  // Flag bits are tested from the lowest, so 3 gives the same list as 1. From 16 on the value is
  // taken as an address and returned unchecked.
  if (flags < 16) {
    if (flags & 1) return LIST_LENGTHS;
    if (flags & 2) return LIST_LENGTHS_NO_PIXELS;
    if (flags & 4) return LIST_NUMBERS;
    if (flags & 8) return LIST_ALL;
  }
  return reinterpret_cast<const int*>(flags);
}

// The first kind found wins. These bits do not overlap the name variant bits, so one value can
// carry both.
int UnitListKind(int flags) {
  if (flags & UNIT_LIST_COMBO) return UNIT_LIST_COMBO;
  if (flags & UNIT_LIST_LISTBOX) return UNIT_LIST_LISTBOX;
  if (flags & UNIT_LIST_STATIC) return UNIT_LIST_STATIC;
  return 0;
}

int UnitNameVariant(int flags) {
  if (flags & UNIT_NAME_LONG) return UNIT_NAME_LONG;
  if (flags & UNIT_NAME_SUFFIX) return UNIT_NAME_SUFFIX;
  if (flags & UNIT_NAME_SHORT) return UNIT_NAME_SHORT;
  return 0;
}

// Two-part units are excluded because their separator is the list separator. UnitGetSeparator
// relies on this: at most one of its two copies runs.
BOOL UnitTakesDecimal(int unit) {
  if (unit < 0 || unit > 22) return FALSE;
  return unit != 3 && unit != 6 && unit != 12 && (unit < 17 || unit > 21);
}

BOOL UnitIsTwoPart(int unit) { return unit == UNIT_PICA || unit == UNIT_CICERO; }

int UnitGetSeparator(int unit, LPSTR buffer) {
  buffer[0] = 0;
  if (!UnitLocaleReady()) return 0;
  if (UnitTakesDecimal(unit)) lstrcpynA(buffer, UnitLocaleState().decimal, UNIT_LOCALE_TEXT);
  if (UnitIsTwoPart(unit)) lstrcpynA(buffer, UnitLocaleState().list, UNIT_LOCALE_TEXT);
  return int(strlen(buffer));
}
