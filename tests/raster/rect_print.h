// Rects in test expectations: equal field by field, printed as {x0, top, x1, bottom}.
#pragma once
#include <ostream>

#include "raster/rect.h"

inline bool operator==(const RectL& a, const RectL& b) {
  return a.x0 == b.x0 && a.top == b.top && a.x1 == b.x1 && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RectL& r) {
  return out << "{" << r.x0 << ", " << r.top << ", " << r.x1 << ", " << r.bottom << "}";
}
