// The perspective on an X server: `limner photo.png`, Effects > Area > Perspective by keys, the
// top-left handle of its corner view dragged 20 pixels down and Enter: the document shows the
// four-corner mapping of the photo onto the quadrilateral of that drag, Save As writes it as a
// PNG that ImageMagick reads back pixel for pixel, and Ctrl+Z gives the photo back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/transforms/four_corner.h"
#include "tests/effects/projection_reference.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/x11/photo_runs.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr int AREA_WIDTH = 320, AREA_HEIGHT = 240;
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
  const std::vector<uint32_t> mapped = MappedPhoto();
  ASSERT_EQ(mapped.size(), size_t(WIDTH) * HEIGHT);
  const fs::path root = road::FreshRoot("perspective-x11");
  ASSERT_TRUE(WriteForegroundSettings(root / "config"));
  ASSERT_TRUE(WritePhoto((root / "photo.png").string(), WIDTH, HEIGHT));
  const pid_t limner = road::Start(root, {(root / "photo.png").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
  POINT at = {-1, -1};
  ASSERT_TRUE(ServerUntil([&] {
    Surface screen;
    return road::ReadWholeScreen(&screen) && (at = FindPhoto(screen, WIDTH, HEIGHT)).x >= 0;
  })) << "the photo is painted";

  // Effects, Area, Perspective; the top-left handle dragged down.
  ASSERT_EQ(road::Keys({"alt+c", "a", "p"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u) << "the perspective's dialog";
  const RECT box = road::WindowRect(dialog);
  const int x = box.left + VIEW.x + SQUARE_X, y = box.top + VIEW.y + SQUARE_Y + FRAME_TOP;
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y),
                     "mousedown", "1", "mousemove", "--sync", std::to_string(x),
                     std::to_string(y + DRAG), "mouseup", "1"}),
            0);
  ASSERT_EQ(road::Keys({"Return"}), 0);
  EXPECT_TRUE(road::WaitGone(TITLE));
  long wrong = -1;
  EXPECT_TRUE(ServerUntil([&] {
    return (wrong = road::AreaDifferences(at, AREA_WIDTH, AREA_HEIGHT, mapped, WIDTH)) == 0;
  }))
      << wrong << " pixels of the document area differ";

  // File, Save As, the path typed and Enter: ImageMagick reads the mapping back.
  const std::string saved = (root / "saved.png").string();
  ASSERT_TRUE(WaitForFocus(frame));
  ASSERT_EQ(road::Keys({"alt+f", "a"}), 0);
  const unsigned long saveAs = WaitForWindow("^Save As$");
  ASSERT_NE(saveAs, 0u);
  ASSERT_TRUE(WaitForFocus(saveAs));
  ASSERT_TRUE(TypeText(saved));
  ASSERT_EQ(road::Keys({"Return"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return WindowsNamed("^saved.png - Limner$", true).size() == 1; }));
  const std::vector<uint32_t> file = road::FilePixels(saved, WIDTH, HEIGHT);
  ASSERT_EQ(file.size(), mapped.size());
  long differ = 0;
  for (size_t i = 0; i < file.size(); ++i) differ += file[i] != mapped[i];
  EXPECT_EQ(differ, 0) << "pixels of the saved file differ";

  // Ctrl+Z gives the photo again; closing asks to save the undone change, and No leaves it.
  ASSERT_EQ(road::Keys({"ctrl+z"}), 0);
  EXPECT_EQ(road::WaitForGolden(at.x, at.y, AREA_WIDTH, AREA_HEIGHT, "ui/shell", "road_document"),
            "");
  SendDeleteWindow(frame);
  ASSERT_NE(road::WaitForFocusedWindow("^Limner$"), 0u) << "the question to save";
  ASSERT_EQ(road::Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
