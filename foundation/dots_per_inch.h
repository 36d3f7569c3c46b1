// Resolutions in whole dots per inch, as the dialogs show and take them and the scripts record
// them, against the dots per 1000 metres the documents keep; both ways rounded to the nearest.
#pragma once
#include <cmath>
#include <cstdint>

#include "foundation/units.h"

inline int32_t DotsPerInchOf(double resolution) {
  return int32_t(std::lround(UnitConvertInverse(UNIT_INCH, UNIT_KILOMETRE, resolution)));
}

inline int32_t ResolutionOfDotsPerInch(double dotsPerInch) {
  return int32_t(std::lround(UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, dotsPerInch)));
}
