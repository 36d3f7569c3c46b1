// Parsing typed values: a signed number, an optional unit suffix that converts it, and for the
// two-part units a second part after the list separator.
#include <cctype>
#include <cstring>
#include <string>

#include "foundation/res_string.h"
#include "foundation/units.h"
#include "foundation/units_locale.h"

namespace {

constexpr int SUFFIX_UNITS = 16;  // units 1 to 16 have typed suffixes
constexpr int SUFFIX_BYTES = 16;

struct Suffixes {
  std::string names[SUFFIX_UNITS + 1];  // index = unit
};

Suffixes LoadSuffixes() {
  Suffixes s;
  for (int u = 1; u <= SUFFIX_UNITS; ++u)
    s.names[u] = ResLoadString(UNIT_STR_NAMES + UINT(3 * u + 2));
  return s;
}

void SkipSpace(const char** cur) {
  while (**cur && isspace(static_cast<unsigned char>(**cur))) ++*cur;
}

// Advances past `literal` only when the text continues with all of it.
bool MatchText(const char** cur, const char* literal) {
  size_t n = strlen(literal);
  if (n == 0 || strncmp(*cur, literal, n) != 0) return false;
  *cur += n;
  return true;
}

bool ContinuesSomeName(const Suffixes& s, const std::string& candidate) {
  for (int u = 1; u <= SUFFIX_UNITS; ++u)
    if (s.names[u].compare(0, candidate.size(), candidate) == 0) return true;
  return false;
}

// Collects the longest run of characters that begins some unit's typed suffix; an apostrophe
// or a double quote alone is a suffix too. Returns the text after it.
const char* CollectSuffix(const Suffixes& s, const char* at, std::string* suffix) {
  suffix->clear();
  if (*at == '\'' || *at == '"') {
    *suffix = *at;
    return at + 1;
  }
  while (*at && suffix->size() < SUFFIX_BYTES && ContinuesSomeName(s, *suffix + *at))
    *suffix += *at++;
  return at;
}

int MatchSuffix(const Suffixes& s, const std::string& suffix) {
  if (suffix.empty()) return -1;
  for (int u = 1; u <= SUFFIX_UNITS; ++u)
    if (s.names[u] == suffix) return u;
  if (suffix == "'") return UNIT_FOOT;
  if (suffix == "\"") return UNIT_INCH;
  return -1;
}

bool KeepsSuffix(int unit) {
  return unit == UNIT_NONE || unit == UNIT_COUNT_WHOLE || unit == UNIT_PLAIN ||
         unit == UNIT_PLAIN_WHOLE;
}

struct PartState {
  int unit;
  bool twoPart = false;
  double sign = 1;
};

// The list separator after a first part: allowed only in a two-part unit.
bool TakeListSeparator(const char** cur, PartState* st, bool* failed) {
  if (!MatchText(cur, UnitLocaleState().list)) return false;
  if (!UnitIsTwoPart(st->unit)) {
    *failed = true;
    return false;
  }
  st->twoPart = true;
  return true;
}

// One part of the text at *cur; false when it is not a value.
bool ParsePart(const Suffixes& suffixes, const char** cur, PartState* st, bool second,
               double* out) {
  const UnitLocale& loc = UnitLocaleState();
  SkipSpace(cur);
  *out = 0;
  if (!**cur) return true;
  // Behind a one-part value nothing may follow.
  if (second && !st->twoPart) return false;
  if (!second) {
    bool hasSign = false;
    if (MatchText(cur, loc.negative)) {
      st->sign = -1;
      hasSign = true;
    } else if (MatchText(cur, loc.positive)) {
      hasSign = true;
    }
    if (hasSign && isspace(static_cast<unsigned char>(**cur))) ++*cur;
  }
  const char* start = *cur;
  bool digit = isdigit(static_cast<unsigned char>(*start));
  if (!digit && strncmp(start, loc.decimal, strlen(loc.decimal)) != 0 &&
      strncmp(start, loc.list, strlen(loc.list)) != 0)
    return false;
  // The digits, then a fraction after the decimal separator.
  double whole = 0, fraction = 0;
  while (isdigit(static_cast<unsigned char>(**cur))) whole = whole * 10 + (*(*cur)++ - '0');
  bool hasFraction = false;
  if (MatchText(cur, loc.decimal)) {
    hasFraction = true;
    double place = 0.1;
    while (isdigit(static_cast<unsigned char>(**cur))) {
      fraction += (*(*cur)++ - '0') * place;
      place *= 0.1;
    }
  }
  bool failed = false;
  if (!second && !hasFraction && TakeListSeparator(cur, st, &failed)) {
    // a two-part value: its second part follows
  } else if (failed) {
    return false;
  }
  // A unit suffix, then perhaps the list separator.
  std::string suffix;
  if (!st->twoPart) {
    SkipSpace(cur);
    const char* after = CollectSuffix(suffixes, *cur, &suffix);
    if (!KeepsSuffix(st->unit)) *cur = after;
    if (!second) {
      TakeListSeparator(cur, st, &failed);
      if (failed) return false;
    }
  }
  if (second) {
    SkipSpace(cur);
    if (**cur) return false;
  }
  double value = st->sign * (whole + fraction);
  int from = MatchSuffix(suffixes, suffix);
  if (from > 0) value = UnitConvert(st->unit, from, 0, value);
  *out = value;
  return true;
}

}  // namespace

int UnitMatchSuffix(LPCSTR suffix) { return MatchSuffix(LoadSuffixes(), suffix ? suffix : ""); }

int UnitParse(LPCSTR text, int unit, double* out) {
  if (!UnitLocaleReady()) return 0;
  Suffixes suffixes = LoadSuffixes();
  const char* cur = text ? text : "";
  PartState st;
  st.unit = unit;
  double first, second;
  if (!ParsePart(suffixes, &cur, &st, false, &first)) return 0;
  if (!ParsePart(suffixes, &cur, &st, true, &second)) return 0;
  if (out) *out = st.twoPart ? first + second / UNIT_TWO_PART_K : first + second;
  return 1;
}
