/*
 * Shows texts, measurements and decimal numbers through format texts or, when given no value, the
 * format itself in the user's spelling. With a number, the work takes two passes. The Take readers
 * first consume the tokens, gather digit counts, units and scales in a NumberReader, and write
 * literals and bare placeholders to the output. Once the whole format is understood,
 * RenderFraction and RenderNumber put the digits in place of the placeholders, since a later token
 * may still change the value. The last part keeps three tables of unit names, which are empty
 * until UnitLoadNames has run.
 */
#include "foundation/intl_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "foundation/intl_reader.h"
#include "foundation/res_string.h"
#include "foundation/text_util.h"
#include "platform/base/codepage.h"

namespace {

// The scales' factors: percent, per mille and thousandths.
constexpr double SCALE_A = 100, SCALE_B = 1000, SCALE_C = 0.001;
constexpr double FRACTION_ROUNDING = 0.5;
constexpr double REMAINDER_TOLERANCE = 1e-9;  // inches or degrees
// A trace above a half, so that a value lying just under the rounding edge also carries.
constexpr double CARRY_ROUNDING = 0.50001;
// 999999999 still fits an int32_t; a tenth digit might not.
constexpr int DENOMINATOR_DIGITS = 9;

// A unit token: its field among the unit names (an angle: -1 - the angle) and its code.
struct UnitToken {
  int field;
  // Bits 12 to 16 are the unit system, bits 4 to 11 the step within it, which for lengths rises as
  // the units get smaller, and the low four bits the spelling. 0x1041, 0x1042 and 0x1043 are all
  // feet, 0x1081 is inches.
  int code;
};

// In the order they are tried.
constexpr UnitToken UNIT_TOKENS[] = {
    {2, 0x1021},  {3, 0x1022},  {4, 0x1041},  {5, 0x1042},  {6, 0x1043},  {8, 0x1081},
    {9, 0x1082},  {10, 0x1083}, {18, 0x4081}, {0, 0x1011},  {1, 0x1012},  {19, 0x4082},
    {14, 0x4021}, {15, 0x4022}, {12, 0x4011}, {13, 0x4012}, {16, 0x4041}, {17, 0x4042},
    {20, 0x2012}, {21, 0x2011}, {22, 0x2022}, {23, 0x2021}, {24, 0x8011}, {25, 0x8021},
    {-1, 0x10011}, {-2, 0x10021}, {-3, 0x10041},
};

// The third spellings of feet and inches show their value texts, in the field after them.
constexpr int FEET_3 = 6, INCHES_3 = 10;

// Matching a token passes `valueText` false. Only the display of a value asks for the other text,
// in field 7 or 11, which no entry of UNIT_TOKENS names. The angle fields -1, -2 and -3 become 0,
// 1 and 2.
const char* UnitText(const IntlSettings& r, const UnitToken& u, bool valueText) {
  if (u.field < 0) return IntlAngleName(r, -1 - u.field);
  const bool third = u.field == FEET_3 || u.field == INCHES_3;
  return IntlUnitName(r, third && valueText ? u.field + 1 : u.field);
}

int UnitSystem(int code) { return code & 0x1F000; }
int UnitStep(int code) { return (code >> 4) & 0xFF; }

// One reading of a number format (kinds 3 and 4).
struct NumberReader {
  IntlReader& r;
  // True when no value was given: the readers then write the format's pattern instead of
  // placeholders.
  bool translate;
  // Changes during reading: scales multiply it and TakeMinus drops its sign, so a decimal number
  // is rendered from here and not from the caller's value.
  double value;
  bool withNames;
  IntlFmtState st;
};

// A digit group: required integer and fraction digits, grouping, a decimal point.
struct DigitRun {
  // Required digits only; optional ones count towards the grouping check but not here.
  int32_t intDigits;
  int32_t fracDigits;
  bool grouping;
  bool point;
};

// Reads optional and required digits, group separators (where `separators`) and one decimal
// point. Not mine unless the front is a digit or the point.
IntlTake ReadDigits(IntlReader& r, bool separators, DigitRun* run) {
  const IntlSettings& t = r.tokens;
  if (!TextStartsWith(r.rest, IntlOptionalDigit(t)) &&
      !TextStartsWith(r.rest, IntlRequiredDigit(t)) && !TextStartsWith(r.rest, IntlPoint(t))) {
    return INTL_NOT_MINE;
  }
  bool required = false, separated = false;
  int sinceSeparator = 0;
  for (;;) {
    const bool optional = IntlTakeToken(r, IntlOptionalDigit(t));
    if (optional || IntlTakeToken(r, IntlRequiredDigit(t))) {
      // After a required digit an optional one is wrong, even beyond the decimal point.
      if (optional && required) return INTL_WRONG;
      if (!run->point) {
        // A separator takes three digits after it, no more.
        if (separated && sinceSeparator == 3) return INTL_WRONG;
        sinceSeparator++;
        if (!optional) run->intDigits++;
      } else if (!optional) {
        run->fracDigits++;
      }
      required = required || !optional;
    } else if (!run->point && IntlTakeToken(r, IntlGroup(t))) {
      // The second digit group of a format may have no separator, and a further separator must
      // follow exactly three digits.
      if (!separators || (separated && sinceSeparator != 3)) return INTL_WRONG;
      separated = run->grouping = true;
      sinceSeparator = 0;
    } else if (!run->point && IntlTakeToken(r, IntlPoint(t))) {
      if (separated && sinceSeparator != 3) return INTL_WRONG;
      run->point = true;
    } else {
      // Once the point is read, a separator or a second point also ends the run here, left
      // unconsumed.
      return INTL_TAKEN;
    }
  }
}

// The pattern of a digit group in the display record's digits.
void WriteDigitPattern(IntlOut& out, const IntlSettings& d, int intDigits, int fracDigits,
                       bool grouping) {
  const int c = intDigits > 0 ? intDigits : 1;
  // Up to three required digits need optional ones to fill the group: one required digit is
  // written as an optional digit, the separator, two optional digits and the required one.
  if (grouping && c <= 3) {
    IntlOutAppend(out, IntlOptionalDigit(d));
    IntlOutAppend(out, IntlGroup(d));
    for (int i = c; i < 3; i++) IntlOutAppend(out, IntlOptionalDigit(d));
  }
  for (int i = 0; i < c; i++) {
    IntlOutAppend(out, IntlRequiredDigit(d));
    const int position = c - i;
    // A separator goes where a multiple of three digits is still to come: after the first of 4,
    // after the first and fourth of 7.
    if (grouping && c > 3 && position > 1 && position % 3 == 1) IntlOutAppend(out, IntlGroup(d));
  }
  if (fracDigits) {
    IntlOutAppend(out, IntlPoint(d));
    for (int i = 0; i < fracDigits; i++) IntlOutAppend(out, IntlRequiredDigit(d));
  }
}

IntlTake TakeDigits(NumberReader& n) {
  if (n.st.noMoreNumbers) return INTL_NOT_MINE;
  const bool first = !n.st.firstDone;
  DigitRun run{};
  const IntlTake answer = ReadDigits(n.r, first, &run);
  if (answer != INTL_TAKEN) return answer;
  const IntlSettings& d = n.r.display;
  if (first) {
    n.st.firstDone = 1;
    n.st.firstIntDigits = run.intDigits;
    n.st.firstFracDigits = run.fracDigits;
    n.st.grouping = run.grouping;
    n.st.firstPoint = run.point;
    // A decimal point in the first group ends the numbers, so a second group can only follow a
    // whole one.
    n.st.noMoreNumbers = run.point;
  } else {
    n.st.secondIntDigits = run.intDigits;
    n.st.secondFracDigits = run.fracDigits;
    n.st.secondPoint = run.point;
    n.st.noMoreNumbers = 1;
  }
  if (n.translate) {
    WriteDigitPattern(n.r.out, d, run.intDigits, run.fracDigits, run.grouping);
  } else {
    // One placeholder stands for the whole group, whatever its length. The two groups use
    // different ones, so that RenderNumber can find each by its text.
    IntlOutAppend(n.r.out, first ? IntlOptionalDigit(d) : IntlRequiredDigit(d));
  }
  return INTL_TAKEN;
}

IntlTake TakeSymbol(NumberReader& n) {
  IntlReader& r = n.r;
  if (!IntlTakeToken(r, IntlSymbol(r.tokens))) return INTL_NOT_MINE;
  const size_t mark = r.out.length;
  char literal[RES_STRING_MAX];
  const bool quoted = IntlTakeQuoted(r, false, literal, sizeof literal) == INTL_TAKEN;
  if (!n.translate) return INTL_TAKEN;
  // Written again from the mark: the user's symbol inside the literal, or both around it.
  r.out.length = mark;
  // The terminator moves with the length, because ReplaceFirst searches the text up to its zero.
  r.out.text[mark] = 0;
  const char* symbol = IntlSymbol(r.display);
  if (quoted && TextStartsWith(literal, symbol)) {
    IntlOutAppend(r.out, literal);
    return INTL_TAKEN;
  }
  IntlOutAppend(r.out, symbol);
  IntlOutAppend(r.out, symbol);
  if (quoted) {
    IntlOutAppend(r.out, IntlQuote(r.display));
    IntlOutAppend(r.out, literal);
    IntlOutAppend(r.out, IntlQuote(r.display));
  }
  return INTL_TAKEN;
}

IntlTake TakeScale(NumberReader& n) {
  struct Scale {
    const char* (*text)(const IntlSettings&);
    double factor;  // 0: the exponent
  };
  static constexpr Scale SCALES[] = {
      {IntlScaleB, SCALE_B}, {IntlScaleA, SCALE_A}, {IntlExponent, 0}, {IntlScaleC, SCALE_C}};
  for (const Scale& s : SCALES) {
    if (!IntlTakeToken(n.r, s.text(n.r.tokens))) continue;
    if (s.factor == 0) {
      // TakeFraction refuses the opposite order, so an exponent and a fraction never meet in one
      // format.
      if (n.st.fractionSeen) return INTL_WRONG;
      n.st.scientific = 1;
    } else {
      // Works wherever the token stands, since no number is written until the format has been
      // read: 0.25 with the percent token is rendered as 25.
      n.value *= s.factor;
    }
    IntlOutAppend(n.r.out, s.text(n.r.display));
    return INTL_TAKEN;
  }
  return INTL_NOT_MINE;
}

IntlTake TakeMinus(NumberReader& n) {
  if (!IntlTakeToken(n.r, IntlMinus(n.r.tokens))) return INTL_NOT_MINE;
  if (n.st.minusSeen) return INTL_WRONG;
  n.st.minusSeen = 1;
  // The sign appears where the format has it, and only for a negative value. The value then turns
  // positive, or the number's own text would bring a second sign.
  if (n.translate || n.value < 0) IntlOutAppend(n.r.out, IntlMinus(n.r.display));
  if (!n.translate && n.value < 0) n.value = -n.value;
  return INTL_TAKEN;
}

IntlTake TakeFraction(NumberReader& n) {
  IntlReader& r = n.r;
  const char* bar = IntlFractionBar(r.tokens);
  if (!IntlTakeToken(r, bar)) return INTL_NOT_MINE;
  if (n.st.scientific || n.st.fractionSeen || !n.st.firstDone || n.st.firstPoint ||
      n.st.secondPoint) {
    return INTL_WRONG;
  }
  const bool doubled = IntlTakeToken(r, bar);
  const char* digits = r.rest;
  // Stays 0 when no digits follow the bar; RenderFraction then removes the bar.
  int32_t denominator = 0;
  for (; *r.rest >= '0' && *r.rest <= '9'; r.rest++) {
    if (r.rest - digits == DENOMINATOR_DIGITS) return INTL_WRONG;
    denominator = denominator * 10 + (*r.rest - '0');
  }
  n.st.fractionSeen = 1;
  n.st.denominator = denominator;
  n.st.unreduced = doubled;
  // With a value a doubled bar still writes one, as RenderFraction replaces only the first.
  IntlOutAppend(r.out, IntlFractionBar(r.display));
  if (n.translate) {
    if (doubled) IntlOutAppend(r.out, IntlFractionBar(r.display));
    IntlOutAppend(r.out, digits, size_t(r.rest - digits));
  }
  return INTL_TAKEN;
}

IntlTake TakeUnit(NumberReader& n) {
  // The first entry that matches the front wins, so the order of UNIT_TOKENS matters when one
  // unit's text begins another's.
  for (const UnitToken& u : UNIT_TOKENS) {
    if (!IntlTakeToken(n.r, UnitText(n.r.tokens, u, false))) continue;
    // A second unit must be of the same system with a higher step: feet, step 4, may be followed
    // by inches, step 8, but not by miles, step 1, or by centimetres. A third unit is wrong.
    if (!n.st.firstUnit) {
      n.st.firstUnit = u.code;
    } else if (!n.st.secondUnit && UnitSystem(u.code) == UnitSystem(n.st.firstUnit) &&
               UnitStep(u.code) > UnitStep(n.st.firstUnit)) {
      n.st.secondUnit = u.code;
    } else {
      return INTL_WRONG;
    }
    if (n.withNames) IntlOutAppend(n.r.out, UnitText(n.r.display, u, !n.translate));
    return INTL_TAKEN;
  }
  return INTL_NOT_MINE;
}

// Puts `with` in place of the first `what` of the output (nothing when there is none).
void ReplaceFirst(IntlOut& out, const char* what, const std::string& with) {
  const size_t n = strlen(what);
  const char* at = n ? strstr(out.text, what) : nullptr;
  if (!at) return;
  // Copied out first, since the appends below write over the buffer it lies in.
  const std::string after(at + n);
  out.length = size_t(at - out.text);
  out.text[out.length] = 0;
  IntlOutAppend(out, with.data(), with.size());
  IntlOutAppend(out, after.data(), after.size());
}

// The number's text, fixed or scientific, in the display record's digits and separators, put
// in place of the placeholder; false for a value that is not a finite number.
bool RenderNumber(IntlOut& out, const IntlSettings& d, const char* placeholder, double value,
                  int intDigits, int fracDigits, bool grouping, bool point, bool scientific) {
  // The callers check the value before reading, but a scale may have made it infinite since: 1e308
  // times 100 is beyond a double.
  if (!std::isfinite(value)) return false;
  int exponent = 0;
  // Each pass divides the value itself by a new power instead of the last mantissa by 10, so
  // rounding errors do not pile up. 12345 ends with exponent 4; zero keeps exponent 0.
  if (scientific) {
    // The mantissa into [1, 10).
    double mantissa = value;
    while (std::fabs(mantissa) >= 10) mantissa = value / std::pow(10.0, ++exponent);
    while (mantissa != 0 && std::fabs(mantissa) < 1) mantissa = value / std::pow(10.0, --exponent);
    // The smallest doubles, such as 4.9e-324, stop here: the power of ten becomes 0 and the
    // quotient infinite.
    if (!std::isfinite(mantissa)) return false;
    value = std::fabs(mantissa);
  }
  // Room for the 309 integer digits of the largest double, its sign and the fraction.
  std::string fixed(size_t(fracDigits) + 320, '\0');
  // to_chars writes a '.' whatever the locale, which the search below relies on, and no
  // terminating zero, so the length comes from its end pointer.
  const auto printed = std::to_chars(fixed.data(), fixed.data() + fixed.size(), value,
                                     std::chars_format::fixed, fracDigits);
  fixed.resize(size_t(printed.ptr - fixed.data()));
  const size_t dot = fixed.find('.');
  const std::string integer = fixed.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? "" : fixed.substr(dot + 1);

  std::string text;
  const int total = intDigits > int(integer.size()) ? intDigits : int(integer.size());
  for (int i = 0; i < total; i++) {
    const int position = total - i;
    // Negative within the padding: 42 with five integer digits has k from -3 to 1, three padding
    // digits and then the 4 and the 2.
    const int k = i - (total - int(integer.size()));
    text += k < 0 ? IntlRequiredDigit(d) : std::string(1, integer[size_t(k)]);
    if (grouping && position > 1 && position % 3 == 1) text += IntlGroup(d);
  }
  if (point) {
    text += IntlPoint(d);
    text += fraction.empty() ? std::string(IntlRequiredDigit(d)) : fraction;
  }
  ReplaceFirst(out, placeholder, text);
  if (scientific) {
    char power[16];
    std::snprintf(power, sizeof power, "%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    ReplaceFirst(out, IntlExponent(d), std::string(IntlExponent(d)) + power);
  }
  return true;
}

// The fraction of the value in 1/denominator steps, put in place of the first display bar (or
// the bar removed when none shows); the value keeps its whole part.
void RenderFraction(IntlOut& out, const IntlSettings& d, double* value, int32_t denominator,
                    bool unreduced) {
  std::string text;
  if (denominator > 0) {
    const double whole = std::trunc(*value);
    // 2.75 in eighths gives 0.75 * 8 + 0.5 = 6.5, cut to 6.
    int64_t num = int64_t(std::fabs(*value - whole) * denominator + FRACTION_ROUNDING);
    int64_t den = denominator;
    *value = whole;
    // 2.97 in eighths rounds to 8/8, so the whole part becomes 3 and no fraction shows.
    if (num == den) {
      *value += *value < 0 ? -1 : 1;
    } else if (num != 0) {
      // Divides out common factors, starting again at 2 after each one: 6/8 becomes 3/4. A doubled
      // bar in the format keeps 6/8.
      for (int64_t k = 2; !unreduced && k <= num;) {
        if (num % k == 0 && den % k == 0) {
          num /= k;
          den /= k;
          k = 2;
        } else {
          k++;
        }
      }
      text = std::to_string(num) + IntlFractionBar(d) + std::to_string(den);
    }
  }
  ReplaceFirst(out, IntlFractionBar(d), text);
}

}  // namespace

// The factor multiplies a value in inches, or in degrees for the angle codes: 36 inches times 1/12
// are 3 feet, 90 degrees times 10/9 are 100 gradians. The spellings of one unit share a factor.
double UnitPerInch(int unit) {
  switch (unit) {
    case 0x1011:
    case 0x1012:
      return 1.0 / 63360;
    case 0x1021:
    case 0x1022:
      return 1.0 / 36;
    case 0x1041:
    case 0x1042:
    case 0x1043:
      return 1.0 / 12;
    case 0x2011:
    case 0x2012:
      return 6;
    case 0x2021:
    case 0x2022:
      return 72;
    case 0x4011:
    case 0x4012:
      return 0.0000254;
    case 0x4021:
    case 0x4022:
      return 0.0254;
    case 0x4041:
    case 0x4042:
      return 2.54;
    case 0x4081:
    case 0x4082:
      return 25.4;
    // The unit is 0.1776 inches, twelve times the 0.0148 of the next one.
    case 0x8011:
      return 1 / 0.1776;
    case 0x8021:
      return 1 / 0.0148;
    case 0x10021:
      return std::numbers::pi / 180;
    case 0x10041:
      return 10.0 / 9;
    default:  // inches, degrees and codes not known
      return 1;
  }
}

int IntlFormatString(const IntlSettings& display, const IntlSettings& tokens, const char* format,
                     char* out, int size, const char* text) {
  IntlReader r{display, tokens, IntlOutOver(out, size), nullptr, ""};
  const char* keyword = IntlKeyword(tokens);
  // A format that starts with the keyword shows the text whole and is read no further, so no
  // reader is opened. An empty keyword is passed over, as it would match every format.
  if (keyword[0] && strncmp(format, keyword, strlen(keyword)) == 0) {
    IntlOutAppend(r.out, text ? text : IntlKeyword(display));
    return 1;
  }
  if (!IntlReaderOpen(r, format)) return 0;
  const bool understood = IntlReadAll(
      r, [&] { return IntlTakeLiteral(r); }, [&] { return IntlTakeQuoted(r, !text); },
      [&] {
        if (!IntlTakeToken(r, IntlPlaceholder(tokens))) return INTL_NOT_MINE;
        IntlOutAppend(r.out, text ? text : IntlPlaceholder(display));
        return INTL_TAKEN;
      });
  IntlReaderClose(r);
  return understood ? 1 : 0;
}

int IntlFormatMeasure(const IntlSettings& display, const IntlSettings& tokens, const char* format,
                      char* out, int size, const double* value, int* unit, int withNames) {
  IntlReader r{display, tokens, IntlOutOver(out, size), nullptr, ""};
  // Set before anything can fail, so the caller has a unit even when the answer is 0.
  if (unit) *unit = INTL_UNIT_INCHES;
  if ((value && !std::isfinite(*value)) || !IntlReaderOpen(r, format)) return 0;
  NumberReader n{r, value == nullptr, value ? *value : 0, withNames != 0, {}};
  const bool understood = IntlReadAll(
      r, [&] { return TakeDigits(n); }, [&] { return IntlTakeLiteral(r); },
      [&] { return TakeUnit(n); }, [&] { return TakeFraction(n); },
      [&] { return IntlTakeQuoted(r, n.translate); });
  IntlReaderClose(r);
  const IntlFmtState& st = n.st;
  if (unit) *unit = st.secondUnit ? st.secondUnit : st.firstUnit ? st.firstUnit : INTL_UNIT_INCHES;
  if (!understood) return 0;
  if (!value) return 1;

  // The value in the first unit, and what is left of it in the second.
  const double first = st.firstUnit ? UnitPerInch(st.firstUnit) : 1;
  double major = *value * first;
  if (!st.secondUnit) {
    // The fraction comes first because it leaves only the whole part in `major`; RenderNumber
    // would otherwise round 2.75 and show 3 beside 3/4.
    if (st.fractionSeen) RenderFraction(r.out, display, &major, st.denominator, st.unreduced);
    return RenderNumber(r.out, display, IntlOptionalDigit(display), major, st.firstIntDigits,
                        st.firstFracDigits, st.grouping, st.firstPoint, false)
               ? 1
               : 0;
  }
  // 66.5 inches in feet and inches: `major` is about 5.54, its 5 whole feet are 60 inches, and 6.5
  // remain.
  double remainder = *value - std::floor(major) / first;
  if (std::fabs(remainder) < REMAINDER_TOLERANCE) remainder = 0;
  const double second = UnitPerInch(st.secondUnit);
  double minor = remainder * second;
  // A minor value that shows as a whole major unit carries into it.
  if (minor + CARRY_ROUNDING / std::pow(10.0, st.secondFracDigits) >= second / first) {
    major += 1;
    minor = 0;
  }
  if (st.fractionSeen) RenderFraction(r.out, display, &minor, st.denominator, st.unreduced);
  // The minor number goes in first: the major one may be padded with the required digit, which is
  // the minor's placeholder and would be found in its stead. The major is floored, as RenderNumber
  // would round 5.54 to 6.
  const bool written =
      RenderNumber(r.out, display, IntlRequiredDigit(display), minor, st.secondIntDigits,
                   st.secondFracDigits, false, st.secondPoint, false) &&
      RenderNumber(r.out, display, IntlOptionalDigit(display), std::floor(major),
                   st.firstIntDigits, 0, st.grouping, false, false);
  return written ? 1 : 0;
}

int IntlFormatDecimal(const IntlSettings& display, const IntlSettings& tokens, const char* format,
                      char* out, int size, const double* value) {
  IntlReader r{display, tokens, IntlOutOver(out, size), nullptr, ""};
  if ((value && !std::isfinite(*value)) || !IntlReaderOpen(r, format)) return 0;
  NumberReader n{r, value == nullptr, value ? *value : 0, false, {}};
  const bool understood = IntlReadAll(
      r, [&] { return TakeDigits(n); }, [&] { return IntlTakeLiteral(r); },
      [&] { return TakeSymbol(n); }, [&] { return TakeScale(n); }, [&] { return TakeMinus(n); },
      [&] { return TakeFraction(n); }, [&] { return IntlTakeQuoted(r, n.translate); });
  IntlReaderClose(r);
  if (!understood) return 0;
  if (!value) return 1;
  const IntlFmtState& st = n.st;
  if (st.fractionSeen) RenderFraction(r.out, display, &n.value, st.denominator, st.unreduced);
  return RenderNumber(r.out, display, IntlOptionalDigit(display), n.value, st.firstIntDigits,
                      st.firstFracDigits, st.grouping, st.firstPoint, st.scientific)
             ? 1
             : 0;
}

namespace {

constexpr int UNIT_TABLE_TEXT = 20;
constexpr UINT UNIT_TABLE_FIRST = 20854;
// Indexed by table, then slot. Slot 0 is never filled, so its name stays empty.
char g_unitTables[3][UNIT_NAME_TABLE_SLOTS][UNIT_TABLE_TEXT];

}  // namespace

void UnitLoadNames() {
  std::memset(g_unitTables, 0, sizeof g_unitTables);
  for (int k = 1; k < UNIT_NAME_TABLE_SLOTS; k++) {
    for (int table = 0; table < 3; table++) {
      // The ids of the three tables interleave: slot 1 takes 20857, 20858 and 20859, slot 2 the
      // next three. A name is cut to 19 bytes and a zero.
      lstrcpynA(g_unitTables[table][k], ResLoadString(UNIT_TABLE_FIRST + UINT(3 * k + table)),
                UNIT_TABLE_TEXT);
    }
  }
}

const char* UnitLoadedName(int table, int slot) {
  // An index out of range gives an empty text, never null. Otherwise the pointer leads into the
  // table itself, so a later UnitLoadNames rewrites what it points to.
  if (table < 0 || table > 2 || slot < 0 || slot >= UNIT_NAME_TABLE_SLOTS) return "";
  return g_unitTables[table][slot];
}
