// Selection handles: their places, the hit zones of the ring and of the plain handles, the
// arithmetic of scaling and skewing drags with Ctrl and Shift, and signed drag angles.
#include <gtest/gtest.h>

#include "document/handle_geometry.h"
#include "raster/draw_context.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

int g_heldKey = 0;

DocHooks KeyHooks() {
  DocHooks h = {};
  h.keyDown = [](int vk) { return vk == g_heldKey ? 1 : 0; };
  return h;
}
const DocHooks g_keyHooks = KeyHooks();

class HandleTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    g_heldKey = 0;
    DocSetHooks(&g_keyHooks);
    ctx_ = CtxCreate();
  }
  void TearDown() override {
    CtxFree(ctx_);
    DocTest::TearDown();
  }
  DrawContext* ctx_ = nullptr;
};

TEST_F(HandleTest, PointsGoClockwiseFromTheUpperLeft) {
  POINT p[HANDLE_COUNT];
  const RectL rect = {0, 0, 9, 9};
  ASSERT_EQ(RectHandlePoints(p, &rect), 1);
  const POINT expected[HANDLE_COUNT] = {{0, 0}, {5, 0}, {9, 0}, {9, 5},
                                        {9, 9}, {5, 9}, {0, 9}, {0, 5}};
  for (int i = 0; i < HANDLE_COUNT; ++i) {
    EXPECT_EQ(p[i].x, expected[i].x) << i;
    EXPECT_EQ(p[i].y, expected[i].y) << i;
  }
  POINT corner;
  EXPECT_EQ(HandleCornerPoint(&rect, 4, &corner), 1);
  EXPECT_EQ(corner.x, 9);
  EXPECT_EQ(HandleCornerPoint(&rect, 3, &corner), 0);
}

TEST_F(HandleTest, HitZones) {
  POINT p[HANDLE_COUNT + 1];
  const RectL rect = {10, 10, 109, 59};
  RectHandlePoints(p, &rect);
  p[HANDLE_CENTRE] = {60, 35};
  struct Case {
    int mode;
    POINT at;
    int hit;  // -1: none
  };
  const Case cases[] = {
      {1, {60, 5}, 1},     // 5 above the upper edge's middle: its skew bar
      {1, {60, 10}, -1},   // on the edge away from the corners
      {1, {15, 10}, 0},    // within 8 of a corner
      {1, {115, 35}, 3},   // beside the right edge
      {1, {60, 35}, 8},    // the centre
      {0, {60, 35}, -1},   // mode 0 has no centre
      {0, {62, 11}, 1},    // 5 by 3 around a handle
      {2, {60, 10}, -1},   // mode 2 refuses edges
      {2, {108, 58}, 4},
      {3, {60, 35}, -1},
      {4, {60, 35}, 8},
  };
  for (const Case& c : cases) {
    int hit = -1;
    const int answer = HandleHitTest(ctx_, c.mode, p, &c.at, &hit);
    EXPECT_EQ(answer ? hit : -1, c.hit) << "mode " << c.mode << " at " << c.at.x << ", " << c.at.y;
  }
}

TEST_F(HandleTest, ScaleDrags) {
  constexpr int32_t W = 40, H = 20;
  const POINT anchor = {0, 0}, centre = {20, 10};
  struct Case {
    int handle;
    POINT to;
    int key;
    double fx, fy;
  };
  const Case cases[] = {
      {4, {2 * W, H}, 0, 1, 1},         // the smaller drag decides: the aspect stays
      {4, {W, 3 * H}, 0, 1, 1},
      {4, {W / 2, H / 2}, 0, 0.5, 0.5},
      {3, {64, 0}, 0x11, 1, 1},         // Ctrl: 1.6 W holds to 1 W
      {3, {92, 0}, 0x11, 2, 1},         // 2.3 W to 2 W
      {3, {10, 0}, 0x11, 1, 1},         // less than one W: one W
      {5, {0, 30}, 0, 1, 1.5},
      {3, {60, 0}, 0x10, 2, 1},         // Shift: about the centre
  };
  for (const Case& c : cases) {
    g_heldKey = c.key;
    RectL rect = {0, H - 1, W - 1, 0};
    double fx = 0, fy = 0;
    ASSERT_EQ(HandleDragScale(ctx_, &rect, c.handle, &c.to, &anchor, &centre, W, H, &fx, &fy), 1);
    EXPECT_DOUBLE_EQ(fx, c.fx) << c.handle << " to " << c.to.x << ", " << c.to.y;
    EXPECT_DOUBLE_EQ(fy, c.fy) << c.handle << " to " << c.to.x << ", " << c.to.y;
    EXPECT_LE(rect.x0, rect.x1);
    EXPECT_LE(rect.top, rect.bottom);
  }
  RectL rect = {0, 0, 0, 0};
  double fx, fy;
  const POINT to = {5, 5};
  EXPECT_EQ(HandleDragScale(ctx_, &rect, 4, &to, &anchor, &centre, 0, H, &fx, &fy), 0);
}

TEST_F(HandleTest, SkewDragsAndAngles) {
  const POINT a = {1, 0}, b = {0, 1}, none = {0, 0};
  EXPECT_EQ(VecAngleTenths(0, 0, &a, &b), 900);
  EXPECT_EQ(VecAngleTenths(0, 0, &b, &a), -900);
  EXPECT_EQ(VecAngleTenths(0, 0, &a, &none), 0);
  POINT p[HANDLE_COUNT];
  const RectL rect = {0, 0, 100, 100};
  RectHandlePoints(p, &rect);
  int32_t angle = 0;
  RectL box;
  const POINT to = {150, 0};  // the upper edge's middle dragged 100 to the right
  ASSERT_EQ(HandleDragSkew(p, 1, &to, &angle, &box), 1);
  EXPECT_EQ(p[0].x, 100);
  EXPECT_EQ(p[2].x, 200);
  EXPECT_EQ(p[6].x, 0) << "the opposite edge stays";
  EXPECT_EQ(angle, -450);
  EXPECT_EQ(box, (RectL{0, 0, 200, 100}));
  EXPECT_EQ(HandleDragSkew(p, 2, &to, &angle, &box), 0) << "corners do not skew";
}

}  // namespace
