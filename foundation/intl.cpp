/*
 * Holds the international settings and formats values with them. IntlStartup fills g_defaults from
 * string resources, then g_settings from the user's profile and further strings; the defaults must
 * come first because the profile step falls back on them and builds its pictures from their
 * pieces. A format list maps the atom of a format text to its length and kind, which IntlAddFormat
 * stores and IntlFormatByKind uses to choose a formatter. Starts are counted, so that the hooks of
 * the user interface library run at the first start and the last stop.
 */
#include "foundation/intl.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "foundation/intl_dates.h"
#include "foundation/intl_format.h"
#include "foundation/memory/tag_list.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/text_util.h"
#include "platform/base/atoms.h"
#include "platform/base/codepage.h"
#include "platform/kernel/locale.h"
#include "platform/profile/profile.h"

namespace {

// Profile keys (string ids) of the international section.
constexpr UINT KEY_THOUSANDS = 20519;
constexpr UINT KEY_DECIMAL = 20520;
constexpr UINT KEY_LIST = 20521;
constexpr UINT KEY_DATE = 20522;
constexpr UINT KEY_TIME = 20523;
constexpr UINT KEY_CURRENCY = 20524;
constexpr UINT KEY_MORNING = 20527;
constexpr UINT KEY_AFTERNOON = 20528;
constexpr UINT KEY_DATE_ORDER = 20529;
constexpr UINT KEY_INTEGER2 = 20530;
constexpr UINT KEY_HOUR_ZERO = 20531;

// Sizes here count the terminator, so a section name longer than 9 characters is cut.
constexpr int SECTION_BYTES = 10;
constexpr int LOCALIZE_MAX = 256;
constexpr int RESULT_BYTES = 240;
// Ten significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. From 1e10 on the text takes
// an exponent.
constexpr char DOUBLE_FORMAT[] = "%.10g";
constexpr char PICTURE_A_SEPARATOR[] = " ";
constexpr char YEAR_PIECE[] = "yyyy";

IntlSettings g_defaults;
IntlSettings g_settings;
// Starts not yet matched by a stop; the work is done on the change from 0 to 1 and undone on the
// change back.
int g_starts = 0;
IntlUiProc g_uiStart = nullptr;
IntlUiProc g_uiStop = nullptr;
constexpr int LF_FACE_BYTES = 32;
char g_farEastFace[LF_FACE_BYTES] = "";  // the far-east font's face, noted by the window layer

// Copies string `id` into a slot of `width` bytes.
void Load(char* slot, int width, UINT id) { lstrcpynA(slot, ResLoadString(id), width); }

// Slots from consecutive strings, `first` onwards, or from the strings listed.
template <int W>
void LoadSlots(char (*slots)[W], int count, UINT first) {
  for (int i = 0; i < count; ++i) Load(slots[i], W, first + UINT(i));
}
// For ids that do not run in sequence. The list's length sets how many slots are written, so it
// must not exceed the array.
template <int W>
void LoadSlots(char (*slots)[W], std::initializer_list<UINT> ids) {
  for (UINT id : ids) Load(*slots++, W, id);
}

// Fails when no resource module is loaded. The table is cleared first, so that slots not loaded
// here are back at their initial values.
int LoadDefaults() {
  if (!g_resModule) return 0;
  IntlSettings& d = g_defaults;
  d = IntlSettings{};
  Load(d.currency, INTL_TEXT, 20535);
  LoadSlots(d.separators, 3, 20536);
  Load(d.dateSeparator, INTL_TEXT, 20539);
  Load(d.timeSeparator, INTL_TEXT, 20540);
  LoadSlots(d.texts6, 4, 20541);
  Load(d.short10, INTL_SHORT, 20545);
  LoadSlots(d.shorts11, 9, 20546);
  LoadSlots(d.texts20, 2, 20558);
  LoadSlots(d.shorts27, 3, 20555);
  // The first four slots take their strings out of id order; the next call continues at slot 4
  // with 20566 to 20587. Together they fill the 26 slots that LoadTexts loads from 20615 to 20640.
  LoadSlots(d.texts30, {20564, 20565, 20562, 20563});
  LoadSlots(d.texts30 + 4, 22, 20566);
  LoadSlots(d.shorts56, 2, 20588);
  LoadSlots(d.texts58, 4, 20590);
  return 1;
}

// The value of `key` in the profile's international section into `slot` of `width` bytes,
// `def` when the section names none.
void ProfileText(UINT key, const char* def, char* slot, int width) {
  char section[SECTION_BYTES], name[RES_STRING_MAX];
  lstrcpynA(section, ResLoadString(INTL_STR_SECTION), SECTION_BYTES);
  lstrcpynA(name, ResLoadString(key), sizeof name);
  GetProfileStringA(section, name, def, slot, DWORD(width));
}

// Adds to a picture that must already be terminated, which is why the callers set its first byte
// to 0. A piece that runs past INTL_PICTURE is cut.
void Append(char* picture, const char* piece) {
  size_t n = strlen(picture);
  lstrcpynA(picture + n, piece, int(INTL_PICTURE - n));
}

// Fills the part of g_settings that comes from the profile and then composes the time and date
// pictures. LoadDefaults must have run.
int LoadProfile() {
  const IntlSettings& d = g_defaults;
  IntlSettings& e = g_settings;
  char section[SECTION_BYTES];
  lstrcpynA(section, ResLoadString(INTL_STR_SECTION), SECTION_BYTES);
  auto integer = [&](UINT key) { return int32_t(GetProfileIntA(section, ResLoadString(key), 0)); };
  ProfileText(KEY_THOUSANDS, d.separators[0], e.separators[0], INTL_SHORT);
  ProfileText(KEY_DECIMAL, d.separators[1], e.separators[1], INTL_SHORT);
  ProfileText(KEY_LIST, d.separators[2], e.separators[2], INTL_SHORT);
  ProfileText(KEY_DATE, d.dateSeparator, e.dateSeparator, INTL_TEXT);
  ProfileText(KEY_TIME, d.timeSeparator, e.timeSeparator, INTL_TEXT);
  // These three fall back to an empty text and not to g_defaults. An empty morning text is what
  // tells the time picture below to leave out its marker.
  ProfileText(KEY_CURRENCY, "", e.currency, INTL_TEXT);
  ProfileText(KEY_MORNING, "", e.morning, INTL_TEXT);
  ProfileText(KEY_AFTERNOON, "", e.afternoon, INTL_TEXT);
  e.dateOrder = integer(KEY_DATE_ORDER);
  e.integer2 = integer(KEY_INTEGER2);
  e.hourLeadingZero = integer(KEY_HOUR_ZERO);

  // The time picture: hours (two places with the leading zero), minutes and seconds, then the
  // morning/afternoon piece when the profile names one.
  const char* hour = d.shorts11[6];
  const char* minute = d.shorts11[7];
  const char* second = d.shorts11[8];
  char* a = e.pictureA;
  a[0] = 0;
  Append(a, hour);
  // The hour piece is doubled for a leading zero. With pieces h, m, s and a colon the picture
  // becomes "hh:mm:ss", otherwise "h:mm:ss".
  if (e.hourLeadingZero) Append(a, hour);
  for (const char* piece : {d.timeSeparator, minute, minute, d.timeSeparator, second, second})
    Append(a, piece);
  if (e.morning[0]) {
    Append(a, PICTURE_A_SEPARATOR);
    Append(a, d.texts20[0]);
  }

  // The date picture in the profile's order.
  const char* month = TextCountChar(e.datePicture, 'M') == 2 ? "MM" : "M";
  const char* day = TextCountChar(e.datePicture, 'd') == 2 ? "dd" : "d";
  // Day, month, year is the order for 1 and for unknown values. 0 puts the month first, and 2
  // gives year, month, day.
  const char* order[3] = {day, month, YEAR_PIECE};
  if (e.dateOrder == 0) {
    order[0] = month;
    order[1] = day;
  } else if (e.dateOrder == 2) {
    order[0] = YEAR_PIECE;
    order[1] = month;
    order[2] = day;
  }
  char* b = e.pictureB;
  b[0] = 0;
  for (const char* piece : {order[0], d.dateSeparator, order[1], d.dateSeparator, order[2]})
    Append(b, piece);
  return 1;
}

// Loads the slots of g_settings that LoadProfile does not touch, from a second run of strings
// beside those of the defaults.
int LoadTexts() {
  IntlSettings& e = g_settings;
  LoadSlots(e.texts6, 4, 20594);
  Load(e.short10, INTL_SHORT, 20598);
  LoadSlots(e.shorts11, 9, 20599);
  LoadSlots(e.shorts27, 3, 20608);
  LoadSlots(e.texts20, 4, 20611);
  LoadSlots(e.texts30, 26, 20615);
  LoadSlots(e.shorts56, {20642, 20643});
  LoadSlots(e.texts58, {20641, 20645, 20646, 20647});
  return 1;
}

struct FormatItem {
  WORD length;  // the text's length + 1
  // The low four bits hold the kind, 0x10 the caller's flag.
  WORD flags;
};

}  // namespace

// Later starts only raise the count. A failed first start sets it back to 0, so that the next call
// tries again from the beginning.
int IntlStartup() {
  if (g_starts++ > 0) return 1;
  if (g_uiStart && !g_uiStart()) {
    g_starts = 0;
    return 0;
  }
  if (LoadDefaults() && LoadProfile() && LoadTexts()) return 1;
  // The library started for this start is stopped again, so that its count stays paired.
  if (g_uiStop) g_uiStop();
  g_starts = 0;
  return 0;
}

int IntlShutdown() {
  // A stop without a matching start does nothing, and the count does not go below 0. The loaded
  // settings stay readable.
  if (g_starts > 0 && --g_starts == 0 && g_uiStop) g_uiStop();
  return 1;
}

void IntlSetUiHooks(IntlUiProc start, IntlUiProc stop) {
  g_uiStart = start;
  g_uiStop = stop;
}

IntlSettings* IntlGetSettings() { return &g_settings; }
IntlSettings* IntlGetDefaults() { return &g_defaults; }

MemBlock* IntlFormatsCreate() { return TagListCreate(0); }

int IntlFormatsDestroy(MemBlock* list) {
  TagListDestroy(list);
  return 1;
}

// The atom is the key within the list, so adding a text again returns its atom and keeps the kind
// and flag stored first. "0.00" with kind 3 and a flag is stored as length 5 and flags 0x13. The
// answer is 0 when no atom can be made or the item cannot be stored.
ATOM IntlAddFormat(MemBlock* list, int kind, LPCSTR text, int flag) {
  ATOM atom = GlobalAddAtomA(text);
  if (!atom) return 0;
  if (TagListFind(list, atom)) return atom;
  FormatItem item{WORD(strlen(text) + 1), WORD((kind & 0xF) | (flag ? 0x10 : 0))};
  return TagListSet(list, atom, &item, sizeof item) >= 0 ? atom : 0;
}

// An atom that is not in the list counts as kind 1, the text kind.
int IntlFormatKind(MemBlock* list, ATOM atom) {
  FormatItem item;
  if (TagListGet(list, atom, &item, sizeof item) != int32_t(sizeof item)) return 1;
  return item.flags & 0xF;
}

// What `value` points to depends on the kind: characters for kind 1, a double for 2, 3 and 4.
// `out` is emptied first, so an unknown atom, an empty format or a failed formatter leaves an
// empty text and 0. A result longer than `out` is cut, and the answer is the length after the cut.
int IntlFormatByKind(MemBlock* list, const void* value, ATOM atom, LPSTR out, int size, int) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  FormatItem item;
  if (TagListGet(list, atom, &item, sizeof item) != int32_t(sizeof item) || item.length <= 1) {
    return 0;
  }
  MemBlock* block = nullptr;
  void* data = nullptr;
  if (!MemBlockAllocLock(&block, &data, item.length)) return 0;
  char* format = static_cast<char*>(data);
  GlobalGetAtomNameA(atom, format, item.length);
  char result[RESULT_BYTES];
  const IntlSettings& d = g_settings;
  const IntlSettings& t = g_defaults;
  const auto* number = static_cast<const double*>(value);
  int done = 0;
  switch (item.flags & 0xF) {
    case 1:
      done = IntlFormatString(d, t, format, result, sizeof result, static_cast<const char*>(value));
      break;
    case 2:
      done = number && IntlFormatDateTime(d, t, format, result, sizeof result, *number);
      break;
    case 3:
      done = IntlFormatMeasure(d, t, format, result, sizeof result, number, nullptr,
                               item.flags & 0x10);
      break;
    case 4:
      done = IntlFormatDecimal(d, t, format, result, sizeof result, number);
      break;
  }
  // Released before `done` is tested, so that a failed format frees the block as well.
  MemBlockRelease(&block);
  if (!done) return 0;
  lstrcpynA(out, result, size);
  return int(strlen(out));
}

// Kind 1 expects characters, so the number is turned into localized text first; other kinds get
// the address of the double.
int IntlFormatValue(MemBlock* list, double value, ATOM atom, LPSTR out, int size, int extra) {
  if (IntlFormatKind(list, atom) != 1) return IntlFormatByKind(list, &value, atom, out, size, extra);
  char text[LOCALIZE_MAX + 1];
  IntlFormatDouble(text, sizeof text, value);
  return IntlFormatByKind(list, text, atom, out, size, extra);
}

int IntlFormatDouble(LPSTR out, int size, double value) {
  char text[LOCALIZE_MAX + 1];
  snprintf(text, sizeof text, DOUBLE_FORMAT, value);
  IntlLocalizeDecimal(text, sizeof text);
  lstrcpynA(out, text, size);
  return int(strlen(out));
}

// Swaps the first default decimal separator for the profile's: "1234.5" becomes "1234,5" when the
// profile names a comma. The length is also answered when nothing was replaced, for want of a
// separator or of room; a text over 256 characters is left alone and answered with 0.
int IntlLocalizeDecimal(LPSTR text, int size) {
  int length = int(strlen(text));
  if (length > LOCALIZE_MAX) return 0;
  const char* effective = g_settings.separators[1];
  const char* standard = g_defaults.separators[1];
  if (!effective[0] || !standard[0] || strcmp(effective, standard) == 0) return length;
  char* at = strstr(text, standard);
  if (!at) return length;
  size_t oldN = strlen(standard), newN = strlen(effective);
  if (length - oldN + newN + 1 > size_t(size)) return length;
  // The tail moves first, with its terminator, because a longer separator would otherwise
  // overwrite it. The ranges can overlap, hence memmove.
  memmove(at + newN, at + oldN, strlen(at + oldN) + 1);
  memcpy(at, effective, newN);
  return int(strlen(text));
}

// Groups the first run of digits before the decimal separator in place: "1234567.5" becomes
// "1,234,567.5" with a comma and a point. The text is returned unchanged when the profile names no
// thousands separator, the run has fewer than four digits or the result does not fit `size`.
LPSTR IntlGroupDigits(LPSTR text, int size) {
  char thousands[INTL_SHORT], decimal[INTL_SHORT];
  // The profile's own separators (none when it names none).
  ProfileText(KEY_THOUSANDS, "", thousands, INTL_SHORT);
  ProfileText(KEY_DECIMAL, "", decimal, INTL_SHORT);
  if (!thousands[0]) return text;
  char* end = decimal[0] ? strstr(text, decimal) : nullptr;
  if (!end) end = text + strlen(text);
  char* first = text;
  while (first < end && (*first < '0' || *first > '9')) ++first;
  char* last = first;
  while (last < end && *last >= '0' && *last <= '9') ++last;
  int digits = int(last - first);
  if (digits < 4) return text;
  // Seven digits need two separators, six need one.
  int groups = (digits - 1) / 3;
  size_t sepN = strlen(thousands), length = strlen(text);
  if (length + groups * sepN + 1 > size_t(size)) return text;
  std::string out(text, size_t(first - text));
  for (int i = 0; i < digits; ++i) {
    // Counts from the right: with seven digits a separator goes in before the digits at index 1
    // and 4.
    if (i > 0 && (digits - i) % 3 == 0) out += thousands;
    out += first[i];
  }
  out += last;
  memcpy(text, out.c_str(), out.size() + 1);
  return text;
}

BOOL DbcsIsEnabled() { return FALSE; }

// The buffer is left untouched while DbcsIsEnabled answers FALSE, yet the answer is 1, so callers
// must not take 1 to mean that a name was copied.
int DbcsCopyFontName(LPSTR buffer) {
  if (buffer && DbcsIsEnabled()) lstrcpynA(buffer, g_farEastFace, LF_FACE_BYTES);
  return 1;
}

void DbcsNoteFontName(LPCSTR face) { lstrcpynA(g_farEastFace, face ? face : "", LF_FACE_BYTES); }

// Points at the stored name itself, so the text changes with the next DbcsNoteFontName; it is
// empty until a face is noted.
LPCSTR DbcsFontName() { return g_farEastFace; }

BOOL DbcsNotShiftJis() { return GetACP() != 932; }

int DbcsFontHook() { return 1; }

int DbcsCharsetNotice(HFONT) { return 1; }
