// The strokes along a shape worked out when they run: the current path (its paths flattened,
// one sub-stroke each, in either unit) and the mask's outline on, inside and outside the edge
// of a disc; their undo, their dialogs, their recorded calls replayed (also in a batch) and the
// played calls they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "automation/auto_errors.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "document/commands/mask_ids.h"
#include "document/commands/path_stroke_commands.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/shell_hooks.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "geometry/paths/path_points.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "tests/document/docclass/tool_command_fixture.h"
#include "tests/geometry/path_fixture.h"
#include "tools/stroke_methods.h"
#include "tools/tool_view.h"

namespace cmd_test {
namespace {

constexpr int NIB = 7;  // reaches 3 pixels either side of the stroke
const ColorRec kMagenta = ClrPlain(CLR_RGB, 255, 0, 255, 0);

// A brush that paints its square nib along every segment it is given, through the raster core,
// which keeps it inside the mask attached to the image. Points come in the stroke's units.
class CNibTool : public CPaintingTool {
 public:
  CNibTool(int toolId, CImageDocument* target) : CPaintingTool(toolId, target) {}
  void StartAtImagePoint(POINT p) override {
    last_ = Pixel(p);
    Segment(last_, last_);
  }
  void MoveToImagePoint(POINT p) override {
    const POINT at = Pixel(p);
    Segment(last_, at);
    last_ = at;
  }
  void StartBrushPoint(POINT p, int32_t, int32_t) override { StartAtImagePoint(p); }
  void MoveBrushPoint(POINT p, int32_t, int32_t) override { MoveToImagePoint(p); }
  int GetSize() override { return NIB; }

 private:
  POINT Pixel(POINT p) const {
    const auto* stroke = dynamic_cast<const CStrokeCommand*>(m_strokeCommand);
    const double unit = stroke && stroke->subpixel ? 256.0 : 1.0;
    return {ToolRoundHalfAway(p.x / unit), ToolRoundHalfAway(p.y / unit)};
  }
  void Segment(POINT a, POINT b) {
    if (!doc) return;
    DrawContext* ctx = CtxCreate();
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int i = 0; i <= steps; ++i) {
      const int32_t x = a.x + (steps ? (b.x - a.x) * i / steps : 0);
      const int32_t y = a.y + (steps ? (b.y - a.y) * i / steps : 0);
      const RectL dab = {x - NIB / 2, y + NIB / 2, x + NIB / 2, y - NIB / 2};
      ImgPaintRect(ctx, doc->record->objects->bitmap, &dab, &kMagenta);
      DocAddDirtyRect(doc->record, &dab);
    }
    CtxFree(ctx);
  }
  POINT last_ = {0, 0};
};

// What the dialogs answer and what they were asked.
struct Dialogs {
  int modeAnswer = 1, mode = 0;
  int brushAnswer = 1;
  StrokeBrushChoice given = {}, chosen = {TOOL_PAINT_FAMILY, 6495, 0};
  int32_t area = 0;
  int asked = 0;
  bool sampleStroke = false;  // no command given: the dialog previews a sample of its own
};
Dialogs g_dialogs;
CImageDocument* g_target = nullptr;  // where the tools made by id paint
std::vector<CNibTool*> g_serverTools;

class PathStroke : public ToolCommandTest {
 protected:
  void SetUp() override {
    ToolCommandTest::SetUp();
    SetUndoDepth(8);
    ToolsRegisterMethods();
    g_dialogs = Dialogs{};
    g_target = nullptr;
    docHooks_ = DocHooksOf();
    docHooks_.runStrokeModeDialog = [](int32_t* mode) {
      ++g_dialogs.asked;
      *mode = g_dialogs.mode;
      return g_dialogs.modeAnswer;
    };
    docHooks_.runStrokeBrushDialog = [](StrokeBrushChoice* choice, CStrokeCommand* command,
                                        int32_t area, int) {
      ++g_dialogs.asked;
      g_dialogs.sampleStroke = command == nullptr;
      g_dialogs.given = *choice;
      g_dialogs.area = area;
      *choice = g_dialogs.chosen;
      return g_dialogs.brushAnswer;
    };
    docBefore_ = DocSetHooks(&docHooks_);
    shellHooks_ = ShellHooksOf();
    shellHooks_.createTool = [](int id) -> CCommandTool* { return new CNibTool(id, g_target); };
    shellBefore_ = ShellSetHooks(&shellHooks_);
    serverHooks_ = {};
    serverHooks_.createTool = [](int id) -> CToolBase* {
      g_serverTools.push_back(new CNibTool(id, g_target));
      return g_serverTools.back();
    };
    serverHooks_.toolEnd = [](CToolBase*) {};
    serverBefore_ = AutoSetServerHooks(&serverHooks_);
  }
  void TearDown() override {
    AutoSetServerHooks(serverBefore_);
    ShellSetHooks(shellBefore_);
    DocSetHooks(docBefore_);
    ToolCommandTest::TearDown();
    for (CNibTool* tool : g_serverTools) delete tool;
    g_serverTools.clear();
  }

  // A document that the tools made by id paint on.
  CImageDocument* Target(int32_t width, int32_t height) {
    g_target = NewImageDocument(IMG_RGB24, width, height);
    return g_target;
  }
  // The paths become the document's current collection, in order.
  static void SetPaths(CImageDocument* doc, const std::vector<TestPath>& paths, int scaled = 0) {
    auto* c = new CPathCollection;
    c->scaled = scaled;
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
      TestPath p = *it;
      for (GeoPoint& g : p.pts) g = {g.x * (scaled ? 256 : 1), g.y * (scaled ? 256 : 1)};
      c->AddPath(new CPathPoints(p.Count(), p.pts.data(), p.types.data()));
    }
    CPathCollectionList::AddHead(doc->record->pathCollections, c);
    doc->record->currentPaths = c;
    doc->record->currentPathIndex = 0;
  }
  // A disc of radius r about (cx, cy) is masked, nothing else.
  static void MaskDisc(DocRecord* record, int32_t cx, int32_t cy, int32_t r) {
    ImageHeader* mask = DocGetMask(record, 1, 0);
    DrawContext* ctx = CtxCreate();
    const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    for (int32_t dy = -r; dy <= r; ++dy) {
      int32_t dx = 0;
      while ((dx + 1) * (dx + 1) + dy * dy <= r * r) ++dx;
      const RectL row = {cx - dx, cy + dy, cx + dx, cy + dy};
      ImgPaintRect(ctx, mask, &row, &open);
    }
    CtxFree(ctx);
    DocRedrawMaskAnew(nullptr, record, 0);
    DocMaskChanged(record);
  }
  static bool Painted(CImageDocument* doc, int32_t x, int32_t y) {
    const std::vector<uint8_t> px = AreaBytes(doc->record->objects->bitmap, {x, y, x, y});
    return px == std::vector<uint8_t>{255, 0, 255};
  }
  // A command whose run failed is deleted.
  static int RunOrDelete(CCommand* command) {
    const int result = command->Run(RUN_COMMIT);
    if (!result) delete command;
    return result;
  }
  static uint64_t Pixels(CImageDocument* doc) { return ImageHash(doc->record->objects->bitmap); }
  static std::vector<uint8_t> MaskBytes(CImageDocument* doc) {
    DocRecord* r = doc->record;
    return AreaBytes(r->mask, {0, r->height - 1, r->width - 1, 0});
  }

  DocHooks docHooks_ = {};
  const DocHooks* docBefore_ = nullptr;
  ShellHooks shellHooks_ = {};
  const ShellHooks* shellBefore_ = nullptr;
  AutoServerHooks serverHooks_ = {};
  const AutoServerHooks* serverBefore_ = nullptr;
};

// Two paths: a line with a curve bulging to the right, and a short line below it.
const TestPath kHook = {{M, 10, 10}, {L, 50, 10}, {K, 58, 10}, {K, 58, 30}, {C, 50, 30}};
const TestPath kDash = {{M, 10, 30}, {L, 25, 30}};

TEST_F(PathStroke, TheCurrentPathIsPaintedAlongItsPathsAndUndoneExactly) {
  // The brush's units (1/256 pixel, pixels) against the collection's (pixels, 1/256 pixel).
  for (const int toolId : {TOOL_PAINT_FAMILY, TOOL_CURVE}) {
    for (const int scaled : {0, 1}) {
      CImageDocument* doc = Target(64, 40);
      SetPaths(doc, {kHook, kDash}, scaled);
      const uint64_t before = Pixels(doc);
      CNibTool tool(toolId, doc);
      auto* command = new CCurrentPathStrokeCommand(doc, &tool, nullptr);
      ASSERT_EQ(command->Run(RUN_COMMIT), 1) << toolId << " " << scaled;
      EXPECT_EQ(command->segmentStarts.size(), 2u);
      EXPECT_TRUE(Painted(doc, 30, 10) && Painted(doc, 56, 20) && Painted(doc, 15, 30))
          << toolId << " " << scaled;
      // Nothing far from the paths, and no jump from one path to the next.
      EXPECT_FALSE(Painted(doc, 30, 20) || Painted(doc, 38, 30) || Painted(doc, 5, 20))
          << toolId << " " << scaled;
      const uint64_t painted = Pixels(doc);
      ASSERT_EQ(doc->GetUndoTop(), command);
      ASSERT_EQ(doc->Undo(), 1);
      EXPECT_EQ(Pixels(doc), before) << toolId << " " << scaled;
      ASSERT_EQ(doc->Redo(), 1);
      EXPECT_EQ(Pixels(doc), painted) << toolId << " " << scaled;
    }
  }
}

TEST_F(PathStroke, NoCurrentPathOrNoMaskChangesNothing) {
  CImageDocument* doc = Target(32, 32);
  const uint64_t before = Pixels(doc);
  CNibTool tool(TOOL_PAINT_FAMILY, doc);
  doc->record->currentPaths = nullptr;
  EXPECT_EQ(RunOrDelete(new CCurrentPathStrokeCommand(doc, &tool, nullptr)), 0);
  SetPaths(doc, {});  // a collection without paths: nothing to stroke
  EXPECT_EQ(RunOrDelete(new CCurrentPathStrokeCommand(doc, &tool, nullptr)), 0);
  ASSERT_EQ(doc->record->mask, nullptr);
  EXPECT_EQ(RunOrDelete(new CMaskOutlineStrokeCommand(doc, &tool, nullptr, 0)), 0);
  EXPECT_EQ(Pixels(doc), before);
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  EXPECT_EQ(doc->history->GetCount(), 0);
}

TEST_F(PathStroke, TheMaskOutlineIsPaintedOnInsideOrOutsideItsEdge) {
  constexpr int32_t CX = 32, CY = 32, R = 16;
  struct Case {
    int32_t mode;
    std::vector<int32_t> painted, clean;  // distances from the edge, outward above 0
  };
  const Case cases[] = {
      {OUTLINE_STROKE_ON, {-2, 0, 2}, {-7, 7}},
      {OUTLINE_STROKE_INSIDE, {-5, -3, -1}, {-10, 2}},
      {OUTLINE_STROKE_OUTSIDE, {2, 3, 5}, {-2, 10}},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = Target(64, 64);
    DocRecord* record = doc->record;
    MaskDisc(record, CX, CY, R);
    record->editMode = DOC_EDIT_IMAGE;
    DocSetDisplayMode(record, DOC_SHOW_MASK_OVER_IMAGE);
    const std::vector<uint8_t> mask = MaskBytes(doc);
    const uint64_t before = Pixels(doc);
    CNibTool tool(TOOL_PAINT_FAMILY, doc);
    auto* command = new CMaskOutlineStrokeCommand(doc, &tool, nullptr, c.mode);
    ASSERT_EQ(command->Run(RUN_COMMIT), 1) << c.mode;
    // Sampled across the edge in the four directions.
    const POINT directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const POINT d : directions) {
      for (const int32_t at : c.painted)
        EXPECT_TRUE(Painted(doc, CX + d.x * (R + at), CY + d.y * (R + at)))
            << c.mode << " at " << at << " toward " << d.x << "," << d.y;
      for (const int32_t at : c.clean)
        EXPECT_FALSE(Painted(doc, CX + d.x * (R + at), CY + d.y * (R + at)))
            << c.mode << " at " << at << " toward " << d.x << "," << d.y;
    }
    EXPECT_FALSE(Painted(doc, CX, CY)) << c.mode;
    // The mask, its display and the command's inversion are as before.
    ASSERT_NE(record->mask, nullptr);
    EXPECT_EQ(MaskBytes(doc), mask) << c.mode;
    EXPECT_EQ(record->displayMode, DOC_SHOW_MASK_OVER_IMAGE) << c.mode;
    EXPECT_EQ(command->maskInverted, 0);
    EXPECT_EQ(command->mask, nullptr);
    const std::vector<Call> calls = Calls(doc->history);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().id, AUTO_ID_STROKE_MASK_OUTLINE);
    EXPECT_EQ(calls.back().args, std::vector<int32_t>{c.mode});
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(Pixels(doc), before) << c.mode;
  }
}

TEST_F(PathStroke, TheMenuItemAsksTheModeThenTheBrushAndACancelChangesNothing) {
  struct Case {
    int modeAnswer, brushAnswer, asked;
    bool runs;
  };
  const Case cases[] = {{0, 1, 1, false}, {1, 0, 2, false}, {1, 1, 2, true}};
  for (const Case& c : cases) {
    CImageDocument* doc = Target(64, 64);
    MaskDisc(doc->record, 32, 32, 16);
    const uint64_t before = Pixels(doc);
    const std::vector<uint8_t> mask = MaskBytes(doc);
    g_dialogs = Dialogs{};
    g_dialogs.modeAnswer = c.modeAnswer;
    g_dialogs.brushAnswer = c.brushAnswer;
    g_dialogs.mode = OUTLINE_STROKE_OUTSIDE;
    doc->OnMaskCommand(ID_CMD_MASK_STROKE_PATH);
    EXPECT_EQ(g_dialogs.asked, c.asked);
    EXPECT_EQ(MaskBytes(doc), mask);
    if (!c.runs) {
      EXPECT_EQ(Pixels(doc), before) << c.modeAnswer << c.brushAnswer;
      EXPECT_EQ(doc->GetUndoTop(), nullptr);
      EXPECT_EQ(doc->history->GetCount(), 0);
      continue;
    }
    // No current tool of the brush dialog's: it starts from the paint family's first brush,
    // titled with the stroke's name, over a sample stroke of its own (this one has no points
    // before it runs).
    EXPECT_TRUE(g_dialogs.sampleStroke);
    EXPECT_EQ(g_dialogs.given.toolId, TOOL_PAINT_FAMILY);
    EXPECT_EQ(g_dialogs.given.variantId, 6495);
    EXPECT_EQ(g_dialogs.area, STROKE_MASK_OUTLINE_NAME_ID);
    auto* command = dynamic_cast<CMaskOutlineStrokeCommand*>(doc->GetUndoTop());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->mode, OUTLINE_STROKE_OUTSIDE);
    EXPECT_EQ(command->toolId, TOOL_PAINT_FAMILY);
    EXPECT_TRUE(Painted(doc, 32 + 19, 32));
    EXPECT_FALSE(Painted(doc, 32 + 14, 32));
  }
}

TEST_F(PathStroke, TheCurrentPathAsksOnlyTheBrushAndACancelChangesNothing) {
  for (const int answer : {0, 1}) {
    CImageDocument* doc = Target(64, 40);
    SetPaths(doc, {kHook, kDash});
    const uint64_t before = Pixels(doc);
    g_dialogs = Dialogs{};
    g_dialogs.brushAnswer = answer;
    auto* command = new CCurrentPathStrokeCommand(doc, nullptr, nullptr);
    const int ran = command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
    EXPECT_EQ(g_dialogs.asked, 1) << "no question of where";
    EXPECT_EQ(g_dialogs.area, STROKE_CURRENT_PATH_NAME_ID) << "titled and sized by the path";
    if (!answer) {
      EXPECT_EQ(ran, 0);
      delete command;
      EXPECT_EQ(Pixels(doc), before);
      EXPECT_EQ(doc->GetUndoTop(), nullptr);
      EXPECT_EQ(doc->history->GetCount(), 0);
      continue;
    }
    ASSERT_EQ(ran, 1);
    EXPECT_EQ(command->toolId, TOOL_PAINT_FAMILY) << "the brush chosen";
    EXPECT_TRUE(Painted(doc, 30, 10) && Painted(doc, 15, 30));
    EXPECT_EQ(doc->GetUndoTop(), command);
    EXPECT_EQ(CallIds(doc->history).back(), AUTO_ID_STROKE_CURRENT_PATH);
  }
}

// The views of a document, without windows; a closed one is remembered, and its memory is
// kept until the test lets it go, so that no view made later takes its address.
std::vector<const CView*> g_closedViews;
std::vector<void*> g_closedStorage;
class CBareView final : public CToolView {
 public:
  ~CBareView() override { g_closedViews.push_back(this); }
  static void operator delete(void* memory) { g_closedStorage.push_back(memory); }
  static void FreeClosed() {
    for (void* memory : g_closedStorage) ::operator delete(memory);
    g_closedStorage.clear();
    g_closedViews.clear();
  }
  void OnDraw(CDC*) override {}
  int ScrollBy(int, int, int, int) override { return 0; }
  void GetClientWithBars(RECT* rect) const override { *rect = {0, 0, 0, 0}; }
  int GetBarPos(int) const override { return 0; }
  void UpdateRulers() override {}
  int InvalidateDocRect(const RectL*, int) override { return 1; }
};

// A brush that notes the view it paints through, and every use of a closed view.
struct ViewUses {
  std::vector<const CView*> paintedOn;
  int closedTouched = 0;
};
ViewUses g_viewUses;
class CViewNibTool : public CNibTool {
 public:
  using CNibTool::CNibTool;
  void OnAttachView(CView* view) override {
    Touch(view);
    m_view = view;
  }
  void OnDetach() override {
    Touch(m_view);
    m_view = nullptr;
  }
  void StartAtImagePoint(POINT p) override {
    Touch(m_view);
    g_viewUses.paintedOn.push_back(m_view);
    CNibTool::StartAtImagePoint(p);
  }

 private:
  static void Touch(const CView* view) {
    if (std::find(g_closedViews.begin(), g_closedViews.end(), view) != g_closedViews.end())
      ++g_viewUses.closedTouched;
  }
};

TEST_F(PathStroke, AClosedViewIsNeverTouchedByTheStrokesOwnTool) {
  CBareView::FreeClosed();
  g_viewUses = ViewUses{};
  shellHooks_.createTool = [](int id) -> CCommandTool* { return new CViewNibTool(id, g_target); };
  ShellSetHooks(&shellHooks_);
  CImageDocument* doc = Target(64, 40);
  doc->m_bAutoDelete = FALSE;
  auto* first = new CBareView;
  auto* second = new CBareView;
  doc->AddView(first);
  doc->AddView(second);
  SetPaths(doc, {kHook});
  auto* command = new CCurrentPathStrokeCommand(doc, nullptr, first);
  ASSERT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT), 1);
  ASSERT_EQ(g_viewUses.paintedOn, std::vector<const CView*>{first});
  // The window of the stroke closes; the document stays in the other.
  delete first;
  // A preview moves the tool onto a view of its own and back (the path is not the preview
  // document's: it shows nothing).
  if (ImageHeader* preview = command->RenderPreview(nullptr, nullptr, 1)) ImgFree(preview);
  g_viewUses.paintedOn.clear();
  ASSERT_EQ(command->Run(RUN_NO_PUSH), 1) << "run again";
  EXPECT_EQ(g_viewUses.paintedOn, std::vector<const CView*>{second});
  // The last window closes, then the command goes.
  delete second;
  ASSERT_EQ(doc->Undo(), 1);
  doc->ClearRedo();
  EXPECT_EQ(g_viewUses.closedTouched, 0);
  CBareView::FreeClosed();
}

TEST_F(PathStroke, TheRecordedStrokesReplayToTheSamePixelsAlsoInABatch) {
  for (const bool batch : {false, true}) {
    CImageDocument* doc = Target(64, 64);
    MaskDisc(doc->record, 32, 32, 12);
    SetPaths(doc, {kHook, kDash});
    // A brush whose settings call carries its nib alone (the colours' rows are the shell's).
    CNibTool tool(TOOL_RESTORE_BRUSH, doc);
    ToolStateSetSize(&tool.state, NIB);
    ASSERT_EQ((new CCurrentPathStrokeCommand(doc, &tool, nullptr))->Run(RUN_COMMIT), 1);
    ASSERT_EQ((new CMaskOutlineStrokeCommand(doc, &tool, nullptr, 2))->Run(RUN_COMMIT), 1);
    EXPECT_EQ(Ids(doc->history), "193[290] 193[49]");
    CImageDocument* again = Target(64, 64);
    MaskDisc(again->record, 32, 32, 12);
    SetPaths(again, {kHook, kDash});
    ASSERT_NE(Pixels(again), Pixels(doc));
    serverHooks_.mayAsk = nullptr;
    if (batch) serverHooks_.mayAsk = [] { return 0; };
    AutoSetServerHooks(&serverHooks_);
    g_dialogs = Dialogs{};
    ReplayFailure failure;
    ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
    EXPECT_EQ(Pixels(again), Pixels(doc)) << batch;
    EXPECT_EQ(MaskBytes(again), MaskBytes(doc)) << batch;
    EXPECT_EQ(g_dialogs.asked, 0) << batch;
    EXPECT_EQ(CallIds(again->history), CallIds(doc->history)) << "recorded again alike";
  }
}

TEST_F(PathStroke, PlayedCallsWithBadArgumentsOrWithoutTheirShapeAreRefused) {
  CImageDocument* doc = Target(48, 48);
  g_automationServerClass = nullptr;
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetExternal(0);
  server->SetDocument(doc);
  // Without a tool chosen by a settings call.
  EXPECT_EQ(CallMethod(server, AUTO_ID_STROKE_CURRENT_PATH, {}), AUTO_ERROR_REFUSED);
  const std::vector<int32_t> brush = {0, 0, 0, 0, 0, NIB, 0, 0, 0, 0};
  ASSERT_EQ(CallMethod(server, 198, brush), 0);
  // Without a current path or a mask.
  EXPECT_EQ(CallMethod(server, AUTO_ID_STROKE_CURRENT_PATH, {}), AUTO_ERROR_REFUSED);
  EXPECT_EQ(CallMethod(server, AUTO_ID_STROKE_MASK_OUTLINE, {0}), AUTO_ERROR_REFUSED);
  MaskDisc(doc->record, 24, 24, 10);
  const uint64_t before = Pixels(doc);
  for (const int32_t mode : {-1, 3, 1000})
    EXPECT_EQ(CallMethod(server, AUTO_ID_STROKE_MASK_OUTLINE, {mode}), AUTO_ERROR_REFUSED) << mode;
  EXPECT_EQ(Pixels(doc), before);
  EXPECT_EQ(CallMethod(server, AUTO_ID_STROKE_MASK_OUTLINE, {1}), 0);
  EXPECT_NE(Pixels(doc), before);
  server->GetIDispatch(FALSE)->Release();
}

}  // namespace
}  // namespace cmd_test
