// The length of the step between two integer points as std::hypot gives it, the short steps
// that tracks are made of looked up in a table.
#pragma once
#include <cmath>
#include <cstdint>

#include "geometry/geo_types.h"

inline constexpr int STEP_TABLE_REACH = 16;  // steps of -16 .. 15 on each axis

struct StepTable {
  double length[2 * STEP_TABLE_REACH][2 * STEP_TABLE_REACH];
  StepTable() {
    for (int y = 0; y < 2 * STEP_TABLE_REACH; ++y) {
      for (int x = 0; x < 2 * STEP_TABLE_REACH; ++x) {
        length[y][x] = std::hypot(double(x - STEP_TABLE_REACH), double(y - STEP_TABLE_REACH));
      }
    }
  }
};

// std::hypot (to.x - from.x, to.y - from.y).
inline double StepLength(GeoPoint from, GeoPoint to) {
  static const StepTable table;
  const int64_t dx = int64_t(to.x) - from.x + STEP_TABLE_REACH;
  const int64_t dy = int64_t(to.y) - from.y + STEP_TABLE_REACH;
  if (uint64_t(dx) < 2 * STEP_TABLE_REACH && uint64_t(dy) < 2 * STEP_TABLE_REACH) {
    return table.length[dy][dx];
  }
  return std::hypot(double(to.x) - from.x, double(to.y) - from.y);
}
