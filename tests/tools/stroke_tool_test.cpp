// The stroke tool without a view: its bursts of dabs on the virtual clock and when they show,
// the repeat interval, the continued and the immediate press, and points that find the
// sampler's ring full.
#include "tools/stroke_tool.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/stroke_sampler.h"
#include "platform/base/tick.h"
#include "raster/image.h"
#include "tests/tools/tools_env.h"
#include "tools/brushes/stroke_engine.h"
#include "tools/tool_state.h"
#include "ui/options/noise_image.h"

namespace {

// Each dab takes `msPerDab` of the virtual clock; the dab positions and refreshes are noted.
class CTimedEngine : public CStrokeEngine {
 public:
  void PaintDabs() override {
    dabs.push_back({m_targetX, m_targetY});
    TickAdvance(DWORD(msPerDab));
  }
  void RefreshViews() override { ++refreshes; }
  int msPerDab = 0;
  int refreshes = 0;
  std::vector<POINT> dabs;
};

class CTimedStrokeTool : public CStrokeTool {
 public:
  CStrokeEngine* CreateEngine(int) override { return new CTimedEngine; }
  CTimedEngine* Engine() { return static_cast<CTimedEngine*>(m_engine); }
};

constexpr int PX = 256;

class StrokeToolTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    UiNoiseImageInit();
    StrokeDynamicsForget();
    state_.toolId = TOOL_PAINT_FAMILY;
    state_.nib.size = 4;
    state_.nib.roundness = 100;
    state_.nib.spacing = 25;  // a step of one pixel
    state_.nib.bristles = 1;
    state_.nib.brushType = 1;
    tool_.SetRecording(0);  // no document to take the stroke commands
    tool_.OnApplyState(&state_);
    ASSERT_NE(tool_.Engine(), nullptr);
    ASSERT_EQ(tool_.Engine()->m_step, PX);
  }
  void TearDown() override {
    TickUseRealClock();
    tool_.OnFinish();
    if (state_.nib.textureImage) ImgFree(state_.nib.textureImage);
    state_.nib.textureImage = nullptr;
    UiNoiseImageFree();
    ToolsTest::TearDown();
  }
  // A pressed tool with a straight path of `pixels` ready in the sampler.
  void PressWithPath(int pixels) {
    tool_.StartAtImagePoint({0, 0});
    tool_.m_sampler->AddPoint(pixels * PX, 0, 0);
    tool_.m_sampler->End();
  }

  ToolState state_ = {};
  CTimedStrokeTool tool_;
};

TEST_F(StrokeToolTest, ABurstLastsThirtyMillisecondsAndAtLeastSixDabs) {
  struct Case {
    const char* what;
    int msPerDab;
    DWORD clock;
    int shownBefore;  // dabs painted but not shown yet
    size_t dabs;
    int refreshes;
  };
  const Case cases[] = {
      {"stops after the dab that ends at 30 ms", 1, 1000, 0, 30, 0},
      {"never before six dabs", 10, 1000, 0, 6, 0},
      {"a clock that wraps ends the burst and lets the views show", 1, 0xFFFFFFFDu, 24, 6, 1},
      {"an emptied sampler shows what was painted", 0, 1000, 0, 0, 1},
  };
  for (const Case& c : cases) {
    TickSetVirtual(c.clock);
    PressWithPath(200);
    CTimedEngine* engine = tool_.Engine();
    engine->msPerDab = c.msPerDab;
    engine->dabs.clear();
    engine->refreshes = 0;
    tool_.m_dabsSinceRefresh = c.shownBefore;
    EXPECT_EQ(tool_.PaintPending(), 1) << c.what;
    if (c.dabs)
      EXPECT_EQ(engine->dabs.size(), c.dabs) << c.what;
    else
      EXPECT_EQ(tool_.PaintPending(), 0) << c.what << ": all painted in one burst";
    EXPECT_EQ(engine->refreshes, c.refreshes) << c.what;
    tool_.EndImagePoints();
  }
}

TEST_F(StrokeToolTest, TheViewsShowEvery120MillisecondsAndThirtyDabs) {
  TickSetVirtual(5000);
  PressWithPath(400);
  CTimedEngine* engine = tool_.Engine();
  engine->msPerDab = 1;
  int bursts = 0;
  while (engine->refreshes == 0 && tool_.PaintPending()) ++bursts;
  EXPECT_EQ(bursts, 4) << "four bursts of 30 ms each";
  EXPECT_EQ(tool_.m_dabsSinceRefresh, 0);

  // Without live refresh nothing shows before the button comes up, and then once.
  tool_.EndImagePoints();
  tool_.m_liveRefresh = 0;
  engine->refreshes = 0;
  PressWithPath(400);
  while (tool_.PaintPending()) {
  }
  EXPECT_EQ(engine->refreshes, 0);
  tool_.EndImagePoints();
  EXPECT_EQ(engine->refreshes, 1);
}

TEST(StrokeRepeat, TheIntervalFollowsTheRate) {
  EXPECT_EQ(StrokeRepeatInterval(0), 441);
  EXPECT_EQ(StrokeRepeatInterval(50), 121);
  EXPECT_EQ(StrokeRepeatInterval(99), 1);
  EXPECT_EQ(StrokeRepeatInterval(100), 1);
}

TEST_F(StrokeToolTest, AltContinuesTheLastStrokeAndCtrlPaintsAtOnce) {
  TickSetVirtual(1000);
  CTimedEngine* engine = tool_.Engine();
  // Without a finished stroke Alt does nothing: the press paints where it is.
  tool_.m_modifiers = TOOL_MOD_LEFT | TOOL_MOD_ALT;
  tool_.StartAtImagePoint({10 * PX, 20 * PX});
  tool_.EndImagePoints();
  ASSERT_FALSE(engine->dabs.empty());
  EXPECT_EQ(engine->dabs.front().x, 10 * PX);
  EXPECT_EQ(engine->dabs.front().y, 20 * PX);

  // After one, the press continues from its last point in a straight run of dabs.
  tool_.m_modifiers = TOOL_MOD_LEFT;
  tool_.StartAtImagePoint({0, 0});
  tool_.MoveToImagePoint({10 * PX, 0});
  tool_.EndImagePoints();
  engine->dabs.clear();
  tool_.m_modifiers = TOOL_MOD_LEFT | TOOL_MOD_ALT;
  tool_.StartAtImagePoint({10 * PX, 20 * PX});
  tool_.EndImagePoints();
  ASSERT_GE(engine->dabs.size(), 15u);
  for (const POINT& p : engine->dabs) EXPECT_NEAR(p.x, 10 * PX, PX / 2);
  EXPECT_LT(engine->dabs.front().y, 2 * PX);

  // Ctrl paints the press point before any move.
  engine->dabs.clear();
  tool_.m_modifiers = TOOL_MOD_LEFT;
  tool_.StartAtImagePoint({5 * PX, 5 * PX});
  EXPECT_TRUE(engine->dabs.empty());
  tool_.EndImagePoints();
  engine->dabs.clear();
  tool_.m_modifiers = TOOL_MOD_LEFT | TOOL_MOD_CTRL;
  tool_.StartAtImagePoint({5 * PX, 5 * PX});
  EXPECT_EQ(engine->dabs.size(), 1u);
  EXPECT_EQ(tool_.m_timersStarted, 0);
  tool_.EndImagePoints();
}

// A zig-zag of 100 points, 12 pixels apart.
std::vector<POINT> ZigZag() {
  std::vector<POINT> points;
  for (int i = 1; i <= 100; ++i) points.push_back({i * 12 * PX, (i % 2) * 12 * PX});
  return points;
}

TEST_F(StrokeToolTest, AFastDragLosesNoPointWhenTheRingIsFull) {
  TickSetVirtual(1000);
  CTimedEngine* engine = tool_.Engine();
  // Unhurried: each move's dabs are painted before the next.
  tool_.StartAtImagePoint({0, 0});
  for (const POINT& p : ZigZag()) tool_.MoveToImagePoint(p);
  tool_.EndImagePoints();
  const size_t all = engine->dabs.size();
  ASSERT_GT(all, 100u * 12);

  // Slow dabs leave the ring full: every move must still count.
  engine->dabs.clear();
  engine->msPerDab = 10;
  tool_.StartAtImagePoint({0, 0});
  for (const POINT& p : ZigZag()) tool_.MoveToImagePoint(p);
  tool_.EndImagePoints();
  EXPECT_EQ(engine->dabs.size(), all);
}

TEST_F(StrokeToolTest, AReplayPassesEveryPointThroughTheRing) {
  TickSetVirtual(1000);
  CTimedEngine* engine = tool_.Engine();
  engine->msPerDab = 10;
  tool_.SetReplaying(1);
  tool_.ReplayStart({0, 0}, 0, 0);
  const std::vector<POINT> points = ZigZag();
  for (const POINT& p : points) tool_.ReplayMove(p, 0, 0);
  tool_.EndImagePoints();
  tool_.SetReplaying(0);
  for (const POINT& p : points) {
    bool hit = false;
    for (const POINT& d : engine->dabs) hit = hit || (d.x == p.x && d.y == p.y);
    EXPECT_TRUE(hit) << p.x / PX << ", " << p.y / PX;
  }
}

}  // namespace
