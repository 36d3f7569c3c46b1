// Rectangles of the print engine: left, top, right, bottom in 254000 units per inch with y up
// (top > bottom), centred on the paper's middle, unless a caller says it measures from the paper
// corner with y down.
#pragma once
#include <cstdint>

struct PrnRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

inline constexpr int32_t PRN_UNITS_PER_INCH = 254000;

// Whether all four values are 0.
int RectIsZero(const PrnRect* rect);
// `into` grown to hold `other` as well (y up).
void PrnRectUnion(PrnRect* into, const PrnRect& other);
// Grows or shrinks `rect` around its centre to the proportions of `model`.
void RectMatchAspect(PrnRect* rect, const PrnRect* model);
