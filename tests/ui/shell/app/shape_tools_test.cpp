// The shape tools on the road: a dragged rectangle or ellipse paints the pixels its coverage
// masks give (outline in the paint colour, interior in the fill), a line drag paints one segment,
// clicks make a polyline or a closed polygon, Esc, focus loss and Delete abandon them; one undo
// puts the image back byte for byte and redo paints it again, and the recorded calls play back
// through the automation server to the same pixels. As an object, each figure becomes a new
// selected object and leaves the image alone; a long polyline's XOR feedback leaves no traces,
// and stays on the figure when the view scrolls under it, while a zoom drops the figure.
#include <memory>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "document/commands/shape_tool_command.h"
#include "document/commands/stroke_command.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "platform/user/scroll.h"
#include "raster/image.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/settings/fill_settings.h"
#include "tools/shape_masks.h"
#include "tools/shape_tool.h"
#include "tools/tool_state.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_readouts.h"

namespace {

const ColorRec kRed = ClrPlain(CLR_RGB, 220, 20, 20, 0);
const ColorRec kBlue = ClrPlain(CLR_RGB, 20, 20, 220, 0);

class ShapeTools : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    SelectCurrentColor(1, &kRed);
    SetCurrentFillColor(&kBlue);
  }
  void Settings(int toolId, int pen, int fillOn, int roundness = 0) {
    Select(toolId);
    ToolState* s = GetToolState();
    ToolStateSetSize(s, pen);
    ToolStateSetAttr7102(s, 0);
    ToolStateSetAntiAlias(s, 0);
    ToolStateSetMergeModeId(s, 6350);
    s->fillOn = fillOn;
    s->asObject = 0;
    s->cornerRoundness = int16_t(roundness);
    RefreshCurrentTool();
  }
};

bool Same(const ColorRec& a, const ColorRec& b) {
  return a.comp[0] == b.comp[0] && a.comp[1] == b.comp[1] && a.comp[2] == b.comp[2];
}

TEST_F(ShapeTools, ADraggedShapePaintsWhatItsMasksGive) {
  struct Case {
    int toolId, pen, fillOn, roundness;
  };
  const Case cases[] = {
      {TOOL_RECTANGLE, 3, 0, 0}, {TOOL_RECTANGLE, 2, 1, 0}, {TOOL_RECTANGLE, 0, 1, 0},
      {TOOL_RECTANGLE, 12, 0, 0},  // no inner box: drawn solid
      {TOOL_RECTANGLE, 2, 1, 30}, {TOOL_ELLIPSE, 3, 0, 0},   {TOOL_ELLIPSE, 2, 1, 0},
      {TOOL_ELLIPSE, 0, 1, 0},
  };
  // Image pixels 10..33 x 50..69: 24 x 20.
  constexpr int X0 = 10, Y0 = 50, W = 24, H = 20;
  for (const Case& c : cases) {
    Settings(c.toolId, c.pen, c.fillOn, c.roundness);
    Drag({X0, Y0 + H - 1}, {X0 + W - 1, Y0});
    ImageHeader* coverage = ImageNewFilled(IMG_MASK8, W, H, 0);
    ImageHeader* outline = ImageNewFilled(IMG_MASK8, W, H, 0);
    const ShapeMaskParams p = {W, H, c.fillOn, c.pen, 0, c.roundness};
    ASSERT_EQ(c.toolId == TOOL_ELLIPSE ? EllipseMasks(outline, coverage, p)
                                       : RectangleMasks(outline, coverage, p),
              1);
    int covered = 0, wrong = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool inside = x >= X0 && x < X0 + W && y >= Y0 && y < Y0 + H;
        ColorRec cov = {}, out = {};
        if (inside) {
          ImgGetPixel(&cov, coverage, x - X0, y - Y0);
          ImgGetPixel(&out, outline, x - X0, y - Y0);
        }
        ColorRec want = kGrey;
        if (cov.comp[0]) {
          ++covered;
          want = !c.fillOn || (c.pen && out.comp[0]) ? kRed : kBlue;
        }
        wrong += !Same(Pixel(x, y), want);
      }
    ImgFree(coverage);
    ImgFree(outline);
    EXPECT_GT(covered, 0) << c.toolId << " " << c.pen;
    EXPECT_EQ(wrong, 0) << c.toolId << " pen " << c.pen << " fill " << c.fillOn;
    ASSERT_EQ(doc_->Undo(), 1);
  }
}

TEST_F(ShapeTools, TheRectangleCoversItsCornersAndTheEllipseLeavesThem) {
  Settings(TOOL_RECTANGLE, 0, 1);
  Drag({10, 69}, {29, 50});
  EXPECT_TRUE(Same(Pixel(10, 50), kBlue));
  EXPECT_TRUE(Same(Pixel(29, 69), kBlue));
  EXPECT_TRUE(Same(Pixel(9, 50), kGrey));
  EXPECT_TRUE(Same(Pixel(30, 69), kGrey));
  EXPECT_TRUE(Same(Pixel(10, 70), kGrey));
  ASSERT_EQ(doc_->Undo(), 1);
  Settings(TOOL_ELLIPSE, 0, 1);
  Drag({10, 69}, {29, 50});
  EXPECT_TRUE(Same(Pixel(20, 60), kBlue));
  EXPECT_TRUE(Same(Pixel(10, 50), kGrey)) << "the corner lies outside";
  EXPECT_TRUE(Same(Pixel(10, 60), kBlue));
  EXPECT_TRUE(Same(Pixel(29, 60), kBlue));
}

TEST_F(ShapeTools, UndoRestoresTheImageAndRedoPaintsItAgain) {
  const std::vector<uint8_t> before = Pixels();
  Settings(TOOL_ELLIPSE, 4, 1);
  Drag({20, 80}, {70, 30});
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_NE(painted, before);
  ASSERT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34521)));
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(Pixels(), painted);
}

TEST_F(ShapeTools, NothingIsDrawnAtFullTransparencyOrAfterEscape) {
  const std::vector<uint8_t> before = Pixels();
  Settings(TOOL_RECTANGLE, 3, 1);
  ToolStateSetAttr7102(GetToolState(), 100);
  RefreshCurrentTool();
  Drag({10, 60}, {40, 20});
  EXPECT_EQ(Pixels(), before);
  // Half transparent: between the grey and the red.
  ToolStateSetAttr7102(GetToolState(), 50);
  RefreshCurrentTool();
  Drag({10, 60}, {40, 20});
  const ColorRec mid = Pixel(10, 40);
  EXPECT_GT(mid.comp[0], kGrey.comp[0]);
  EXPECT_LT(mid.comp[0], kRed.comp[0]);
  ASSERT_EQ(doc_->Undo(), 1);
  // Esc during the drag: the shape is dropped.
  ToolStateSetAttr7102(GetToolState(), 0);
  RefreshCurrentTool();
  const POINT a = Over(10, 60), b = Over(40, 20);
  HeadlessClockAdvance(1000);
  MoveTo(a.x, a.y);
  Button(1, true);
  MoveTo(b.x, b.y);
  GetCurrentTool()->ViewKeyDown(VK_ESCAPE, 1, 0);
  Button(1, false);
  Pump();
  EXPECT_EQ(Pixels(), before);
}

TEST_F(ShapeTools, TheRecordedCallsPlayBackToTheSamePixels) {
  const std::vector<uint8_t> before = Pixels();
  for (int toolId : {TOOL_RECTANGLE, TOOL_ELLIPSE}) {
    Settings(toolId, 3, 1, toolId == TOOL_RECTANGLE ? 20 : 0);
    const INT_PTR first = doc_->history->GetCount();
    Drag({10, 69}, {39, 40});
    const std::vector<uint8_t> painted = Pixels();
    const INT_PTR calls = doc_->history->GetCount();
    ASSERT_GT(calls, first);
    // One group: the settings (the rectangle's with its corner roundness), the paint colour,
    // the fill and the rect from the top (rows 69..40 are 30..59 of a 100-row image).
    const CHistoryEntry* entry = doc_->history->EntryAt(calls - 1);
    const bool rect = toolId == TOOL_RECTANGLE;
    const std::vector<int32_t> settings =
        rect ? std::vector<int32_t>{AUTO_ID_RECT_SETTINGS, 3, 0, 20, 0, 0, 0, 1}
             : std::vector<int32_t>{AUTO_ID_ELLIPSE_SETTINGS, 3, 0, 0, 0, 0, 1};
    EXPECT_EQ(RecordedCall(entry), settings);
    ASSERT_NE(entry->SubList(), nullptr);
    std::vector<int32_t> ids;
    for (POSITION at = entry->SubList()->GetHeadPosition(); at;)
      ids.push_back(int32_t(entry->SubList()->GetNext(at)->DispatchId()));
    EXPECT_EQ(ids.front(), 62) << "the paint colour";
    EXPECT_EQ(RecordedCall(entry->SubList()->GetTail()),
              (std::vector<int32_t>{rect ? AUTO_ID_DRAW_RECT : AUTO_ID_DRAW_ELLIPSE, 10, 30, 39,
                                    59}));
    const auto script = Script(first);
    ASSERT_EQ(doc_->Undo(), 1);
    ASSERT_EQ(Pixels(), before);
    // Other settings in the tool state: the script's own are played.
    ToolStateSetSize(GetToolState(), 9);
    GetToolState()->fillOn = 0;
    SetCurrentFillColor(&kRed);  // and another current fill
    PlayBack(*script);
    SetCurrentFillColor(&kBlue);
    EXPECT_EQ(Pixels(), painted) << toolId;
    // The played command is undone like the drawn one.
    ASSERT_EQ(doc_->Undo(), 1);
    EXPECT_EQ(Pixels(), before);
  }
}

// A pixel of the segment between two image pixels, at t / 10 of its way.
POINT Along(POINT a, POINT b, int t) {
  return {a.x + (b.x - a.x) * t / 10, a.y + (b.y - a.y) * t / 10};
}

TEST_F(ShapeTools, ALineDragPaintsOneSegmentAndEndsAtTheRelease) {
  Settings(TOOL_LINE, 3, 0);
  Drag({10, 50}, {70, 50});
  EXPECT_FALSE(Captured());
  for (int x : {10, 30, 50, 70}) EXPECT_TRUE(Same(Pixel(x, 50), kRed)) << x;
  for (int y : {49, 51}) EXPECT_TRUE(Same(Pixel(40, y), kRed)) << "pen 3, row " << y;
  for (POINT p : {POINT{40, 53}, POINT{40, 47}, POINT{75, 50}, POINT{5, 50}})
    EXPECT_TRUE(Same(Pixel(p.x, p.y), kGrey)) << p.x << "," << p.y;
  ASSERT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  // A pen of 0 draws nothing.
  ASSERT_EQ(doc_->Undo(), 1);
  const std::vector<uint8_t> before = Pixels();
  Settings(TOOL_LINE, 0, 0);
  Drag({10, 50}, {70, 50});
  EXPECT_EQ(Pixels(), before);
}

TEST_F(ShapeTools, ClicksMakeAPolylineThatUndoesRedoesAndPlaysBack) {
  const std::vector<uint8_t> before = Pixels();
  Settings(TOOL_LINE, 2, 1);
  const INT_PTR first = doc_->history->GetCount();
  const POINT a = {10, 20}, b = {60, 20}, c = {60, 80};
  ClickAt(a);
  ClickAt(b);
  // A click within two device pixels of the last vertex adds none.
  ClickAt({61, 21});
  ClickAt(c);
  EXPECT_TRUE(Captured()) << "the polyline is open until the double click";
  Close();
  EXPECT_FALSE(Captured());
  for (int t = 1; t < 10; ++t) {
    EXPECT_TRUE(Same(Pixel(Along(a, b, t).x, Along(a, b, t).y), kRed)) << t;
    EXPECT_TRUE(Same(Pixel(Along(b, c, t).x, Along(b, c, t).y), kRed)) << t;
  }
  // Open: nothing closes it back to the start, and a line is never filled.
  EXPECT_TRUE(Same(Pixel(Along(c, a, 5).x, Along(c, a, 5).y), kGrey));
  EXPECT_TRUE(Same(Pixel(50, 40), kGrey));
  const std::vector<uint8_t> painted = Pixels();
  const auto script = Script(first);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(Pixels(), painted);
  ASSERT_EQ(doc_->Undo(), 1);
  PlayBack(*script);
  EXPECT_EQ(Pixels(), painted);
}

TEST_F(ShapeTools, APolygonClosesAndFillsAsTheSettingsSay) {
  struct Case {
    int pen, fillOn;
    ColorRec edge, inside;
  };
  const Case cases[] = {
      {2, 1, kRed, kBlue}, {2, 0, kRed, kGrey}, {0, 1, kBlue, kBlue}, {0, 0, kGrey, kGrey}};
  const std::vector<POINT> square = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
  for (const Case& k : cases) {
    Settings(TOOL_POLYGON, k.pen, k.fillOn);
    const INT_PTR first = doc_->history->GetCount();
    for (POINT p : square) ClickAt(p);
    Close();
    EXPECT_TRUE(Same(Pixel(40, 40), k.inside)) << k.pen << " " << k.fillOn;
    EXPECT_TRUE(Same(Pixel(40, 20), k.edge)) << k.pen << " " << k.fillOn;
    // The closing edge from the last vertex back to the first.
    EXPECT_TRUE(Same(Pixel(20, 40), k.edge)) << k.pen << " " << k.fillOn;
    EXPECT_TRUE(Same(Pixel(10, 10), kGrey));
    EXPECT_TRUE(Same(Pixel(70, 40), kGrey));
    if (k.pen == 0 && k.fillOn == 0) continue;
    const std::vector<uint8_t> painted = Pixels();
    const auto script = Script(first);
    ASSERT_EQ(doc_->Undo(), 1);
    PlayBack(*script);
    EXPECT_EQ(Pixels(), painted) << k.pen << " " << k.fillOn;
    ASSERT_EQ(doc_->Undo(), 1);
  }
}

TEST_F(ShapeTools, APolygonKeepsItsFirst400Vertices) {
  Settings(TOOL_POLYGON, 1, 0);
  for (int i = 0; i < 405; ++i) ClickAt({5 + (i * 3) % 90, 10 + (i * 3) / 90 * 4});
  Close();
  CCommand* top = doc_->GetUndoTop();
  ASSERT_TRUE(top && top->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  const auto* stroke = static_cast<CStrokeCommand*>(top);
  ASSERT_EQ(stroke->points.size(), 400u);
  // The last kept vertex is the 400th click's.
  EXPECT_EQ(stroke->points.back().x / 256, 5 + (399 * 3) % 90);
  EXPECT_EQ(stroke->points.back().y / 256, 10 + (399 * 3) / 90 * 4);
}

TEST_F(ShapeTools, EscapeFocusLossAndDeletingTheOnlyVertexAbandonTheFigure) {
  const std::vector<uint8_t> before = Pixels();
  for (int toolId : {TOOL_POLYGON, TOOL_LINE}) {
    Settings(toolId, 3, 1);
    ClickAt({20, 20});
    ClickAt({60, 20});
    ASSERT_TRUE(Captured());
    GetCurrentTool()->ViewKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_FALSE(Captured()) << toolId;
    ClickAt({20, 20});
    ClickAt({60, 20});
    ClickAt({60, 60});
    GetCurrentTool()->ViewKillFocus();
    EXPECT_FALSE(Captured()) << toolId;
    ClickAt({20, 20});
    ASSERT_TRUE(Captured());
    GetCurrentTool()->ViewKeyDown(VK_DELETE, 1, 0);
    EXPECT_FALSE(Captured()) << toolId;
    Pump();
    EXPECT_EQ(Pixels(), before) << toolId;
  }
}

TEST_F(ShapeTools, AsAnObjectEachFigureBecomesANewSelectedObject) {
  struct Case {
    int toolId;
    POINT edge;  // a pixel of the figure's outline
  };
  const Case cases[] = {
      {TOOL_RECTANGLE, {10, 55}}, {TOOL_ELLIPSE, {10, 55}}, {TOOL_POLYGON, {40, 20}},
      {TOOL_LINE, {40, 50}}};
  auto objects = [this] {
    int n = 0;
    for (const ObjectNode* node = Record()->objects; node; node = node->next) ++n;
    return n;
  };
  // The topmost object's colour and mask level at an image pixel.
  auto topAt = [this](POINT p, ColorRec* colour) {
    const ObjectNode* made = NodeTop(Record()->objects);
    ColorRec level = {};
    ImgGetPixel(colour, made->bitmap, p.x - made->rect.x0, p.y - made->rect.bottom);
    ImgGetPixel(&level, made->nodeMask, p.x - made->rect.x0, p.y - made->rect.bottom);
    return int(level.comp[0]);
  };
  const std::vector<uint8_t> image = Pixels();
  const int before = objects();
  for (const Case& c : cases) {
    Settings(c.toolId, 3, 1);
    GetToolState()->asObject = 1;
    ToolStateSetAttr7102(GetToolState(), 50);
    RefreshCurrentTool();
    const INT_PTR first = doc_->history->GetCount();
    switch (c.toolId) {
      case TOOL_POLYGON:
        for (POINT p : {POINT{20, 20}, POINT{60, 20}, POINT{60, 60}, POINT{20, 60}}) ClickAt(p);
        Close();
        break;
      case TOOL_LINE: Drag({10, 50}, {70, 50}); break;
      default: Drag({10, 69}, {39, 40}); break;
    }
    EXPECT_EQ(Pixels(), image) << c.toolId << ": the base image stays as it was";
    ASSERT_EQ(objects(), before + 1) << c.toolId;
    const ObjectNode* made = NodeTop(Record()->objects);
    EXPECT_TRUE(made->selected) << c.toolId;
    EXPECT_FALSE(Record()->objects->selected) << c.toolId;
    ASSERT_GE(c.edge.x, made->rect.x0);
    ASSERT_LE(c.edge.x, made->rect.x1);
    ASSERT_GE(c.edge.y, made->rect.bottom);
    ASSERT_LE(c.edge.y, made->rect.top);
    // The outline in the paint colour, at half opacity in the object's mask.
    ColorRec colour = {};
    EXPECT_EQ(topAt(c.edge, &colour), 50 * 255 / 100) << c.toolId;
    EXPECT_TRUE(Same(colour, kRed)) << c.toolId;
    const auto script = Script(first);
    ASSERT_EQ(doc_->Undo(), 1);
    EXPECT_EQ(objects(), before) << c.toolId << ": undo takes the object out";
    ASSERT_EQ(doc_->Redo(), 1);
    EXPECT_EQ(objects(), before + 1) << c.toolId << ": redo brings it back";
    ASSERT_EQ(doc_->Undo(), 1);
    // Painting into the image in the tool state now: the script's own choice is played.
    GetToolState()->asObject = 0;
    PlayBack(*script);
    EXPECT_EQ(Pixels(), image) << c.toolId;
    ASSERT_EQ(objects(), before + 1) << c.toolId << ": the script makes the object again";
    EXPECT_EQ(topAt(c.edge, &colour), 50 * 255 / 100) << c.toolId;
    EXPECT_TRUE(Same(colour, kRed)) << c.toolId;
    ASSERT_EQ(doc_->Undo(), 1);
    EXPECT_EQ(objects(), before) << c.toolId;
  }
}

TEST_F(ShapeTools, TheStatusTellsPointsAndDragsInTheDocumentsTerms) {
  // What the tool shows, against what the status read-outs make of the same image points.
  auto shown = [] { return std::string(g_statusText); };
  Settings(TOOL_RECTANGLE, 3, 1);
  POINT at = Over(20, 30);
  MoveTo(at.x, at.y);
  const std::string hover = shown();
  ASSERT_FALSE(hover.empty());
  StatusShowPointPrompt({20, 30}, 411);
  EXPECT_EQ(hover, shown());
  Button(1, true);
  at = Over(40, 10);
  MoveTo(at.x, at.y);
  const std::string drag = shown();
  Button(1, false);
  StatusShowLine({20, 30}, {40, 10});
  EXPECT_EQ(drag, shown());
  Settings(TOOL_POLYGON, 3, 1);
  at = Over(60, 70);
  MoveTo(at.x, at.y);
  const std::string corner = shown();
  StatusShowPointPrompt({60, 70}, 412);
  EXPECT_EQ(corner, shown());
}

TEST_F(ShapeTools, ALongPolylineShowsItsFeedbackWithoutTraces) {
  auto repainted = [this] {
    view_->Invalidate(FALSE);
    view_->UpdateWindow();
    Pump();
    return ViewPixels(view_);
  };
  for (int toolId : {TOOL_LINE, TOOL_POLYGON}) {
    Settings(toolId, 1, 0);
    const std::vector<uint32_t> plain = ViewPixels(view_);
    ASSERT_FALSE(plain.empty());
    // A zigzag of 40 vertices, the pointer wandering about between the clicks.
    for (int i = 0; i < 40; ++i) {
      ClickAt({5 + i * 2, i % 2 ? 30 : 70});
      for (POINT p : {POINT{90, 90}, POINT{50, 10}}) {
        const POINT at = Over(p.x, p.y);
        MoveTo(at.x, at.y);
      }
    }
    ASSERT_TRUE(Captured()) << toolId;
    const POINT here = Over(50, 10), there = Over(95, 50);
    const std::vector<uint32_t> shown = ViewPixels(view_);
    EXPECT_NE(shown, plain) << toolId << ": the figure and its band are on the view";
    EXPECT_EQ(repainted(), shown) << toolId;
    MoveTo(there.x, there.y);
    EXPECT_NE(ViewPixels(view_), shown) << toolId << ": the band follows the pointer";
    MoveTo(here.x, here.y);
    EXPECT_EQ(ViewPixels(view_), shown) << toolId << ": the band's moves leave no traces";
    GetCurrentTool()->ViewKeyDown(VK_ESCAPE, 1, 0);
    Pump();
    EXPECT_EQ(ViewPixels(view_), plain) << toolId << ": Esc takes everything off";
  }
}

// The view scrolled between two clicks, by its bar or by the pointer at its edge: the figure so
// far and the band show where they show when the same clicks are made on the scrolled view, and
// the figure drawn is the same.
TEST_F(ShapeTools, AFigureScrolledMidwayKeepsItsFeedbackOnTheFigure) {
  SetZoom(view_, 8, 1, nullptr);
  Pump();
  const RECT client = Client();
  const int w = client.right, h = client.bottom;
  ASSERT_LT(h, 800) << "the view shows a part of the image";
  // Image pixels shown both before and after a scroll of a few rows up the image.
  const POINT a = PixelUnder(w / 4, h / 3), b = PixelUnder(3 * w / 4, h / 3);
  const POINT c = PixelUnder(3 * w / 4, 2 * h / 3), d = PixelUnder(w / 4, 2 * h / 3);
  const int top = view_->GetBarPos(SB_VERT);
  enum { BY_BAR, AT_EDGE };
  for (int toolId : {TOOL_LINE, TOOL_POLYGON})
    for (int way : {BY_BAR, AT_EDGE}) {
      SCOPED_TRACE(testing::Message() << toolId << (way == BY_BAR ? " by the bar" : " at the edge"));
      Settings(toolId, 2, 0);
      view_->ScrollWithTool(SB_VERT, top, SB_THUMBPOSITION, 0);
      Pump();
      const std::vector<uint8_t> before = Pixels();
      ClickAt(a);
      ClickAt(b);
      if (way == BY_BAR) {
        view_->ScrollLines(SB_VERT, -1);
      } else {
        MoveTo(w / 2, 0);
        MoveTo(w / 2, h / 2);  // back inside before the scroll repeats
      }
      Pump();
      ASSERT_LT(view_->GetBarPos(SB_VERT), top);
      ClickAt(c);
      const POINT end = Over(d.x, d.y);
      MoveTo(end.x, end.y);
      const std::vector<uint32_t> shown = ViewPixels(view_);
      Close();
      const std::vector<uint8_t> painted = Pixels();
      ASSERT_NE(painted, before);
      ASSERT_EQ(doc_->Undo(), 1);
      // The same clicks on the view as it is scrolled now.
      ClickAt(a);
      ClickAt(b);
      ClickAt(c);
      MoveTo(end.x, end.y);
      EXPECT_EQ(ViewPixels(view_), shown);
      Close();
      EXPECT_EQ(Pixels(), painted);
      ASSERT_EQ(doc_->Undo(), 1);
    }
}

// A zoom refreshes the tool, which drops the figure under way: the view at its new zoom shows
// no lines of it, before and after it is painted again.
TEST_F(ShapeTools, AZoomMidwayDropsTheFigureWithoutTraces) {
  for (int toolId : {TOOL_LINE, TOOL_POLYGON}) {
    Settings(toolId, 1, 0);
    ClickAt({20, 20});
    ClickAt({60, 20});
    const POINT at = Over(60, 60);
    MoveTo(at.x, at.y);
    ASSERT_TRUE(Captured()) << toolId;
    const POINT screen = OnScreen(at.x, at.y);
    SendMessageA(view_->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA),
                 MAKELPARAM(screen.x, screen.y));
    Pump();
    EXPECT_FALSE(Captured()) << toolId;
    const std::vector<uint32_t> zoomed = ViewPixels(view_);
    view_->Invalidate(FALSE);
    view_->UpdateWindow();
    Pump();
    EXPECT_EQ(ViewPixels(view_), zoomed) << toolId;
    SetZoom(view_, 1, 1, nullptr);
    Pump();
  }
}

}  // namespace
