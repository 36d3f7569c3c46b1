// Rounded boxes: boxes too narrow for corners, corner sizes of 0, corners cut from filled and
// outlined boxes, every pixel of a fill painted once, graded fills through the box's shape.
#include "raster/shapes/round_box.h"

#include <gtest/gtest.h>

#include "raster/fill.h"
#include "raster/fills/box_fill.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

// Fills and outlines rounded boxes on a fresh 40 by 40 gray image and compares the sets of pixels
// that were touched. Round and Plain draw on separate images and return those sets, so a rounded
// box can be held against a plain one directly. Both read the fill from the shared context, so a
// test sets the fill kind and opacity before calling them, and those settings last until changed.
class RoundBox : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    const ColorRec white = Gray(255);
    CtxSetForeColor(nullptr, ctx_, &white);
    SetWhiteFill(FILL_UNIFORM);
  }
  Pixels Round(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cw, int32_t ch) {
    auto grid = Grid(IMG_GRAY8, 40, 40, 16, 16);
    const POINT at = {x, y};
    // EXPECT, not ASSERT: an ASSERT returns nothing on failure and does not compile in a function
    // that returns a value.
    EXPECT_EQ(ImgFillRoundBox(ctx_, grid->image(), &at, w, h, cw, ch), 1);
    return Painted(grid->image());
  }
  Pixels Plain(int32_t x, int32_t y, int32_t w, int32_t h) {
    auto grid = Grid(IMG_GRAY8, 40, 40, 16, 16);
    const POINT at = {x, y};
    EXPECT_EQ(ImgFillBox(ctx_, grid->image(), &at, w, h), 1);
    return Painted(grid->image());
  }
};

TEST_F(RoundBox, NarrowBoxesAndCornersOfZeroAreBoxes) {
  for (const uint32_t kind : {FILL_UNIFORM, FILL_NONE, FILL_LINEAR}) {
    SetWhiteFill(kind);
    EXPECT_EQ(Round(5, 6, 2, 12, 6, 6), Plain(5, 6, 2, 12)) << kind;
    EXPECT_EQ(Round(5, 6, 20, 2, 6, 6), Plain(5, 6, 20, 2)) << kind;
    EXPECT_EQ(Round(5, 6, 20, 12, 0, 6), Plain(5, 6, 20, 12)) << kind;
    EXPECT_EQ(Round(5, 6, 20, 12, 6, 0), Plain(5, 6, 20, 12)) << kind;
  }
}

TEST_F(RoundBox, FilledCornersAreCutAndEveryPixelIsPaintedOnce) {
  // At half opacity over 0, one coat of white leaves 128, while a second coat on the same pixel
  // would raise it to about 192.
  CtxSetOpacity(ctx_, 128);
  auto grid = Grid(IMG_GRAY8, 40, 40, 16, 16);
  const POINT at = {5, 6};
  ASSERT_EQ(ImgFillRoundBox(ctx_, grid->image(), &at, 24, 16, 9, 7), 1);
  const Pixels painted = Painted(grid->image());
  for (const auto& [x, y] : painted) EXPECT_EQ(Level(grid->image(), x, y), 128) << x << "," << y;
  // Within the box, corners cut, edges straight between them, symmetric about its middle.
  for (const auto& [x, y] : painted) {
    EXPECT_TRUE(x >= 5 && x <= 28 && y >= 6 && y <= 21) << x << "," << y;
    // Mirrored coordinates add up to first plus last: 5 + 28 = 33 across and 6 + 21 = 27 down.
    EXPECT_TRUE(painted.count({33 - x, y}) && painted.count({x, 27 - y})) << x << "," << y;
  }
  for (const POINT corner : {POINT{5, 6}, POINT{28, 6}, POINT{5, 21}, POINT{28, 21}}) {
    EXPECT_FALSE(painted.count({corner.x, corner.y}));
  }
  EXPECT_TRUE(painted.count({16, 6}) && painted.count({16, 21}) && painted.count({5, 13}) &&
              painted.count({28, 13}) && painted.count({16, 13}));
  // A graded fill covers the same shape.
  SetWhiteFill(FILL_LINEAR);
  // The opacity set above would otherwise carry over into Round.
  CtxSetOpacity(ctx_, 255);
  EXPECT_EQ(Round(5, 6, 24, 16, 9, 7), painted);
}

TEST_F(RoundBox, OutlinesRoundTheirCornersAndLeaveTheInside) {
  SetWhiteFill(FILL_NONE);
  const Pixels ring = Round(5, 6, 24, 16, 9, 7);
  EXPECT_FALSE(ring.count({16, 13}));
  EXPECT_FALSE(ring.count({5, 6}));
  EXPECT_TRUE(ring.count({16, 6}) && ring.count({16, 21}) && ring.count({5, 13}) &&
              ring.count({28, 13}));
  SetWhiteFill(FILL_UNIFORM);
  const Pixels filled = Round(5, 6, 24, 16, 9, 7);
  // The outline must not reach a pixel that the filled box of the same size leaves out.
  for (const auto& p : ring) EXPECT_TRUE(filled.count(p)) << p.first << "," << p.second;
  const POINT at = {1, 1};
  EXPECT_EQ(ImgFillRoundBox(ctx_, nullptr, &at, 4, 4, 2, 2), 0);
  EXPECT_EQ(ImgFillRoundBox(ctx_, Grid(IMG_GRAY8, 8, 8, 8, 8)->image(), nullptr, 4, 4, 2, 2), 0);
}

}  // namespace
}  // namespace shapes_test
