// Device points on the grid of whole image pixels.
#include "raster/pixel_grid.h"

#include <gtest/gtest.h>

#include "raster/draw_context.h"

namespace {

class PixelGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = CtxCreate();
    ASSERT_NE(ctx_, nullptr);
    CtxSetScale(ctx_, 4, 4, 1, 1);  // each image pixel covers 4 x 4 device units
  }
  void TearDown() override { CtxFree(ctx_); }
  DrawContext* ctx_ = nullptr;
};

TEST_F(PixelGrid, SnapPoints) {
  POINT p = {5, 10};  // pixel (1, 2), device 4..7 and 8..11
  EXPECT_EQ(CtxSnapPointCenter(&p, ctx_), 1);
  EXPECT_EQ(p.x, 6);
  EXPECT_EQ(p.y, 10);
  p = {5, 10};
  EXPECT_EQ(CtxSnapPoint(&p, ctx_, 1), 1);
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 11);
  p = {5, 10};
  CtxSnapPoint(&p, ctx_, 0);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 8);

  // At 1:1 every point is its own pixel.
  CtxSetScale(ctx_, 1, 1, 1, 1);
  p = {-3, 9};
  CtxSnapPointCenter(&p, ctx_);
  EXPECT_EQ(p.x, -3);
  EXPECT_EQ(p.y, 9);
  EXPECT_EQ(CtxSnapPoint(nullptr, ctx_, 0), 0);
  EXPECT_EQ(CtxSnapPointCenter(&p, nullptr), 0);
}

TEST_F(PixelGrid, SnapRectCorner) {
  // The chosen corner lands on (x0, top) of the device rect its image pixel covers.
  struct {
    int corner;
    RectL moved;
  } const cases[] = {
      {0, {4, 11, 13, 4}},  // (5, 10): pixel (1, 2) covers x 4..7, y 8..11
      {1, {3, 11, 12, 4}},  // (14, 10): pixel (3, 2) covers x 12..15, y 8..11
      {2, {3, 10, 12, 3}},  // (14, 3): pixel (3, 0) covers x 12..15, y 0..3
      {3, {4, 10, 13, 3}},  // (5, 3): pixel (1, 0) covers x 4..7, y 0..3
      {4, {5, 10, 14, 3}},  // no such corner: unchanged
  };
  for (const auto& c : cases) {
    RectL rect = {5, 10, 14, 3};
    ASSERT_EQ(CtxSnapRectCorner(&rect, ctx_, c.corner), 1);
    EXPECT_TRUE(RectEqual(&rect, &c.moved)) << c.corner << ": " << rect.x0 << " " << rect.top
                                            << " " << rect.x1 << " " << rect.bottom;
  }
  EXPECT_EQ(CtxSnapRectCorner(nullptr, ctx_, 0), 0);
}

TEST_F(PixelGrid, NudgeHalfPixel) {
  CtxSetScale(ctx_, 6, 6, 1, 1);  // pixel (1, 1) covers 6..11: halves of 2
  const int moves[8][2] = {{-2, 2}, {0, 2}, {2, 2}, {2, 0}, {2, -2}, {0, -2}, {-2, -2}, {-2, 0}};
  for (int direction = 0; direction < 8; ++direction) {
    POINT p = {100, 100};
    EXPECT_EQ(CtxNudgeHalfPixel(&p, ctx_, direction), 1);
    EXPECT_EQ(p.x, 100 + moves[direction][0]) << direction;
    EXPECT_EQ(p.y, 100 + moves[direction][1]) << direction;
  }
  POINT p = {100, 100};
  CtxNudgeHalfPixel(&p, ctx_, 8);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(CtxNudgeHalfPixel(nullptr, ctx_, 0), 0);
}

}  // namespace
