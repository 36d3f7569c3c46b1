// Integer points and rectangles of the plane geometry. The plane's y axis grows upwards, so a
// rectangle's top is its larger y; both records are plain values owned by the caller.
#pragma once
#include <cstdint>

struct GeoPoint {
  int32_t x;
  int32_t y;
};

struct GeoRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

inline bool operator==(const GeoPoint& a, const GeoPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const GeoRect& a, const GeoRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
