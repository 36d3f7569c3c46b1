// Wide strokes: the band of a two-point stroke, collapsed segments, miter corners and the cut of
// a very sharp turn, bevels, round joins on every vertex, hairlines closed by flag, refused join
// styles, the bounds of miter strokes, and the context left as it was.
#include "raster/shapes/stroke.h"

#include <gtest/gtest.h>

#include "raster/fill.h"
#include "raster/kernels/merge_codes.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/stroke_geometry.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

class Stroke : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    const ColorRec white = Gray(255);
    CtxSetForeColor(nullptr, ctx_, &white);
  }
  Pixels Stroked(const std::vector<POINT>& points, int32_t width, int32_t flags,
                 int quality = QUALITY_PLAIN) {
    auto grid = Grid(IMG_GRAY8, 64, 64, 16, 16);
    ctx_->qualityMode = quality;
    EXPECT_EQ(ImgStrokePolygon(ctx_, grid->image(), points.data(), int32_t(points.size()), width,
                               flags),
              1);
    return Painted(grid->image());
  }
};

TEST_F(Stroke, TwoPointsOfWidthNineAreANinePixelBand) {
  const Pixels band = Stroked({{5, 20}, {40, 20}}, 9, STROKE_BUTT);
  Pixels expected;
  for (int32_t y = 16; y <= 24; ++y) {
    for (int32_t x = 5; x <= 40; ++x) expected.insert({x, y});
  }
  EXPECT_EQ(band, expected);
  StrokeQuad q;
  ImgStrokeOffsetSegment(&q, {5, 20}, {40, 20}, 9);
  EXPECT_EQ(q.corner[QUAD_START_OUTER].y, 24);
  EXPECT_EQ(q.corner[QUAD_START_INNER].y, 16);
  // A segment of no length collapses to its point.
  ImgStrokeOffsetSegment(&q, {7, 8}, {7, 8}, 9);
  for (const POINT& p : q.corner) EXPECT_TRUE(p.x == 7 && p.y == 8);
}

TEST_F(Stroke, JoinsByStyle) {
  const std::vector<POINT> triangle = {{12, 12}, {52, 12}, {32, 46}};
  const Pixels butt = Stroked(triangle, 7, STROKE_BUTT | STROKE_CLOSED);
  const Pixels bevel = Stroked(triangle, 7, STROKE_BEVEL | STROKE_CLOSED);
  const Pixels miter = Stroked(triangle, 7, STROKE_MITER | STROKE_CLOSED);
  const Pixels round = Stroked(triangle, 7, STROKE_ROUND | STROKE_CLOSED);
  for (const auto& p : butt) {
    EXPECT_TRUE(bevel.count(p) && round.count(p)) << p.first << "," << p.second;
  }
  // The miter points out beyond the bevel at the corners (its edges, from rounded miter points,
  // may run a pixel aside of the bevel's); the inside stays open.
  size_t missing = 0;
  for (const auto& p : bevel) missing += !miter.count(p);
  EXPECT_LT(missing, bevel.size() / 20);
  EXPECT_GT(miter.size(), bevel.size());
  EXPECT_FALSE(bevel.count({8, 9}));
  EXPECT_TRUE(miter.count({8, 9}));
  EXPECT_FALSE(miter.count({32, 24}));
  // Its bounds hold every pixel it paints.
  RectL bound;
  ASSERT_EQ(ImgStrokeBounds(&bound, triangle.data(), 3, 7, STROKE_MITER | STROKE_CLOSED), 1);
  for (const auto& [x, y] : miter) {
    EXPECT_TRUE(x >= bound.x0 && x <= bound.x1 && y >= bound.bottom && y <= bound.top);
  }
  EXPECT_EQ(ImgStrokeBounds(&bound, triangle.data(), 1, 7, STROKE_MITER), 0);
}

TEST_F(Stroke, AVerySharpTurnCutsItsMiter) {
  // Back along a short second segment: the miter point on the turn's inside would lie past its
  // end, so the first segment's corner there is its edge's crossing with the second's far edge
  // and the second starts at its own corners.
  const POINT a = {0, 0}, b = {100, 0}, c = {92, 4};
  StrokeQuad first, next;
  ASSERT_EQ(ImgStrokeJoin(a, b, c, &first, &next, 9), 1);
  StrokeQuad plain;
  ImgStrokeOffsetSegment(&plain, b, c, 9);
  EXPECT_EQ(next.corner[QUAD_END_OUTER].x, plain.corner[QUAD_START_OUTER].x);
  EXPECT_EQ(next.corner[QUAD_END_INNER].y, plain.corner[QUAD_START_INNER].y);
  // The cut corner stays on the first segment's edge.
  EXPECT_EQ(first.corner[QUAD_END_OUTER].y, 4);
  // Nearly straight on: no join.
  EXPECT_EQ(ImgStrokeJoin(a, b, {200, 1}, &first, &next, 9), 0);
  // A right angle: the miter points are the corners of the bend.
  ASSERT_EQ(ImgStrokeJoin(a, b, {100, 50}, &first, &next, 9), 1);
  EXPECT_EQ(first.corner[QUAD_END_OUTER].x, 96);
  EXPECT_EQ(first.corner[QUAD_END_INNER].x, 104);
  EXPECT_EQ(first.corner[QUAD_END_INNER].y, -4);
}

TEST_F(Stroke, RoundJoinsPutACircleOnEveryVertex) {
  const std::vector<POINT> open = {{10, 30}, {30, 30}, {30, 50}};
  const Pixels round = Stroked(open, 9, STROKE_ROUND);
  const Pixels butt = Stroked(open, 9, STROKE_BUTT);
  for (const POINT end : {POINT{7, 30}, POINT{30, 53}, POINT{33, 28}}) {
    EXPECT_TRUE(round.count({end.x, end.y})) << end.x << "," << end.y;
    EXPECT_FALSE(butt.count({end.x, end.y})) << end.x << "," << end.y;
  }
  // Antialiased: through a coverage mask, full inside.
  ctx_->qualityMode = QUALITY_ANTIALIAS;
  auto grid = Grid(IMG_GRAY8, 64, 64, 16, 16);
  ASSERT_EQ(ImgStrokePolygon(ctx_, grid->image(), open.data(), 3, 9, STROKE_ROUND), 1);
  EXPECT_EQ(Level(grid->image(), 20, 30), 255);
  EXPECT_EQ(Level(grid->image(), 20, 40), 0);
  // At 1/256 pixel the pieces go straight into the image as coverage levels.
  ctx_->qualityMode = QUALITY_COVERAGE;
  auto fine = Grid(IMG_GRAY8, 64, 64, 16, 16);
  ASSERT_EQ(ImgStrokePolygon(ctx_, fine->image(), open.data(), 3, 9, STROKE_ROUND), 1);
  EXPECT_EQ(Level(fine->image(), 20, 30), 255);
  EXPECT_EQ(Level(fine->image(), 20, 40), 0);
  EXPECT_GT(Level(fine->image(), 30, 34), 0);
}

TEST_F(Stroke, HairlinesRefusalsAndTheContextKept) {
  const std::vector<POINT> triangle = {{10, 10}, {40, 10}, {25, 35}};
  const Pixels open = Stroked(triangle, 1, STROKE_BUTT);
  const Pixels closed = Stroked(triangle, 1, STROKE_BUTT | STROKE_CLOSED);
  EXPECT_FALSE(open.count({17, 22}) && open.count({18, 23}));
  EXPECT_TRUE(closed.count({10, 10}) && closed.size() > open.size());
  for (const auto& p : open) EXPECT_TRUE(closed.count(p));
  auto grid = Grid(IMG_GRAY8, 64, 64, 16, 16);
  for (const int32_t flags : {0, 6, 32, int32_t{STROKE_CLOSED}}) {
    EXPECT_EQ(ImgStrokePolygon(ctx_, grid->image(), triangle.data(), 3, 5, flags), 0) << flags;
  }
  EXPECT_EQ(ImgStrokePolygon(ctx_, grid->image(), triangle.data(), 1, 5, STROKE_BUTT), 0);
  EXPECT_EQ(ImgStrokePolygon(ctx_, grid->image(), triangle.data(), 3, 0, STROKE_BUTT), 0);
  EXPECT_TRUE(Painted(grid->image()).empty());
  // A stroke off the image paints nothing and succeeds; the context is as it was.
  FillRec* fill = CtxGetFill(ctx_);
  CtxSetMergeMode(ctx_, MERGE_ADD);
  CtxSetOpacity(ctx_, 99);
  const std::vector<POINT> away = {{500, 500}, {600, 500}};
  EXPECT_EQ(ImgStrokePolygon(ctx_, grid->image(), away.data(), 2, 5, STROKE_BUTT), 1);
  ASSERT_EQ(ImgStrokePolygon(ctx_, grid->image(), triangle.data(), 3, 5, STROKE_MITER), 1);
  EXPECT_EQ(CtxGetFill(ctx_), fill);
  EXPECT_EQ(CtxGetMergeMode(ctx_), MERGE_ADD);
  EXPECT_EQ(CtxGetOpacity(ctx_), 99);
  EXPECT_EQ(Level(grid->image(), 25, 10), 99);
}

}  // namespace
}  // namespace shapes_test
