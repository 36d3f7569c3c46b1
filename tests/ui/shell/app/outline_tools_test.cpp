// The outline mask tools on the road: the polygon filled by clicks and a double click, the lasso
// keeping the pixels like its first vertex, the edge trace between anchors, what each records
// and replays, and the outlines that fill nothing.
#include <vector>

#include "automation/dispatch_ids.h"
#include "document/composite.h"
#include "document/image_like.h"
#include "document/doc_mask.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/commands/stroke_command.h"
#include "document/commands/undo_settings.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/backend/keys.h"
#include "raster/painting/paint_rect.h"
#include "tests/raster/rect_print.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/mask_polygon_tool.h"
#include "tools/mask_trace_tool.h"
#include "ui/shell/message_boxes.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kBlack = ClrPlain(CLR_RGB, 0, 0, 0, 0);

std::vector<std::string> g_warnings;
LRESULT NoteWarning(LPCSTR text) {
  g_warnings.emplace_back(text);
  return 0;
}

class OutlineTools : public MaskTools {
 protected:
  void Paint(const RectL& rect, const ColorRec& colour) {
    DrawContext* ctx = CtxCreate();
    ImgPaintRect(ctx, Record()->objects->bitmap, &rect, &colour);
    CtxFree(ctx);
    DocAddDirtyRect(Record(), nullptr);
  }
  void Outline(std::initializer_list<POINT> vertices) {
    for (const POINT& p : vertices) ClickAt(p);
    Close();
  }
  // Whether the history holds a call of the id since the last stroke began.
  bool Recorded(DISPID id) const {
    const auto& list = doc_->history->GetList();
    for (POSITION at = list.GetHeadPosition(); at;) {
      const CRecordedCommand* entry = list.GetNext(at);
      if (entry->DispatchId() == id) return true;
    }
    return false;
  }
};

TEST_F(OutlineTools, APolygonFillsItsOutlineRecordsItAndReplaysTheSameMask) {
  Select(34504);
  Outline({{20, 20}, {60, 20}, {60, 60}, {20, 60}});
  EXPECT_EQ(MaskAt(40, 40), 255);
  EXPECT_EQ(MaskAt(10, 10), 0);
  EXPECT_EQ(MaskAt(70, 40), 0);
  const int painted = MaskCount();
  EXPECT_GE(painted, 39 * 39);
  EXPECT_LE(painted, 41 * 41);
  CCommand* top = doc_->GetUndoTop();
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  EXPECT_EQ(static_cast<CStrokeCommand*>(top)->points.size(), 4u);
  EXPECT_EQ(LastCall(doc_), (std::vector<int32_t>{190, 0, 0, 1}));
  // One undo takes the mask back; the script plays the same pixels.
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Record()->mask, nullptr);
  ASSERT_GT(top->Replay(), 0);
  EXPECT_EQ(MaskCount(), painted);
}

// A smooth edge reaches past the points: the mask's bounds take it in, and one undo clears it
// with the rest.
TEST_F(OutlineTools, ASmoothPolygonStaysWithinTheMasksBoundsAndUndoesWhole) {
  Select(34502);
  Drag({80, 80}, {95, 95});
  const std::vector<int> before = Levels();
  Mode(33276);
  Select(34504);
  ToolStateSetAntiAlias(GetToolState(), 1);
  RefreshCurrentTool();
  Outline({{30, 30}, {70, 30}, {30, 70}});
  const RectL& b = Record()->maskBounds;
  int outside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      outside += MaskAt(x, y) > 0 && (x < b.x0 || x > b.x1 || y < b.bottom || y > b.top);
  EXPECT_EQ(outside, 0);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Levels(), before);
}

TEST_F(OutlineTools, TooFewPointsOrATinyBoxFillNothingAndDropTheMaskInReplaceMode) {
  Select(34504);
  Outline({{20, 20}, {60, 20}, {60, 60}});
  ASSERT_GT(MaskCount(), 0);
  const int painted = MaskCount();
  // Two points in the adding mode change nothing; a box of 3 x 3 pixels neither.
  Mode(33276);
  Outline({{70, 70}, {90, 90}});
  EXPECT_EQ(MaskCount(), painted);
  Outline({{70, 70}, {72, 70}, {72, 72}});
  EXPECT_EQ(MaskCount(), painted);
  // In replace mode they drop the selection.
  Mode(33275);
  Outline({{70, 70}, {90, 90}});
  EXPECT_EQ(Record()->mask, nullptr);
}

TEST_F(OutlineTools, DeleteDropsTheLastPointButNeverTheFirst) {
  Select(34504);
  auto* tool = static_cast<CMaskPolygonTool*>(GetCurrentTool());
  ClickAt({20, 20});
  ClickAt({60, 20});
  ClickAt({60, 60});
  ClickAt({90, 90});
  ASSERT_EQ(tool->m_points.size(), 4u);
  Key(VK_DELETE, true);
  Key(VK_DELETE, false);
  ASSERT_EQ(tool->m_points.size(), 3u);
  EXPECT_EQ(tool->m_points.back().x, 60);
  Close();
  EXPECT_EQ(MaskAt(80, 80), 0) << "the dropped point is no corner";
  EXPECT_GT(MaskAt(55, 30), 0);
  // With no outline under way Delete is the view's: the selection is cleared to the paper.
  ColorRec before = {}, after = {};
  ImgGetPixel(&before, Record()->objects->bitmap, 55, 30);
  Key(VK_DELETE, true);
  Key(VK_DELETE, false);
  ImgGetPixel(&after, Record()->objects->bitmap, 55, 30);
  EXPECT_NE(std::vector<int>(after.comp, after.comp + 3), std::vector<int>(before.comp, before.comp + 3));
  ClickAt({80, 80});
  Key(VK_DELETE, true);
  Key(VK_DELETE, false);
  EXPECT_EQ(tool->m_points.size(), 1u);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(tool->m_listOpen, 0);
}

TEST_F(OutlineTools, AnOutlineMergesTheFloatingObjectAndOneUndoGivesBothBack) {
  Select(34502);
  Drag({10, 60}, {29, 79});
  GetCurrentTool()->OnAltRight();
  ASSERT_NE(Record()->floating, nullptr);
  const RectL floated = Record()->floating->rect;
  Select(34504);
  Outline({{50, 10}, {80, 10}, {80, 40}});
  EXPECT_EQ(Record()->floating, nullptr) << "merged";
  EXPECT_GT(MaskAt(75, 15), 0);
  CCommand* top = doc_->GetUndoTop();
  ASSERT_TRUE(top->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  EXPECT_NE(top->mergeUndo, nullptr);
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_NE(Record()->floating, nullptr);
  EXPECT_EQ(Record()->floating->rect.x0, floated.x0);
  EXPECT_EQ(MaskAt(75, 15), 0) << "the old mask is back";
  // Redo does the mask change again.
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_GT(MaskAt(75, 15), 0);
}

// An outline that fills nothing after the merge takes the merge back; one that fills the mask but
// makes no entry of its own (a replay's) leaves the merge an entry of its own. Either way undo
// gives the floating object back, and then the picture before the float.
class DeepOutlineTools : public OutlineTools {
 protected:
  void SetUp() override {
    OutlineTools::SetUp();
    SetUndoDepth(8);
  }
  void TearDown() override {
    SetUndoDepth(UNDO_DEFAULT_DEPTH);
    OutlineTools::TearDown();
  }
};

TEST_F(DeepOutlineTools, AnOutlineWithoutAnEntryLeavesTheMergeUndoable) {
  // Each case over a square of its own, half white, so that the merge of the nudged copy shows.
  for (const int32_t x : {10, 60}) Paint({x, 79, x + 9, 60}, kWhite);
  for (const bool fills : {false, true}) {
    const int32_t x = fills ? 60 : 10;
    Select(34502);
    Drag({x, 60}, {x + 19, 79});
    const std::vector<uint8_t> unfloated = Pixels();
    GetCurrentTool()->OnAltRight();
    ASSERT_NE(Record()->floating, nullptr);
    const RectL floated = Record()->floating->rect;
    const std::vector<uint8_t> image = Pixels();
    const std::vector<int> levels = Levels();
    CCommand* floatEntry = doc_->GetUndoTop();
    Mode(33276);
    Select(34504);
    Tool()->SetRecording(!fills);
    if (fills)
      Outline({{50, 10}, {80, 10}, {80, 40}});
    else
      Outline({{70, 70}, {72, 70}, {72, 72}});  // too small to fill
    Tool()->SetRecording(1);
    if (fills) {
      EXPECT_EQ(Record()->floating, nullptr) << "merged";
      EXPECT_GT(MaskAt(75, 15), 0);
      EXPECT_NE(Pixels(), image);
      CCommand* top = doc_->GetUndoTop();
      ASSERT_NE(top, floatEntry);
      ASSERT_NE(top->undoRecord, nullptr);
      ASSERT_EQ(doc_->Undo(), 1);
    } else {
      EXPECT_EQ(doc_->GetUndoTop(), floatEntry);
    }
    ASSERT_NE(Record()->floating, nullptr) << fills;
    EXPECT_EQ(Record()->floating->rect, floated) << fills;
    EXPECT_EQ(Pixels(), image) << fills;
    if (!fills) { EXPECT_EQ(Levels(), levels); }
    ASSERT_EQ(doc_->Undo(), 1) << fills;
    EXPECT_EQ(Record()->floating, nullptr) << fills;
    EXPECT_EQ(Pixels(), unfloated) << fills;
    Mode(33275);
  }
}

class Lasso : public OutlineTools {
 protected:
  void SetUp() override {
    OutlineTools::SetUp();
    // A white square over 40..59 on the grey.
    Paint({40, 59, 59, 40}, kWhite);
    Select(34505);
    ToolState* state = GetToolState();
    ToolStateSetToleranceMode(state, 0);
    ToolStateSetTolerance(state, 10);
    ToolStateSetAntiAlias(state, 0);
    RefreshCurrentTool();
  }
};

TEST_F(Lasso, KeepsThePixelsLikeTheFirstVertexInsideTheOutline) {
  for (int antiAlias : {0, 1}) {
    ToolStateSetAntiAlias(GetToolState(), antiAlias);
    RefreshCurrentTool();
    Outline({{45, 45}, {75, 45}, {75, 75}, {45, 75}});
    EXPECT_EQ(MaskAt(50, 50), 255) << antiAlias;
    EXPECT_EQ(MaskAt(58, 58), 255) << antiAlias;
    EXPECT_EQ(MaskAt(65, 65), 0) << "grey inside the outline, " << antiAlias;
    EXPECT_EQ(MaskAt(42, 42), 0) << "white outside the outline, " << antiAlias;
    EXPECT_TRUE(Recorded(191));
    ASSERT_EQ(doc_->Undo(), 1);
  }
}

TEST_F(Lasso, StartedOutsideTheImageFillsThePlainOutline) {
  const POINT outside = Over(101, 50);
  ASSERT_LT(outside.x, Client().right) << "the view shows space beside the image";
  Outline({{101, 50}, {50, 20}, {50, 80}});
  EXPECT_EQ(MaskAt(60, 50), 255) << "white and grey alike";
  EXPECT_EQ(MaskAt(80, 50), 255);
  EXPECT_EQ(MaskAt(55, 50), 255);
  EXPECT_EQ(MaskAt(45, 50), 0);
}

TEST_F(Lasso, AnEmptyRegionWarnsAndLeavesTheMask) {
  Select(34502);
  Drag({10, 10}, {19, 19});
  ASSERT_EQ(MaskCount(), 100);
  // Objects edited whole, the active one over 60..89: nothing grows from a point beside it.
  doc_->objectModeFlags = DOC_OBJECTS_WHOLE;
  Record()->objects->editable = 0;
  ImageHeader* image = ImageNewFilled(IMG_RGB24, 30, 30, 200);
  ObjectNode* node = NodeCreate(image);
  node->rect = node->box = {60, 89, 89, 60};
  node->editable = node->visible = 1;
  node->nodeMask = ImageNewFilled(IMG_MASK8, 30, 30, 255);
  DocAppendObject(Record(), node);
  DocAttachMask(Record(), node);
  Select(34505);
  g_warnings.clear();
  ShellSetServices(nullptr, NoteWarning);
  Outline({{40, 40}, {70, 40}, {70, 70}, {40, 70}});
  ShellSetServices(nullptr, FrameWarningToFrame);
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0], ResLoadString(2001));
  EXPECT_EQ(MaskCount(), 100) << "the selection stays";
  EXPECT_EQ(MaskAt(15, 15), 255);
}

class Trace : public OutlineTools {
 protected:
  void SetUp() override {
    OutlineTools::SetUp();
    // A black square over 30..69 on white: its border is the edge to follow.
    Paint({0, 99, 99, 0}, kWhite);
    Paint({30, 69, 69, 30}, kBlack);
    Select(34534);
    tool_ = static_cast<CMaskTraceTool*>(GetCurrentTool());
    ASSERT_NE(tool_->m_edgeMap, nullptr);
  }
  void PointTo(POINT p) {
    const POINT a = Over(p.x, p.y);
    MoveTo(a.x, a.y);
  }
  CMaskTraceTool* tool_ = nullptr;
};

TEST_F(Trace, ThePathFollowsTheEdgeAndRetracesOnlyAfterTwoPixels) {
  ClickAt({30, 30});
  PointTo({69, 31});
  ASSERT_GT(tool_->m_points.size(), 30u);
  EXPECT_EQ(tool_->m_points.back().x, 69);
  EXPECT_EQ(tool_->m_tracedSinceAnchor, 1);
  const std::vector<POINT> traced = tool_->m_points;
  PointTo({70, 32});
  EXPECT_EQ(tool_->m_points.size(), traced.size()) << "one pixel on: no new trace";
  EXPECT_EQ(tool_->m_lastTraced.x, 69);
  PointTo({71, 31});
  EXPECT_EQ(tool_->m_lastTraced.x, 71);
  // Delete with the one anchor keeps everything.
  Key(VK_DELETE, true);
  Key(VK_DELETE, false);
  EXPECT_EQ(tool_->m_anchors.size(), 1u);
  // Around the square and closed: its area becomes the mask.
  ClickAt({69, 30});
  PointTo({69, 69});
  ClickAt({69, 69});
  PointTo({30, 69});
  ClickAt({30, 69});
  Key(VK_DELETE, true);
  Key(VK_DELETE, false);
  EXPECT_EQ(tool_->m_anchors.size(), 3u) << "Delete drops the last anchor";
  PointTo({30, 69});
  ClickAt({30, 69});
  Close();
  EXPECT_EQ(MaskAt(50, 50), 255);
  EXPECT_EQ(MaskAt(20, 50), 0);
  EXPECT_EQ(MaskAt(80, 50), 0);
  EXPECT_GE(MaskCount(), 38 * 38);
  EXPECT_LE(MaskCount(), 41 * 41);
  EXPECT_TRUE(Recorded(334));
}

TEST_F(Trace, ALongTraceStaysInItsBuffers) {
  Paint({0, 99, 99, 0}, kWhite);
  tool_->RebuildEdgeMap();
  ClickAt({5, 50});
  // Back and forth until the outline holds more points than the tool reserves room for.
  for (int i = 0; tool_->m_points.size() < 30000; ++i) {
    const POINT to = i % 2 ? POINT{5, 50} : POINT{94, 50};
    PointTo(to);
    ClickAt(to);
  }
  EXPECT_GT(tool_->m_anchors.size(), size_t(TRACE_ANCHORS_RESERVED));
  Close();
  EXPECT_TRUE(tool_->m_points.empty());
}

}  // namespace
