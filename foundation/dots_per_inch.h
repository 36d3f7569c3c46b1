// Resolutions in whole dots per inch, as the dialogs show and take them and the scripts record
// them, against the dots per 1000 metres the documents keep; both ways rounded to the nearest.
#pragma once
#include <cmath>
#include <cstdint>

#include "foundation/units.h"

inline int32_t DotsPerInchOf(double resolution) {
  return int32_t(std::lround(UnitConvertInverse(UNIT_INCH, UNIT_KILOMETRE, resolution)));
}

// 72 dots per inch in dots per 1000 metres: the resolution of a record that keeps none.
inline constexpr int32_t RESOLUTION_72_DPI = 2834646;

// The whole dots per inch a record's resolution shows as, 72 for a record without one.
inline int32_t DotsPerInchShown(int32_t resolution) {
  return DotsPerInchOf(resolution ? resolution : RESOLUTION_72_DPI);
}

inline int32_t ResolutionOfDotsPerInch(double dotsPerInch) {
  return int32_t(std::lround(UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, dotsPerInch)));
}
