// Polygon fills from device points: closed point lists, the outline-only kind, holes of
// poly-polygons, the cases that paint nothing, the coverage-mask route of antialiased graded
// fills (which leaves the context as it was), and the 1/256 view of quality 2.
#include "raster/shapes/polygon_fill.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/fill.h"
#include "raster/kernels/merge_codes.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/polygon.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

class PolygonFill : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    SetFill(Gray(255), 0);
    const ColorRec white = Gray(255);
    CtxSetForeColor(nullptr, ctx_, &white);
  }
  std::vector<uint8_t> Filled(int quality, const std::vector<POINT>& points, int32_t type) {
    auto grid = Grid(type, 32, 32, 16, 16);
    ctx_->qualityMode = quality;
    EXPECT_EQ(ImgFillPolygon(ctx_, grid->image(), points.data(), int32_t(points.size())), 1);
    return painting_test::Bytes(grid->image());
  }
};

TEST_F(PolygonFill, AClosingRepeatOfTheFirstPointChangesNothing) {
  const std::vector<POINT> open = {{3, 4}, {27, 6}, {24, 28}, {5, 22}};
  std::vector<POINT> closed = open;
  closed.push_back(open[0]);
  for (int quality : {QUALITY_PLAIN, QUALITY_ANTIALIAS, QUALITY_COVERAGE}) {
    EXPECT_EQ(Filled(quality, closed, IMG_GRAY8), Filled(quality, open, IMG_GRAY8)) << quality;
  }
}

TEST_F(PolygonFill, OnePointPaintsAPixelAndKindOneTheOutline) {
  auto grid = Grid(IMG_GRAY8, 32, 32, 16, 16);
  const POINT one = {7, 9};
  ASSERT_EQ(ImgFillPolygon(ctx_, grid->image(), &one, 1), 1);
  EXPECT_EQ(Painted(grid->image()), Pixels({{7, 9}}));

  FillRec* none = ImgFillCreate(FILL_NONE, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                nullptr, nullptr, 0);
  ImgFillFree(CtxSetFill(ctx_, none));
  auto outline = Grid(IMG_GRAY8, 32, 32, 16, 16);
  const POINT triangle[] = {{2, 2}, {28, 4}, {12, 27}};
  ASSERT_EQ(ImgFillPolygon(ctx_, outline->image(), triangle, 3), 1);
  EXPECT_EQ(Level(outline->image(), 14, 11), 0);  // inside
  EXPECT_EQ(Level(outline->image(), 2, 2), 255);
  EXPECT_EQ(Level(outline->image(), 28, 4), 255);
  EXPECT_GT(Painted(outline->image()).size(), 60u);
}

TEST_F(PolygonFill, PolyPolygonHolesAndTheCasesThatPaintNothing) {
  const POINT squares[] = {{2, 2}, {29, 2}, {29, 29}, {2, 29}, {10, 10}, {21, 10}, {21, 21},
                           {10, 21}};
  const int32_t counts[] = {4, 4};
  auto grid = Grid(IMG_GRAY8, 32, 32, 16, 16);
  ASSERT_EQ(ImgFillPolyPolygon(ctx_, grid->image(), squares, counts, 2), 1);
  EXPECT_EQ(Level(grid->image(), 15, 15), 0);  // the hole
  EXPECT_EQ(Level(grid->image(), 5, 15), 255);

  auto untouched = Grid(IMG_GRAY8, 32, 32, 16, 16);
  ctx_->qualityMode = QUALITY_ANTIALIAS;
  EXPECT_EQ(ImgFillPolyPolygon(ctx_, untouched->image(), squares, counts, 2), 0);
  ctx_->qualityMode = QUALITY_PLAIN;
  const int32_t bad[] = {4, 0};
  EXPECT_EQ(ImgFillPolyPolygon(ctx_, untouched->image(), squares, bad, 2), 0);
  EXPECT_EQ(ImgFillPolygon(ctx_, untouched->image(), squares, 0), 1);
  EXPECT_EQ(ImgFillPolygon(ctx_, untouched->image(), squares, -1), 0);
  ImgFillFree(CtxSetFill(ctx_, nullptr));
  EXPECT_EQ(ImgFillPolygon(ctx_, untouched->image(), squares, 4), 1);
  EXPECT_TRUE(Painted(untouched->image()).empty());
}

TEST_F(PolygonFill, AntialiasedGradedFillsPaintThroughCoverageAndRestoreTheContext) {
  SetWhiteFill(FILL_LINEAR);
  const FillRec* fill = CtxGetFill(ctx_);
  CtxSetMergeMode(ctx_, MERGE_IF_LIGHTER);
  CtxSetOpacity(ctx_, 255);
  const std::vector<POINT> shape = {{3, 4}, {27, 9}, {20, 28}, {6, 20}};
  ctx_->qualityMode = QUALITY_ANTIALIAS;
  auto grid = Grid(IMG_GRAY8, 32, 32, 16, 16);
  ASSERT_EQ(ImgFillPolygon(ctx_, grid->image(), shape.data(), 4), 1);
  EXPECT_EQ(CtxGetFill(ctx_), fill);
  EXPECT_EQ(CtxGetMergeMode(ctx_), MERGE_IF_LIGHTER);
  EXPECT_EQ(CtxGetOpacity(ctx_), 255);
  int partial = 0;
  for (uint8_t b : painting_test::Bytes(grid->image())) partial += b > 0 && b < 255;
  EXPECT_GT(partial, 10);
  EXPECT_EQ(Level(grid->image(), 15, 15), 255);

  // In quality 2 the coverage mask holds what a uniform fill of the polygon paints into a mask
  // image: the fill through it gives the same levels, but for the composite's rounding.
  const std::vector<uint8_t> graded = Filled(QUALITY_COVERAGE, shape, IMG_GRAY8);
  CtxSetMergeMode(ctx_, 0);
  SetFill(Gray(255), 1);
  const std::vector<uint8_t> direct = Filled(QUALITY_COVERAGE, shape, IMG_MASK8);
  ASSERT_EQ(graded.size(), direct.size());
  for (size_t i = 0; i < graded.size(); ++i) EXPECT_NEAR(graded[i], direct[i], 1) << i;
}

TEST_F(PolygonFill, Quality2MapsThroughTheViewAndRestoresIt) {
  // Zoomed out twice with origins set: a square of device points at pixel centres.
  CtxSetScale(ctx_, 2, 2, 1, 1);
  const POINT deviceOrigin = {6, 4}, imageOrigin = {1, 2};
  CtxSetDeviceOrigin(nullptr, ctx_, &deviceOrigin);
  CtxSetImageOrigin(nullptr, ctx_, &imageOrigin);
  const std::vector<POINT> square = {{10, 8}, {50, 8}, {50, 48}, {10, 48}};
  const std::vector<uint8_t> bytes = Filled(QUALITY_COVERAGE, square, IMG_MASK8);
  int32_t dx, dy, ix, iy;
  CtxGetScale(ctx_, &dx, &dy, &ix, &iy);
  EXPECT_EQ(dx, 2);
  EXPECT_EQ(ix, 1);
  POINT o;
  CtxGetImageOrigin(&o, ctx_);
  EXPECT_EQ(o.x, 1);
  CtxGetDeviceOrigin(&o, ctx_);
  EXPECT_EQ(o.x, 6);
  // Device x 10..50 is image 3..23 (and y 8..48 is 4..24): filled inside, clear outside.
  EXPECT_EQ(bytes[10 * 32 + 10], 255);
  EXPECT_EQ(bytes[10 * 32 + 1], 0);
  EXPECT_EQ(bytes[28 * 32 + 10], 0);
}

}  // namespace
}  // namespace shapes_test
