/*
 * Keeps each list sorted by finding a record's place when it is inserted, so no separate sort is
 * needed, and judges typed positions by scanning the text once from the left. Differences of
 * positions and angles are taken in 64 bits, because two 32-bit values can lie further apart than
 * 32 bits hold.
 */
#include "ui/options/guide_list.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "foundation/memory/memory.h"

namespace {

// Horizontal guides sort first, then by falling angle.
int64_t AngleKey(int32_t angle) { return angle <= 0 ? -int64_t(angle) : 180000000 - int64_t(angle); }

// isdigit takes no negative values other than EOF, so a char above 127 has to be made unsigned
// first.
bool IsDigit(char c) { return std::isdigit((unsigned char)c) != 0; }

const char* SkipSpaces(const char* s) {
  while (*s == ' ') ++s;
  return s;
}

const char* SkipDigits(const char* s) {
  while (IsDigit(*s)) ++s;
  return s;
}

bool EndsWord(char c) { return c == ' ' || c == '\0'; }

// Two whole numbers: digits, optional spaces and comma, an optional sign, digits, then a space
// or the end.
bool IsNumberPair(const char* s) {
  if (!IsDigit(*s)) return false;
  // All digits of the first number are taken at once, so "125" is no pair, while "12 5", "12,5"
  // and "12-5" are.
  s = SkipSpaces(SkipDigits(s));
  if (*s == ',') ++s;
  s = SkipSpaces(s);
  if (*s == '-' || *s == '+') ++s;
  if (!IsDigit(*s)) return false;
  return EndsWord(*SkipDigits(s));
}

}  // namespace

bool GuideAngleNear(int32_t angle, int32_t target) {
  return std::llabs(int64_t(angle) - target) <= GUIDE_ANGLE_SLACK;
}

int GuideListInsert(GuideList* list, const GuideRec& guide) {
  if (list->count == list->capacity) {
    const size_t bytes = size_t(list->capacity + GUIDE_LIST_STEP) * sizeof(GuideRec);
    void* grown = list->records ? MemRealloc(list->records, bytes) : MemAlloc(bytes);
    // The list is changed only after this test, so it stays usable when memory runs out.
    if (grown == nullptr) return -1;
    list->records = static_cast<GuideRec*>(grown);
    list->capacity += GUIDE_LIST_STEP;
  }
  int at = 0;
  const GuideRec* r = list->records;
  // Angle 0 has key 0, -45 degrees 45000000, 90 and -90 degrees both 90000000, and 45 degrees
  // 135000000.
  const int64_t key = AngleKey(guide.angle);
  while (at < list->count && AngleKey(r[at].angle) < key) ++at;
  // Among guides of nearly the same angle, vertical ones are ordered by x1 alone and horizontal
  // ones by y1 alone; a slanted guide passes through both loops. With horizontal guides at y 10
  // and 30, one at 20 goes between them.
  if (!GuideAngleNear(guide.angle, 0))
    while (at < list->count && GuideAngleNear(r[at].angle, guide.angle) && r[at].x1 < guide.x1) ++at;
  if (!GuideAngleNear(guide.angle, GUIDE_ANGLE_VERTICAL))
    while (at < list->count && GuideAngleNear(r[at].angle, guide.angle) && r[at].y1 < guide.y1) ++at;
  // The guide must not be a record of this list, as the shift moves records before it is copied.
  std::memmove(list->records + at + 1, list->records + at,
               size_t(list->count - at) * sizeof(GuideRec));
  list->records[at] = guide;
  ++list->count;
  list->lastInsert = at;
  return at;
}

bool GuideListFindDuplicate(const GuideList* list, const GuideRec& guide) {
  for (int i = 0; i < list->count; ++i) {
    const GuideRec& r = list->records[i];
    if (r.kind == guide.kind &&
        std::llabs(int64_t(r.position) - guide.position) <= GUIDE_DUPLICATE_DISTANCE)
      return true;
  }
  return false;
}

void GuideListRemove(GuideList* list, const GuideRec& guide) {
  // Below a position of 1000000 the slack is 0 and the match must be exact; at 2500000 it is 2.
  const int64_t slack = std::llabs(int64_t(guide.position)) / 1000000;
  for (int i = list->count - 1; i >= 0; --i) {
    const GuideRec& r = list->records[i];
    if (r.kind == guide.kind && std::llabs(int64_t(r.position) - guide.position) <= slack) {
      GuideListRemoveAt(list, i);
      return;
    }
  }
}

void GuideListRemoveAt(GuideList* list, int index) {
  if (index < 0 || index >= list->count) return;
  std::memmove(list->records + index, list->records + index + 1,
               size_t(list->count - index - 1) * sizeof(GuideRec));
  --list->count;
  // Keeps lastInsert on the same record when an earlier one goes: 3 becomes 2 after removing index
  // 1. It does not drop below 0.
  if (list->lastInsert >= index && list->lastInsert > 0) --list->lastInsert;
}

// The pointer leads into the list's array, so an insertion or removal can leave it on another
// record, and growth can make it invalid.
GuideRec* GuideListGet(const GuideList* list, int index) {
  return index >= 0 && index < list->count ? list->records + index : nullptr;
}

void GuideListFree(GuideList* list) {
  MemFree(list->records);
  *list = {};
}

bool GuideTextIsNumber(const char* text) {
  const char* s = SkipSpaces(text);
  if (*s == '-' || *s == '+') ++s;
  s = SkipSpaces(s);
  if (IsNumberPair(s)) return true;
  const char* digits = SkipDigits(s);
  const bool whole = digits != s;
  // Without a decimal point, leading digits are enough: "12mm" counts.
  if (*digits != '.') return whole;
  const char* fraction = SkipDigits(digits + 1);
  // A lone point is refused, while ".5" and "5." pass; "1.5 mm" passes too, but "1.5mm" does not.
  if (!whole && fraction == digits + 1) return false;
  return EndsWord(*fraction);
}
