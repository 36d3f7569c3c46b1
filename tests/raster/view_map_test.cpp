// Mapping between device units and image pixels: ratio kinds, points and rects both ways,
// lengths and covered device intervals.
#include "raster/view_map.h"

#include <gtest/gtest.h>

#include <limits>

#include "raster/draw_context.h"

namespace {

// Checks the conversion between device units and image pixels against numbers worked out by hand.
// The fixture gives a test its own context, which a test sets up through scale and origins before
// asking for points, rects or lengths. A point is converted by its unit's centre: 0.5 is added to
// the offset from the source origin, the ratio applied, the result floored and the target origin
// added. Setting a new scale keeps the origins, so one test can walk through several scales. The
// ratio classifier and the cover interval are tested without a context.
class ViewMap : public ::testing::Test {
 protected:
  void SetUp() override { ctx_ = CtxCreate(); ASSERT_NE(ctx_, nullptr); }
  void TearDown() override { CtxFree(ctx_); }

  POINT ToImage(int32_t x, int32_t y) {
    const POINT d = {x, y};
    POINT out;
    CtxDeviceToImage(&out, ctx_, &d);
    return out;
  }
  POINT ToDevice(int32_t x, int32_t y) {
    const POINT i = {x, y};
    POINT out;
    CtxImageToDevice(&out, ctx_, &i);
    return out;
  }

  DrawContext* ctx_ = nullptr;
};

// `ab` is the size of a over the size of b and `ba` its inverse, both without sign, because the
// kind carries the signs. A zero extent expects 1 for both, not a division. The size of INT32_MIN,
// 2147483648, does not fit int32_t, so the last case holds only if the sizes are taken in a wider
// type.
struct RatioCase {
  int32_t a, b;
  int kind;
  double ab, ba;
};

TEST(RatioKind, ClassifiesExtentPairs) {
  const RatioCase cases[] = {
      {0, 5, CTX_RATIO_NONE, 1, 1},      {5, 0, CTX_RATIO_NONE, 1, 1},
      {4, 4, CTX_RATIO_SAME, 1, 1},      {-4, -4, CTX_RATIO_SAME, 1, 1},
      {3, -3, CTX_RATIO_OPPOSITE, 1, 1}, {2, 1, CTX_RATIO_POS_POS, 2, 0.5},
      {1, -4, CTX_RATIO_POS_NEG, 0.25, 4}, {-3, 2, CTX_RATIO_NEG_POS, 1.5, 2.0 / 3},
      {-1, -2, CTX_RATIO_NEG_NEG, 0.5, 2},
      {INT32_MIN, INT32_MAX, CTX_RATIO_NEG_POS, 2147483648.0 / 2147483647, 2147483647.0 / 2147483648},
  };
  for (const auto& c : cases) {
    // Zero is no expected ratio, so a call that leaves either output unwritten fails.
    double ab = 0, ba = 0;
    EXPECT_EQ(CtxRatioKind(c.a, c.b, &ab, &ba), c.kind) << c.a << ":" << c.b;
    EXPECT_DOUBLE_EQ(ab, c.ab);
    EXPECT_DOUBLE_EQ(ba, c.ba);
  }
}

TEST_F(ViewMap, DefaultIsTheIdentityWithoutFloatingPoint) {
  // The ratios of a 1:1 axis are never read: poisoned ones change nothing.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ctx_->devicePerImageX = ctx_->devicePerImageY = nan;
  ctx_->imagePerDeviceX = ctx_->imagePerDeviceY = nan;
  for (const int32_t v : {0, 1, -7, 123456, INT32_MAX, INT32_MIN}) {
    const POINT i = ToImage(v, 0);
    EXPECT_EQ(i.x, v);
    EXPECT_EQ(i.y, 0);
    const POINT d = ToDevice(v, 3);
    EXPECT_EQ(d.x, v);
    EXPECT_EQ(d.y, 3);
  }
  EXPECT_EQ(CtxLenToDeviceX(ctx_, 17), 17);
  EXPECT_EQ(CtxLenToImageY(ctx_, -9), -9);
}

TEST_F(ViewMap, ZoomInTwice) {
  // The device extents come first, then the image extents, each as x and y: two device units to
  // one pixel here.
  EXPECT_EQ(CtxSetScale(ctx_, 2, 2, 1, 1), 1);
  EXPECT_EQ(CtxLenToDeviceX(ctx_, 3), 6);
  // Lengths get no half unit and drop the fraction: 3 / 2 gives 1, and 3 x 2 above gives 6, where
  // a point at 3 would give floor(3.5 x 2) = 7.
  EXPECT_EQ(CtxLenToImageX(ctx_, 3), 1);
  // Device units 2i and 2i + 1 show pixel i, which maps back to the centre-ish unit 2i + 1.
  const int32_t cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {-1, -1}, {-2, -1}, {-3, -2}};
  for (const auto& c : cases) EXPECT_EQ(ToImage(c[0], 0).x, c[1]) << c[0];
  EXPECT_EQ(ToDevice(1, 0).x, 3);
  EXPECT_EQ(ToDevice(-1, 0).x, -1);

  // Zoomed out 1:3, each device unit samples the middle of its three pixels.
  CtxSetScale(ctx_, 1, 1, 3, 3);
  // (0 + 0.5) x 3 = 1.5 gives pixel 1, the middle of 0..2, and unit 2 gives 7.5, so pixel 7 of
  // 6..8.
  EXPECT_EQ(ToImage(0, 0).x, 1);
  EXPECT_EQ(ToImage(2, 0).x, 7);
  EXPECT_EQ(ToDevice(5, 0).x, 1);
  EXPECT_EQ(CtxLenToImageY(ctx_, 4), 12);
  EXPECT_EQ(CtxLenToDeviceY(ctx_, 4), 1);
}

TEST_F(ViewMap, OriginsAndFlippedAxes) {
  const POINT imageOrigin = {100, 50};
  const POINT deviceOrigin = {10, 20};
  CtxSetImageOrigin(nullptr, ctx_, &imageOrigin);
  CtxSetDeviceOrigin(nullptr, ctx_, &deviceOrigin);
  CtxSetScale(ctx_, -1, 1, 1, 1);  // kind 2 on x
  EXPECT_EQ(ctx_->ratioKindX, CTX_RATIO_OPPOSITE);
  POINT p = ToImage(15, 25);
  EXPECT_EQ(p.x, 95);  // -(15 - 10) + 100
  EXPECT_EQ(p.y, 55);
  p = ToDevice(95, 55);
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 25);

  // A screen with y down over an image with y up, zoomed in twice.
  CtxSetScale(ctx_, 2, -2, 1, 1);
  EXPECT_EQ(ctx_->ratioKindY, CTX_RATIO_NEG_POS);
  // On a negative axis the offset is negated before the half is added, so the half always counts
  // along the negated axis. Unit 20 has offset 0 and gives floor(0.5 / 2) = 0, while unit 21 gives
  // floor((0.5 - 1) / 2) = -1. Adding the half first would move unit 19 to pixel 51.
  EXPECT_EQ(ToImage(10, 20).y, 50);
  EXPECT_EQ(ToImage(10, 19).y, 50);  // floor((0.5 + 1) / 2)
  EXPECT_EQ(ToImage(10, 18).y, 51);
  EXPECT_EQ(ToImage(10, 21).y, 49);
  EXPECT_EQ(ToDevice(0, 51).y, 17);  // 20 - floor(1.5 x 2)
  // Extents negative on both sides, and on the image side only.
  CtxSetScale(ctx_, -2, 2, -1, -3);
  EXPECT_EQ(ctx_->ratioKindX, CTX_RATIO_NEG_NEG);
  EXPECT_EQ(ctx_->ratioKindY, CTX_RATIO_POS_NEG);
  // With both extents negative the signs do not simply cancel: the offset is negated before the
  // half is added and the result after the floor. For pixel 102 below that gives 13, where a plain
  // positive ratio of 2 would give 10 + floor(2.5 x 2) = 15.
  EXPECT_EQ(ToImage(14, 20).x, 102);   // 100 - floor((0.5 - 4) / 2)
  EXPECT_EQ(ToDevice(102, 0).x, 13);   // 10 - floor((0.5 - 2) x 2)
  EXPECT_EQ(ToImage(0, 22).y, 47);     // 50 - floor(2.5 x 1.5)
  EXPECT_EQ(ToDevice(0, 47).y, 22);    // 20 + floor((0.5 + 3) / 1.5)
}

TEST_F(ViewMap, ZeroExtentMapsToTheOrigin) {
  const POINT imageOrigin = {7, 9};
  CtxSetImageOrigin(nullptr, ctx_, &imageOrigin);
  // The answer 0 reports the unusable x axis, yet y keeps working: 3 maps to 3 + 9 = 12 below. On
  // x, points fall on the target origin and lengths become 0.
  EXPECT_EQ(CtxSetScale(ctx_, 0, 1, 1, 1), 0);
  EXPECT_EQ(ctx_->ratioKindX, CTX_RATIO_NONE);
  EXPECT_EQ(ctx_->deviceExtentX, 0);  // stored all the same
  const POINT p = ToImage(1234, 3);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 12);
  EXPECT_EQ(ToDevice(55, 0).x, 0);
  EXPECT_EQ(CtxLenToDeviceX(ctx_, 100), 0);
  EXPECT_EQ(CtxLenToImageX(ctx_, 100), 0);
}

TEST_F(ViewMap, RectsAndBoxes) {
  CtxSetScale(ctx_, 2, -2, 1, 1);
  const POINT deviceOrigin = {0, 100};
  CtxSetDeviceOrigin(nullptr, ctx_, &deviceOrigin);
  const RectL image = {1, 4, 3, 2};
  RectL device;
  CtxImageRectToDevice(&device, ctx_, &image);
  // Corners mapped one by one: the flipped axis leaves top below bottom.
  EXPECT_EQ(device.x0, 3);
  EXPECT_EQ(device.x1, 7);
  EXPECT_EQ(device.bottom, 95);
  EXPECT_EQ(device.top, 91);
  RectL back;
  CtxDeviceRectToImage(&back, ctx_, &device);
  EXPECT_TRUE(RectEqual(&back, &image));

  int32_t x, y, w, h;
  // Rect edges are inclusive and the box is put in order: x runs 3..7 and y 91..95, so both sizes
  // are 5 and y is the smaller edge although it belongs to `top`.
  CtxImageBoxToDevice(ctx_, &x, &y, &w, &h, &image);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 91);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 5);

  CtxDeviceBoxToImage(&back, ctx_, 2, 90, 6, 10);  // units 2..7 and 90..99
  // y 90 gives floor(10.5 / 2) = 5 and y 99 gives floor(1.5 / 2) = 0, so on this flipped axis the
  // box's first row becomes `top`.
  const RectL ordered = {1, 5, 3, 0};
  EXPECT_TRUE(RectEqual(&back, &ordered));

  POINT in[3] = {{0, 100}, {2, 98}, {5, 91}}, out[3];
  EXPECT_TRUE(CtxDevicePointsToImage(out, ctx_, in, 3));
  EXPECT_EQ(out[2].x, 2);
  EXPECT_EQ(out[2].y, 4);
  EXPECT_FALSE(CtxDevicePointsToImage(out, ctx_, in, 0));
  EXPECT_FALSE(CtxImagePointsToDevice(out, ctx_, nullptr, 3));
  // The way back returns 5 because it is odd: pixel 2 maps to floor(2.5 x 2) = 5, and unit 4,
  // which shows the same pixel, would also come back as 5.
  EXPECT_TRUE(CtxImagePointsToDevice(in, ctx_, out, 3));
  EXPECT_EQ(in[2].x, 5);
}

// `r` is device units per image pixel, without sign. `low` belongs to `a` and `high` to `b`, so a
// flipped axis leaves low above high: pixels 4..6 become -4..-6. At ratio 0.5, pixels 0..1 end
// exactly at device position 1, and unit 1 still counts as covered.
struct CoverCase {
  int kind;
  double r;
  int32_t a, b, low, high;
};

TEST(CoverInterval, DevicePixelsOfWholeImagePixels) {
  const CoverCase cases[] = {
      {CTX_RATIO_POS_POS, 2, 0, 0, 0, 1},     {CTX_RATIO_POS_POS, 0.5, 0, 1, 0, 1},
      {CTX_RATIO_POS_POS, 3, 1, 2, 3, 8},     {CTX_RATIO_SAME, 1, 4, 6, 4, 6},
      {CTX_RATIO_OPPOSITE, 1, 4, 6, -4, -6},  {CTX_RATIO_POS_NEG, 2, 0, 0, 1, 0},
      {CTX_RATIO_NEG_POS, 2, 1, 1, -2, -3},   {CTX_RATIO_NEG_NEG, 2, 0, 0, -1, 0},
      {CTX_RATIO_POS_NEG, 0.5, 0, 3, 0, -2},
  };
  for (const auto& c : cases) {
    int32_t low = 99, high = 99;
    CtxCoverInterval(c.kind, c.r, &low, &high, c.a, c.b);
    EXPECT_EQ(low, c.low) << c.kind << " " << c.r << " " << c.a << ".." << c.b;
    EXPECT_EQ(high, c.high) << c.kind << " " << c.r << " " << c.a << ".." << c.b;
  }
  // Without a ratio the outputs keep their values; two different start values also show that they
  // are not swapped.
  int32_t low = 99, high = 98;
  CtxCoverInterval(CTX_RATIO_NONE, 2, &low, &high, 5, 6);
  EXPECT_EQ(low, 99);
  EXPECT_EQ(high, 98);
}

TEST_F(ViewMap, CoverRectAddsTheDeviceOrigin) {
  CtxSetScale(ctx_, 4, 4, 1, 1);
  const POINT deviceOrigin = {10, 20};
  const POINT imageOrigin = {1, 1};
  CtxSetDeviceOrigin(nullptr, ctx_, &deviceOrigin);
  CtxSetImageOrigin(nullptr, ctx_, &imageOrigin);
  const RectL image = {2, 3, 2, 2};
  RectL device;
  CtxImageRectToDeviceCover(&device, ctx_, &image);
  // On x, pixel 1 covers units 4..7, plus 10 gives 14..17; on y, pixels 1..2 cover 4..11, plus 20
  // gives 24..31.
  const RectL expected = {14, 31, 17, 24};  // pixels 1..1 and 1..2 after the image origin
  EXPECT_TRUE(RectEqual(&device, &expected));
}

TEST(ViewMapWithoutContext, OneToOne) {
  const POINT p = {5, -6};
  POINT out;
  CtxDeviceToImage(&out, nullptr, &p);
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.y, -6);
  EXPECT_EQ(CtxLenToDeviceY(nullptr, 8), 8);
}

}  // namespace
