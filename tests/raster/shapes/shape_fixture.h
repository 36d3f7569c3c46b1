// Helpers for the shape tests: the painting fixture with a uniform fill set on its context, pixel
// sets and levels of small gray images over tiles, and points in 1/256 pixel.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "raster/draw_context.h"
#include "raster/fill.h"
#include "tests/raster/painting/paint_fixture.h"

namespace shapes_test {

using painting_test::Grid;
using painting_test::Gray;
using Pixels = std::set<std::pair<int32_t, int32_t>>;  // (x, y)

// The painting fixture; SetFill gives its context a uniform fill of one colour and a rule.
class ShapeTest : public painting_test::PaintTest {
 protected:
  void SetFill(const ColorRec& color, int32_t rule) {
    FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &color, nullptr, nullptr, nullptr, 0, 0, 0,
                                  0, nullptr, nullptr, rule);
    ASSERT_NE(fill, nullptr);
    ImgFillFree(CtxSetFill(ctx_, fill));
  }
  // A fill of the kind whose two stops are both white: a graded fill paints its coverage.
  void SetWhiteFill(uint32_t kind) {
    const ColorRec stops[2] = {Gray(255), Gray(255)};
    const uint32_t positions[2] = {0, 100};
    FillRec* fill = ImgFillCreate(kind, 16, 2, stops, positions, nullptr, nullptr, 0, 0, 0, 0,
                                  nullptr, nullptr, 1);
    ASSERT_NE(fill, nullptr);
    ImgFillFree(CtxSetFill(ctx_, fill));
  }
};

// The pixels whose first byte is not 0.
inline Pixels Painted(const ImageHeader* image) {
  Pixels out;
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      if (*Px(image, x, y)) out.insert({x, y});
    }
  }
  return out;
}

inline int Level(const ImageHeader* image, int32_t x, int32_t y) { return *Px(image, x, y); }

// The centre of an image pixel in 1/256 pixel, held to 32 bits.
inline LONG Sub(LONG v) {
  return LONG(std::clamp<int64_t>(int64_t{v} * 256 + 128, INT32_MIN, INT32_MAX));
}
inline POINT Sub(const POINT& p) { return {Sub(p.x), Sub(p.y)}; }
inline std::vector<POINT> Sub(const std::vector<POINT>& points) {
  std::vector<POINT> out;
  for (const POINT& p : points) out.push_back(Sub(p));
  return out;
}

}  // namespace shapes_test
