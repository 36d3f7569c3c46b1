/*
 * Checks the curve functions, which turn a sorted list of points into a table of 256 output
 * levels. Points are edited first and a build or rebuild then computes the table, so a change to a
 * point shows in the table only after that call. The freehand kind works the other way round: the
 * table itself is drawn, and a rebuild to another kind takes the heights of the points from it.
 * The curves are held by a smart pointer, so they are released also when an assertion leaves a
 * test early.
 */
#include "foundation/curve.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct CurveFree_ {
  void operator()(CurveRec* c) const { CurveFree(c); }
};
using CurvePtr = std::unique_ptr<CurveRec, CurveFree_>;

// A 256-level curve from (0, 0) to (255, 255), as the tone curve dialogs make it.
CurvePtr ToneCurve(int kind = CURVE_SMOOTH) {
  // Creation puts both ends at the middle level, so their heights are set here afterwards. The
  // table is not rebuilt, and a test has to build it before reading levels from it.
  ColorRec black{CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  CurvePtr c(CurveCreate(256, &black, 100, kind, 1));
  c->first->y = 0;
  c->last->y = 255;
  return c;
}

TEST(Curve, CreateGivesTwoMiddleEndPoints) {
  CurvePtr c(CurveCreate(256, nullptr, 100, CURVE_SMOOTH, 1));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->pointCount, 2);
  EXPECT_EQ(c->first->x, 0);
  // 255 / 2 in integers. Creation writes just the two end entries of the table.
  EXPECT_EQ(c->first->y, 127);
  EXPECT_EQ(c->last->x, 255);
  EXPECT_EQ(c->table[0], 127);
  EXPECT_EQ(c->table[255], 127);
  EXPECT_EQ(c->table[1], 0);  // not built
}

TEST(Curve, EndPointsAloneGiveTheIdentity) {
  CurvePtr c = ToneCurve();
  CurveBuildTable(c.get());
  for (int i = 0; i < 256; ++i) ASSERT_EQ(c->table[i], i);
}

TEST(Curve, ThreePointsGiveASmoothTableThroughThem) {
  CurvePtr c = ToneCurve();
  ASSERT_NE(CurveInsertPoint(c.get(), {128, 200}), nullptr);
  CurveBuildTable(c.get());
  EXPECT_EQ(c->table[0], 0);
  EXPECT_EQ(c->table[128], 200);
  EXPECT_EQ(c->table[255], 255);
  // The parabola through these points peaks at about 255.9 near x = 240, so a build that rounded
  // up without a limit would leave the range of levels.
  for (int i = 0; i < 256; ++i) {
    ASSERT_GE(c->table[i], 0);
    ASSERT_LE(c->table[i], 255);
  }
  // Lagrange through the three points: above the straight segments between them.
  EXPECT_GT(c->table[64], 100);
  // The value works out at about 118, where the straight segment from (0, 0) to (128, 200) would
  // give 100.
  EXPECT_LT(c->table[64], 200);
}

// A height of -1 takes a point out of the curve without removing it from the list. Both the smooth
// and the linear build then see just the two ends and give the identity; once the height is valid
// again, the same node counts.
TEST(Curve, APointBeingDraggedTakesNoPart) {
  CurvePtr c = ToneCurve();
  CurveNode* p = CurveInsertPoint(c.get(), {128, 10});
  p->y = -1;
  CurveBuildTable(c.get());
  EXPECT_EQ(c->table[128], 128);
  CurveRebuild(c.get(), CURVE_LINEAR);
  EXPECT_EQ(c->table[128], 128);
  // Straight segments: integer steps between the points.
  p->y = 64;
  CurveBuildLinear(c.get());
  EXPECT_EQ(c->table[64], 32);
  EXPECT_EQ(c->table[128], 64);
  // 64 + 64 * 191 / 127, with the fraction dropped.
  EXPECT_EQ(c->table[192], 160);
}

// The two end points are fixed: nothing can be inserted at their x, and they cannot be removed.
// Insertion keeps the list sorted by x and pointCount in step with it.
TEST(Curve, PointEditingRules) {
  CurvePtr c = ToneCurve();
  EXPECT_EQ(CurveInsertPoint(c.get(), {0, 5}), nullptr);
  EXPECT_EQ(CurveInsertPoint(c.get(), {255, 5}), nullptr);
  CurveNode* a = CurveInsertPoint(c.get(), {100, 50});
  CurveNode* b = CurveInsertPoint(c.get(), {100, 60});  // same x: goes before the existing one
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(c->pointCount, 4);
  EXPECT_EQ(CurveRemovePoint(c.get(), c->first), 0);
  EXPECT_EQ(CurveRemovePoint(c.get(), b), 1);
  EXPECT_EQ(c->pointCount, 3);

  CurveNode* d = CurveInsertPoint(c.get(), {108, 50});
  EXPECT_EQ(CurveFindPointNearX(c.get(), {104, 0}), a);  // midway: the left one
  EXPECT_EQ(CurveFindPointNearX(c.get(), {105, 0}), d);  // the successor is closer
  // The point is at (100, 50): a height difference of 4 is still a hit, 5 is not.
  EXPECT_EQ(CurveFindPointNear(c.get(), {103, 54}), a);
  EXPECT_EQ(CurveFindPointNear(c.get(), {103, 55}), nullptr);

  // CurveCanInsert is stricter than CurveInsertPoint, which accepted a second point at x = 100
  // above; a caller that wants the spacing has to ask first.
  EXPECT_TRUE(CurveCanInsert(c.get(), {50, 10}));
  EXPECT_FALSE(CurveCanInsert(c.get(), {3, 10}));    // too near the first end
  EXPECT_FALSE(CurveCanInsert(c.get(), {104, 10}));  // too near a point
  EXPECT_FALSE(CurveCanInsert(c.get(), {50, 256}));
}

TEST(Curve, SmoothingWithRadiusZeroKeepsTheTable) {
  CurvePtr c = ToneCurve();
  CurveInsertPoint(c.get(), {60, 200});
  CurveBuildTable(c.get());
  int before[256];
  for (int i = 0; i < 256; ++i) before[i] = c->table[i];
  ASSERT_NE(CurveSmoothTable(c.get(), 0), nullptr);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(c->table[i], before[i]);
  CurveSmoothTable(c.get(), 2);  // ends count as their nearest entry
  // The window of radius 2 has five entries. At index 0 the positions -2, -1 and 0 all read entry
  // 0, hence its weight of 3; the added 2 rounds the division by 5.
  EXPECT_EQ(c->table[0], (2 + 3 * before[0] + before[1] + before[2]) / 5);
}

// The points start at 20, 40 and 60 but end up at the quarters 63, 127 and 191, because the
// rebuild spaces them evenly and reads their heights from the drawn table.
TEST(Curve, FreehandToSegmentsSpreadsThePoints) {
  CurvePtr c = ToneCurve(CURVE_FREEHAND);
  for (int x : {20, 40, 60}) CurveInsertPoint(c.get(), {x, 0});
  for (int i = 0; i < 256; ++i) c->table[i] = 255 - i;          // drawn by hand
  EXPECT_EQ(CurveSetLinearRun(c.get(), {10, 100}, {0, 0}), 1);  // either order
  EXPECT_EQ(c->table[5], 50);
  CurveRebuild(c.get(), CURVE_LINEAR);
  // Room for exactly the three inner points inserted above; another point would need a larger
  // array.
  int xs[3], k = 0;
  for (CurveNode* p = c->first->next; p != c->last; p = p->next) xs[k++] = p->x;
  EXPECT_EQ(xs[0], 255 / 4);
  EXPECT_EQ(xs[1], 255 / 2);
  EXPECT_EQ(xs[2], 3 * 255 / 4);
  EXPECT_EQ(c->first->y, 0);  // table[0] after the run
  EXPECT_EQ(c->first->next->y, 255 - 63);
  EXPECT_EQ(CurveSetLinearRun(c.get(), {0, 0}, {5, 5}), 0);  // no longer freehand
}

TEST(Curve, PowerKindAtItsNeutralParameterIsTheIdentity) {
  CurvePtr c = ToneCurve();
  EXPECT_EQ(CurveBuildPower(c.get()), 0);  // not the power kind
  CurveRebuild(c.get(), CURVE_POWER);
  // Steps of 17 hit both 0 and 255, as 255 = 15 * 17; the tolerance of 1 allows for rounding.
  for (int i = 0; i < 256; i += 17) EXPECT_NEAR(c->table[i], i, 1);
  c->parameter = 200;  // a brighter curve
  CurveBuildPower(c.get());
  EXPECT_GT(c->table[64], 100);
  EXPECT_EQ(c->table[255], 255);
}

}  // namespace
