// The graded fill that a gradient tool's handles describe over its target rectangle: the linear
// vector's angle, pads and end position measured from the rectangle's corners, the end colours
// moved in when the vector starts or ends outside the rectangle, and the colour stops.
// Image coordinates, y up. Plain functions, any thread.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct FillRec;

// The steps of every graded fill a gradient tool makes.
inline constexpr int32_t GRADIENT_STEPS = 4096;

// Fill kinds of the tool state's index value and the handles each has.
enum GradientKind {
  GRADIENT_NONE = 0,
  GRADIENT_UNIFORM = 1,
  GRADIENT_LINEAR = 2,        // start and end
  GRADIENT_ELLIPSE = 3,       // upper radius, centre, right radius
  GRADIENT_CIRCLE = 4,        // as 3 with equal radii
  GRADIENT_BOX_FITTED = 5,    // as 3
  GRADIENT_BOX_CENTERED = 6,  // as 4
  GRADIENT_CONICAL = 7,       // first, centre, last
  GRADIENT_PATTERN = 8,       // the tool context's own fill, without handles
  GRADIENT_TEXTURE = 9,       // as 8
  GRADIENT_KIND_COUNT = 10,
};
// The kinds that paint the tool context's own fill rather than one the handles describe.
inline bool GradientUsesContextFill(int kind) {
  return kind == GRADIENT_PATTERN || kind == GRADIENT_TEXTURE;
}
// The handles of a kind: 2 for the linear fill, 3 for kinds 3 to 7, else none.
int GradientHandleCount(int kind);
inline bool GradientIsCentred(int kind) {
  return kind >= GRADIENT_ELLIPSE && kind <= GRADIENT_BOX_CENTERED;
}
inline bool GradientHasEqualRadii(int kind) {
  return kind == GRADIENT_CIRCLE || kind == GRADIENT_BOX_CENTERED;
}

// The default handles of the kind over the rectangle (image coordinates, y up); a change
// between the centred kinds keeps the centre and the radii of `handles` (for equal radii the
// smaller). The count laid out.
int GradientLayOut(int kind, int previousKind, const RectL& rect, POINT* handles);

// One step of a drag of handle `dragged` to `pointer` by `step` (device coordinates, y down):
// the other handles follow by the kind's rules; `newVector` when the press laid all handles on
// one point; `radius` the other radius handle's distance from the centre at the press (kind 3).
void GradientDragStep(int kind, POINT* handles, int dragged, POINT pointer, POINT step,
                      int newVector, double radius);

// The direction of the vector from `from` to `to` in whole degrees, 0 pointing right and
// counting counter-clockwise with y up (90 up, 180 left, 270 down), in 0..359.
int32_t GradientAngle(POINT from, POINT to);

// The geometry of a linear fill along the vector over the rectangle.
struct LinearGradient {
  int32_t angle;
  int32_t startPad;     // from the starting corner's foot to the start handle
  int32_t endPosition;  // and to the end handle
  int32_t endPad;       // and to the ending corner's foot
};
LinearGradient GradientLinearGeometry(const RectL& rect, POINT start, POINT end);

// The stops from `startColour` at 0 to `endColour` at endPosition, with a further start stop at
// startPad and end stop at endPad when they are not 0; at most four. The count made.
uint32_t GradientStops(int32_t startPad, int32_t endPosition, const ColorRec& startColour,
                       const ColorRec& endColour, int32_t endPad, uint32_t* positions,
                       ColorRec* colours);
// The stops of a sweep around the hue circle from `startColour` to `endColour` (HSB, falling
// with `rising` 0, rising with 1; equal hues turn by 359 degrees): one a position unit from
// startPad to endPosition, with a start stop at 0 and an end stop at endPad when those pads are
// not 0, at most FILL_MAX_STOPS in all. The count made.
uint32_t GradientHueStops(int32_t startPad, int32_t endPosition, const ColorRec& startColour,
                          const ColorRec& endColour, int32_t endPad, int rising,
                          uint32_t* positions, ColorRec* colours);

// A linear fill laid over the rectangle: uniform (of `start`) when the rectangle lies wholly
// before or after the vector, else linear with its geometry, the end colours moved in where the
// vector starts or ends outside the rectangle.
struct LinearFillPlan {
  bool uniform;
  LinearGradient geometry;
  ColorRec start, end;
};
LinearFillPlan GradientPlanLinear(const RectL& rect, POINT start, POINT end, ColorRec startColour,
                                  ColorRec endColour);
