// The integer geometry and the inverse mapping of four-corner pieces: crossings and touching
// segments, envelope points, the parameter solve with its clamped roots, points of an identity
// piece, and the two weight tables.
#include "raster/transforms/warp_quad.h"

#include <gtest/gtest.h>

#include "raster/transforms/quad_geometry.h"
#include "raster/transforms/warp_driver.h"

namespace {

TEST(WarpGeometry, SegmentsCrossOnlyInsideBoth) {
  struct Case {
    POINT p1, p2, p3, p4;
    int crosses;
    POINT at;
  };
  const Case cases[] = {
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, {5, 5}},
      {{0, 0}, {10, 10}, {10, 10}, {20, 0}, 0, {10, 10}},  // touching at an end only
      {{0, 0}, {4, 4}, {0, 10}, {10, 0}, 0, {5, 5}},      // the lines cross beyond a segment
      // Quarter-pixel points of a 30000-pixel destination: 32-bit products would overflow.
      {{0, 0}, {120000, 120000}, {0, 120000}, {120000, 0}, 1, {60000, 60000}},
  };
  for (const Case& c : cases) {
    POINT out = {-1, -1};
    EXPECT_EQ(ImgLineIntersect(&out, &c.p1, &c.p2, &c.p3, &c.p4, 0), c.crosses);
    EXPECT_EQ(out.x, c.at.x);
    EXPECT_EQ(out.y, c.at.y);
  }
  const POINT a = {0, 0}, b = {4, 0}, c = {0, 4}, d = {4, 4};
  POINT out = {7, 7};
  EXPECT_EQ(ImgLineIntersect(&out, &a, &b, &c, &d, 1), 0);  // parallel
  EXPECT_EQ(out.x, 7);
}

TEST(WarpGeometry, InsideTestAndCarriedPoints) {
  const POINT q[4] = {{0, 120000}, {120000, 120000}, {120000, 0}, {0, 0}};
  const POINT in = {60000, 60000}, out = {130000, 60000};
  EXPECT_EQ(ImgPointInQuad(&in, &q[0], &q[1], &q[2], &q[3]), 1);
  EXPECT_EQ(ImgPointInQuad(&out, &q[0], &q[1], &q[2], &q[3]), 0);
  // A point a quarter of the way along a steep segment goes a quarter of the way along AB.
  const POINT s0 = {0, 40}, s1 = {80, 40}, q0 = {0, 0}, q1 = {10, 100}, x = {3, 25};
  POINT carried;
  ImgCarrySegmentPoint(&carried, &s0, &s1, &x, &q0, &q1);
  EXPECT_EQ(carried.x, 20);
  EXPECT_EQ(carried.y, 40);
}

TEST(WarpGeometry, EnvelopePoints) {
  const POINT quad[4] = {{0, 100}, {200, 100}, {200, 0}, {0, 0}};
  const RectL ref = {0, 10, 20, 0};
  const int32_t rect[4] = {5, 10, 15, 0};
  POINT out[4];
  ASSERT_EQ(ImgEnvelopePoints(out, rect, quad, &ref), 1);
  EXPECT_EQ(out[0].x, 50);
  EXPECT_EQ(out[0].y, 100);
  EXPECT_EQ(out[2].x, 150);
  EXPECT_EQ(out[2].y, 0);
  // A reference of no width or height is refused and leaves `out` alone.
  for (const RectL& flat : {RectL{3, 10, 3, 0}, RectL{0, 4, 20, 4}}) {
    POINT keep[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
    EXPECT_EQ(ImgEnvelopePoints(keep, rect, quad, &flat), 0);
    EXPECT_EQ(keep[0].x, 7);
  }
}

// Roots of the trapezoid (0,0) (40,0) (30,40) (10,40) for a point below it lie at y / 40 and
// 2: the nearer one clamped, the second (the larger) on ties, unless it is defaultParam.
TEST(WarpQuadSolve, RootsOutsideTheRangeAreClamped) {
  const POINT p[4] = {{0, 0}, {40, 0}, {30, 40}, {10, 40}};
  struct Case {
    POINT point;
    double defaultParam;
    double t;
  };
  const Case cases[] = {
      {{20, -20}, 100, 0},  // -0.5 is nearer than 2
      {{20, -20}, 0, 1},    // but 0 is the repeated corner's parameter
      {{20, -40}, 100, 1},  // -1 and 2 tie: the second root
      {{20, -40}, 1, 0},
      {{20, 20}, 100, 0.5},  // inside
  };
  for (const Case& c : cases) {
    WarpQuad quad;
    ImgWarpSetup(&quad, &p[0], &p[1], &p[2], &p[3]);
    EXPECT_EQ(quad.defaultParam, 100);
    quad.defaultParam = c.defaultParam;
    ImgQuadRowUpdate(&quad, c.point.y);
    double t = -7;
    ASSERT_EQ(ImgQuadSolveParam(&c.point, &quad, &t), 1);
    EXPECT_DOUBLE_EQ(t, c.t) << c.point.y << " " << c.defaultParam;
  }
  // A triangle's repeated last corner sets defaultParam to its own parameter, 1.
  WarpQuad triangle;
  ImgWarpSetup(&triangle, &p[0], &p[1], &p[2], &p[2]);
  EXPECT_EQ(triangle.defaultParam, 1);
}

// A piece whose source corners are its destination corners maps each point to itself.
TEST(WarpQuadSolve, IdentityPieceMapsPointsToThemselves) {
  const POINT pieces[][4] = {
      {{0, 160}, {80, 160}, {80, 160}, {8, 0}},   // a triangle, one corner repeated
      {{4, 120}, {100, 140}, {90, 10}, {0, 0}},   // a convex quad
  };
  for (const auto& c : pieces) {
    WarpJob job = {};
    ImgWarpSetup(&job.source, &c[0], &c[1], &c[2], &c[3]);
    ImgWarpSetup(&job.firstOrder, &c[0], &c[1], &c[2], &c[3]);
    ImgWarpSetup(&job.secondOrder, &c[0], &c[3], &c[2], &c[1]);
    int checked = 0;
    for (LONG y = 1; y < 160; y += 3) {
      ImgQuadRowUpdate(&job.firstOrder, y);
      ImgQuadRowUpdate(&job.secondOrder, y);
      for (LONG x = 1; x < 100; x += 3) {
        const POINT p = {x, y};
        const POINT* q[4] = {&c[0], &c[1], &c[2], &c[3]};
        bool inside = true;
        for (int i = 0; i < 4; ++i) {
          const POINT &a = *q[i], &b = *q[(i + 1) % 4];
          if (a.x == b.x && a.y == b.y) continue;
          const int64_t side =
              int64_t{b.x - a.x} * (p.y - a.y) - int64_t{b.y - a.y} * (p.x - a.x);
          if (side >= 0) inside = false;  // the corners run clockwise
        }
        if (!inside) continue;
        POINT out;
        ASSERT_EQ(ImgQuadMapPoint(&job, &p, &out), 1) << x << "," << y;
        EXPECT_LE(std::abs(out.x - x), 1) << x << "," << y;
        EXPECT_LE(std::abs(out.y - y), 1) << x << "," << y;
        ++checked;
      }
    }
    EXPECT_GT(checked, 100);
  }
}

TEST(WarpTables, WeightsSumToTheirUnit) {
  WarpJob job;
  ASSERT_EQ(ImgBilinearWeights(job.weights), 1);
  const uint8_t* e = job.weights[4 * 1 + 2];
  EXPECT_EQ(e[0], 6);
  EXPECT_EQ(e[1], 2);
  EXPECT_EQ(e[2], 6);
  EXPECT_EQ(e[3], 2);
  for (const auto& w : job.weights) EXPECT_EQ(w[0] + w[1] + w[2] + w[3], 16);
  EXPECT_EQ(job.weights[0][0], 16);  // whole pixels take the pixel itself

  uint32_t table[256][4];
  ImgWarpWeightTable(table);
  EXPECT_EQ(table[0][0], 961u);
  EXPECT_EQ(table[0][1], 31u);
  EXPECT_EQ(table[0][2], 31u);
  EXPECT_EQ(table[0][3], 1u);
  for (const auto& w : table) EXPECT_EQ(w[0] + w[1] + w[2] + w[3], 1024u);
}

// The sub-pixel fraction of a point between two lines; coincident values give 0.
TEST(WarpTables, FractionsBetweenLines) {
  struct Case {
    __int128 near, far;
    int fraction;
  };
  const __int128 big = __int128{1} << 100;  // beyond doubles' precision
  const Case cases[] = {{0, 0, 0},   {0, -3, 0},  {1, -1, 8},           {3, -1, 12},
                        {1, 0, 15},  {-2, 2, 8},  {3 * big, -big, 12},  {3 * big - 1, -big, 11},
                        {big, -15 * big, 1}};
  for (const Case& c : cases) EXPECT_EQ(ImgWarpFraction(c.near, c.far), c.fraction);
}

}  // namespace
