// The pen (outline) description and the style record that every drawing operation of a device
// chain takes first. Plain values; the style points at descriptions its maker owns.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "geometry/matrix.h"

struct FillDesc;

// PenDesc flags.
enum : uint16_t {
  PEN_NO_OUTLINE = 1,
  PEN_PLAIN = 2,      // a device context can draw it directly
  PEN_DASHED = 4,     // dash lengths below
  PEN_BEHIND = 16,    // the outline is drawn behind the fill
  PEN_SCALED = 32,    // width measured through the pen matrix
};

inline constexpr int PEN_MAX_DASHES = 10;

struct PenDesc {
  uint16_t flags;    // PEN_*; the low 3 bits are the outline kind, 1 for none
  uint16_t style;
  uint16_t style2;
  int32_t width;     // drawing units
  uint16_t stretch;  // percent of the pen shape
  int32_t angle;     // millionths of a degree
  Matrix2D matrix;
  ColorRec color;
  uint16_t word;
  int32_t values[2];
  uint16_t words[2];
  uint16_t dashCount;  // 1..PEN_MAX_DASHES, read with PEN_DASHED
  uint16_t dashes[PEN_MAX_DASHES];
  void* startArrow;
  void* endArrow;
};

// True when the pen draws an outline: set, and its kind is not 1.
inline bool PenHasOutline(const PenDesc* pen) { return pen && (pen->flags & 7) != PEN_NO_OUTLINE; }

struct StyleRec {
  FillDesc* fill;  // null: no fill
  PenDesc* pen;    // null: no outline
  void* lens;      // lens objects only
  intptr_t word;   // on a container: nonzero paints the fill as the bounds clipped to the path
  void* contents;  // the contents record of a container (ContentsRec)
  void* highlight;
};

// What a container holds: the contents drawn inside its shapes, by id.
struct ContentsRec {
  int32_t id;        // handed to DrawContents
  int32_t reserved;
  int32_t pending;   // cleared after each drawing of the contents
  int32_t ownStyle;  // nonzero: the container's own outline and fill are drawn too
};
