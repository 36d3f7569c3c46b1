// Distortion onto a quadrilateral: the identity quad reproduces the source, a mirrored quad
// mirrors it, a bow-tie paints two spans a row, the outside of a new destination takes the back
// colour, a source mask gives a mask of the same shape, and the refusals.
#include "raster/shapes/quad_distort.h"

#include <gtest/gtest.h>

#include "raster/image.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

class Distort : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    source_ = Grid(IMG_RGB24, 8, 6, 4, 4);
    for (int32_t y = 0; y < 6; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        uint8_t* p = Px(source_->image(), x, y);
        p[0] = uint8_t(10 * x);
        p[1] = uint8_t(10 * y);
        p[2] = uint8_t(100 + x + 8 * y);
      }
    }
  }
  ImagePtr Distorted(const std::vector<POINT>& quad, ImageHeader* into = nullptr) {
    const RectL rect = {0, 5, 7, 0};
    return ImagePtr(ImgDistortToQuad(ctx_, into, source_->image(), &rect, quad.data()));
  }
  // Pixel (x, y) of the image as blue, green, red.
  static std::vector<int> At(const ImageHeader* image, int32_t x, int32_t y) {
    const uint8_t* p = Px(image, x, y);
    return {p[0], p[1], p[2]};
  }
  std::unique_ptr<GridImage> source_;
};

TEST_F(Distort, TheSourcesOwnCornersReproduceItAndMirroredOnesMirrorIt) {
  ImagePtr same = Distorted({{0, 5}, {7, 5}, {7, 0}, {0, 0}});
  ASSERT_TRUE(same);
  ASSERT_EQ(same->width, 8);
  ASSERT_EQ(same->height, 6);
  ImagePtr mirror = Distorted({{7, 5}, {0, 5}, {0, 0}, {7, 0}});
  ASSERT_TRUE(mirror);
  // Magnified twice about the origin: each source pixel covers about two by two.
  ImagePtr twice = Distorted({{0, 11}, {15, 11}, {15, 0}, {0, 0}});
  ASSERT_TRUE(twice);
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      EXPECT_EQ(At(same.get(), x, y), At(source_->image(), x, y)) << x << "," << y;
      EXPECT_EQ(At(mirror.get(), x, y), At(source_->image(), 7 - x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(At(twice.get(), 0, 0), At(source_->image(), 0, 0));
  EXPECT_EQ(At(twice.get(), 15, 11), At(source_->image(), 7, 5));
  EXPECT_EQ(At(twice.get(), 7, 5), At(source_->image(), 3, 2));
}

TEST_F(Distort, ABowTieGivesRowsOfFourCrossingsAndTwoSpans) {
  // Left and right edges upright, the top and bottom edges crossing in the middle.
  const std::vector<POINT> bow = {{0, 20}, {20, 0}, {20, 20}, {0, 0}};
  const RectL bound = {0, 20, 20, 0};
  std::vector<QuadRowCrossings> rows(21);
  const int64_t k = int64_t{1} << QUAD_FRACTION_BITS;
  QuadEdgeScan(rows.data(), bound, 0, 5 * k, 7 * k, 5 * k, bow[0], bow[1]);
  QuadEdgeScan(rows.data(), bound, 7 * k, 5 * k, 7 * k, 0, bow[1], bow[2]);
  QuadEdgeScan(rows.data(), bound, 7 * k, 0, 0, 0, bow[2], bow[3]);
  QuadEdgeScan(rows.data(), bound, 0, 0, 0, 5 * k, bow[3], bow[0]);
  for (int32_t y = 0; y <= 20; ++y) {
    ASSERT_EQ(rows[size_t(y)].count, 4) << y;
    for (int i = 1; i < 4; ++i) EXPECT_LE(rows[size_t(y)].at[i - 1].x, rows[size_t(y)].at[i].x);
  }
  ctx_->backColor = painting_test::Rgb(1, 2, 3);
  ImagePtr tie = Distorted(bow);
  ASSERT_TRUE(tie);
  // Row 5: spans from the left edge to the first diagonal and from the second to the right.
  const std::vector<int> back = {3, 2, 1};
  EXPECT_NE(At(tie.get(), 2, 5), back);
  EXPECT_EQ(At(tie.get(), 10, 5), back);
  EXPECT_NE(At(tie.get(), 18, 5), back);
  EXPECT_NE(At(tie.get(), 10, 10), back);  // the crossing
}

TEST_F(Distort, TheOutsideTakesTheBackColourAndAMaskFollowsTheShape) {
  ctx_->backColor = painting_test::Rgb(1, 2, 3);
  auto mask = Grid(IMG_MASK8, 8, 6, 4, 4);
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 8; ++x) *Px(mask->image(), x, y) = uint8_t(x < 4 ? 255 : 40);
  }
  ImgSetMask(nullptr, nullptr, source_->image(), mask->image(), nullptr);
  ImagePtr same = Distorted({{0, 5}, {7, 5}, {7, 0}, {0, 0}});
  ASSERT_TRUE(same);
  ASSERT_NE(ImgGetMask(same.get()), nullptr);
  EXPECT_EQ(painting_test::Bytes(ImgGetMask(same.get())), painting_test::Bytes(mask->image()));
  // A diamond: its corners' outside keeps the back colour, and the mask is 0 there.
  ImagePtr diamond = Distorted({{10, 20}, {20, 10}, {10, 0}, {0, 10}});
  ASSERT_TRUE(diamond);
  EXPECT_EQ(At(diamond.get(), 0, 0), std::vector<int>({3, 2, 1}));
  EXPECT_EQ(At(diamond.get(), 20, 20), std::vector<int>({3, 2, 1}));
  EXPECT_EQ(*Px(ImgGetMask(diamond.get()), 0, 0), 0);
  EXPECT_NE(*Px(ImgGetMask(diamond.get()), 10, 10), 0);
  EXPECT_EQ(At(diamond.get(), 10, 20), At(source_->image(), 0, 5));
  ImgSetMask(nullptr, nullptr, source_->image(), nullptr, nullptr);
}

TEST_F(Distort, Refusals) {
  const RectL rect = {0, 5, 7, 0};
  const POINT quad[4] = {{0, 5}, {7, 5}, {7, 0}, {0, 0}};
  auto gray = Grid(IMG_GRAY8, 8, 6, 4, 4);
  EXPECT_EQ(ImgDistortToQuad(ctx_, gray->image(), source_->image(), &rect, quad), nullptr);
  EXPECT_EQ(ImgDistortToQuad(nullptr, nullptr, source_->image(), &rect, quad), nullptr);
  EXPECT_EQ(ImgDistortToQuad(ctx_, nullptr, source_->image(), nullptr, quad), nullptr);
  const POINT huge[4] = {{-2000000000, 5}, {2000000000, 5}, {7, 0}, {0, 0}};
  EXPECT_EQ(ImgDistortToQuad(ctx_, nullptr, source_->image(), &rect, huge), nullptr);
  // Into a destination of the source's type, the quad in its own pixels.
  auto into = Grid(IMG_RGB24, 20, 20, 8, 8);
  const POINT moved[4] = {{5, 15}, {12, 15}, {12, 10}, {5, 10}};
  ASSERT_EQ(ImgDistortToQuad(ctx_, into->image(), source_->image(), &rect, moved), into->image());
  EXPECT_EQ(At(into->image(), 5, 10), At(source_->image(), 0, 0));
  EXPECT_EQ(At(into->image(), 12, 15), At(source_->image(), 7, 5));
  EXPECT_EQ(At(into->image(), 4, 10), std::vector<int>({0, 0, 0}));
}

}  // namespace
}  // namespace shapes_test
