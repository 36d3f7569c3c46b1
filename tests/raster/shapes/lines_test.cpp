// Lines and polylines: the disc-table copies, the quality-1 line's 45-degree pixels, skips and
// shared vertices, and the quality-2 line's end ramps and pixels across it.
#include "raster/shapes/lines.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/kernels/disc_tables.h"
#include "raster/kernels/product_table.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/line_aa.h"
#include "raster/shapes/line_dab.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

// Each test draws in white, so a level read back from a grid is the coverage the line laid there.
// Tests that call the lower-level line functions pass their own white instead of using the
// context's colour.
class Lines : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    const ColorRec white = Gray(255);
    CtxSetForeColor(nullptr, ctx_, &white);
  }
};

// Each first factor owns a row of 256 entries, so both arguments must lie in 0..255. Expected
// levels go through the table so that they round as its entries do.
int Product(int a, int b) { return g_productTable[a * 256 + b]; }

TEST_F(Lines, DiscTableCopiesAreTheEnginesAndOtherRadiiFail) {
  for (int radius : {1, 2}) {
    uint8_t* copy = nullptr;
    ASSERT_EQ(ImgDiscTableCopy(&copy, radius), 1);
    const uint8_t* engine = radius == 1 ? g_discTable1 : g_discTable2;
    EXPECT_EQ(std::memcmp(copy, engine, size_t(DiscTableBytes(radius))), 0);
    // The copy belongs to the caller, so each pass frees its own before the next radius overwrites
    // the pointer.
    MemFree(copy);
  }
  // Radius 3: the 896-byte block is stored for the caller to free.
  uint8_t* block = nullptr;
  EXPECT_EQ(ImgDiscTableCopy(&block, 3), 0);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(MemSize(block), 896u);
  MemFree(block);
}

TEST_F(Lines, DiagonalOfQuality1StampsItsPixelsAndTheirNeighbours) {
  auto grid = Grid(IMG_GRAY8, 8, 8, 4, 4);
  ctx_->qualityMode = QUALITY_ANTIALIAS;
  CtxSetOpacity(ctx_, 200);
  const POINT p = {0, 0}, q = {3, 3};
  ASSERT_EQ(ImgDrawLine(ctx_, grid->image(), &p, &q), 1);
  // White over black at coverage c gives c.
  const int c0 = Product(200, g_discTable1[0]), c1 = Product(200, g_discTable1[181]);
  // If c1 were 0, the neighbour checks below could not tell a painted pixel from an untouched one.
  ASSERT_GT(c1, 0);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      int expected = 0;
      if (x == y && x <= 3) expected = c0;
      // The bound of 2 keeps neighbours between the end points: (3, 2) and (2, 3) are expected at
      // c1, while (4, 3) and (3, 4), past the end at (3, 3), stay 0.
      if ((x == y + 1 || y == x + 1) && std::min(x, y) <= 2) expected = c1;
      EXPECT_EQ(Level(grid->image(), x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(Lines, PolylineOfQuality1PaintsSharedVerticesOnce) {
  auto grid = Grid(IMG_GRAY8, 24, 8, 8, 4);
  ctx_->qualityMode = QUALITY_ANTIALIAS;
  CtxSetOpacity(ctx_, 128);
  const POINT points[] = {{2, 2}, {12, 5}, {22, 2}};
  ASSERT_EQ(ImgDrawPolyline(ctx_, grid->image(), points, 3), 1);
  // Painted twice at opacity 128 the vertex would be 192.
  EXPECT_EQ(Level(grid->image(), 12, 5), 128);
  EXPECT_EQ(Level(grid->image(), 2, 2), 128);
  // The last point of an open polyline is left unpainted, although its first point and inner
  // vertices are painted once each.
  EXPECT_EQ(Level(grid->image(), 22, 2), 0);
  EXPECT_EQ(ImgDrawPolyline(ctx_, grid->image(), points, 1), 0);
}

TEST_F(Lines, SkipsThatConsumeALineLeaveNothing) {
  auto grid = Grid(IMG_GRAY8, 8, 8, 4, 4);
  const ColorRec white = Gray(255);
  // Each line covers just two pixels, horizontally, vertically or diagonally, so skipping one at
  // either end leaves none. That still counts as success.
  const POINT cases[][2] = {{{5, 5}, {6, 5}}, {{5, 5}, {5, 6}}, {{2, 2}, {3, 3}}};
  for (const auto& c : cases) {
    EXPECT_EQ(ImgDrawLineDab(ctx_, grid->image(), &c[0], &c[1], 1, 1, &white, nullptr), 1);
  }
  // The cases share one grid, so a single check after the loop catches a pixel left by any of
  // them.
  EXPECT_TRUE(Painted(grid->image()).empty());
}

TEST_F(Lines, Quality2BetweenEqualPointsPaintsNothing) {
  auto grid = Grid(IMG_MASK8, 8, 8, 4, 4);
  ctx_->qualityMode = QUALITY_COVERAGE;
  const POINT p = {3, 3};
  EXPECT_EQ(ImgDrawLine(ctx_, grid->image(), &p, &p), 1);
  EXPECT_TRUE(Painted(grid->image()).empty());
}

TEST_F(Lines, Quality2InsideOnePixelRampsBothEnds) {
  auto grid = Grid(IMG_MASK8, 12, 12, 4, 4);
  const ColorRec white = Gray(255);
  // A 45-degree line from (5 + 100/256, ...) to (5 + 150/256, ...): one pixel line, its level
  // 255 x 156 / 256 for the start's part and x 151 / 256 for the end's.
  const POINT a = {5 * 256 + 100, 5 * 256 + 100}, b = {5 * 256 + 150, 5 * 256 + 150};
  ASSERT_EQ(ImgDrawLineAA(ctx_, grid->image(), &a, &b, 0, 0, &white, nullptr), 1);
  // The start's part is 256 - 100 = 156 and the end's is 150 + 1 = 151. Each division truncates in
  // turn: 255 x 156 / 256 = 155, then 155 x 151 / 256 = 91.
  const int level = 255 * 156 / 256 * 151 / 256;
  // The pixels across the line lie above and below it in column 5. Columns 4 and 6 stay empty
  // because the line starts and ends within column 5.
  Pixels expected = {{5, 4}, {5, 5}, {5, 6}};
  EXPECT_EQ(Painted(grid->image()), expected);
  EXPECT_EQ(Level(grid->image(), 5, 5), level);
  EXPECT_EQ(Level(grid->image(), 5, 6), Product(level, g_discTable1[181]));
  EXPECT_EQ(Level(grid->image(), 5, 4), Product(level, g_discTable1[181]));
}

TEST_F(Lines, LineToMovesTheCurrentPoint) {
  auto grid = Grid(IMG_GRAY8, 16, 16, 8, 8);
  for (int quality : {QUALITY_PLAIN, QUALITY_ANTIALIAS, QUALITY_COVERAGE}) {
    ctx_->qualityMode = quality;
    const POINT p = {1, 1}, q = {9, 4}, r = {12, 12};
    ASSERT_EQ(ImgDrawLine(ctx_, grid->image(), &p, &q), 1);
    EXPECT_EQ(ctx_->currentPoint.x, 9);
    EXPECT_EQ(ctx_->currentPoint.y, 4);
    // Only the end is passed here. The start is the current point, which the draw before it left
    // at (9, 4).
    ASSERT_EQ(ImgLineTo(ctx_, grid->image(), &r), 1);
    EXPECT_EQ(ctx_->currentPoint.x, 12);
    EXPECT_GT(Level(grid->image(), 12, 12), 0) << quality;
  }
  EXPECT_EQ(ImgLineTo(nullptr, grid->image(), &ctx_->currentPoint), 0);
}

}  // namespace
}  // namespace shapes_test
