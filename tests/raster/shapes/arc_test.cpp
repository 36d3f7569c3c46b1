// Elliptical arcs and pies: which pixels an arc between two angles draws (whole turns, single
// quadrants, equal angles, wrapping arcs, gaps), the pie bounded by its radii with its limits in
// every quadrant and state, the masked pie through a 1-bit image of its full size, and the
// refusals.
#include "raster/shapes/arc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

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

// The pixel (dx, dy) from the centre against the radius at `degrees`: its distance from the ray.
double FromRay(int32_t dx, int32_t dy, double degrees) {
  const double a = degrees * 3.14159265358979 / 180, ux = std::cos(a), uy = std::sin(a);
  if (dx * ux + dy * uy <= 0) return std::hypot(dx, dy);
  return std::fabs(dx * uy - dy * ux);
}

// Pies whose limits fall in every quadrant in every state, as ellipses and a circle: each fills
// the disc between its radii, each row in one run (two for a pie past a half turn), its arc
// included, every pixel painted once; and the whole turn fills the ellipse's outline row by row.
TEST_F(Arc, PiesFillBetweenTheirRadiiInEveryQuadrantAndState) {
  SetWhiteFill(FILL_UNIFORM);
  CtxSetOpacity(ctx_, 128);
  struct Case {
    int32_t start, end;
  };
  const Case cases[] = {
      // quadrant 0 in states 1, 3, 4 and 5
      {300, 1200}, {2000, 600}, {300, 600}, {600, 300},
      // quadrant 1
      {1200, 2000}, {300, 1200}, {1000, 1500}, {1500, 1000},
      // quadrant 2
      {2000, 3000}, {1200, 2000}, {1900, 2500}, {2500, 1900},
      // quadrant 3
      {3000, 300}, {2000, 3000}, {2800, 3400}, {3400, 2800},
      // limits on the axes, half turns, narrow and wide pies
      {0, 900}, {900, 3600}, {1800, 900}, {0, 1800}, {2700, 900}, {450, 450}, {1790, 1810},
      {100, 3500}, {2300, 600}, {2100, 400}, {3550, 50}, {70, 1410}, {1330, 1270},
      {1820, 1760},  // both radii on the centre's row to one point
  };
  const int32_t radii[][2] = {{15, 10}, {10, 10}, {6, 14}};
  for (const auto& r : radii) {
    // The whole turn: each row of the outline filled between its ends.
    const Pixels disc = Painted(Drawn(r[0], r[1], 0, 3600)->image());
    SetWhiteFill(FILL_NONE);
    const Pixels outline = Painted(Drawn(r[0], r[1], 0, 3600)->image());
    SetWhiteFill(FILL_UNIFORM);
    std::map<int32_t, std::pair<int32_t, int32_t>> ends;
    for (const auto& p : outline) {
      auto [it, added] = ends.try_emplace(p.second, p.first, p.first);
      it->second = {std::min(it->second.first, p.first), std::max(it->second.second, p.first)};
    }
    Pixels rows;
    for (const auto& [y, e] : ends) {
      for (int32_t x = e.first; x <= e.second; ++x) rows.insert({x, y});
    }
    ASSERT_EQ(disc, rows) << r[0] << " x " << r[1];
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << r[0] << " x " << r[1] << " pie " << c.start << ".."
                                      << c.end);
      auto grid = Drawn(r[0], r[1], c.start, c.end);
      const Pixels pie = Painted(grid->image());
      SetWhiteFill(FILL_NONE);
      const Pixels arc = Painted(Drawn(r[0], r[1], c.start, c.end)->image());
      SetWhiteFill(FILL_UNIFORM);
      const double from = c.start / 10.0, sweep = (c.end - c.start + 3600) % 3600 / 10.0;
      std::map<int32_t, int> runs;
      for (const auto& p : pie) {
        EXPECT_EQ(Level(grid->image(), p.first, p.second), 128) << "painted twice";
        // A limit point can lie a pixel off the ellipse's outline, no further.
        EXPECT_TRUE(disc.count(p) || disc.count({p.first - 1, p.second}) ||
                    disc.count({p.first + 1, p.second}))
            << "outside the ellipse";
        if (!pie.count({p.first - 1, p.second})) ++runs[p.second];
      }
      for (const auto& p : arc) EXPECT_TRUE(pie.count(p)) << "arc pixel left out";
      for (const auto& [y, n] : runs) EXPECT_LE(n, sweep <= 180 ? 1 : 2) << "row " << y;
      // Away from the radii (their steps leave the exact line by up to a pixel), a pixel is
      // painted when its angle lies within the pie.
      for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 48; ++x) {
          const int32_t dx = x - kC, dy = y - kC;
          if (FromRay(dx, dy, from) < 1.5 || FromRay(dx, dy, from + sweep) < 1.5) continue;
          const bool within = std::fmod(Degrees(x, y) - from + 720, 360) < sweep;
          EXPECT_EQ(pie.count({x, y}), within && disc.count({x, y}) ? 1u : 0u)
              << "(" << dx << ", " << dy << ")";
        }
      }
    }
  }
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
