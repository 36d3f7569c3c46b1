// Graded fill geometries: the ramp index of each pixel for the six kinds, their tables, and the
// same indices whatever runs a row is split into.
#include "raster/fills/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raster/fills/atan_table.h"
#include "raster/fills/fill_rect.h"
#include "tests/raster/fills/fills_fixture.h"

namespace fills_test {
namespace {

// Fixture around one grey image of odd size, so that Box(101, 101) has an exact middle pixel at
// (50, 50). Each test builds a Graded record over a box of it and reads ramp indices with Row(y),
// so most checks here need no rendered pixels.
class Geometry : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    image_ = Strip(IMG_GRAY8, 101, 101);
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
    // image.
    ASSERT_NE(image_, nullptr);
  }
  // A box of the image's lower-left w x h pixels.
  static RectL Box(int32_t w, int32_t h) { return {0, h - 1, w - 1, 0}; }
  ImagePtr image_;
};

TEST_F(Geometry, LinearRunsAcrossTheBoxInItsDirection) {
  for (int32_t angle : {0, 180, 90}) {
    SetBlackToWhite(ctx_, FILL_LINEAR, 100, 100, angle);
    // 100 steps over 100 pixels give one ramp cell per pixel, so the index is simply the
    // coordinate along the gradient: at 180 degrees pixel 0 gets 99 and pixel 99 gets 0.
    Graded g(ctx_, image_.get(), Box(100, 100), Box(100, 100));
    ASSERT_EQ(g.ok(), 1);
    ASSERT_EQ(g->rampCount, 100);
    for (int32_t y : {0, 37, 99}) {
      const std::vector<uint16_t> row = g.Row(y);
      for (int32_t x = 0; x < 100; ++x) {
        const int expected = angle == 0 ? x : angle == 180 ? 99 - x : y;
        ASSERT_EQ(row[x], expected) << angle << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(Geometry, SlantedLinearFillsSpanTheRampCornerToCorner) {
  // At 45 degrees the index rises along the diagonal, equal along each anti-diagonal, from the
  // first cell at the box's lower left to the last at its upper right; at 135 from the lower
  // right to the upper left.
  for (int32_t angle : {45, 135, 225, 315}) {
    // 1000 cells spread over the 199 anti-diagonals of a 100 x 100 box make about five cells per
    // diagonal, so the bounds 10 and 990 below allow roughly two diagonals of slack at either end.
    SetBlackToWhite(ctx_, FILL_LINEAR, 1000, 100, angle);
    Graded g(ctx_, image_.get(), Box(100, 100), Box(100, 100));
    ASSERT_EQ(g.ok(), 1);
    std::vector<std::vector<uint16_t>> rows;
    for (int32_t y = 0; y < 100; ++y) rows.push_back(g.Row(y));
    auto at = [&](int32_t x, int32_t y) {
      // Coordinates turned so that the gradient always runs from (0, 0) to (99, 99).
      const int32_t tx = angle == 45 || angle == 315 ? x : 99 - x;
      // For 225 degrees both axes are flipped, so at(0, 0) reads the upper right pixel; for 315
      // only y is, so it reads the upper left.
      const int32_t ty = angle == 45 || angle == 135 ? y : 99 - y;
      return rows[ty][tx];
    };
    EXPECT_LT(at(0, 0), 10) << angle;
    EXPECT_GT(at(99, 99), 990) << angle;
    for (int32_t k = 1; k < 100; ++k) {
      EXPECT_GE(at(k, k), at(k - 1, k - 1)) << angle;
      // Both points have coordinates that add up to 99, so they lie on the same anti-diagonal; the
      // tolerance of 1 leaves room for rounding.
      EXPECT_NEAR(at(k, 99 - k), at(99 - k, k), 1) << angle;
    }
  }
}

TEST_F(Geometry, CircularRadialFromCentreToCorner) {
  SetBlackToWhite(ctx_, FILL_RADIAL, 100);
  Graded g(ctx_, image_.get(), Box(101, 101), Box(101, 101));
  ASSERT_EQ(g.ok(), 1);
  EXPECT_EQ(g->centerX, 50);
  EXPECT_EQ(g->centerY, 50);
  EXPECT_EQ(g->geometryLength, 73);  // f = g = 51, n = ceil(sqrt(2 x 51²))
  EXPECT_EQ(g.Row(50)[50], 98);      // 72 x 100 div 73
  for (int32_t y : {0, 100}) {
    const std::vector<uint16_t> row = g.Row(y);
    EXPECT_EQ(row[0], 2);  // distance 70: 2 x 100 div 73
    EXPECT_EQ(row[100], 2);
  }
  // Equal distances, equal indices; farther, lower.
  EXPECT_EQ(g.Row(50)[20], g.Row(80)[50]);
  // One pixel nearer the centre: distance 29 gives (72 - 29) x 100 div 73 = 58, while distance 30
  // gives 4200 div 73 = 57.
  EXPECT_GT(g.Row(50)[21], g.Row(50)[20]);
}

TEST_F(Geometry, EllipticalFromCentreToRim) {
  SetBlackToWhite(ctx_, FILL_RADIAL, 64);
  // Two radii and a turn in degrees. With both radii 10 the ellipse is a circle, so row and column
  // results can be compared directly.
  double geometry[3] = {10.0, 10.0, 0.0};
  Graded g(ctx_, image_.get(), Box(101, 101), Box(101, 101), nullptr, geometry);
  ASSERT_EQ(g.ok(), 1);
  const int32_t last = g->rampCount - 1;
  const std::vector<uint16_t> centre = g.Row(50);
  EXPECT_EQ(centre[50], last);
  EXPECT_GT(centre[59], 0);
  // The rim itself is already outside: distance 9 is still above 0, but 10 (pixels 60 and 40) has
  // index 0, like everything farther out.
  for (int32_t x : {60, 61, 100, 0, 40}) EXPECT_EQ(centre[x], 0) << x;
  EXPECT_EQ(g.Row(59)[50], centre[59]);
  for (int32_t y : {60, 40, 0, 100}) {
    for (uint16_t index : g.Row(y)) ASSERT_EQ(index, 0) << y;
  }
}

TEST_F(Geometry, EllipseRadiiBelowOneAreRaisedInTheCallersGeometry) {
  SetBlackToWhite(ctx_, FILL_RADIAL, 64);
  // The set-up writes the raised radii back into this array, so a caller must pass memory it is
  // willing to see changed. The third value is an angle, not a radius, and stays as it is.
  double geometry[3] = {0.5, -3.0, 30.0};
  Graded g(ctx_, image_.get(), Box(101, 101), Box(101, 101), nullptr, geometry);
  ASSERT_EQ(g.ok(), 1);
  EXPECT_EQ(geometry[0], 1.0);
  EXPECT_EQ(geometry[1], 1.0);
  EXPECT_EQ(geometry[2], 30.0);
  EXPECT_EQ(g.Row(50)[50], g->rampCount - 1);
  EXPECT_EQ(g.Row(50)[52], 0);
}

TEST_F(Geometry, FittedBoxesArePyramidsOverTheirEdges) {
  SetBlackToWhite(ctx_, FILL_BOX_FITTED, 11);
  Graded g(ctx_, image_.get(), Box(11, 11), Box(11, 11));
  ASSERT_EQ(g.ok(), 1);
  std::vector<std::vector<uint16_t>> rows;
  for (int32_t y = 0; y < 11; ++y) rows.push_back(g.Row(y));
  EXPECT_EQ(rows[5][5], 10);
  for (int32_t y = 0; y < 11; ++y) {
    for (int32_t x = 0; x < 11; ++x) {
      // Distance to the nearest edge, from 0 on the border to 5 in the middle. Pixel (3, 8) has
      // min(3, 7, 8, 2) = 2 and so index 4; the middle reaches 10, the last of the 11 cells.
      const int32_t ring = std::min(std::min(x, 10 - x), std::min(y, 10 - y));
      EXPECT_EQ(rows[y][x], 2 * ring) << x << "," << y;  // 10 div 5 per ring
    }
  }
}

TEST_F(Geometry, ACentredBoxOnTheLeftEdgeDoesNotFadeThere) {
  for (uint32_t kind : {FILL_BOX_CENTERED, FILL_BOX_FITTED}) {
    // The offset of -50 moves the centre to the left edge, so centre and edge share column 0. The
    // two kinds differ in which one wins there: the centred box keeps a positive index, the fitted
    // one drops to 0.
    SetFill(ctx_, kind, 1000, {Gray(0), Gray(255)}, {}, 0, -50, 0);
    Graded g(ctx_, image_.get(), Box(101, 101), Box(101, 101));
    ASSERT_EQ(g.ok(), 1);
    EXPECT_EQ(g->centerX, 0);
    // The left column between the box's top and bottom rows.
    for (int32_t y = 1; y < 100; ++y) {
      const uint16_t left = g.Row(y)[0];
      if (kind == FILL_BOX_CENTERED) {
        EXPECT_GT(left, 0) << y;
      } else {
        EXPECT_EQ(left, 0) << y;
      }
    }
    EXPECT_EQ(g.Row(50)[100], 0);
  }
}

TEST_F(Geometry, ConicalStartsAtItsAngleAndMeetsOpposite) {
  SetBlackToWhite(ctx_, FILL_CONICAL, 100);
  Graded g(ctx_, image_.get(), Box(101, 101), Box(101, 101));
  ASSERT_EQ(g.ok(), 1);
  const std::vector<uint16_t> row = g.Row(50);
  // The middle pixel, x = 50, is left out of both loops because it has no direction from the
  // centre.
  for (int32_t x = 51; x <= 100; ++x) EXPECT_EQ(row[x], 0) << x;
  for (int32_t x = 0; x < 50; ++x) EXPECT_EQ(row[x], 99) << x;
  // Above and below the centre, halfway up the ramp.
  EXPECT_NEAR(g.Row(80)[50], 49.5, 1);
  EXPECT_NEAR(g.Row(20)[50], 49.5, 1);

  SetFill(ctx_, FILL_CONICAL, 77, {Gray(0), Gray(255)}, {}, 30);
  Graded turned(ctx_, image_.get(), Box(101, 101), Box(101, 101));
  ASSERT_EQ(turned.ok(), 1);
  const uint16_t* table = turned->angleTable;
  // The angle table counts 64 units per degree, 23040 per turn, so a start of 30 degrees is entry
  // 1920.
  const int32_t p = 30 * 64;
  for (int32_t i = 0; i < 11520; ++i) {
    // The two halves of the turn mirror each other about the start: entry 1920 equals 1919, 1921
    // equals 1918. Adding 23040 before the remainder keeps the index from going negative, as for i
    // = 11519, where -9600 becomes 13440.
    ASSERT_EQ(table[(p + i) % 23040], table[(p - 1 - i + 23040) % 23040]) << i;
  }
  EXPECT_EQ(table[p], 0);
  EXPECT_EQ(table[(p + 11520) % 23040], 76);
  // One entry past the turn repeats the first, so an angle that comes out as exactly 23040 can
  // still be looked up.
  EXPECT_EQ(table[23040], table[0]);
}

TEST_F(Geometry, ASmoothedConicalCentreIsTheMeanOfTheWholeTurn) {
  SetFill(ctx_, FILL_CONICAL, 7, {Gray(0), Gray(255)}, {}, 10);
  ctx_->qualityMode = 1;
  ASSERT_EQ(ImgFillWhole(ctx_, image_.get()), 1);
  Graded g(ctx_, image_.get(), Box(101, 101), Box(101, 101));
  ASSERT_EQ(g.ok(), 1);
  ASSERT_EQ(g->useIndexRow, 0);
  const int32_t step = g->angleStep;
  EXPECT_EQ(step, 23040 / 7);
  // With seven steps, step is 3291 and n is 23039 div 3291 = 7, so the mean takes the entries 0,
  // 3291, ... 19746, once round the turn. The division of the sum truncates, as the expected pixel
  // requires.
  int64_t sum = 0, n = 23039 / step;
  for (int64_t k = 0; k < n; ++k) {
    sum += reinterpret_cast<const uint8_t*>(&g->ramp[g->angleTable[k * step]])[0];
  }
  EXPECT_EQ(*Px(image_.get(), 50, 50), sum / n);
  // Away from the centre a pixel lies between the cells of its two sides.
  EXPECT_EQ(*Px(image_.get(), 100, 55), reinterpret_cast<const uint8_t*>(g->ramp)[0]);
}

TEST_F(Geometry, TheArctangentTableIsTheTruncatedAngle) {
  EXPECT_EQ(g_atanTable[0], 0);
  EXPECT_EQ(g_atanTable[2048], 2880);
  for (int32_t i = 0; i <= 2048; ++i) {
    const double angle = std::atan(i / 2048.0) * 23040 / (2 * 3.14159265358979323846);
    // The index is the ratio of the shorter to the longer side times 2048, so the table covers
    // only the first 45 degrees, 0 to 2880. The conversion to an integer cuts the fraction off;
    // rounding would fail here.
    ASSERT_EQ(g_atanTable[i], int32_t(angle)) << i;
  }
  EXPECT_EQ(GradConicalAngle(5, 0), 0);
  EXPECT_EQ(GradConicalAngle(0, 5), 5760);
  EXPECT_EQ(GradConicalAngle(-5, 0), 11520);
  EXPECT_EQ(GradConicalAngle(0, -5), 17280);
  EXPECT_EQ(GradConicalAngle(3, 3), 2880);
  // Angles run counter-clockwise with y upwards: (-3, -3) is 225 degrees, 225 x 64 = 14400.
  EXPECT_EQ(GradConicalAngle(-3, -3), 14400);
}

struct SplitCase {
  uint32_t kind;
  int32_t angle;
  int32_t centerX, centerY;
  int quality;
  bool ellipse;
};

TEST_F(Geometry, IndicesDoNotDependOnHowARowIsSplit) {
  const SplitCase cases[] = {
      {FILL_LINEAR, 30, 0, 0, 0, false},     {FILL_LINEAR, 30, 0, 0, 1, false},
      {FILL_LINEAR, 143, 0, 0, 0, false},    {FILL_LINEAR, 250, 0, 0, 1, false},
      {FILL_RADIAL, 0, 20, -35, 0, false},   {FILL_RADIAL, 0, 20, -35, 1, false},
      {FILL_RADIAL, 0, -10, 5, 0, true},     {FILL_RADIAL, 0, -10, 5, 1, true},
      {FILL_BOX_FITTED, 0, 30, 10, 0, false}, {FILL_BOX_CENTERED, 0, -20, 40, 0, false},
      {FILL_CONICAL, 200, 10, 10, 0, false},
  };
  auto grid = Grid(IMG_GRAY8, 70, 40, 16, 16);
  // The box reaches beyond the image on all four sides, so the first pixel of a row is never the
  // first of the gradient.
  const RectL box = {-7, 45, 80, -3}, region = {0, 39, 69, 0};
  for (const SplitCase& c : cases) {
    SetFill(ctx_, c.kind, 3000, {Gray(0), Gray(90), Gray(255)}, {0, 30, 100}, c.angle,
            c.centerX, c.centerY);
    ctx_->qualityMode = c.quality;
    // Declared inside the loop because the set-up may write to it; each case starts from the same
    // radii.
    double geometry[3] = {23.0, 9.5, 25.0};
    Graded g(ctx_, grid->image(), box, region, nullptr, c.ellipse ? geometry : nullptr);
    ASSERT_EQ(g.ok(), 1);
    // Runs are kept within one 16-pixel tile column; the fifth column is only 6 pixels wide.
    for (int32_t column = 0; column * 16 < 70; ++column) {
      const int32_t x0 = column * 16, w = std::min(16, 70 - x0);
      for (int32_t y = 0; y < 40; y += 3) {
        const std::vector<uint16_t> whole = g.Row(y, {{x0, w}});
        // Runs of 1, 2, 3, ... pixels with a gap of one after each.
        std::vector<std::pair<int32_t, int32_t>> runs;
        std::vector<int32_t> covered;
        // In a 16-pixel column the runs start at 0, 2, 5, 9 and 14 with lengths 1, 2, 3, 4 and 2,
        // the last one cut at the column's end. The step must use n before it is increased.
        for (int32_t x = x0, n = 1; x < x0 + w; x += n + 1, ++n) {
          const int32_t count = std::min(n, x0 + w - x);
          runs.push_back({x, count});
          for (int32_t k = 0; k < count; ++k) covered.push_back(x + k);
        }
        // Row returns the pixels of all runs packed together without the gaps, so covered is
        // needed to map position i back to its x.
        const std::vector<uint16_t> split = g.Row(y, runs);
        for (size_t i = 0; i < covered.size(); ++i) {
          ASSERT_EQ(split[i], whole[covered[i] - x0])
              << c.kind << " " << c.quality << " at " << covered[i] << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace fills_test
