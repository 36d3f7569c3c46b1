// The brush outline at the pointer: which cursor preferences show it, the picture of a 20-pixel
// round nib at 200 %, no new drawing while the pointer stays in one image pixel, and the
// watch that erases it once the pointer has left the view.
#include "platform/backend/keys.h"
#include "raster/draw_context.h"
#include "raster/view_map.h"
#include "raster/image.h"
#include "tests/platform/user/golden.h"
#include "tools/nib_helpers.h"
#include "tests/ui/shell/app/tool_road.h"
#include "ui/shell/preferences.h"
#include "ui/shell/tools.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);

class Outline : public ClockedToolRoad {
 protected:
  void SetUp() override {
    ClockedToolRoad::SetUp();
    Open(200, 150, kWhite, 2, 1);
    app_->SelectTool(34526);
    ToolState* state = GetToolState();
    ToolStateSetSize(state, 20);
    ToolStateSetAttr7101(state, 0);
    ToolStateSetAttr7108(state, 100);
    Prefer(0, 0);
  }
  void Prefer(int style, int always) {
    app_->m_preferences->m_cursorKind = style;
    app_->m_preferences->m_cursorFlag = always;
    RefreshCurrentTool();
    Pump();
  }
  CToolBase* Tool() { return GetCurrentTool(); }
  // A device point of the view and whether the point one to the right lies in the same image
  // pixel.
  bool SamePixelToTheRight(POINT p) const {
    POINT a, b;
    const POINT q = {p.x + 1, p.y};
    CtxDeviceToImage(&a, view_->m_ctx, &p);
    CtxDeviceToImage(&b, view_->m_ctx, &q);
    return a.x == b.x && a.y == b.y;
  }
  Surface ScreenAround(POINT client, int half) {
    Pump();
    Surface screen, none;
    if (!HeadlessScreenshot(&screen)) return none;
    const POINT at = OnScreen(client.x, client.y);
    return SurfaceCrop(screen, {at.x - half, at.y - half, at.x + half, at.y + half});
  }
};

TEST_F(Outline, TheCursorPreferencesChooseWhetherItShows) {
  struct Case {
    int style, always, mode2;
    int shown;
  };
  const Case cases[] = {
      {1, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 1, 1}, {0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 0, 1},
  };
  int x = 60;
  for (const Case& c : cases) {
    Tool()->m_nibCursorMode2 = c.mode2;
    Prefer(c.style, c.always);
    MoveTo(x += 12, 70);
    EXPECT_EQ(Tool()->m_outlineCount, c.shown) << c.style << " " << c.always << " " << c.mode2;
  }
}

TEST_F(Outline, ARoundNibAt200PercentFollowsThePointerAndGoesWhenItLeaves) {
  POINT at = {100, 74};
  if (SamePixelToTheRight({at.x - 1, at.y})) --at.x;  // the left half of an image pixel
  MoveTo(at.x, at.y);
  ASSERT_EQ(Tool()->m_outlineCount, 1);
  EXPECT_EQ(CompareGolden(ScreenAround(at, 28), "ui/shell", "tool_outline_zoom200"), "");
  // Within the same image pixel nothing is drawn again.
  ASSERT_TRUE(SamePixelToTheRight(at));
  const int draws = g_nibOutlineDraws;
  MoveTo(at.x + 1, at.y);
  EXPECT_EQ(g_nibOutlineDraws, draws);
  // The next pixel: erased there and drawn here.
  MoveTo(at.x + 2, at.y);
  EXPECT_EQ(g_nibOutlineDraws, draws + 2);
  // Off the view (the pointer over the status bar), the watch erases it at its next tick.
  const POINT away = OnScreen(at.x, Client().bottom + 60);
  HeadlessMouseMove(away.x, away.y);
  Pump();
  EXPECT_EQ(Tool()->m_outlineCount, 1) << "the view saw no move";
  HeadlessClockAdvance(TOOL_OUTLINE_MS);
  Pump();
  EXPECT_EQ(Tool()->m_outlineCount, 0);
  const Surface left = ScreenAround({at.x + 2, at.y}, 28);
  for (int y = 0; y < left.height; ++y)
    for (int x = 0; x < left.width; ++x)
      ASSERT_EQ(SurfaceRow(left, y)[x], 0xFFFFFFu) << "left behind at " << x << ", " << y;
}

// The curve and shape tools' feedback: a 1-bit figure inverted where the image shows it, and
// gone when drawn again.
TEST_F(Outline, AFigureIsInvertedOverTheViewAndDrawnAwayAgain) {
  Prefer(1, 0);  // no outline in the picture
  const ColorRec set = ClrPlain(CLR_BW, 1, 0, 0, 0);
  ImageHeader* figure = ImgCreate(IMG_BITS1, 4, 3, 0, 0, 2, &set, nullptr);
  const RectL at = RectOfBox(10, 20, 4, 3);
  POINT corner = {10, 22}, device;
  CtxImageToDevice(&device, view_->m_ctx, &corner);
  ASSERT_EQ(DrawNibImageXor(0, &at, view_, figure), 1);
  auto black = [&] {
    const Surface s = ScreenAround({device.x + 4, device.y + 3}, 8);
    int n = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) n += SurfaceRow(s, y)[x] == 0;
    return n;
  };
  EXPECT_EQ(black(), 8 * 6) << "4 x 3 image pixels at 200 %";
  ASSERT_EQ(DrawNibImageXor(0, &at, view_, figure), 1);
  EXPECT_EQ(black(), 0);
  // Nothing of it inside the client area: nothing drawn.
  const RectL off = RectOfBox(-50, -50, 4, 3);
  EXPECT_EQ(DrawNibImageXor(0, &off, view_, figure), 0);
  ImgFree(figure);
}

}  // namespace
