// The perspective on an X server: `limner photo.png`, Effects > Area > Perspective by keys, the
// top-left handle of its corner view dragged 20 pixels down and Enter: the document shows the
// four-corner mapping of the photo onto the quadrilateral of that drag, Save As writes it as a
// PNG that ImageMagick reads back pixel for pixel, and Ctrl+Z gives the photo back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/color_rec.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/transforms/four_corner.h"
#include "tests/effects/projection_reference.h"
#include "tests/ui/shell/x11/effect_road_x11.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr const char* TITLE = "^Perspective$";
// The corner view's client area as the reviewed picture of the dialog shows it
// (effects/dialogs/dialog_12172_dragged), from the dialog's top-left corner: its origin and
// size.
constexpr POINT VIEW = {15, 267};
constexpr int VIEW_WIDTH = 263, VIEW_HEIGHT = 163;
constexpr int DRAG = 20;

// The view's layout: the square's side and its place in the view, and the photo's frame in
// the square (its width the side, its height in proportion, centred down).
constexpr int SIDE = (VIEW_HEIGHT - 1) / 2;
constexpr int SQUARE_X = (VIEW_WIDTH - 1) * 24 / 100, SQUARE_Y = (VIEW_HEIGHT - 1) * 24 / 100;
const float FRAME_HEIGHT = float(SIDE) * HEIGHT / WIDTH;
const int FRAME_TOP = int(float(SIDE) - FRAME_HEIGHT) / 2;

// The photo mapped onto the quadrilateral of the drag over white paper, 0x00RRGGBB, top row
// first; empty when it failed. The drag moves the top-left corner down and, in the perspective
// mode, the bottom-left corner up as far; the fit is on.
std::vector<uint32_t> MappedPhoto() {
  const float bottom = float(FRAME_TOP) + FRAME_HEIGHT;
  const fx_test::Corners corners = {
      {0, float(SIDE), float(SIDE), 0},
      {float(FRAME_TOP + DRAG), float(FRAME_TOP), bottom, float(int(bottom) - DRAG)}};
  const std::vector<POINT> quad = fx_test::PerspectiveQuad(corners, SIDE, true, WIDTH, HEIGHT);
  return road::RunOverPhoto(WIDTH, HEIGHT, [&](ImageHeader* dst, ImageHeader* src) {
    DrawContext* ctx = CtxCreate();
    const ColorRec paper = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    const RectL whole = {0, HEIGHT - 1, WIDTH - 1, 0};
    CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
    const bool done = ctx && ImgPaintBox(ctx, dst, 0, 0, WIDTH, HEIGHT, &paper) &&
                      ImgPerspective(ctx, dst, src, &whole, quad.data());
    CtxFree(ctx);
    return done;
  });
}

TEST(EffectsX11, PerspectiveByADraggedCorner) {
  // Effects, Area, Perspective; the top-left handle dragged down.
  road::EffectDialogRoad("perspective-x11", WIDTH, HEIGHT, {"alt+c", "a", "p"}, TITLE,
                         [](const RECT& box) {
                           const int x = box.left + VIEW.x + SQUARE_X;
                           const int y = box.top + VIEW.y + SQUARE_Y + FRAME_TOP;
                           ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync",
                                              std::to_string(x), std::to_string(y), "mousedown",
                                              "1", "mousemove", "--sync", std::to_string(x),
                                              std::to_string(y + DRAG), "mouseup", "1"}),
                                     0);
                         },
                         MappedPhoto());
}

}  // namespace
