// Constraints of a dragged point against its anchor while Ctrl and Shift are held, without a
// view to snap to.
#include <gtest/gtest.h>

#include "tools/constraints.h"

namespace {

struct ShapeCase {
  int mode;
  bool ctrl, shift;
  POINT anchor, point;
  POINT anchorAfter, pointAfter;
};

TEST(Constraints, ShapesAgainstTheAnchor) {
  const ShapeCase cases[] = {
      // Lines: along an axis when one side is under half or over one and a half of the other.
      {3, true, false, {0, 0}, {10, 4}, {0, 0}, {10, 0}},
      {3, true, false, {0, 0}, {10, 6}, {0, 0}, {10, 0}},
      {3, true, false, {0, 0}, {10, 7}, {0, 0}, {7, 7}},
      {3, true, false, {0, 0}, {4, 10}, {0, 0}, {0, 10}},
      {3, true, false, {5, 5}, {-2, -4}, {5, 5}, {-2, -2}},
      // Squares take the longer side; with Shift the anchor becomes the centre, with both keys
      // of a square.
      {4, true, false, {0, 0}, {7, -3}, {0, 0}, {7, -7}},
      {5, true, false, {0, 0}, {-2, 9}, {0, 0}, {-9, 9}},
      {4, true, true, {50, 50}, {60, 55}, {40, 40}, {60, 60}},
      {5, true, true, {50, 50}, {47, 42}, {42, 42}, {58, 58}},
      {4, false, true, {50, 50}, {44, 58}, {44, 42}, {56, 58}},
      // The radius turned straight up.
      {6, true, false, {10, 10}, {13, 14}, {10, 10}, {10, 5}},
      // Without Ctrl nothing but the centre.
      {3, false, false, {0, 0}, {10, 4}, {0, 0}, {10, 4}},
      {6, false, true, {0, 0}, {10, 4}, {0, 0}, {10, 4}},
  };
  for (const ShapeCase& c : cases) {
    POINT anchor = c.anchor, point = c.point;
    ConstrainPointKeys(&point, &anchor, c.mode, c.ctrl, c.shift);
    EXPECT_EQ(point.x, c.pointAfter.x) << c.mode << " " << c.point.x << "," << c.point.y;
    EXPECT_EQ(point.y, c.pointAfter.y) << c.mode << " " << c.point.x << "," << c.point.y;
    EXPECT_EQ(anchor.x, c.anchorAfter.x) << c.mode;
    EXPECT_EQ(anchor.y, c.anchorAfter.y) << c.mode;
  }
  // Null points are left alone.
  POINT p = {3, 4};
  ConstrainPointKeys(&p, nullptr, 3, true, false);
  EXPECT_EQ(p.x, 3);
  ConstrainPointKeys(nullptr, nullptr, 8, true, false);
}

// Mode 7: the first move decides the axis; Shift switches to the other one and back, each
// time from the present position.
TEST(Constraints, TheAxisLockFollowsShift) {
  struct Step {
    POINT in;
    bool shift;
    POINT out;
  };
  const Step steps[] = {
      {{100, 100}, false, {100, 100}},  // the press: the lock's anchor
      {{110, 103}, false, {110, 100}},  // mostly across: y held
      {{120, 90}, false, {120, 100}},
      {{125, 80}, true, {125, 100}},  // Shift pressed: still across this once, x kept from here
      {{140, 70}, true, {125, 70}},   // now down: x held
      {{150, 60}, false, {125, 60}},  // released: across again, y kept from here
      {{160, 50}, false, {160, 60}},
  };
  ConstrainPointKeys(nullptr, nullptr, 8, false, false);
  for (const Step& s : steps) {
    POINT p = s.in, anchor = {0, 0};
    ConstrainPointKeys(&p, &anchor, 7, true, s.shift);
    EXPECT_EQ(p.x, s.out.x) << s.in.x << "," << s.in.y;
    EXPECT_EQ(p.y, s.out.y) << s.in.x << "," << s.in.y;
  }
  // Releasing Ctrl resets the lock: the next call with Ctrl begins anew.
  POINT p = {300, 300}, anchor = {0, 0};
  ConstrainPointKeys(&p, &anchor, 7, false, false);
  ConstrainPointKeys(&p, &anchor, 7, true, false);
  p = {301, 340};
  ConstrainPointKeys(&p, &anchor, 7, true, false);
  EXPECT_EQ(p.x, 300) << "the new lock runs down";
  EXPECT_EQ(p.y, 340);
}

}  // namespace
