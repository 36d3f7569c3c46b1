// Elliptical arcs and pies: which pixels an arc between two angles draws (whole turns, single
// quadrants, equal angles, wrapping arcs, gaps), the pie bounded by its radii, the masked pie
// through a 1-bit image of its full size, and the refusals.
#include "raster/shapes/arc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "raster/fill.h"
#include "raster/shapes/ellipse.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

constexpr int32_t kC = 24;  // the centre on both axes

class Arc : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    const ColorRec white = Gray(255);
    CtxSetForeColor(nullptr, ctx_, &white);
    SetWhiteFill(FILL_NONE);
  }
  std::unique_ptr<GridImage> Drawn(int32_t rx, int32_t ry, int32_t start, int32_t end) {
    auto grid = Grid(IMG_GRAY8, 48, 48, 16, 16);
    ctx_->currentPoint = {kC, kC};
    EXPECT_EQ(ImgDrawArc(ctx_, grid->image(), rx, ry, start, end), 1);
    return grid;
  }
};

// Angle of a pixel about the centre, in degrees 0..360.
double Degrees(int32_t x, int32_t y) {
  const double a = std::atan2(double(y - kC), double(x - kC)) * 180 / 3.14159265358979;
  return a < 0 ? a + 360 : a;
}

TEST_F(Arc, AnglesPickThePixelsOfTheEllipse) {
  const Pixels whole = Painted(Drawn(15, 10, 0, 3600)->image());
  // The whole turn: the ellipse's outline, as ending at 0 does.
  EXPECT_EQ(Painted(Drawn(15, 10, 0, 0)->image()), whole);
  EXPECT_TRUE(whole.count({kC + 15, kC}) && whole.count({kC - 15, kC}) &&
              whole.count({kC, kC + 10}) && whole.count({kC, kC - 10}));
  struct Case {
    int32_t start, end;
    double from, to;  // degrees of the pixels drawn, wrapping past 360
  };
  const Case cases[] = {
      {900, 1800, 90, 180},
      {3150, 450, 315, 405},
      {1000, 800, 100, 440},  // everything but 80..100 degrees
      {2000, 2600, 200, 260},
  };
  for (const Case& c : cases) {
    const Pixels arc = Painted(Drawn(15, 10, c.start, c.end)->image());
    ASSERT_FALSE(arc.empty());
    size_t inside = 0;
    for (const auto& p : whole) {
      double a = Degrees(p.first, p.second);
      if (a < c.from - 2) a += 360;
      const bool within = a >= c.from + 2 && a <= c.to - 2;
      const bool beyond = a < c.from - 2 || a > c.to + 2;
      if (within || beyond) {
        EXPECT_EQ(arc.count(p), within ? 1u : 0u) << c.start << ".." << c.end << " " << a;
      }
      inside += arc.count(p);
    }
    EXPECT_EQ(inside, arc.size()) << "every pixel drawn lies on the ellipse";
  }
  // Quadrant 1 includes both of its ends.
  const Pixels second = Painted(Drawn(15, 10, 900, 1800)->image());
  EXPECT_TRUE(second.count({kC, kC + 10}) && second.count({kC - 15, kC}));
  // Equal angles: the limit pixel alone.
  const Pixels limit = Painted(Drawn(10, 10, 450, 450)->image());
  EXPECT_EQ(limit, Pixels({{kC + 7, kC + 7}}));
}

TEST_F(Arc, TheHorizontalAxisIsDrawnOnceAndCirclesRunFromTopToSide) {
  CtxSetOpacity(ctx_, 128);
  auto grid = Drawn(10, 10, 0, 3600);
  for (int32_t x = 0; x < 48; ++x) {
    const int v = Level(grid->image(), x, kC);
    EXPECT_TRUE(v == 0 || v == 128) << x;
  }
  EXPECT_EQ(Level(grid->image(), kC + 10, kC), 128);
  EXPECT_EQ(Level(grid->image(), kC - 10, kC), 128);
  EXPECT_GT(Level(grid->image(), kC, kC + 10), 0);
  // The arc of a circle lies on the plain ellipse outline of its diameter plus one.
  auto outline = Grid(IMG_GRAY8, 48, 48, 16, 16);
  ctx_->currentPoint = {kC, kC};
  const ColorRec white = Gray(255);
  ASSERT_EQ(ImgEllipseDab(ctx_, outline->image(), 21, 21, &white, kC, kC), 1);
  EXPECT_EQ(Painted(grid->image()), Painted(outline->image()));
}

TEST_F(Arc, PiesAreBoundedByTheirRadii) {
  SetWhiteFill(FILL_UNIFORM);
  const Pixels quarter = Painted(Drawn(12, 8, 0, 900)->image());
  // Every row from the centre to the top is one run from the centre column out to the arc.
  for (int32_t y = kC; y <= kC + 8; ++y) {
    int32_t right = kC - 1;
    for (int32_t x = kC; quarter.count({x, y}); ++x) right = x;
    EXPECT_GE(right, kC) << y;
    for (const auto& p : quarter) {
      EXPECT_TRUE(p.second != y || p.first <= right) << y;
    }
  }
  for (const auto& p : quarter) EXPECT_TRUE(p.first >= kC && p.second >= kC);
  EXPECT_TRUE(quarter.count({kC + 12, kC}) && quarter.count({kC, kC + 8}));
  // A pie of three quarters leaves the fourth empty, its radii included.
  const Pixels most = Painted(Drawn(12, 8, 900, 3600)->image());
  EXPECT_FALSE(most.count({kC + 5, kC + 3}));
  EXPECT_TRUE(most.count({kC - 5, kC + 3}) && most.count({kC - 5, kC - 3}) &&
              most.count({kC + 5, kC - 3}));
  EXPECT_TRUE(most.count({kC, kC + 8}) && most.count({kC + 12, kC}));
}

TEST_F(Arc, MaskedPiesKeepTheirRightColumnAndTopRow) {
  SetWhiteFill(FILL_LINEAR);
  const Pixels disc = Painted(Drawn(5, 5, 0, 3600)->image());
  for (const auto& p : disc) {
    EXPECT_TRUE(p.first >= kC - 5 && p.first <= kC + 5 && p.second >= kC - 5 &&
                p.second <= kC + 5);
  }
  EXPECT_TRUE(disc.count({kC + 5, kC}) && disc.count({kC, kC + 5}) && disc.count({kC - 5, kC}) &&
              disc.count({kC, kC - 5}));
  SetWhiteFill(FILL_UNIFORM);
  EXPECT_EQ(Painted(Drawn(5, 5, 0, 3600)->image()), disc);
}

TEST_F(Arc, RefusalsAndRadiiOfZero) {
  auto grid = Grid(IMG_GRAY8, 48, 48, 16, 16);
  ctx_->currentPoint = {kC, kC};
  SetWhiteFill(10);
  EXPECT_EQ(ImgDrawArc(ctx_, grid->image(), 5, 5, 0, 900), 0);
  SetWhiteFill(FILL_NONE);
  EXPECT_EQ(ImgDrawArcBox(ctx_, grid->image(), 0, 5, 0, 900), 0);
  EXPECT_EQ(ImgDrawArc(nullptr, grid->image(), 5, 5, 0, 900), 0);
  EXPECT_TRUE(Painted(grid->image()).empty());
  // A radius of 0 draws the line along the other axis.
  EXPECT_EQ(Painted(Drawn(3, 0, 0, 3600)->image()),
            Pixels({{kC - 3, kC}, {kC - 2, kC}, {kC - 1, kC}, {kC, kC}, {kC + 1, kC},
                    {kC + 2, kC}, {kC + 3, kC}}));
  EXPECT_EQ(Painted(Drawn(0, 2, 0, 3600)->image()),
            Pixels({{kC, kC - 2}, {kC, kC - 1}, {kC, kC}, {kC, kC + 1}, {kC, kC + 2}}));
}

}  // namespace
}  // namespace shapes_test
