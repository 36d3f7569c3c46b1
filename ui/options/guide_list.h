// The guide records of the guide lines sheet and the growable list of one of its pages, kept
// in page order: horizontal guides first, by y, then vertical ones by x. A list owns its array
// (MemFree through GuideListFree). Also the test whether a typed position reads as a number.
#pragma once
#include <cstdint>

inline constexpr int32_t GUIDE_POSITION_MIN = -536870912;
inline constexpr int32_t GUIDE_POSITION_MAX = 536870911;
inline constexpr int32_t GUIDE_ANGLE_VERTICAL = 90000000;  // millionths of a degree
inline constexpr int32_t GUIDE_ANGLE_SLACK = 99;
inline constexpr int32_t GUIDE_DUPLICATE_DISTANCE = 100;
inline constexpr int GUIDE_LIST_STEP = 40;

enum : int32_t {
  GUIDE_HORIZONTAL = 0,
  GUIDE_VERTICAL = 1,
  GUIDE_TWO_POINTS = 2,
  GUIDE_POINT_ANGLE = 3,
};

struct GuideRec {
  int32_t x1, y1, x2, y2;  // internal length units
  int32_t angle;           // millionths of a degree
  int32_t position;        // on the guide's axis
  int32_t kind;
  int32_t unit;  // the unit it was typed in, 0 when not set
  int32_t flag;
};

struct GuideList {
  GuideRec* records;
  int count;
  int capacity;
  int lastInsert;  // where the last record went
};

// Whether the angle lies within the slack of `target`, both ends included.
bool GuideAngleNear(int32_t angle, int32_t target);
// The index the guide went to, or -1 (the list unchanged) when the list cannot grow.
int GuideListInsert(GuideList* list, const GuideRec& guide);
// Whether a guide of the same kind lies within the duplicate distance.
bool GuideListFindDuplicate(const GuideList* list, const GuideRec& guide);
// Removes the last guide of the same kind at the guide's position (within |position| / 1000000).
void GuideListRemove(GuideList* list, const GuideRec& guide);
void GuideListRemoveAt(GuideList* list, int index);
// Null for an index outside the list.
GuideRec* GuideListGet(const GuideList* list, int index);
void GuideListFree(GuideList* list);

// Whether a typed position counts as a number: a signed number whose decimal part is followed
// by a space or the end (whole digits may be followed by anything, such as a unit), or two
// whole numbers with an optional comma between them.
bool GuideTextIsNumber(const char* text);
