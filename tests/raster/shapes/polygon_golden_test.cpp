// Plain polygon fills against a reviewed picture: random polygons (fixed seeds) of 5 to 40
// points with repeated points and level and upright edges, under both fill rules, inside the
// image, reaching far past it and under a clip rect, filled at opacity 128 so that every pixel's
// level tells how often it was painted; compared byte for byte with
// tests/data/raster/shapes/polygon_plain.png. At full opacity the same pixels are painted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/shapes/polygon.h"
#include "tests/raster/golden_png.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

constexpr int32_t kWidth = 96, kHeight = 72;

struct Framing {
  int32_t lo, hiX, hiY;  // the points' range
  bool clip;             // a clip rect of (10, 8) .. (80, 60)
};
const Framing kFramings[] = {{0, kWidth - 1, kHeight - 1, false},
                             {-40, kWidth + 40, kHeight + 40, false},
                             {0, kWidth - 1, kHeight - 1, true}};

// A fixed sequence of numbers, the same on every platform.
struct Numbers {
  uint32_t state;
  int32_t Next(int32_t lo, int32_t hi) {
    state = state * 1664525u + 1013904223u;
    return lo + int32_t((state >> 8) % uint32_t(hi - lo + 1));
  }
};

// n points; one in eight repeats the point before, one in eight keeps its row, one its column.
std::vector<POINT> RandomPolygon(uint32_t seed, int32_t n, const Framing& f) {
  Numbers numbers = {seed};
  std::vector<POINT> points;
  for (int32_t i = 0; i < n; ++i) {
    POINT p = {numbers.Next(f.lo, f.hiX), numbers.Next(f.lo, f.hiY)};
    const int32_t kind = numbers.Next(0, 7);
    if (i > 0 && kind == 0) p = points.back();
    if (i > 0 && kind == 1) p.y = points.back().y;
    if (i > 0 && kind == 2) p.x = points.back().x;
    points.push_back(p);
  }
  return points;
}

class PolygonGolden : public ShapeTest {
 protected:
  // Fills the shape into a new image of 32 x 16 tiles.
  std::unique_ptr<GridImage> Filled(const std::vector<POINT>& points,
                                    const std::vector<int32_t>& counts, int32_t rule, bool clip) {
    auto grid = Grid(IMG_GRAY8, kWidth, kHeight, 32, 16);
    if (clip) {
      const RectL rect = {10, 60, 80, 8};
      ImgSetClipRect(nullptr, grid->image(), &rect);
    }
    EXPECT_EQ(ImgRasterizePolygon(ctx_, grid->image(), points.data(), nullptr,
                                  int32_t(points.size()), counts.empty() ? nullptr : counts.data(),
                                  int32_t(counts.size()), rule),
              1);
    return grid;
  }
};

TEST_F(PolygonGolden, RandomPolygonsPaintTheirPixelsAsOften) {
  // Columns: nonzero then even-odd, each inside, far and clipped; rows: polygons of 5, 9, 16
  // and 40 points, and 24 points as polygons of 6, 1, 2, 4 and 11.
  const int32_t sizes[] = {5, 9, 16, 40, 24};
  const int32_t columns = 6, rows = 5;
  const int32_t width = columns * kWidth, height = rows * kHeight;
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t rule = column < 3 ? 1 : 0;
      const Framing& framing = kFramings[column % 3];
      const std::vector<POINT> points =
          RandomPolygon(uint32_t(1000 * row + column + 1), sizes[row], framing);
      const std::vector<int32_t> counts =
          row == 4 ? std::vector<int32_t>{6, 1, 2, 4, 11} : std::vector<int32_t>{};
      CtxSetOpacity(ctx_, 128);
      const auto half = Filled(points, counts, rule, framing.clip);
      CtxSetOpacity(ctx_, 255);
      const auto full = Filled(points, counts, rule, framing.clip);
      Pixels halfSet;
      for (const auto& [x, y] : Painted(half->image())) halfSet.insert({x, y});
      EXPECT_EQ(Painted(full->image()), halfSet) << row << "," << column;
      for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
          // Picture rows go top-down; image rows bottom-up.
          const size_t at = (size_t(row * kHeight + kHeight - 1 - y) * width + column * kWidth + x) * 3;
          rgb[at] = rgb[at + 1] = rgb[at + 2] = uint8_t(Level(half->image(), x, y));
        }
      }
    }
  }
  const std::string path = std::string(LIMNER_TEST_DATA) + "/raster/shapes/polygon_plain.png";
  ExpectGoldenPng(
      path, width, height, rgb,
      [](int32_t x, int32_t y) {
        return "polygon " + std::to_string(y / kHeight) + "," + std::to_string(x / kWidth) +
               " at pixel (" + std::to_string(x % kWidth) + ", " +
               std::to_string(kHeight - 1 - y % kHeight) + ")";
      },
      "polygon_plain_actual.png");
}

}  // namespace
}  // namespace shapes_test
