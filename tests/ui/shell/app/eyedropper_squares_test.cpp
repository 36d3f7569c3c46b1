// The eyedropper's squares on the road: what each sample size averages around the clicked
// pixel, cut to the image at its corner, and the outline at the pointer, which shows the
// square sampled as soon as the tool is chosen.
#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "raster/image.h"
#include "raster/painting/pixel_paint.h"
#include "raster/pixel.h"
#include "raster/stroke_brush_rec.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/eyedropper_tool.h"
#include "tools/settings/bar_option_commands.h"
#include "ui/shell/preferences.h"
#include "ui/shell/tools.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kBlack = ClrPlain(CLR_RGB, 0, 0, 0, 0);

class EyedropperSquares : public ToolRoad {
 protected:
  static CEyedropperTool* Eyedropper() {
    CToolBase* tool = GetCurrentTool();
    EXPECT_TRUE(tool && tool->IsKindOf(RUNTIME_CLASS(CEyedropperTool)));
    return static_cast<CEyedropperTool*>(tool);
  }
  // The eyedropper chosen and its sample size picked on the bar.
  CEyedropperTool* Choose(int sampleSize) {
    app_->SelectTool(TOOL_EYEDROPPER);
    BarOptionCommand(CMD_SAMPLE_FIRST + UINT(sampleSize));
    Pump();
    return Eyedropper();
  }
  POINT Over(int x, int y) {
    POINT image = {x, y}, device;
    CtxImageToDevice(&device, view_->m_ctx, &image);
    return device;
  }
};

TEST_F(EyedropperSquares, EachSizeAveragesItsSquareCutToTheImage) {
  // A white picture with one black pixel; the click and the black pixel, and the red the
  // average gives.
  struct Case {
    int size;
    POINT click, black;
    int red;
  };
  const Case cases[] = {
      {SAMPLE_PIXEL, {10, 10}, {10, 10}, 0},
      {SAMPLE_PIXEL, {10, 10}, {11, 10}, 255},
      {SAMPLE_SQUARE3, {10, 10}, {11, 9}, 255 * 8 / 9},
      {SAMPLE_SQUARE3, {10, 10}, {12, 10}, 255},
      {SAMPLE_SQUARE5, {10, 10}, {12, 8}, 255 * 24 / 25},
      {SAMPLE_SQUARE5, {10, 10}, {10, 13}, 255},
      {SAMPLE_SQUARE5, {0, 0}, {2, 2}, 255 * 8 / 9},  // nine pixels of the square lie inside
  };
  for (const Case& c : cases) {
    Open(20, 20, kWhite);
    ImgPutPixel(app_->GetActiveDocument()->record->objects->bitmap, c.black.x, c.black.y,
                &kBlack, 255, 0);
    CEyedropperTool* tool = Choose(c.size);
    const POINT at = Over(c.click.x, c.click.y);
    MoveTo(at.x, at.y);
    Button(BB_LEFT, true);
    Button(BB_LEFT, false);
    EXPECT_EQ(tool->m_sampled.comp[2], c.red) << c.size << " at " << c.black.x << "," << c.black.y;
  }
}

TEST_F(EyedropperSquares, TheOutlineShowsTheSquareSampled) {
  // At 400 %, an outline one pixel round the square's 4 x side device pixels.
  struct Case {
    int size;
    int side;  // 0: no outline
  };
  const Case cases[] = {{SAMPLE_SQUARE3, 3}, {SAMPLE_SQUARE5, 5}, {SAMPLE_PIXEL, 0},
                        {SAMPLE_RECT, 0}};
  app_->m_preferences->m_cursorKind = 0;
  app_->m_preferences->m_cursorFlag = 0;
  Open(40, 30, kWhite, 4, 1);
  int x = 40;
  for (const Case& c : cases) {
    // A large round brush in the state before: the square is what the outline shows, when
    // the size is picked and when the tool is chosen again with it.
    ToolState* state = GetToolState();
    ToolStateSetSize(state, 20);
    ToolStateSetAttr7101(state, BRUSH_ELLIPSE);
    Choose(c.size);
    app_->SelectTool(TOOL_HAND);
    app_->SelectTool(TOOL_EYEDROPPER);
    Pump();
    for (const char* when : {"chosen again", "picked"}) {
      if (when[0] == 'p') Choose(c.size);
      CEyedropperTool* tool = Eyedropper();
      MoveTo(x += 12, 60);
      EXPECT_EQ(tool->m_outlineCount, c.side ? 1 : 0) << c.size << " " << when;
      if (c.side == 0) continue;
      EXPECT_EQ(tool->m_outlineSize.cx, 4 * c.side + 2) << c.size << " " << when;
      EXPECT_EQ(tool->m_outlineSize.cy, 4 * c.side + 2) << c.size << " " << when;
      EXPECT_EQ(ToolStateGetAttr7101(state), BRUSH_RECTANGLE) << c.size << " " << when;
    }
  }
}

}  // namespace
