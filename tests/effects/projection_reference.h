// The quadrilateral the perspective effect hands to the four-corner mapping, computed from the
// effect's steps in single precision: for the effect tests and the program's road under X.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

namespace fx_test {

struct Corners {
  float x[4], y[4];
};

// The corners in the frame of side `size` (rows downwards), for a w x h area, with or without
// the fit.
inline std::vector<POINT> PerspectiveQuad(const Corners& c, int32_t size, bool fit, int32_t w,
                                          int32_t h) {
  const float f = float(size);
  const float pw = h > w ? f / float(h) * float(w) : f, ph = h > w ? f : f / float(w) * float(h);
  const int ox = ph < pw ? 0 : int(ph - pw) / 2, oy = ph < pw ? int(pw - ph) / 2 : 0;
  float x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = std::trunc((c.x[i] - float(ox)) / pw * float(w) + 0.5f);
    y[i] = std::trunc((c.y[i] - float(oy)) / ph * float(h) + 0.5f);
  }
  if (fit) {
    const float minX = std::min(x[0], x[3]), minY = std::min(y[0], y[1]);
    const float bw = std::max(x[1], x[2]) - minX, bh = std::max(y[3], y[2]) - minY;
    const float s = std::max(bw / float(w), bh / float(h));
    for (int i = 0; i < 4; ++i) x[i] = (x[i] - minX) / s, y[i] = (y[i] - minY) / s;
    const float nw = std::max(x[1], x[2]) - std::min(x[0], x[3]);
    const float nh = std::max(y[3], y[2]) - std::min(y[0], y[1]);
    for (int i = 0; i < 4; ++i) x[i] += (float(w) - nw) * 0.5f, y[i] += (float(h) - nh) * 0.5f;
  }
  std::vector<POINT> quad;
  for (int i = 0; i < 4; ++i) quad.push_back({int32_t(x[i]), int32_t(float(h) - y[i])});
  return quad;
}

}  // namespace fx_test
