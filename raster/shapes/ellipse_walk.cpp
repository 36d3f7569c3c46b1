/*
 * Derives semi-axes and parity offsets from a size in pixels, and mirrors a quadrant point about
 * the centre with those offsets.
 */
#include "raster/shapes/ellipse_walk.h"

#include <algorithm>

EllipseAxes EllipseAxesOf(int64_t width, int64_t height) {
  EllipseAxes axes;
  // Width 6 gives a = 2 and ox = 1, columns cx - 3 .. cx + 2; width 5 gives a = 2 and ox = 0.
  axes.a = int32_t(std::max<int64_t>((width - 1) / 2, 1));
  axes.b = int32_t(std::max<int64_t>((height - 1) / 2, 1));
  axes.ox = width % 2 == 0;
  axes.oy = height % 2 == 0;
  return axes;
}

int EllipseSymmetricPixels(POINT out[4], int quadrant[4], const POINT& centre, int64_t x,
                           int64_t y, int32_t ox, int32_t oy) {
  const int64_t right = centre.x + x, left = centre.x - ox - x;
  const int64_t up = centre.y + y, down = centre.y - oy - y;
  const bool mirrorX = ox != 0 || x != 0, mirrorY = oy != 0 || y != 0;
  int n = 0;
  const auto add = [&](int64_t px, int64_t py, int q) {
    quadrant[n] = q;
    out[n++] = {LONG(px), LONG(py)};
  };
  add(right, up, 0);
  if (mirrorX) add(left, up, 1);
  if (mirrorX && mirrorY) add(left, down, 2);
  if (mirrorY) add(right, down, 3);
  return n;
}
