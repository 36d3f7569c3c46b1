// The eyedropper, hand, fill and zoom tools on the road: which colour a pick sets, squares and
// rectangles sampled, the view scrolled by drags and keys, fills of the similar area and when
// they change nothing, and zooms by clicks, drags, Shift and Esc.
#include "document/coverage.h"
#include "document/doc_mask.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "raster/fill.h"
#include "platform/user/scroll.h"
#include "raster/image.h"
#include "raster/painting/pixel_paint.h"
#include "raster/pixel.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/eyedropper_tool.h"
#include "tools/fill_tool.h"
#include "tools/hand_tool.h"
#include "tools/zoom_tool.h"
#include "tools/settings/fill_settings.h"
#include "ui/shell/accessors.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_readouts.h"
#include "ui/shell/tools.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kBlack = ClrPlain(CLR_RGB, 0, 0, 0, 0);
const ColorRec kRed = ClrPlain(CLR_RGB, 0, 0, 255, 0);

void SetPixel(ImageHeader* image, int x, int y, const ColorRec& c) {
  ImgPutPixel(image, x, y, &c, 255, 0);
}

bool SameRgb(const ColorRec& a, const ColorRec& b) {
  return a.comp[0] == b.comp[0] && a.comp[1] == b.comp[1] && a.comp[2] == b.comp[2];
}

class SimpleTools : public ToolRoad {
 protected:
  template <class Tool>
  Tool* Choose(int toolId) {
    app_->SelectTool(toolId);
    Pump();
    CToolBase* tool = GetCurrentTool();
    EXPECT_TRUE(tool && tool->IsKindOf(RUNTIME_CLASS(Tool)));
    return static_cast<Tool*>(tool);
  }
  DocRecord* Record() { return app_->GetActiveDocument()->record; }
  ImageHeader* Bitmap() { return Record()->objects->bitmap; }
  // The view's client point over an image pixel.
  POINT Over(int x, int y) {
    POINT image = {x, y}, device;
    CtxImageToDevice(&device, view_->m_ctx, &image);
    return device;
  }
  void ClickAt(POINT p, UINT modifier = 0, int button = BB_LEFT) {
    if (modifier) Key(modifier, true);
    MoveTo(p.x, p.y);
    Button(button, true);
    Button(button, false);
    if (modifier) Key(modifier, false);
  }
  double Zoom() const {
    int32_t dx, dy, ix, iy;
    CtxGetScale(view_->m_ctx, &dx, &dy, &ix, &iy);
    return double(dx) / ix;
  }
};

TEST_F(SimpleTools, TheEyedropperSetsPaintPaperOrFill) {
  const ColorRec green = ClrPlain(CLR_RGB, 20, 200, 60, 0);
  Open(40, 30, green);
  Choose<CEyedropperTool>(TOOL_EYEDROPPER);
  GetToolState()->sampleSize = SAMPLE_PIXEL;
  struct Case {
    UINT key;
    int button;
    int which;  // 0 paper, 1 paint, 2 fill
  };
  const Case cases[] = {{0, BB_LEFT, 1}, {VK_CONTROL, BB_LEFT, 0}, {VK_SHIFT, BB_LEFT, 2},
                        {0, BB_RIGHT, 2}};
  for (const Case& c : cases) {
    SelectCurrentColor(0, &kWhite);
    SelectCurrentColor(1, &kBlack);
    SetCurrentFillColor(&kBlack);
    ClickAt(Over(20, 15), c.key, c.button);
    ColorRec paper, paint, fill;
    GetCurrentColor(0, &paper);
    GetCurrentColor(1, &paint);
    fill = CurrentFillSettings().Color();
    EXPECT_TRUE(SameRgb(paper, c.which == 0 ? green : kWhite)) << c.key << " " << c.button;
    EXPECT_TRUE(SameRgb(paint, c.which == 1 ? green : kBlack)) << c.key << " " << c.button;
    EXPECT_TRUE(SameRgb(fill, c.which == 2 ? green : kBlack)) << c.key << " " << c.button;
  }
}

TEST_F(SimpleTools, TheEyedropperTellsThePointAndTheColourItWouldPick) {
  const ColorRec green = ClrPlain(CLR_RGB, 20, 200, 60, 0);
  Open(40, 30, green);
  Choose<CEyedropperTool>(TOOL_EYEDROPPER);
  GetToolState()->sampleSize = SAMPLE_PIXEL;
  const POINT over = Over(20, 15);
  MoveTo(over.x, over.y);
  char colour[64];
  StatusFormatPixelColor(colour, sizeof colour, Record(), &green);
  const std::string status = g_statusText;
  EXPECT_NE(status.find(colour), std::string::npos) << status;
  EXPECT_EQ(status.substr(status.size() - 3), "100") << status << ": the opacity";
}

TEST_F(SimpleTools, TheEyedropperReadsTheOpacityOfTheVisibleObjects) {
  // Over a hidden base, an object whose opacity or soft shape lets part of it through; a
  // hidden object is not seen.
  struct Case {
    int opacity;
    int shape;
    int visible;
    int expected;
  };
  const Case cases[] = {{100, 255, 1, 100}, {50, 255, 1, 50}, {100, 128, 1, 50}, {100, 255, 0, 0}};
  for (const Case& c : cases) {
    Open(40, 30, kWhite);
    CEyedropperTool* tool = Choose<CEyedropperTool>(TOOL_EYEDROPPER);
    GetToolState()->sampleSize = SAMPLE_PIXEL;
    Record()->objects->visible = 0;
    ObjectNode* node = NodeCreate(ImageNewFilled(IMG_RGB24, 10, 10, 0));
    node->rect = node->box = {10, 19, 19, 10};
    node->opacity = int16_t(c.opacity);
    node->visible = c.visible;
    node->nodeMask = ImageNewFilled(IMG_MASK8, 10, 10, c.shape);
    DocAppendObject(Record(), node);
    const POINT over = Over(15, 15);
    MoveTo(over.x, over.y);
    EXPECT_EQ(tool->m_sampledOpacity, c.expected) << c.opacity << " " << c.shape << " " << c.visible;
    const std::string status = g_statusText;
    EXPECT_EQ(status.substr(status.size() - std::to_string(c.expected).size()),
              std::to_string(c.expected)) << status;
  }
}

TEST_F(SimpleTools, SquaresAverageOnColourImagesOnly) {
  for (int type : {IMG_RGB24, IMG_CMYK32}) {
    const ColorRec base = type == IMG_RGB24 ? kWhite : ClrPlain(CLR_CMYK, 0, 0, 0, 0);
    ImageHeader* bitmap = ImgCreate(type, 20, 20, RES_96DPI, RES_96DPI, 2, &base, nullptr);
    // One dark pixel in the middle of a light square.
    const ColorRec dark = type == IMG_RGB24 ? ClrPlain(CLR_RGB, 0, 0, 0, 0)
                                            : ClrPlain(CLR_CMYK, 0, 0, 0, 225);
    SetPixel(bitmap, 10, 10, dark);
    DocRecord* record = DocFromBitmap(bitmap);
    DocSetFileName(record, "square.png");
    ASSERT_EQ(OpenDocWindow(record), 1);
    view_ = ActiveImageView();
    Pump();
    CEyedropperTool* tool = Choose<CEyedropperTool>(TOOL_EYEDROPPER);
    GetToolState()->sampleSize = SAMPLE_SQUARE3;
    RefreshCurrentTool();
    ClickAt(Over(10, 10));
    if (type == IMG_RGB24) {
      EXPECT_EQ(tool->m_sampled.model, CLR_RGB);
      EXPECT_EQ(tool->m_sampled.comp[0], 255 * 8 / 9) << "the 3 x 3 average";
    } else {
      EXPECT_EQ(tool->m_sampled.model, CLR_CMYK);
      EXPECT_EQ(tool->m_sampled.comp[3], 225) << "one pixel on a CMYK image";
    }
  }
}

TEST_F(SimpleTools, ADraggedRectangleIsAveraged) {
  Open(20, 15, kRed);
  CEyedropperTool* tool = Choose<CEyedropperTool>(TOOL_EYEDROPPER);
  GetToolState()->sampleSize = SAMPLE_RECT;
  RefreshCurrentTool();
  const POINT a = Over(2, 2), b = Over(12, 10);
  MoveTo(a.x, a.y);
  Button(BB_LEFT, true);
  MoveTo(b.x, b.y);
  Button(BB_LEFT, false);
  EXPECT_EQ(tool->m_sampled.model, CLR_RGB);
  EXPECT_TRUE(SameRgb(tool->m_sampled, kRed));
  ColorRec paint;
  GetCurrentColor(1, &paint);
  EXPECT_TRUE(SameRgb(paint, kRed));
}

TEST(AverageColor, TakesTheModelOfTheImageType) {
  struct Case {
    int type;
    ColorRec fill;
    int model;
    int comp0;
  };
  const Case cases[] = {
      {IMG_GRAY8, ClrPlain(CLR_GRAY, 90, 0, 0, 0), CLR_GRAY, 90},
      {IMG_BITS1, ClrPlain(CLR_BW, 1, 0, 0, 0), CLR_BW, 1},
      {IMG_LAB24, ClrPlain(CLR_LAB_OFFSET, 70, 120, 140, 0), CLR_LAB_OFFSET, 70},
      {IMG_CMYK32, ClrPlain(CLR_CMYK, 30, 0, 0, 9), CLR_CMYK, 30},
  };
  for (const Case& c : cases) {
    ImageHeader* image = ImgCreate(c.type, 8, 8, RES_96DPI, RES_96DPI, 2, &c.fill, nullptr);
    ASSERT_NE(image, nullptr);
    const ColorRec mean = AverageColor(image, RectOfBox(2, 2, 4, 4));
    EXPECT_EQ(mean.model, c.model) << c.type;
    EXPECT_EQ(mean.comp[0], c.comp0) << c.type;
    // Off the image no pixel counts.
    const ColorRec none = AverageColor(image, RectOfBox(20, 20, 4, 4));
    EXPECT_EQ(none.comp[0], 0) << c.type;
    ImgFree(image);
  }
}

TEST_F(SimpleTools, TheHandScrollsWithTheDragAndByKeys) {
  Open(3000, 2000, kWhite);
  CHandTool* tool = Choose<CHandTool>(TOOL_HAND);
  view_->ScrollBy(600, 400, 1, 1);
  Pump();
  const int x = view_->GetBarPos(SB_HORZ);
  ASSERT_EQ(x, 600);
  MoveTo(100, 100);
  Button(BB_LEFT, true);
  MoveTo(105, 100);
  MoveTo(110, 100);
  Button(BB_LEFT, false);
  EXPECT_EQ(view_->GetBarPos(SB_HORZ), x - 10) << "dragged right by 10, scrolled left by 10";
  EXPECT_EQ(view_->GetBarPos(SB_VERT), 400);
  tool->m_modifiers = 0;
  EXPECT_EQ(tool->OnAction(TOOL_KEY_DOWN), 1);
  EXPECT_EQ(view_->GetBarPos(SB_VERT), 400 + VIEW_KEY_SCROLL);
  tool->m_modifiers = TOOL_MOD_CTRL;
  tool->OnAction(TOOL_KEY_RIGHT);
  const int end = view_->GetBarPos(SB_HORZ);
  EXPECT_GT(end, 600);
  tool->OnAction(TOOL_KEY_RIGHT);
  EXPECT_EQ(view_->GetBarPos(SB_HORZ), end) << "Ctrl+Right went to the end";
  tool->OnAction(TOOL_KEY_LEFT);
  EXPECT_EQ(view_->GetBarPos(SB_HORZ), 0);
}

class FillTools : public SimpleTools {
 protected:
  // A white image with a black 10 x 10 square at (5, 5), the fill tool on it filling red.
  CFillTool* OpenSquare(ImageHeader* bitmap = nullptr) {
    if (bitmap == nullptr) bitmap = ImgCreate(IMG_RGB24, 30, 30, RES_96DPI, RES_96DPI, 2, &kWhite, nullptr);
    for (int y = 5; y < 15; ++y)
      for (int x = 5; x < 15; ++x) SetPixel(bitmap, x, y, kBlack);
    DocRecord* record = DocFromBitmap(bitmap);
    DocSetFileName(record, "fill.png");
    EXPECT_EQ(OpenDocWindow(record), 1);
    view_ = ActiveImageView();
    Pump();
    CFillTool* tool = Choose<CFillTool>(TOOL_FILL);
    ToolStateSetAttr7102(GetToolState(), 0);
    ToolStateSetTolerance(GetToolState(), 10);
    fill_ = ImgFillCreate(FILL_UNIFORM, 0, 1, &kRed, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                          nullptr, nullptr, 0);
    previous_ = CtxSetFill(tool->m_ctx, fill_);
    return tool;
  }
  // The tool's own fill back, before another OpenSquare.
  void DropFill() {
    if (CToolBase* tool = GetCurrentTool(); tool && tool->m_ctx && fill_)
      CtxSetFill(tool->m_ctx, previous_);
    ImgFillFree(fill_);
    fill_ = nullptr;
  }
  void TearDown() override {
    DropFill();
    SimpleTools::TearDown();
  }
  ColorRec At(int x, int y) {
    ColorRec c;
    ImgGetPixel(&c, Bitmap(), x, y);
    return c;
  }
  FillRec* fill_ = nullptr;
  FillRec* previous_ = nullptr;
};

TEST_F(FillTools, AClickFillsTheSimilarAreaAndUndoes) {
  OpenSquare();
  ClickAt(Over(8, 8));
  EXPECT_TRUE(SameRgb(At(8, 8), kRed));
  EXPECT_TRUE(SameRgb(At(5, 14), kRed));
  EXPECT_TRUE(SameRgb(At(2, 2), kWhite));
  ASSERT_EQ(app_->GetActiveDocument()->Undo(), 1);
  EXPECT_TRUE(SameRgb(At(8, 8), kBlack));
}

TEST_F(FillTools, FullTransparencyOrAPointOutsideTheMaskChangesNothing) {
  CFillTool* tool = OpenSquare();
  ToolStateSetAttr7102(GetToolState(), 100);
  EXPECT_EQ(tool->FillAt({8, 8}), 1);
  EXPECT_TRUE(SameRgb(At(8, 8), kBlack));
  ToolStateSetAttr7102(GetToolState(), 0);
  // A mask that lets through the left half only.
  const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0), full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ImageHeader* mask = ImgCreate(IMG_MASK8, 30, 30, RES_96DPI, RES_96DPI, 2, &none, nullptr);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 10; ++x) SetPixel(mask, x, y, full);
  Record()->mask = mask;
  EXPECT_EQ(tool->FillAt({12, 8}), 0);
  EXPECT_TRUE(SameRgb(At(12, 8), kBlack));
  EXPECT_EQ(tool->FillAt({6, 8}), 1);
  EXPECT_TRUE(SameRgb(At(6, 8), kRed));
  EXPECT_TRUE(SameRgb(At(12, 8), kBlack)) << "the mask holds the fill";
  // A click outside the mask: nothing filled, and no error box.
  ClickAt(Over(12, 8));
  EXPECT_TRUE(SameRgb(At(12, 8), kBlack));
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  Record()->mask = nullptr;
  ImgFree(mask);
}

TEST_F(FillTools, APalettedImageIgnoresTransparency) {
  ColorRec full = kBlack;
  for (int transparency : {0, 50}) {
    CFillTool* tool = OpenSquare();
    // The base image made paletted, with the same square.
    ImageHeader* paletted = ImgCreate(IMG_PAL8_STD, 30, 30, RES_96DPI, RES_96DPI, 2, nullptr, nullptr);
    ASSERT_TRUE(paletted && paletted->type == IMG_PALETTED);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x)
        SetPixel(paletted, x, y, x >= 5 && x < 15 && y >= 5 && y < 15 ? kBlack : kWhite);
    ImgFree(Record()->objects->bitmap);
    Record()->objects->bitmap = paletted;
    ToolStateSetAttr7102(GetToolState(), transparency);
    EXPECT_EQ(tool->FillAt({8, 8}), 1);
    if (transparency == 0) full = At(8, 8);
    ASSERT_FALSE(SameRgb(full, kBlack));
    EXPECT_TRUE(SameRgb(At(8, 8), full)) << transparency << " % paints the full colour";
    DropFill();
  }
}

// Everything editable, a green object over the white: its opaque middle ringed by a soft edge,
// shown or hidden. A click on the white fills the base under all of the object too, so that no
// white shows through the edge (nor where the hidden object lies), grown with or without
// anti-aliasing; the object keeps its pixels. Undo gives both bitmaps back, redo the fill.
TEST_F(FillTools, TheBaseTakesTheFillUnderASoftEdgedOrHiddenObject) {
  struct Case {
    int visible, antiAlias;
  };
  const RectL at = {17, 27, 27, 17};
  for (const Case& c : {Case{1, 1}, Case{1, 0}, Case{0, 1}}) {
    OpenSquare();
    ToolStateSetAntiAlias(GetToolState(), c.antiAlias);
    const ColorRec green = ClrPlain(CLR_RGB, 0, 255, 0, 0);
    const ColorRec edge = ClrPlain(CLR_GRAY, 100, 0, 0, 0);
    ObjectNode* node =
        NodeCreate(ImgCreate(IMG_RGB24, 11, 11, RES_96DPI, RES_96DPI, 2, &green, nullptr));
    node->rect = node->box = at;
    node->editable = 1;
    node->visible = c.visible;
    node->nodeMask = ImageNewFilled(IMG_MASK8, 11, 11, 255);
    for (int i = 0; i < 11; ++i)
      for (const POINT p : {POINT{i, 0}, POINT{i, 10}, POINT{0, i}, POINT{10, i}})
        SetPixel(node->nodeMask, p.x, p.y, edge);
    DocAppendObject(Record(), node);
    DocAttachMask(Record(), node);
    DocUpdateCoverage(Record(), nullptr);
    const std::vector<uint8_t> base = BasePixels(Record()), pixels = ImagePixels(node->bitmap);
    ClickAt(Over(2, 2));
    const std::vector<uint8_t> filled = BasePixels(Record());
    for (int y = at.bottom; y <= at.top; ++y)
      for (int x = at.x0; x <= at.x1; ++x)
        ASSERT_TRUE(SameRgb(At(x, y), kRed)) << x << "," << y << " shown " << c.visible
                                             << " anti-aliased " << c.antiAlias;
    EXPECT_TRUE(SameRgb(At(8, 8), kBlack));
    EXPECT_TRUE(ImagePixels(node->bitmap) == pixels);
    ASSERT_EQ(app_->GetActiveDocument()->Undo(), 1);
    EXPECT_TRUE(BasePixels(Record()) == base) << c.visible << c.antiAlias;
    EXPECT_TRUE(ImagePixels(node->bitmap) == pixels) << c.visible << c.antiAlias;
    ASSERT_EQ(app_->GetActiveDocument()->Redo(), 1);
    EXPECT_TRUE(BasePixels(Record()) == filled) << c.visible << c.antiAlias;
    DropFill();
  }
}

TEST_F(SimpleTools, TheZoomToolClicksDragsAndCancels) {
  Open(200, 150, kWhite);
  CZoomTool* tool = Choose<CZoomTool>(TOOL_ZOOM);
  const double start = Zoom();
  // Esc during a drag: nothing at the release.
  MoveTo(40, 40);
  Button(BB_LEFT, true);
  MoveTo(120, 100);
  ASSERT_TRUE(Captured());
  EXPECT_EQ(tool->ViewKeyDown(VK_ESCAPE, 1, 0), 1);
  EXPECT_EQ(tool->m_cancelled, 1);
  EXPECT_FALSE(Captured());
  Button(BB_LEFT, false);
  EXPECT_DOUBLE_EQ(Zoom(), start);
  // A drag of 2 x 2 pixels is a click: one step in.
  MoveTo(100, 80);
  Button(BB_LEFT, true);
  MoveTo(101, 81);
  Button(BB_LEFT, false);
  const double in = Zoom();
  EXPECT_GT(in, start);
  // Shift shows the zoom-out cursor and zooms out; releasing it brings the other back.
  Key(VK_SHIFT, true);
  EXPECT_EQ(tool->m_cursorId, ZOOM_CURSOR_OUT);
  MoveTo(100, 80);
  Button(BB_LEFT, true);
  Button(BB_LEFT, false);
  Key(VK_SHIFT, false);
  EXPECT_EQ(tool->m_cursorId, ZOOM_CURSOR_IN);
  EXPECT_DOUBLE_EQ(Zoom(), start);
  // A rectangle fills the view.
  MoveTo(40, 40);
  Button(BB_LEFT, true);
  MoveTo(80, 70);
  Button(BB_LEFT, false);
  const double fitted = Zoom();
  EXPECT_GT(fitted, in);
  // The right button zooms out while the option leaves it to the tool.
  const double before = Zoom();
  MoveTo(60, 60);
  Button(BB_RIGHT, true);
  Button(BB_RIGHT, false);
  EXPECT_LT(Zoom(), before);
  EXPECT_EQ(tool->m_cancelled, 0);
}

}  // namespace
