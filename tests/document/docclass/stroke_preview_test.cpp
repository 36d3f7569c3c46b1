// The stroke command's preview: the image fits the rectangle with the stroke and its nib
// shrunk (and restored afterwards), the stroke is painted into a document of its own through
// the command's private tool, over the checker or the paper colour (inverted near the paint
// colour), with an overlay centred on it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "color/color_rec.h"
#include "document/commands/stroke_command.h"
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/shell_hooks.h"
#include "document/tool_ids.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/pixel.h"
#include "tests/document/docclass/tool_command_fixture.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

namespace cmd_test {
namespace {

// A painting tool that paints on the document of the view it is attached to, and notes the
// views it was given and the sizes it re-read.
class CViewTool : public CPaintingTool {
 public:
  explicit CViewTool(int toolId) : CPaintingTool(toolId, nullptr) {}
  void OnAttachView(CView* view) override {
    m_view = view;
    doc = view ? static_cast<CToolView*>(view)->GetImageDocument() : nullptr;
    views.push_back(view);
  }
  void OnDetach() override { m_view = nullptr, doc = nullptr; }
  void OnRefresh(ToolState* given) override { sizes.push_back(ToolStateGetSize(given)); }
  std::vector<CView*> views;
  std::vector<int> sizes;
};

CViewTool* g_made = nullptr;
ColorRec g_paper, g_paint;
const ColorRec CHECKER_A = ClrPlain(CLR_RGB, 200, 200, 200, 0);
const ColorRec CHECKER_B = ClrPlain(CLR_RGB, 90, 90, 90, 0);
const ColorRec MAGENTA = ClrPlain(CLR_RGB, 255, 0, 255, 0);

class StrokePreview : public ToolCommandTest {
 protected:
  void SetUp() override {
    ToolCommandTest::SetUp();
    shell_ = ShellHooksOf();
    shell_.createTool = [](int id) -> CCommandTool* { return g_made = new CViewTool(id); };
    shellBefore_ = ShellSetHooks(&shell_);
    doc_ = DocHooksOf();
    doc_.getCurrentColor = [](int which, ColorRec* out) { *out = which ? g_paint : g_paper; };
    doc_.getCheckerColors = [](ColorRec* a, ColorRec* b) { *a = CHECKER_A, *b = CHECKER_B; };
    docBefore_ = DocSetHooks(&doc_);
    g_paper = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    g_paint = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  }
  void TearDown() override {
    commands_.clear();
    DocSetHooks(docBefore_);
    ShellSetHooks(shellBefore_);
    ToolCommandTest::TearDown();
  }
  // A stroke of the paint family in whole pixels from (0, 0) to (40, 20) with a nib of 10,
  // whose private tool is made before the preview.
  CStrokeCommand* Stroke(CImageDocument* doc) {
    auto* command = new CStrokeCommand(doc, nullptr, nullptr);
    command->toolId = TOOL_PAINT_FAMILY;
    command->subpixel = 0;
    command->AddPoint({0, 0});
    command->AddPoint({40, 20});
    EXPECT_EQ(command->MakeTool(), 1);
    ToolStateSetSize(command->ownState, 10);
    commands_.emplace_back(command);
    return command;
  }
  static uint32_t Rgb(ImageHeader* image, int x, int y) {
    ColorRec c = {};
    ImgGetPixelRgb(&c, image, x, y);
    return uint32_t(c.comp[0]) << 16 | uint32_t(c.comp[1]) << 8 | c.comp[2];
  }
  static uint32_t Rgb(const ColorRec& c) {
    return uint32_t(c.comp[0]) << 16 | uint32_t(c.comp[1]) << 8 | c.comp[2];
  }

  ShellHooks shell_;
  const ShellHooks* shellBefore_ = nullptr;
  DocHooks doc_;
  const DocHooks* docBefore_ = nullptr;
  std::vector<std::unique_ptr<CStrokeCommand>> commands_;
};

TEST_F(StrokePreview, FitsTheRectWithTheStrokeAndItsNibShrunkThenRestoresThem) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 64, 64);
  CStrokeCommand* command = Stroke(doc);
  CViewTool* tool = g_made;
  // 51 x 31 with the nib into 21 x 21: the factor 21/51 makes the scale 41 % and the nib 4.
  const RectL fit = {0, 20, 20, 0};
  ImageHeader* image = command->RenderPreview(&fit, nullptr, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 21);
  EXPECT_EQ(image->height, 13);
  // The first point lies half the nib in from the corner; the second 41 % of the way out.
  const std::vector<ToolEvent> painted = {{'S', 2, 2, 0, 0, tool->events[0].dab},
                                          {'M', 18, 10, 0, 0, tool->events[1].dab}};
  EXPECT_EQ(tool->events, painted);
  EXPECT_EQ(Rgb(image, 2, 2), Rgb(MAGENTA));
  EXPECT_EQ(Rgb(image, 18, 10), Rgb(MAGENTA));
  EXPECT_EQ(Rgb(image, 10, 6), 0xFFFFFFu);
  // The nib went to 4 for the run and back to 10; the scale is back; the tool was attached to
  // the preview's own view, which painted nothing of the command's document.
  EXPECT_EQ(tool->sizes, (std::vector<int>{4, 10}));
  EXPECT_EQ(ToolStateGetSize(command->ownState), 10);
  EXPECT_EQ(command->scalePercent, 100);
  EXPECT_EQ(command->document, doc);
  ASSERT_EQ(tool->views.size(), 1u);
  EXPECT_NE(tool->views[0], nullptr);
  EXPECT_EQ(tool->m_view, nullptr);
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  ImgFree(image);

  // A rect larger than the stroke leaves both as they are.
  tool->events.clear();
  const RectL large = {0, 99, 99, 0};
  image = command->RenderPreview(&large, nullptr, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 51);
  EXPECT_EQ(image->height, 31);
  EXPECT_EQ(tool->events.back().x, 45);
  EXPECT_EQ(tool->events.back().y, 25);
  EXPECT_EQ(tool->sizes.size(), 2u);
  ImgFree(image);
}

TEST_F(StrokePreview, PaintsOverTheCheckerOrThePaperInvertedNearThePaint) {
  struct Case {
    int checker;
    ColorRec paper, paint;
    uint32_t at00, at80;
  } cases[] = {
      {1, {}, {}, Rgb(CHECKER_A), Rgb(CHECKER_B)},
      {0, ClrPlain(CLR_RGB, 10, 120, 30, 0), ClrPlain(CLR_RGB, 200, 0, 0, 0), 0x0A781E, 0x0A781E},
      // Within 2 in every component: inverted.
      {0, ClrPlain(CLR_RGB, 10, 120, 30, 0), ClrPlain(CLR_RGB, 12, 118, 31, 0), 0xF587E1, 0xF587E1},
      // One component 3 apart: kept.
      {0, ClrPlain(CLR_RGB, 10, 120, 30, 0), ClrPlain(CLR_RGB, 13, 120, 30, 0), 0x0A781E, 0x0A781E},
  };
  CStrokeCommand* command = Stroke(NewImageDocument(IMG_RGB24, 64, 64));
  for (const Case& c : cases) {
    if (!c.checker) g_paper = c.paper, g_paint = c.paint;
    ImageHeader* image = command->RenderPreview(nullptr, nullptr, c.checker);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Rgb(image, 0, 0), c.at00) << c.checker;
    EXPECT_EQ(Rgb(image, 8, 0), c.at80) << c.checker;
    ImgFree(image);
  }
}

TEST_F(StrokePreview, CentresTheOverlayAndSpansASideItNearlyFills) {
  const ColorRec blue = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  CStrokeCommand* command = Stroke(NewImageDocument(IMG_RGB24, 64, 64));
  struct Case {
    int w, h;
    POINT inside[2], outside[2];
  } cases[] = {
      // 51 x 31 over 11 x 11: at (20, 10) to (30, 20).
      {11, 11, {{20, 10}, {30, 20}}, {{19, 10}, {31, 20}}},
      // 48 wide leaves 1 on a side: it spans the width.
      {48, 11, {{0, 10}, {50, 20}}, {{0, 9}, {50, 21}}},
  };
  for (const Case& c : cases) {
    ImageHeader* overlay = ImgCreate(IMG_RGB24, c.w, c.h, 0, 0, 2, &blue, nullptr);
    ImageHeader* image = command->RenderPreview(nullptr, overlay, 0);
    ASSERT_NE(image, nullptr);
    for (const POINT& p : c.inside) EXPECT_EQ(Rgb(image, p.x, p.y), 0xFFu) << c.w << " " << p.x;
    for (const POINT& p : c.outside)
      EXPECT_EQ(Rgb(image, p.x, p.y), 0xFFFFFFu) << c.w << " " << p.x << " " << p.y;
    ImgFree(image);
    ImgFree(overlay);
  }
}

CImageDocument* g_active = nullptr;

TEST_F(StrokePreview, APalettedImageSharesTheActivePaletteOnlyWithoutADocument) {
  g_active = NewImageDocument(IMG_PAL8_STD, 16, 16);
  shell_.activeDocument = [] { return g_active; };
  ShellSetHooks(&shell_);
  PaletteRec* active = g_active->record->palette;
  ASSERT_NE(active, nullptr);
  for (CImageDocument* doc : {static_cast<CImageDocument*>(nullptr), g_active}) {
    ImageHeader* image = Stroke(doc)->RenderPreview(nullptr, nullptr, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type, IMG_PALETTED);
    // Shared and not owned without a document; an own copy with one.
    EXPECT_EQ(image->palette == active, doc == nullptr);
    EXPECT_EQ((image->flags & IMG_FLAG_PALETTE_NOT_OWNED) != 0, doc == nullptr);
    ImgFree(image);
  }
  EXPECT_EQ(g_active->record->palette, active);
}

TEST_F(StrokePreview, AStrokeThatDoesNotRunGivesNoImage) {
  auto* command = new CStrokeCommand(NewImageDocument(IMG_RGB24, 8, 8), nullptr, nullptr);
  commands_.emplace_back(command);
  command->toolId = TOOL_PAINT_FAMILY;
  EXPECT_EQ(command->RenderPreview(nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(g_made->m_makesUndo, 1);
}

}  // namespace
}  // namespace cmd_test
