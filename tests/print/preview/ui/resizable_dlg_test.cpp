// The resizable dialog's anchors: how controls move and stretch, the least client size they
// allow and the side a too small sizing drag gives way on.
#include "print/preview/ui/resizable_dlg.h"

#include <gtest/gtest.h>

#include "platform/user/messages.h"

namespace {

CResizableDlgItem Anchor(int32_t flags, RECT rect, int32_t minWidth = -1, int32_t minHeight = -1) {
  CResizableDlgItem a;
  a.flags = flags;
  a.rect = rect;
  a.minWidth = minWidth;
  a.minHeight = minHeight;
  return a;
}

TEST(ResizableDlg, AnchoredRectangles) {
  struct Case {
    int32_t flags;
    int dx, dy;
    RECT out;
  };
  const RECT r = {10, 20, 110, 70};
  const Case cases[] = {
      {0, 30, 40, {10, 20, 110, 70}},
      {RESIZE_WIDEN, 30, 40, {10, 20, 140, 70}},
      {RESIZE_HEIGHTEN, 30, 40, {10, 20, 110, 110}},
      {RESIZE_MOVE_RIGHT | RESIZE_MOVE_DOWN, 30, 40, {40, 60, 140, 110}},
      {RESIZE_WIDEN | RESIZE_MOVE_RIGHT, 30, 0, {40, 20, 170, 70}},  // stretches and moves
      {RESIZE_WIDEN | RESIZE_HEIGHTEN, -150, -80, {10, 20, 10, 20}},  // never negative
  };
  for (const Case& c : cases) {
    const RECT o = ResizableItemRect(Anchor(c.flags, r), c.dx, c.dy);
    EXPECT_EQ(o.left, c.out.left) << c.flags;
    EXPECT_EQ(o.top, c.out.top) << c.flags;
    EXPECT_EQ(o.right, c.out.right) << c.flags;
    EXPECT_EQ(o.bottom, c.out.bottom) << c.flags;
  }
}

TEST(ResizableDlg, LeastClientSize) {
  CResizableDlgItem list = Anchor(RESIZE_WIDEN | RESIZE_HEIGHTEN, {10, 10, 290, 170}, -1, 100);
  CResizableDlgItem plates = Anchor(RESIZE_WIDEN, {10, 180, 150, 195}, 40);
  CResizableDlgItem ok = Anchor(RESIZE_MOVE_RIGHT | RESIZE_MOVE_DOWN, {230, 200, 290, 214});
  const SIZE initial = {300, 220};
  const std::vector<CResizableDlgItem*> anchors = {&list, &plates, &ok};
  const SIZE least = ResizableMinClient(anchors, initial);
  // The plate list keeps 40 of its 140 (300 - 100), OK its left (300 - 230); the list 100 high.
  EXPECT_EQ(least.cx, 200);
  EXPECT_EQ(least.cy, 160);
  // A minimum of -1 sets nothing.
  CResizableDlgItem free = Anchor(RESIZE_WIDEN | RESIZE_HEIGHTEN, {0, 0, 300, 220});
  const SIZE none = ResizableMinClient({&free}, initial);
  EXPECT_EQ(none.cx, 0);
  EXPECT_EQ(none.cy, 0);
}

// Shrinking below the minimum stops there on the side being dragged.
TEST(ResizableDlg, TooSmallDragGivesWayOnTheDraggedSide) {
  struct Case {
    UINT edge;
    RECT out;
  };
  const Case cases[] = {
      {WMSZ_LEFT, {300, 100, 500, 250}},     {WMSZ_RIGHT, {350, 100, 550, 250}},
      {WMSZ_TOPLEFT, {300, -20, 500, 130}},  {WMSZ_BOTTOMRIGHT, {350, 100, 550, 250}},
      {WMSZ_TOP, {350, -20, 550, 130}},      {WMSZ_BOTTOMLEFT, {300, 100, 500, 250}},
  };
  for (const Case& c : cases) {
    RECT w = {350, 100, 500, 130};
    ResizableHoldSize(c.edge, &w, {200, 150});
    EXPECT_EQ(w.left, c.out.left) << c.edge;
    EXPECT_EQ(w.top, c.out.top) << c.edge;
    EXPECT_EQ(w.right, c.out.right) << c.edge;
    EXPECT_EQ(w.bottom, c.out.bottom) << c.edge;
  }
  RECT big = {0, 0, 600, 400};
  ResizableHoldSize(WMSZ_LEFT, &big, {200, 150});
  EXPECT_EQ(big.left, 0);
  EXPECT_EQ(big.right, 600);
}

}  // namespace
