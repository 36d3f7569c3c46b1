// Rectangles: the inclusive, y-up convention and the transfer clipping.
#include "raster/rect.h"

#include <gtest/gtest.h>

#include "raster/image.h"

namespace {

void ExpectRect(const RectL& r, int32_t x0, int32_t top, int32_t x1, int32_t bottom) {
  EXPECT_EQ(r.x0, x0);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.x1, x1);
  EXPECT_EQ(r.bottom, bottom);
}

// Edges are inclusive, so the width is x1 - x0 + 1: a rect of four zeros holds one pixel and is
// not empty.
TEST(Rect, OneByOneImageIsOnePixel) {
  ImageHeader* image = ImgWrapBuffer(IMG_GRAY8, 1, 1, 0, 0, nullptr);
  ASSERT_NE(image, nullptr);
  RectL r;
  RectOfImage(&r, image);
  ExpectRect(r, 0, 0, 0, 0);
  EXPECT_FALSE(RectIsEmpty(&r));
  ImgFree(image);
}

TEST(Rect, IntersectAndUnion) {
  const RectL a = {0, 10, 10, 0};
  const RectL b = {20, 30, 30, 20};
  RectL out;
  EXPECT_FALSE(RectIntersect(&out, &a, &b));
  EXPECT_TRUE(out.x1 < out.x0 || out.top < out.bottom);  // written even when empty
  // A null output is accepted, which makes the call a plain overlap test.
  EXPECT_FALSE(RectIntersect(nullptr, &a, &b));
  const RectL c = {5, 20, 15, 5};
  EXPECT_TRUE(RectIntersect(&out, &a, &c));
  // The larger x0 and bottom and the smaller x1 and top are kept: x 5..10 and y 5..10.
  ExpectRect(out, 5, 10, 10, 5);

  const RectL empty = {3, 0, 1, 5};
  const RectL d = {1, 5, 3, 2};
  EXPECT_TRUE(RectUnion(&out, &empty, &d));
  ExpectRect(out, 1, 5, 3, 2);
  out = {7, 7, 7, 7};
  EXPECT_FALSE(RectUnion(&out, &empty, &empty));
  ExpectRect(out, 7, 7, 7, 7);  // left alone
  EXPECT_TRUE(RectUnion(&out, &a, &b));
  // The union is the bounding rect, so it also takes in the gap between a and b.
  ExpectRect(out, 0, 30, 30, 0);
}

TEST(Rect, SmallOperations) {
  RectL r;
  RectSet(&r, 1, 8, 4, 2);
  EXPECT_EQ(RectOffset(&r, 10, -2), 1);
  ExpectRect(r, 11, 6, 14, 0);
  EXPECT_EQ(RectInflate(&r, 1, 2), 1);
  // Each side moves outwards by 1 in x and 2 in y, so top goes from 6 to 8 and bottom from 0 to
  // -2.
  ExpectRect(r, 10, 8, 15, -2);

  RectL flipped = {9, -3, 2, 4};
  // Source and destination are the same rect, so normalizing has to work in place.
  RectNormalize(&flipped, &flipped);
  ExpectRect(flipped, 2, 4, 9, -3);

  // r is {10, 8, 15, -2} by now: its own corner (10, 8) counts as inside, and y = 9 is one row
  // above it.
  const POINT inside = {10, 8}, outside = {10, 9};
  EXPECT_TRUE(RectContainsPoint(&r, &inside));
  EXPECT_FALSE(RectContainsPoint(&r, &outside));

  const POINT pts[] = {{3, 7}, {-2, 9}, {0, -1}};
  RectL bounds = {1, 1, 1, 1};
  EXPECT_FALSE(RectBoundPoints(&bounds, pts, 0));
  ExpectRect(bounds, 1, 1, 1, 1);
  EXPECT_TRUE(RectBoundPoints(&bounds, pts, 3));
  ExpectRect(bounds, -2, 9, 3, -1);
  EXPECT_TRUE(RectEqual(&bounds, &bounds));
  EXPECT_FALSE(RectEqual(&bounds, &r));
}

// One transfer: x, y is the lower left corner of the destination, srcX, srcY that of the source.
// dst and src mean something only when left is true.
struct ClipBlitCase {
  int32_t x, y, w, h, srcX, srcY;
  bool left;
  RectL dst, src;
};

TEST(Rect, ClipBlit) {
  const RectL bounds = {0, 99, 99, 0};  // both spaces 100 x 100
  const ClipBlitCase cases[] = {
      // Clipped on the destination's left: the source starts 3 in.
      {-3, 0, 10, 10, 0, 0, true, {0, 9, 6, 0}, {3, 9, 9, 0}},
      // Clipped at the destination's bottom and the source's top.
      {5, -4, 10, 10, 0, 95, true, {5, 0, 14, 0}, {0, 99, 9, 99}},
      // Clipped on the source's left and at the destination's right and top.
      {95, 95, 10, 10, -2, 0, true, {97, 99, 99, 95}, {0, 4, 2, 0}},
      // Nothing left.
      {100, 0, 10, 10, 0, 0, false, {}, {}},
      {0, 0, 10, 10, 100, 0, false, {}, {}},
  };
  for (const auto& c : cases) {
    RectL outSrc, outDst;
    // A cut on one side moves the other rect along, so both keep the same size. In the second case
    // the destination rows -4..5 lose four at the bottom, which moves the source from row 95 to
    // 99; that is the source's last row, so one row remains in each.
    const bool left = RectClipBlit(&bounds, c.x, c.y, c.w, c.h, &bounds, c.srcX, c.srcY,
                                   &outSrc, &outDst);
    ASSERT_EQ(left, c.left) << c.x << "," << c.y;
    if (!left) continue;
    EXPECT_TRUE(RectEqual(&outDst, &c.dst)) << outDst.x0 << " " << outDst.top << " "
                                            << outDst.x1 << " " << outDst.bottom;
    EXPECT_TRUE(RectEqual(&outSrc, &c.src)) << outSrc.x0 << " " << outSrc.top << " "
                                            << outSrc.x1 << " " << outSrc.bottom;
  }
}

TEST(Rect, BlocksInBoundsOfTwoImages) {
  ImageHeader* a = ImgWrapBuffer(IMG_GRAY8, 10, 10, 0, 0, nullptr);
  ImageHeader* b = ImgWrapBuffer(IMG_GRAY8, 10, 10, 0, 0, nullptr);
  struct Case {
    int32_t x, y, sx, sy, w, h;
    int fits;
  };
  // A block fits when position plus size stays within 10: 6 + 4 = 10 does, 7 + 4 = 11 does not. A
  // block of zero size at the origin fits too.
  const Case cases[] = {
      {6, 6, 6, 6, 4, 4, 1},    // ends at both edges
      {7, 6, 6, 6, 4, 4, 0},    // past A's right edge
      {6, 6, 6, 7, 4, 4, 0},    // past B's top
      {0, 0, 0, 0, -1, 4, 0},   // a negative width never fits
      {-1, 0, 0, 0, 1, 1, 0},
      {0, 0, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImgRectsInBounds(a, c.x, c.y, b, c.sx, c.sy, c.w, c.h), c.fits)
        << c.x << "," << c.y << " " << c.sx << "," << c.sy << " " << c.w << "x" << c.h;
  }
  EXPECT_EQ(ImgRectsInBounds(nullptr, 0, 0, b, 0, 0, 1, 1), 0);
  ImgFree(a);
  ImgFree(b);
}

}  // namespace
