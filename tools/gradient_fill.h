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
