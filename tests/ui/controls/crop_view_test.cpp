// The crop preview control driven by its calls and by mouse messages: where the preview sits,
// the budget cutting the rectangle, corner and edge drags, moves held inside, clicks outside,
// the double click, the grid of cells, and painting after a partial invalidation.
#include "ui/controls/crop_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/module_state.h"
#include "platform/backend/headless/headless.h"
#include "platform/base/msgbox_codes.h"
#include "platform/gdi/surface.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/screen/display_context.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/crop_view_internal.h"

namespace {

constexpr int ID_CROP = 300;

class CropView : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    ASSERT_TRUE(CropViewRegister());
    display_ = ImgDisplayCreate();
    control_ = CreateWindowExA(0, CROP_VIEW_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150,
                               dialog_, HMENU(ID_CROP), AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(control_, 0u);
  }
  void TearDown() override {
    DestroyWindow(control_);
    ImgFree(source_);
    ImgDisplayFree(display_);
    CropViewUnregister();
    FieldTest::TearDown();
  }
  // A grey source of the size given for an image of width x height.
  void SetImage(int32_t width, int32_t height, int32_t budget = INT32_MAX, bool grid = false,
                int32_t sourceWidth = 0, int32_t sourceHeight = 0) {
    ImgFree(source_);
    source_ = ImgCreate(IMG_GRAY8, sourceWidth ? sourceWidth : width,
                        sourceHeight ? sourceHeight : height, 0, 0, 2, nullptr, nullptr);
    g_commands.clear();
    CropViewSetImage(dialog_, ID_CROP, source_, width, height, budget, grid, display_);
  }
  const CropViewState& State() const {
    return *reinterpret_cast<const CropViewState*>(GetWindowLongPtrA(control_, 0));
  }
  std::vector<LONG> Rect() const {
    RECT r = {};
    EXPECT_EQ(CropViewGetRect(dialog_, ID_CROP, &r), 1);
    return {r.left, r.top, r.right, r.bottom};
  }
  static std::vector<LONG> Of(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
  void Mouse(UINT message, POINT p) {
    SendMessageA(control_, message, message == WM_MOUSEMOVE ? MK_LBUTTON : 0, MAKELPARAM(p.x, p.y));
  }
  void Drag(POINT from, POINT to) {
    Mouse(WM_LBUTTONDOWN, from);
    Mouse(WM_MOUSEMOVE, to);
    Mouse(WM_LBUTTONUP, to);
  }
  int Notices() const {
    int n = 0;
    for (const Command& c : g_commands) n += c.id == ID_CROP;
    return n;
  }

  DisplayContext* display_ = nullptr;
  ImageHeader* source_ = nullptr;
  HWND control_ = 0;
};

TEST_F(CropView, ThePreviewFillsTheLongSideLessNineInEightsAndIsCentred) {
  struct Case {
    int32_t width, height, sourceWidth, sourceHeight;
    RECT bounds;
  } cases[] = {
      // 191 x 143.25 -> 184 x 136 centred in 200 x 150
      {640, 480, 0, 0, {8, 7, 191, 142}},
      // tall: 141 high, 70.5 -> 71 wide -> 64 x 136
      {300, 600, 0, 0, {68, 7, 131, 142}},
      // a reduced source gives the preview's shape, the full size its scale
      {6400, 4800, 64, 48, {8, 7, 191, 142}},
  };
  for (const Case& c : cases) {
    SetImage(c.width, c.height, INT32_MAX, false, c.sourceWidth, c.sourceHeight);
    EXPECT_EQ(Of(State().bounds), Of(c.bounds)) << c.width << " x " << c.height;
    EXPECT_EQ(Of(State().selection), Of(c.bounds)) << c.width;
    EXPECT_EQ(Rect(), (std::vector<LONG>{0, 0, c.width - 1, c.height - 1})) << c.width;
    EXPECT_EQ(Notices(), 0) << c.width;
  }
}

TEST_F(CropView, ImagesWithoutPixelsShowNoPreviewAndRefuseSizes) {
  // A missing source, and an image of no height: no preview, no division by zero.
  g_commands.clear();
  CropViewSetImage(dialog_, ID_CROP, nullptr, 640, 480, INT32_MAX, FALSE, display_);
  EXPECT_EQ(State().preview, nullptr);
  EXPECT_EQ(CropViewSetSelWidth(dialog_, ID_CROP, 100), 0);
  EXPECT_EQ(Rect(), (std::vector<LONG>{0, 0, 639, 479}));
  SetImage(640, 0, INT32_MAX, false, 64, 48);
  EXPECT_EQ(State().preview, nullptr);
  UpdateWindow(control_);
  // A missing control: every call does nothing.
  RECT r = {};
  EXPECT_EQ(CropViewGetRect(dialog_, ID_CROP + 1, &r), 0);
  EXPECT_EQ(CropViewSetSelWidth(dialog_, ID_CROP + 1, 100), 0);
}

TEST_F(CropView, ABudgetUnderTheImageCutsItFromTheBottomRightAtOnce) {
  // 184 x 136 grey pixels at preview scale are 25,024 bytes; the image is 100 times more.
  SetImage(1840, 1360, 2502400);
  EXPECT_EQ(Notices(), 0);
  EXPECT_EQ(Of(State().selection), (std::vector<LONG>{8, 7, 191, 142}));
  SetImage(1840, 1360, 2502400 / 4);
  EXPECT_EQ(Notices(), 1);
  // Half of each side, kept at the top left corner.
  EXPECT_EQ(Of(State().selection), (std::vector<LONG>{8, 7, 99, 74}));
  EXPECT_EQ(Rect(), (std::vector<LONG>{0, 0, 919, 679}));
  // A 60000 x 60000 grey image under 200,000,000 bytes: the ratio of the preview to the image
  // needs more than 32 bits; the cut keeps about 14142 pixels a side.
  SetImage(60000, 60000, 200000000, false, 64, 64);
  const std::vector<LONG> big = Rect();
  EXPECT_NEAR(big[2] + 1, 14142, 500);
  EXPECT_NEAR(big[3] + 1, 14142, 500);
}

TEST_F(CropView, CornersKeepTheProportionsAndEdgesChangeThem) {
  SetImage(640, 480);  // bounds (8, 7, 191, 142), aspect 184 / 136
  const double aspect = State().aspect;
  // The bottom-right corner dragged in; x leads (nearer to the corner's x), y follows.
  Drag({191, 142}, {99, 20});
  RECT r = State().selection;
  EXPECT_EQ(Of(r), (std::vector<LONG>{8, 7, 99, 7 + int(91 / aspect)}));
  EXPECT_EQ(Notices(), 1);
  EXPECT_EQ(Rect()[2], CvNearest(92 * State().scaleX) - 1);
  // The right edge moved alone: the proportions change, and the next corner drag keeps them.
  const LONG middle = r.top + (r.bottom - r.top + 1) / 2;
  Drag({99, middle}, {140, middle});
  r = State().selection;
  EXPECT_EQ(r.right, 140);
  EXPECT_EQ(r.bottom, 7 + int(91 / aspect));
  const double edited = State().aspect;
  EXPECT_NE(edited, aspect);
  Drag({r.right, r.bottom}, {120, 130});
  r = State().selection;
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(r.bottom, 7 + int((120 - 8) / edited));
}

TEST_F(CropView, ACornerPastTheOppositeEdgeStopsTwentyShortOnTheLeadingAxis) {
  struct Case {
    int32_t width, height;
    POINT to;
    std::vector<LONG> selection;
  } cases[] = {
      // y leads past the top: 20 high, x follows at trunc(20 x 184 / 136)
      {640, 480, {8, 7}, {8, 7, 35, 27}},
      // tall (64 x 136 at 68, 7): x leads past the left: 20 wide, y follows, then the
      // minimum of the long side, nearest(20 x 136 / 64)
      {300, 600, {68, 7}, {68, 7, 88, 50}},
  };
  for (const Case& c : cases) {
    SetImage(c.width, c.height);
    const RECT b = State().bounds;
    Drag({b.right, b.bottom}, c.to);
    EXPECT_EQ(Of(State().selection), c.selection) << c.width;
  }
}

TEST_F(CropView, MovesAreShiftedBackAndClicksOutsideCentre) {
  SetImage(640, 480);
  Drag({191, 142}, {99, 20});  // (8, 7, 99, 74)
  const RECT small = State().selection;
  const LONG w = small.right - small.left, h = small.bottom - small.top;
  // Moved far past the bottom right: shifted back to the corner, never cut.
  Drag({small.left + 20, small.top + 20}, {small.left + 400, small.top + 400});
  RECT r = State().selection;
  EXPECT_EQ(Of(r), (std::vector<LONG>{191 - w, 142 - h, 191, 142}));
  EXPECT_EQ(Rect()[2], 639);
  EXPECT_EQ(Rect()[3], 479);
  // A click outside it near the top left: centred there, then held inside.
  Drag({12, 10}, {12, 10});
  EXPECT_EQ(Of(State().selection), Of(small));
  EXPECT_EQ(Rect()[0], 0);
  EXPECT_EQ(Rect()[1], 0);
  // A click outside it with room around: centred on the point, the position following.
  Drag({130, 75}, {130, 75});
  r = State().selection;
  EXPECT_EQ(Of(r), (std::vector<LONG>{130 - (w + 1) / 2, 75 - (h + 1) / 2, 130 - (w + 1) / 2 + w,
                                      75 - (h + 1) / 2 + h}));
  EXPECT_EQ(Rect()[0], CvNearest((r.left - 8) * State().scaleX));
  EXPECT_EQ(Rect()[1], CvNearest((r.top - 7) * State().scaleY));
}

TEST_F(CropView, GrowingOverTheBudgetCutsOnceThenRefusesAndShrinkingClears) {
  // The budget holds a quarter of the preview.
  SetImage(184, 136, 184 * 136 / 4);
  const RECT cut = State().selection;
  ASSERT_EQ(Of(cut), (std::vector<LONG>{8, 7, 99, 74}));
  // The bottom edge pulled down: over the budget once, cut to it; further growth refused.
  const LONG middle = cut.left + (cut.right - cut.left + 1) / 2;
  Mouse(WM_LBUTTONDOWN, {middle, cut.bottom});
  Mouse(WM_MOUSEMOVE, {middle, cut.bottom + 30});
  const RECT first = State().selection;
  EXPECT_EQ(first.bottom, 74);
  EXPECT_TRUE(State().limited);
  Mouse(WM_MOUSEMOVE, {middle, cut.bottom + 40});
  EXPECT_EQ(State().selection.bottom, 74);
  // Shrinking goes below the budget: the cut is cleared and the edge follows.
  // Shrinking (moves count from the pointer's last place) goes under the budget: the cut is
  // cleared and the edge follows.
  Mouse(WM_MOUSEMOVE, {middle, cut.bottom + 30});
  EXPECT_EQ(State().selection.bottom, 64);
  EXPECT_FALSE(State().limited);
  Mouse(WM_LBUTTONUP, {middle, cut.bottom + 30});
  EXPECT_EQ(Rect()[3], CvNearest((64 - 7 + 1) * State().scaleY) - 1);
}

TEST_F(CropView, SettersTypedByTheParent) {
  SetImage(640, 480);
  // Under 20 client pixels (scale 640 / 184): refused.
  EXPECT_EQ(CropViewSetSelWidth(dialog_, ID_CROP, 60), 0);
  EXPECT_EQ(Rect(), (std::vector<LONG>{0, 0, 639, 479}));
  EXPECT_EQ(CropViewSetSelWidth(dialog_, ID_CROP, 320), 1);
  EXPECT_EQ(Rect(), (std::vector<LONG>{0, 0, 319, 479}));
  EXPECT_EQ(State().selection.right, 8 + CvNearest(320 / State().scaleX) - 1);
  CropViewSetSelLeft(dialog_, ID_CROP, 100);
  EXPECT_EQ(Rect(), (std::vector<LONG>{100, 0, 419, 479}));
  EXPECT_EQ(Notices(), 0);
  // Past the right: moved back inside, the parent told.
  CropViewSetSelLeft(dialog_, ID_CROP, 600);
  EXPECT_EQ(Notices(), 1);
  EXPECT_EQ(State().selection.right, 191);
  EXPECT_EQ(Rect()[2], 639);
  EXPECT_EQ(CropViewSetSelHeight(dialog_, ID_CROP, 240), 1);
  EXPECT_EQ(Rect()[3], 239);
}

TEST_F(CropView, ADoubleClickAcceptsTheDialog) {
  SetImage(640, 480);
  Mouse(WM_LBUTTONDBLCLK, {100, 70});
  ASSERT_FALSE(g_commands.empty());
  EXPECT_EQ(g_commands.back().id, IDOK);
  EXPECT_EQ(SendMessageA(control_, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
}

TEST_F(CropView, GridClicksMoveTheCellByWholeCells) {
  // 640 x 480 in cells of 200 x 200: the last column and row are smaller.
  SetImage(640, 480, INT32_MAX, true);
  CropViewSetArea(dialog_, ID_CROP, 200, 200, {0, 0});
  const double sx = State().scaleX, sy = State().scaleY;
  struct Case {
    POINT click;
    POINT at;
    std::vector<LONG> rect;
  } cases[] = {
      {{8 + CvNearest(450 / sx), 7 + CvNearest(250 / sy)}, {400, 200}, {400, 200, 599, 399}},
      {{8 + CvNearest(630 / sx), 7 + CvNearest(470 / sy)}, {600, 400}, {600, 400, 639, 479}},
      {{8 + CvNearest(10 / sx), 7 + CvNearest(10 / sy)}, {0, 0}, {0, 0, 199, 199}},
  };
  for (const Case& c : cases) {
    Drag(c.click, c.click);
    int32_t w = 0, h = 0;
    POINT at = {};
    CropViewGetArea(dialog_, ID_CROP, &w, &h, &at);
    EXPECT_EQ(at.x, c.at.x) << c.click.x;
    EXPECT_EQ(at.y, c.at.y) << c.click.y;
    EXPECT_EQ(w, 200);
    EXPECT_EQ(Rect(), c.rect) << c.click.x;
  }
}

TEST_F(CropView, AResizableCellTakesHandlesAndKeepsItsNewSizeWhenFixedAgain) {
  SetImage(640, 480, INT32_MAX, true);
  CropViewSetArea(dialog_, ID_CROP, 200, 200, {200, 200});
  CropViewSetResizable(dialog_, ID_CROP, TRUE);
  // Now read from the control's pixels: within a few image pixels of the cell.
  const std::vector<LONG> free = Rect();
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(free[i], i < 2 ? 200 : 399, 4) << i;
  // Its right edge dragged out: a free rectangle, reported from the control's pixels.
  const RECT cell = State().selection;
  const LONG middle = cell.top + (cell.bottom - cell.top + 1) / 2;
  Drag({cell.right, middle}, {cell.right + 20, middle});
  const std::vector<LONG> wider = Rect();
  EXPECT_EQ(wider[0], free[0]);
  EXPECT_NEAR(wider[2] - wider[0] + 1, 200 + 20 * State().scaleX, 4);
  // Fixed again: the cell keeps that size and position.
  CropViewSetResizable(dialog_, ID_CROP, FALSE);
  EXPECT_EQ(Rect(), wider);
  CropViewSetResizable(dialog_, ID_CROP, FALSE);  // no change: nothing happens
  EXPECT_EQ(Rect(), wider);
}

TEST_F(CropView, APartialRepaintPaintsTheWholeControlWithTheOverlaysOnce) {
  SetImage(640, 480);
  ShowWindow(dialog_, SW_SHOW);
  UpdateWindow(dialog_);
  Pump();
  auto pixel = [&](int x, int y) {
    POINT p = {x, y};
    ClientToScreen(control_, &p);
    Surface screen;
    EXPECT_TRUE(HeadlessScreenshot(&screen));
    return screen.pixels[p.y * screen.stride + p.x] & 0xFFFFFF;
  };
  // The top-left handle inverts the preview's pixels under it.
  const uint32_t preview = pixel(100, 70), handle = pixel(9, 8);
  EXPECT_EQ(handle, preview ^ 0xFFFFFFu);
  const RECT part = {0, 0, 20, 20};
  InvalidateRect(control_, &part, TRUE);
  UpdateWindow(control_);
  Pump();
  EXPECT_EQ(pixel(9, 8), handle);
  EXPECT_EQ(pixel(100, 70), preview);
}

}  // namespace
