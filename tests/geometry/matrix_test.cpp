/*
 * Checks the matrix functions by building a matrix, sending whole-number points through it and
 * comparing the results with hand-worked values. Most cases start from MtxIdentity, since
 * rotations, scalings and shifts add to what the matrix already holds. The six fields form two
 * rows, x' = m0*x + m1*y + m2 and y' = m3*x + m4*y + m5, and angles count millionths of a degree.
 * Mapped points are rounded, so exact comparisons suit them, while angles and scales read back
 * from a matrix sometimes need a tolerance.
 */
#include "geometry/matrix.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Compares bytes, not values, so a last-digit rounding error or a 0.0 turned into -0.0 counts as a
// difference.
bool SameBits(const Matrix2D& a, const Matrix2D& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The point arrives by value and is transformed in place, so the caller's point stays as it was.
GeoPoint Map(const Matrix2D& m, GeoPoint p) {
  MtxTransformPoints(&p, &m, 1);
  return p;
}

TEST(Matrix, QuarterTurnMapsAxes) {
  Matrix2D m;
  MtxIdentity(&m);
  MtxRotate(&m, 90000000);
  EXPECT_EQ(Map(m, {1000, 0}), (GeoPoint{0, 1000}));
  EXPECT_EQ(Map(m, {0, 1000}), (GeoPoint{-1000, 0}));
}

// The sine of a full turn computed in floating point is not exactly 0, so multiplying it in would
// disturb the low bits. Whole turns must therefore leave the matrix alone, about a centre as well.
TEST(Matrix, FullTurnsLeaveMatrixBitIdentical) {
  Matrix2D start = {1.5, -0.25, 7, 0.125, 3, -9};
  for (int32_t angle : {0, 360000000, -720000000}) {
    Matrix2D m = start;
    MtxRotate(&m, angle);
    EXPECT_TRUE(SameBits(m, start)) << angle;
    MtxRotateAbout(&m, angle, 50, -20);
    EXPECT_TRUE(SameBits(m, start)) << angle;
  }
}

TEST(Matrix, RotateAboutKeepsCentre) {
  Matrix2D m;
  MtxIdentity(&m);
  MtxRotateAbout(&m, 90000000, 100, 100);
  EXPECT_EQ(Map(m, {100, 100}), (GeoPoint{100, 100}));
  EXPECT_EQ(Map(m, {200, 100}), (GeoPoint{100, 200}));
}

// Ties separate the rounding modes: adding a half and flooring would turn -2.5 into -2, and a
// plain cast would turn 2.5 into 2.
TEST(Matrix, TransformRoundsHalfAwayFromZero) {
  struct Case { double tx; int32_t expected; };
  const Case cases[] = {{2.5, 3}, {-2.5, -3}, {0.4, 0}, {-0.4, 0}, {0, 0}, {1.49, 1}};
  for (const auto& c : cases) {
    Matrix2D m;
    MtxIdentity(&m);
    MtxTranslateD(&m, c.tx, 0);
    EXPECT_EQ(Map(m, {0, 0}).x, c.expected) << c.tx;
  }
  Matrix2D id;
  MtxIdentity(&id);
  GeoPoint pts[3] = {{-7, 3}, {123456, -654321}, {0, 0}};
  MtxTransformPoints(pts, &id, 3);
  EXPECT_EQ(pts[1], (GeoPoint{123456, -654321}));
}

TEST(Matrix, ClampHoldsCoordinateLimits) {
  Matrix2D m;
  MtxIdentity(&m);
  // Both products, 1e12 and -1e12, are far outside 32 bits. The limits are uneven: 2^29 - 1 above
  // and -2^29 below.
  MtxScaleAbout(&m, 1e12, -1e12, 0, 0);
  GeoPoint p{1, 1};
  MtxTransformPointsEx(&p, &m, 1, true);
  EXPECT_EQ(p, (GeoPoint{536870911, -536870912}));
}

TEST(Matrix, ZeroCountLeavesPointsUntouched) {
  // Not the identity, so a point processed by mistake would show: (1, 1) would map to (7, 7).
  Matrix2D m = {2, 0, 5, 0, 2, 5};
  GeoPoint p{1, 1};
  MtxTransformPoints(&p, &m, 0);
  MtxInvTransformPointsEx(&p, &m, -1, true);
  EXPECT_EQ(p, (GeoPoint{1, 1}));
}

TEST(Matrix, InvertSingularZeroesMatrix) {
  // The second row's linear part is twice the first, so the determinant is 1*4 - 2*2 = 0.
  Matrix2D m = {1, 2, 3, 2, 4, 5};
  EXPECT_EQ(MtxInvert(&m), 0);
  EXPECT_TRUE(SameBits(m, Matrix2D{0, 0, 0, 0, 0, 0}));

  // Sends (1, 1) to (2 + 10, 4 - 6) = (12, -2), which the inverse must bring back.
  Matrix2D s = {2, 0, 10, 0, 4, -6};
  ASSERT_EQ(MtxInvert(&s), 1);
  EXPECT_EQ(Map(s, {12, -2}), (GeoPoint{1, 1}));
}

TEST(Matrix, InverseTransformUndoesMapping) {
  Matrix2D scale;
  MtxIdentity(&scale);
  MtxScaleAbout(&scale, 2, 2, 0, 0);
  GeoPoint p = Map(scale, {3, -4});
  EXPECT_EQ(p, (GeoPoint{6, -8}));
  MtxInvTransformPoints(&p, &scale, 1);
  EXPECT_EQ(p, (GeoPoint{3, -4}));

  // A quarter turn has m0 = 0 (near enough), so the summed rows are used.
  Matrix2D turn;
  MtxIdentity(&turn);
  MtxRotateAbout(&turn, 90000000, 30, -40);
  MtxTranslate(&turn, 5, 7);
  for (GeoPoint q : {GeoPoint{0, 0}, GeoPoint{123, -77}, GeoPoint{-5000, 9000}}) {
    GeoPoint r = Map(turn, q);
    MtxInvTransformPoints(&r, &turn, 1);
    EXPECT_EQ(r, q);
  }
}

// The two orders differ: shifting first gives (1, 1) -> (11, 1) -> (22, 2), doubling first gives
// (1, 1) -> (2, 2) -> (12, 2).
TEST(Matrix, ConcatAppliesFirstThenSecond) {
  Matrix2D shift, doubled;
  MtxIdentity(&shift);
  MtxTranslate(&shift, 10, 0);
  MtxIdentity(&doubled);
  MtxScaleAbout(&doubled, 2, 2, 0, 0);
  Matrix2D m = shift;
  MtxConcat(&m, &doubled);
  EXPECT_EQ(Map(m, {1, 1}), (GeoPoint{22, 2}));
  m = doubled;
  MtxConcat(&m, &shift);
  EXPECT_EQ(Map(m, {1, 1}), (GeoPoint{12, 2}));
}

TEST(Matrix, SkewShearsHorizontallyThenVertically) {
  Matrix2D m;
  MtxIdentity(&m);
  MtxSkewAbout(&m, 45000000, 0, 0, 0);
  EXPECT_EQ(Map(m, {0, 100}), (GeoPoint{-100, 100}));
  MtxIdentity(&m);
  MtxSkewAbout(&m, 0, 45000000, 0, 10);
  EXPECT_EQ(Map(m, {100, 10}), (GeoPoint{100, 110}));
}

TEST(Matrix, RotationScaleQueries) {
  int32_t angle = 7;
  float scale = 7;
  // A half turn is reported as angle 0 with a negative scale, not as 180 degrees.
  Matrix2D halfTurn = {-1, 0, 0, 0, -1, 0};
  ASSERT_TRUE(MtxGetRotationScale(&halfTurn, &angle, &scale));
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(scale, -1.0f);
  Matrix2D mirror = {1, 0, 0, 0, -1, 0};
  // Reset so that the check after the failed call shows that the angle was not written.
  angle = 7;
  EXPECT_FALSE(MtxGetRotationScale(&mirror, &angle, &scale));
  EXPECT_EQ(angle, 7);

  Matrix2D m;
  MtxIdentity(&m);
  MtxRotate(&m, 30000000);
  MtxScaleAbout(&m, 2, 2, 0, 0);
  ASSERT_TRUE(MtxGetRotationScale(&m, &angle, &scale));
  EXPECT_EQ(angle, 30000000);
  EXPECT_FLOAT_EQ(scale, 2.0f);
}

TEST(Matrix, AngleAndScaleReadTheRoundedProbe) {
  Matrix2D m;
  MtxIdentity(&m);
  MtxRotate(&m, 45000000);
  EXPECT_EQ(MtxGetAngle(&m), 45000000);

  MtxIdentity(&m);
  MtxRotate(&m, 30000000);  // the probe lands on (866, 500)
  // The angle comes from the rounded point, atan(500/866) = 30.000728 degrees, and the scale below
  // from its length, 999.978 / 1000. At 45 degrees both coordinates round alike, so that angle is
  // exact.
  EXPECT_NEAR(MtxGetAngle(&m), 30000728, 1);
  float sx = 0, sy = 0;
  MtxGetScale(&m, &sx, &sy);
  EXPECT_NEAR(sx, 0.99998, 0.000005);

  Matrix2D stretch = {2, 0, 0, 0, 3, 0};
  EXPECT_DOUBLE_EQ(MtxGetMaxScale(&stretch), 3.0);
  MtxRotate(&stretch, 12345678);
  EXPECT_NEAR(MtxGetMaxScale(&stretch), 3.0, 1e-12);
}

TEST(Matrix, ShapeQueries) {
  Matrix2D id;
  MtxIdentity(&id);
  EXPECT_TRUE(MtxIsIdentity(&id));
  EXPECT_FALSE(MtxHasLinearPart(&id));
  Matrix2D negZero = id;
  // Equal to zero in value but not in bits: only the identity test tells them apart.
  negZero.m1 = -0.0;
  EXPECT_FALSE(MtxIsIdentity(&negZero));
  EXPECT_FALSE(MtxHasRotation(&negZero));
  EXPECT_FALSE(MtxHasLinearPart(&negZero));

  Matrix2D nearly = {1.0005, 0.0009, 3, -0.0009, 0.9995, 4};
  EXPECT_TRUE(MtxIsNearTranslation(&nearly));
  EXPECT_TRUE(MtxIsAxisAligned(&nearly));
  EXPECT_TRUE(MtxHasRotation(&nearly));
  EXPECT_TRUE(MtxHasLinearPart(&nearly));
  Matrix2D scaled = {2, 0, 0, 0, 2, 0};
  EXPECT_FALSE(MtxIsNearTranslation(&scaled));
  EXPECT_TRUE(MtxIsAxisAligned(&scaled));
}

TEST(Matrix, LinearAndTranslationAccessors) {
  // The fractions show that reading the translation as integers cuts towards zero: 3.9 gives 3 and
  // -6.9 gives -6. Null outputs are skipped.
  Matrix2D m = {1, 2, 3.9, 4, 5, -6.9};
  double a = 0, b = 0, d = 0;
  MtxGetLinear(&m, &a, &b, nullptr, &d);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(d, 5);
  // Arguments go column by column, so 8 lands in m3 and 7 in m1; the translation keeps its
  // fractions.
  MtxSetLinear(&m, 9, 8, 7, 6);
  EXPECT_TRUE(SameBits(m, Matrix2D{9, 7, 3.9, 8, 6, -6.9}));
  int32_t tx = 0, ty = 0;
  MtxGetTranslation(&m, &tx, &ty);
  EXPECT_EQ(tx, 3);
  EXPECT_EQ(ty, -6);
  MtxSetTranslation(&m, -1, 2);
  MtxTranslate(&m, 1, 1);
  MtxGetTranslation(&m, &tx, nullptr);
  EXPECT_EQ(tx, 0);
  EXPECT_EQ(m.m5, 3);
}

}  // namespace
