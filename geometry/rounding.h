// Conversion of computed coordinates to integers, rounded half away from zero.
#pragma once
#include <cstdint>

// Adds 0.5 to a positive value and subtracts it from any other, then truncates.
inline int32_t GeoRound(double v) { return static_cast<int32_t>(v > 0 ? v + 0.5 : v - 0.5); }
