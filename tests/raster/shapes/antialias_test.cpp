// Properties of the antialiased qualities over angles 0 to 90 degrees: coverage across a line
// falls away from it on both sides, a line and its mirror image paint mirrored pixels, and a
// polygon's edge pixels never pass its interior level (while some are partly covered).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "raster/shapes/disc.h"
#include "raster/shapes/lines.h"
#include "raster/shapes/polygon.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

constexpr int32_t kSize = 64;

class Antialias : public ShapeTest {
 protected:
  // The line from the centre at `angle` degrees, mirrored left to right when asked.
  std::unique_ptr<GridImage> Line(int quality, int angle, bool mirrored) {
    auto grid = Grid(IMG_GRAY8, kSize, kSize, 16, 16);
    ctx_->qualityMode = quality;
    const ColorRec white = Gray(255);
    CtxSetForeColor(nullptr, ctx_, &white);
    const double a = angle * 3.14159265358979323846 / 180;
    POINT p = {20, 20};
    POINT q = {LONG(std::lround(20 + 36 * std::cos(a))), LONG(std::lround(20 + 36 * std::sin(a)))};
    if (mirrored) {
      p.x = kSize - 1 - p.x;
      q.x = kSize - 1 - q.x;
    }
    EXPECT_EQ(ImgDrawLine(ctx_, grid->image(), &p, &q), 1);
    return grid;
  }
};

// Levels along one line of pixels rise to their peak and fall after it.
bool Unimodal(const std::vector<int>& v) {
  size_t i = 0;
  while (i + 1 < v.size() && v[i + 1] >= v[i]) ++i;
  while (i + 1 < v.size() && v[i + 1] <= v[i]) ++i;
  return i + 1 >= v.size();
}

TEST_F(Antialias, CoverageFallsAwayFromALine) {
  for (int quality : {QUALITY_ANTIALIAS, QUALITY_COVERAGE}) {
    for (int angle = 0; angle <= 90; angle += 15) {
      auto grid = Line(quality, angle, false);
      // Across a mostly level line lie the columns, across a steep one the rows.
      const bool columns = angle <= 45;
      for (int32_t i = 0; i < kSize; ++i) {
        std::vector<int> across;
        for (int32_t j = 0; j < kSize; ++j) {
          across.push_back(columns ? Level(grid->image(), i, j) : Level(grid->image(), j, i));
        }
        EXPECT_TRUE(Unimodal(across)) << "quality " << quality << " angle " << angle << " at "
                                      << i;
      }
    }
  }
}

TEST_F(Antialias, MirroredLinesPaintMirroredPixels) {
  for (int quality : {QUALITY_ANTIALIAS, QUALITY_COVERAGE}) {
    // Quality 2 positions lie on a grid of 1/256 pixel whose cells mirror about a cell, not
    // about its centre: levels may differ by the one step that shifts.
    const int tolerance = quality == QUALITY_COVERAGE ? 3 : 0;
    for (int angle = 0; angle <= 90; angle += 15) {
      auto line = Line(quality, angle, false);
      auto mirror = Line(quality, angle, true);
      for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
          EXPECT_LE(std::abs(Level(line->image(), x, y) -
                             Level(mirror->image(), kSize - 1 - x, y)),
                    tolerance)
              << "quality " << quality << " angle " << angle << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(Antialias, PolygonEdgesStayAtOrBelowTheInterior) {
  constexpr int kLevel = 200;
  SetFill(Gray(kLevel), 1);
  for (int quality : {QUALITY_ANTIALIAS, QUALITY_COVERAGE}) {
    for (int angle = 0; angle <= 90; angle += 15) {
      auto grid = Grid(quality == QUALITY_COVERAGE ? IMG_MASK8 : IMG_GRAY8, kSize, kSize, 16, 16);
      ctx_->qualityMode = quality;
      // A square turned by the angle about the image's centre, its edges level at 0.
      std::vector<POINT> points;
      for (int k = 0; k < 4; ++k) {
        const double a = (angle + 45 + 90 * k) * 3.14159265358979323846 / 180;
        points.push_back({LONG(std::lround(32 + 22 * std::cos(a))),
                          LONG(std::lround(32 + 22 * std::sin(a)))});
      }
      const std::vector<POINT> fine = Sub(points);
      ASSERT_EQ(ImgRasterizePolygon(ctx_, grid->image(), points.data(), fine.data(), 4, nullptr,
                                    0, 1),
                1);
      int highest = 0, partial = 0;
      for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
          const int v = Level(grid->image(), x, y);
          highest = std::max(highest, v);
          partial += v > 0 && v < kLevel;
        }
      }
      EXPECT_EQ(highest, kLevel) << "quality " << quality << " angle " << angle;
      EXPECT_EQ(Level(grid->image(), 32, 32), kLevel);
      if (angle % 90) {
        EXPECT_GT(partial, 0) << "quality " << quality << " angle " << angle;
      }
    }
  }
}

}  // namespace
}  // namespace shapes_test
