// The headless backend: surfaces, stacking, presentation and the screen, input events with
// the characters of a US keyboard, pointer confinement and the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/base/tick.h"

namespace {

std::vector<BackendEvent> g_events;
void Record(const BackendEvent& e) { g_events.push_back(e); }

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    HeadlessBackend()->SetEventSink(Record);
  }
  void TearDown() override { HeadlessBackend()->SetEventSink(nullptr); }
};

TEST_F(Headless, PresentedPixelsComposeInStackingOrder) {
  Backend* b = HeadlessBackend();
  BackendSurfaceDesc desc;
  desc.rect = {10, 10, 30, 30};
  const BackendSurface low = b->CreateSurface(desc);
  desc.rect = {20, 20, 40, 40};
  const BackendSurface high = b->CreateSurface(desc);
  desc.rect = {0, 0, 5, 5};
  desc.topmost = true;
  const BackendSurface top = b->CreateSurface(desc);
  std::vector<BackendSurface> stack = HeadlessStack();
  auto pos = [&](BackendSurface s) { return std::find(stack.begin(), stack.end(), s) - stack.begin(); };
  EXPECT_LT(pos(top), pos(high)) << "topmost surfaces stay above";
  EXPECT_LT(pos(high), pos(low)) << "a new surface goes on top of its kind";

  Surface red, blue;
  ASSERT_TRUE(SurfaceInit(&red, 20, 20, 32));
  ASSERT_TRUE(SurfaceInit(&blue, 20, 20, 32));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      SurfaceRow(red, y)[x] = 0xFF0000;
      SurfaceRow(blue, y)[x] = 0x0000FF;
    }
  const RECT all = {0, 0, 20, 20};
  const RECT half = {0, 0, 20, 10};
  b->Present(low, red, &all, 1);
  b->Present(high, blue, &half, 1);  // only the top half reaches the display
  b->ShowSurface(low, true, false);
  b->ShowSurface(high, true, false);
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  EXPECT_EQ(SurfaceRow(screen, 15)[15], 0xFF0000u);
  EXPECT_EQ(SurfaceRow(screen, 25)[25], 0x0000FFu) << "the upper surface covers the lower";
  EXPECT_EQ(SurfaceRow(screen, 35)[25], 0x000000u) << "what was not presented stays black";
  HeadlessSurfaceState state;
  ASSERT_TRUE(HeadlessGetSurface(high, &state));
  EXPECT_EQ(state.presents, 1);
  b->StackSurface(high, low);  // below low now
  stack = HeadlessStack();
  EXPECT_LT(pos(low), pos(high));
  for (BackendSurface s : {low, high, top}) b->DestroySurface(s);
  EXPECT_FALSE(HeadlessGetSurface(low, &state));
}

// Pixels copied between surfaces keep to both of them, wherever the source lies.
TEST(BackendPixels, CopiesOnlyWhatBothSurfacesHold) {
  struct Case {
    POINT at;
    RECT area;
    int copied;       // pixels of the destination that got the source
    POINT firstFrom;  // where in the source the destination's first copied pixel comes from
  };
  const Case cases[] = {
      {{0, 0}, {0, 0, 4, 3}, 12, {0, 0}},     // the same place: all of it
      {{2, 1}, {0, 0, 6, 6}, 4, {0, 0}},      // lying over the bottom right corner
      {{-3, -1}, {0, 0, 6, 6}, 2, {3, 1}},    // partly before the destination's start
      {{0, 0}, {1, 1, 9, 9}, 6, {1, 1}},      // the area cut to the source
      {{0, 0}, {3, 2, 1, 1}, 0, {0, 0}},      // an empty area
      {{9, 9}, {0, 0, 4, 4}, 0, {0, 0}},      // the source past the destination
  };
  Surface src;
  ASSERT_TRUE(SurfaceInit(&src, 4, 3, 32));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) SurfaceRow(src, y)[x] = 0x100 + y * 16 + x;  // never 0
  for (const Case& c : cases) {
    Surface dst;
    ASSERT_TRUE(SurfaceInit(&dst, 4, 3, 32));
    BackendCopyPixels(src, c.at, &dst, c.area);
    int copied = 0;
    uint32_t first = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const uint32_t v = SurfaceRow(dst, y)[x];
        if (v == 0) continue;
        if (copied++ == 0) first = v;
        EXPECT_EQ(v, SurfaceRow(src, y - c.at.y)[x - c.at.x]) << c.at.x << "," << c.at.y;
      }
    EXPECT_EQ(copied, c.copied) << c.at.x << "," << c.at.y;
    if (c.copied) {
      EXPECT_EQ(first, SurfaceRow(src, c.firstFrom.y)[c.firstFrom.x]);
    }
  }
}

TEST_F(Headless, KeysCarryTheirCharacters) {
  HeadlessType("aB1!");
  std::string typed;
  for (const BackendEvent& e : g_events)
    if (e.kind == BE_KEY_DOWN && e.text[0]) typed += e.text;
  EXPECT_EQ(typed, "aB1!");
  g_events.clear();
  HeadlessKey(VK_CONTROL, true);
  HeadlessPress('C');
  HeadlessKey(VK_CONTROL, false);
  ASSERT_GE(g_events.size(), 2u);
  EXPECT_EQ(g_events[1].key, (UINT)'C');
  EXPECT_EQ(g_events[1].text[0], 3) << "Ctrl+C types the control code";
  EXPECT_EQ(g_events[1].scanCode, 0x2Eu);
}

TEST_F(Headless, PointerIsHeldInItsConfinement) {
  const RECT box = {100, 100, 200, 150};
  HeadlessBackend()->ConfinePointer(&box);
  HeadlessMouseMove(500, 20);
  EXPECT_EQ(HeadlessPointer().x, 199);
  EXPECT_EQ(HeadlessPointer().y, 100);
  ASSERT_FALSE(g_events.empty());
  EXPECT_EQ(g_events.back().point.x, 199) << "the event carries the held position";
  HeadlessBackend()->ConfinePointer(nullptr);
  HeadlessMouseMove(500, 20);
  EXPECT_EQ(HeadlessPointer().x, 500);
}

TEST_F(Headless, VirtualClockMovesOnlyWhenAdvanced) {
  HeadlessClockStart(1000);
  EXPECT_EQ(GetTickCount(), 1000u);
  HeadlessClockAdvance(250);
  EXPECT_EQ(GetTickCount(), 1250u);
  ASSERT_FALSE(g_events.empty());
  EXPECT_EQ(g_events.back().kind, BE_CLOCK);
  HeadlessClockStop();
}

}  // namespace
