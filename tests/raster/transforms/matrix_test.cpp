// Affine matrices and rotation geometry: quarter turns, composition in place, truncation of
// mapped points, and the size and matrix of turned images.
#include <gtest/gtest.h>

#include <cmath>

#include "raster/transforms/xform_matrix.h"

namespace {

bool Same(const Matrix2D& a, const Matrix2D& b) {
  return a.m0 == b.m0 && a.m1 == b.m1 && a.m2 == b.m2 && a.m3 == b.m3 && a.m4 == b.m4 &&
         a.m5 == b.m5;
}

POINT Apply(const Matrix2D& m, int32_t x, int32_t y) {
  const POINT in = {x, y};
  POINT out;
  ImgMtxApplyPoint(&m, &out, &in);
  return out;
}

constexpr Matrix2D kIdentity = {1, 0, 0, 0, 1, 0};

TEST(XformMatrix, QuarterTurns) {
  struct Case {
    int32_t degrees;
    int result;
    Matrix2D m;
  };
  const Case cases[] = {
      {0, 1, kIdentity},
      {90, 1, {0, -1, 0, 1, 0, 0}},
      {180, 1, {-1, 0, 0, 0, -1, 0}},
      {270, 1, {0, 1, 0, -1, 0, 0}},
      {360, 1, kIdentity},
      {45, 0, kIdentity},
      {-90, 0, kIdentity},  // negative quarter turns are not exact here
  };
  for (const Case& c : cases) {
    Matrix2D m = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(ImgMtxSetQuarterTurn(&m, c.degrees), c.result) << c.degrees;
    EXPECT_TRUE(Same(m, c.m)) << c.degrees;
  }
}

TEST(XformMatrix, MultiplyInPlaceAndTruncation) {
  Matrix2D t, m;
  ImgMtxSetTranslation(&t, -5, -3);
  ImgMtxSetQuarterTurn(&m, 90);
  ImgMtxMultiply(&m, &t, &m);  // first the translation, then the turn
  EXPECT_EQ(Apply(m, 5, 3).x, 0);
  EXPECT_EQ(Apply(m, 5, 3).y, 0);
  EXPECT_EQ(Apply(m, 6, 3).x, 0);
  EXPECT_EQ(Apply(m, 6, 3).y, 1);
  // The output may alias the first input too.
  Matrix2D u = t;
  ImgMtxSetQuarterTurn(&m, 90);
  ImgMtxMultiply(&u, &u, &m);
  EXPECT_EQ(Apply(u, 6, 3).y, 1);

  Matrix2D s;
  ImgMtxSetAffine(&s, 1, 0, -0.7, 0, 1, 2.9);
  EXPECT_EQ(Apply(s, 0, 0).x, 0);
  EXPECT_EQ(Apply(s, 0, 0).y, 2);
  ImgMtxSetAffine(&s, 1, 0, -1.7, 0, -1, -0.2);
  EXPECT_EQ(Apply(s, 0, 0).x, -1);
  EXPECT_EQ(Apply(s, 0, 0).y, 0);
}

TEST(XformMatrix, PrepareMapsThePixelAreaCorners) {
  const RectL r = {2, 7, 5, 3};
  XformPoint p[4];
  ImgXformPrepare(p, &r, &kIdentity);
  // 1.5 and 2.5 truncate to 1 and 2; 7.5 and 5.5 to 7 and 5.
  const XformPoint expected[4] = {{1, 2}, {1, 7}, {5, 7}, {5, 2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p[i].x, expected[i].x) << i;
    EXPECT_EQ(p[i].y, expected[i].y) << i;
  }
}

TEST(XformMatrix, RotationGeometry) {
  struct Case {
    int32_t degrees;
    int keep;
    int64_t width, height;
  };
  const Case cases[] = {
      {90, 0, 6, 10},  {0, 0, 10, 6},  {450, 0, 6, 10}, {180, 0, 10, 6},
      {-90, 0, 6, 10}, {90, 1, 10, 6}, {30, 1, 10, 6},  {-45, 1, 10, 6},
  };
  for (const Case& c : cases) {
    int64_t w = 0, h = 0;
    Matrix2D m;
    ImgRotationGeometry(&w, &h, &m, 10, 6, c.degrees, c.keep);
    EXPECT_EQ(w, c.width) << c.degrees << " keep " << c.keep;
    EXPECT_EQ(h, c.height) << c.degrees << " keep " << c.keep;
  }
  int64_t w, h;
  Matrix2D zero, turn, again;
  ImgRotationGeometry(&w, &h, &zero, 10, 6, 0, 0);
  EXPECT_TRUE(Same(zero, kIdentity));
  ImgRotationGeometry(&w, &h, &turn, 10, 6, 90, 0);
  ImgRotationGeometry(&w, &h, &again, 10, 6, 450, 0);
  EXPECT_TRUE(Same(turn, again));
  // Every source pixel of the 90 degree turn lands inside the 6 x 10 image.
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 10; ++x) {
      const POINT p = Apply(turn, x, y);
      EXPECT_TRUE(p.x >= 0 && p.x < 6 && p.y >= 0 && p.y < 10) << x << "," << y;
    }
  }
  // Negative quarter turns take the exact matrices of their positive forms.
  for (const int32_t negative : {-90, -180, -270}) {
    Matrix2D a, b;
    int64_t wa, ha, wb, hb;
    ImgRotationGeometry(&wa, &ha, &a, 10, 6, negative, 0);
    ImgRotationGeometry(&wb, &hb, &b, 10, 6, negative + 360, 0);
    EXPECT_TRUE(Same(a, b)) << negative;
    EXPECT_EQ(wa, wb);
    EXPECT_EQ(ha, hb);
    EXPECT_TRUE(a.m0 == std::trunc(a.m0) && a.m1 == std::trunc(a.m1)) << negative;
  }
}

}  // namespace
