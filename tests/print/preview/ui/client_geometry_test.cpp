// The preview client window's arithmetic: the view rectangle and its children, the ruler
// crossing held inside, the zero point's parts, scroll codes, margin lines and their drag, the
// mirrored handles and the cursors.
#include "print/preview/ui/client_geometry.h"

#include <gtest/gtest.h>

#include "platform/user/scroll.h"
#include "ui/controls/ruler.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

constexpr RECT CLIENT = {0, 0, 400, 300};
constexpr SIZE CORNER = {20, 20};

// The corner box is lost only while rulers are shown at the edge and not in full screen; the
// scroll-bar strips only outside full screen.
TEST(PreviewClientGeometry, ViewRectLeavesRoomForRulersAndScrollBars) {
  struct Case {
    int rulers, fullScreen;
    POINT pos;
    RECT view;
  };
  const Case cases[] = {
      {1, 0, {0, 0}, {20, 20, 384, 284}},    // rulers at the edge
      {0, 0, {0, 0}, {0, 0, 384, 284}},      // rulers hidden: no corner lost
      {1, 0, {50, 0}, {0, 20, 384, 284}},    // the vertical ruler inside: the left stays
      {1, 0, {50, 70}, {0, 0, 384, 284}},    // both inside
      {1, 1, {0, 0}, {0, 0, 400, 300}},      // full screen: nothing lost
  };
  for (const Case& c : cases) {
    const PreviewViewMetrics m = {c.rulers, c.fullScreen, c.pos, CORNER, 16, 16};
    const RECT v = PreviewViewRect(CLIENT, m);
    EXPECT_TRUE(Same(v, c.view)) << Show(v) << " rulers " << c.rulers << " full " << c.fullScreen;
  }
}

TEST(PreviewClientGeometry, ChildrenSitRightOfAndBelowTheView) {
  const PreviewChildRects r = PreviewLayoutChildren({20, 20, 384, 284}, 16, 17);
  EXPECT_TRUE(Same(r.vScroll, {384, 20, 400, 284})) << Show(r.vScroll);
  EXPECT_TRUE(Same(r.split, {20, 284, 384, 301})) << Show(r.split);
  EXPECT_TRUE(Same(r.grip, {384, 284, 400, 301})) << Show(r.grip);
}

TEST(PreviewClientGeometry, RulerCrossingHeldInsideTheRoomLeft) {
  const PreviewViewMetrics m = {1, 0, {0, 0}, CORNER, 16, 16};
  const struct {
    POINT in, out;
  } cases[] = {{{10, 10}, {10, 10}}, {{500, 10}, {364, 10}}, {{10, 999}, {10, 264}},
               {{-5, -5}, {0, 0}}};
  for (const auto& c : cases) {
    const POINT p = PreviewClampRulerPos(c.in, {400, 300}, m);
    EXPECT_EQ(p.x, c.out.x) << c.in.x;
    EXPECT_EQ(p.y, c.out.y) << c.in.y;
  }
  // Moving between the edge and the inside on either axis changes the view; moving inside not.
  EXPECT_TRUE(PreviewRulerCrossedEdge({0, 0}, {30, 0}));
  EXPECT_TRUE(PreviewRulerCrossedEdge({30, 40}, {30, 0}));
  EXPECT_FALSE(PreviewRulerCrossedEdge({30, 40}, {60, 80}));
  EXPECT_FALSE(PreviewRulerCrossedEdge({0, 0}, {0, 0}));
}

// A line from the vertical ruler sets x, one from the horizontal ruler y, the corner both; a
// zero-point drag followed by the corner's reset puts the zero point back on the page origin.
TEST(PreviewClientGeometry, ZeroPointPartsAndReset) {
  EXPECT_EQ(PreviewZeroParts(RULER_FLAG_VERT), PREVIEW_ZERO_X);
  EXPECT_EQ(PreviewZeroParts(RULER_FLAG_HORZ), PREVIEW_ZERO_Y);
  EXPECT_EQ(PreviewZeroParts(RULER_FLAG_BOTH), PREVIEW_ZERO_X | PREVIEW_ZERO_Y);
  const POINT origin = {-1079500, 1397000};
  POINT offset = {0, 0};
  offset = PreviewZeroOffsetAt(offset, {-500000, 900000}, origin, PreviewZeroParts(RULER_FLAG_VERT));
  EXPECT_EQ(offset.x, 579500);
  EXPECT_EQ(offset.y, 0);
  offset = PreviewZeroOffsetAt(offset, {-500000, 900000}, origin, PREVIEW_ZERO_X | PREVIEW_ZERO_Y);
  EXPECT_EQ(offset.y, -497000);
  offset = PreviewZeroOffsetReset(offset, PREVIEW_ZERO_Y);
  EXPECT_EQ(offset.x, 579500);
  EXPECT_EQ(offset.y, 0);
  offset = PreviewZeroOffsetReset(offset, PREVIEW_ZERO_X | PREVIEW_ZERO_Y);
  EXPECT_EQ(offset.x, 0);
  EXPECT_EQ(offset.y, 0);
}

// Thumb tracking and other codes do not scroll; the thumb's release is handled apart.
TEST(PreviewClientGeometry, ScrollCodesToSteps) {
  const struct {
    UINT code;
    int step;
  } cases[] = {{SB_LINEUP, 0}, {SB_PAGEUP, 1}, {SB_LINEDOWN, 2}, {SB_PAGEDOWN, 3},
               {SB_THUMBTRACK, -1}, {SB_THUMBPOSITION, -1}, {SB_ENDSCROLL, -1}};
  for (const auto& c : cases) EXPECT_EQ(PreviewScrollStepCode(c.code), c.step) << c.code;
}

TEST(PreviewClientGeometry, MarginLinesUnderThePointer) {
  const RECT m = {100, 50, 300, 250};
  const struct {
    POINT p;
    int line;
  } cases[] = {{{102, 120}, 1}, {{98, 120}, 1},  {{97, 120}, 0},  {{298, 60}, 2},
               {{200, 52}, 3},  {{200, 248}, 4}, {{200, 150}, 0}, {{100, 260}, 0},
               {{101, 51}, 1}};  // the corner: the left line first
  for (const auto& c : cases)
    EXPECT_EQ(PreviewHitMargin(m, c.p), c.line) << c.p.x << "," << c.p.y;
}

// Margins in layout units, y up: left, top, right, bottom.
TEST(PreviewClientGeometry, MarginDrag) {
  const RECT start = {-1000, 800, 1000, -800};
  struct Case {
    int line;
    int32_t dx, dy;
    bool shift, alt;
    RECT out;
  };
  const Case cases[] = {
      {1, 100, 0, false, false, {-900, 800, 1000, -800}},
      {1, 100, 0, true, false, {-900, 800, 900, -800}},     // symmetric
      {1, 100, 0, false, true, {-900, 800, 1100, -800}},    // parallel
      {1, 5000, 0, false, false, {999, 800, 1000, -800}},   // held one unit left of the right
      {1, 1500, 0, true, false, {0, 800, 1, -800}},         // crossed the centre: collapsed
      {2, -300, 0, false, false, {-1000, 800, 700, -800}},
      {2, -1500, 0, true, false, {0, 800, 1, -800}},
      {3, 0, -200, false, false, {-1000, 600, 1000, -800}},
      {3, 0, -200, true, false, {-1000, 600, 1000, -600}},
      {3, 0, -2000, false, false, {-1000, -799, 1000, -800}},
      {4, 0, 300, false, true, {-1000, 1100, 1000, -500}},
      {4, 0, 900, true, false, {-1000, 1, 1000, 0}},
  };
  for (const Case& c : cases) {
    const RECT r = PreviewDragMargin(start, c.line, c.dx, c.dy, c.shift, c.alt);
    EXPECT_TRUE(Same(r, c.out)) << Show(r) << " line " << c.line << " d " << c.dx << "," << c.dy;
  }
}

// On a mirrored sheet the left handle moves the right edge and the other way round.
TEST(PreviewClientGeometry, MirroredHandles) {
  const struct {
    int32_t in, out;
  } cases[] = {{8, 2}, {2, 8}, {12, 6}, {6, 12}, {9, 3}, {3, 9}, {1, 1}, {4, 4}, {15, 15}};
  for (const auto& c : cases) EXPECT_EQ(PreviewMirrorHandle(c.in), c.out) << c.in;
}

TEST(PreviewClientGeometry, Cursors) {
  struct Case {
    int32_t handle;
    bool dragging, moved;
    int margin;
    UINT cursor;
  };
  const Case cases[] = {
      {1, false, false, 0, PREVIEW_CUR_EDGE_TB},   {4, true, false, 0, PREVIEW_CUR_EDGE_TB},
      {2, false, false, 0, PREVIEW_CUR_EDGE_LR},   {8, false, false, 1, PREVIEW_CUR_EDGE_LR},
      {12, false, false, 0, PREVIEW_CUR_CORNER},   {3, true, true, 0, PREVIEW_CUR_CORNER_MOVING},
      {15, false, false, 2, PREVIEW_CUR_MARGIN_LR}, {0, false, false, 4, PREVIEW_CUR_MARGIN_TB},
      {15, true, false, 3, 0},                     {0, false, false, 0, 0},
      {17, false, false, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreviewHandleCursor(c.handle, c.dragging, c.moved, c.margin), c.cursor) << c.handle;
}

// A band under 5 pixels either way is a click.
TEST(PreviewClientGeometry, SmallBandIsAClick) {
  EXPECT_FALSE(PreviewBandZooms({10, 10, 14, 14}));
  EXPECT_TRUE(PreviewBandZooms({10, 10, 15, 11}));
  EXPECT_TRUE(PreviewBandZooms({10, 10, 10, 4}));
}

}  // namespace
