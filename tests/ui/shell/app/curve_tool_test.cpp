// The curve tool on the road: a dragged curve is fitted into a path that waits for editing, a
// plain click strokes it with the paint colour through the nib (a polyline for a 1 x 1 nib) as
// one command that undoes, redoes and plays back from its recorded calls; a click without
// movement makes no path, Esc drops the path, a marquee selects nodes and a small one is a click,
// a node drag moves the path, and a node command of the panel runs once.
#include <initializer_list>
#include <vector>

#include "automation/recording_driver.h"
#include "document/commands/curve_tool_command.h"
#include "document/commands/undo_settings.h"
#include "document/interaction/marquee.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "raster/image.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/curve_tool.h"
#include "tools/tool_state.h"

namespace {

// Drives the curve tool by mouse, keys, tool state and scripted calls, and checks the view, the
// pixels, the undo stack and the recorded history. A drag leaves a fitted path in the EDITING
// phase; a click away from its nodes commits it as a CToolCommand34519 and returns the tool to
// DRAWING. Settings are written to the shared tool state and reach the tool through
// RefreshCurrentTool, so a refresh follows each group of changes. Image rows count from the bottom
// while recorded calls count from the top, so row y is recorded as 99 - y.
const ColorRec kRed = ClrPlain(CLR_RGB, 220, 20, 20, 0);

// Compares the first three components only; the fourth is ignored.
bool Same(const ColorRec& a, const ColorRec& b) {
  return a.comp[0] == b.comp[0] && a.comp[1] == b.comp[1] && a.comp[2] == b.comp[2];
}

class CurveTool : public MaskTools {
 protected:
  // Every test starts with red as the paint colour and a nib of size 1; a test that needs another
  // size calls Settings again.
  void SetUp() override {
    MaskTools::SetUp();
    SelectCurrentColor(1, &kRed);
    Settings(1);
  }
  // A round nib of the size, opaque, in the normal merge mode, painted into the image.
  void Settings(int size) {
    // The curve tool must be current before the refresh at the end, which acts on whichever tool
    // is current.
    Select(TOOL_CURVE);
    ToolState* s = GetToolState();
    ToolStateSetSize(s, size);
    ToolStateSetAttr7101(s, 0);
    ToolStateSetAttr7108(s, 100);
    ToolStateSetAttr7102(s, 0);
    ToolStateSetAttr7122(s, 0);
    ToolStateSetMergeModeId(s, 6350);
    s->nib.spacing = 0;
    s->asObject = 0;
    RefreshCurrentTool();
  }
  // The cast is unchecked, so this holds only while the curve tool is the current one.
  CCurveTool* Curve() { return static_cast<CCurveTool*>(GetCurrentTool()); }
  // A left-button drag through the view points of image pixels.
  void DrawThrough(std::initializer_list<POINT> pixels) {
    // The clock moves on first, which keeps this press apart in time from an earlier click.
    HeadlessClockAdvance(1000);
    bool first = true;
    for (POINT p : pixels) {
      const POINT at = Over(p.x, p.y);
      MoveTo(at.x, at.y);
      // The button goes down once the pointer is at the first point, so the later points arrive as
      // moves with the button held, and the release happens at the last one.
      if (first) Button(1, true);
      first = false;
    }
    Button(1, false);
  }
  // The curve along row 50 from column 10 to 90.
  void DrawRow50() {
    DrawThrough({{10, 50}, {20, 50}, {30, 50}, {40, 50}, {50, 50}, {60, 50}, {70, 50},
                 {80, 50}, {90, 50}});
  }
  int SelectedNodes() {
    const CPathPoints* path = Curve()->m_path;
    int n = 0;
    // Without a path the count is 0. Points that NodeIsEnd rejects are not counted, even when
    // their selected bit is set.
    for (int i = 0; path && i < path->count; ++i)
      n += NodeIsEnd(path->types[i]) && (path->types[i] & NODE_SELECTED);
    return n;
  }
};

TEST_F(CurveTool, ADrawnCurveWaitsForEditingAndAClickStrokesItWithTheNib) {
  struct Case {
    int size, stamp;
    std::vector<int> paintedRows, clearRows;
  };
  // For size 5, rows 46, 47 and 52 to 54 are in neither list, so the exact edge of the round nib
  // is left open.
  const Case cases[] = {
      {1, 0, {50}, {48, 49, 51, 52}},          // a 1 x 1 nib: a polyline one pixel high
      {5, 1, {48, 49, 50, 51}, {44, 45, 55, 56}},  // a round nib stamped along the curve
  };
  const std::vector<uint8_t> before = Pixels();
  for (const Case& c : cases) {
    Settings(c.size);
    EXPECT_EQ(Curve()->m_stamp, c.stamp) << c.size;
    DrawRow50();
    ASSERT_EQ(Curve()->m_phase, CCurveTool::EDITING) << c.size;
    ASSERT_NE(Curve()->m_path, nullptr);
    EXPECT_GE(Curve()->m_path->count, 2);
    EXPECT_EQ(Pixels(), before) << "nothing is painted while the path is edited";
    // Row 10 is 40 rows below the curve, so the click meets no node and commits the path.
    ClickAt({50, 10});
    EXPECT_EQ(Curve()->m_phase, CCurveTool::DRAWING);
    EXPECT_EQ(Curve()->m_path, nullptr);
    EXPECT_FALSE(Captured());
    for (int x : {15, 30, 50, 70, 85}) {
      for (int y : c.paintedRows) EXPECT_TRUE(Same(Pixel(x, y), kRed)) << c.size << ": " << x << "," << y;
      for (int y : c.clearRows) EXPECT_TRUE(Same(Pixel(x, y), kGrey)) << c.size << ": " << x << "," << y;
    }
    // Columns 5 and 96 lie beyond the ends at 10 and 90, by more than half of the largest nib.
    EXPECT_TRUE(Same(Pixel(5, 50), kGrey));
    EXPECT_TRUE(Same(Pixel(96, 50), kGrey));
    ASSERT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34519)));
    const std::vector<uint8_t> painted = Pixels();
    ASSERT_EQ(doc_->Undo(), 1);
    EXPECT_EQ(Pixels(), before) << c.size;
    ASSERT_EQ(doc_->Redo(), 1);
    EXPECT_EQ(Pixels(), painted) << c.size;
    // The second undo returns the image to the pixels in before, which the next case compares
    // with.
    ASSERT_EQ(doc_->Undo(), 1);
  }
}

TEST_F(CurveTool, AnImageNibStampsTheCurve) {
  ToolState* s = GetToolState();
  // The setter returns an image that falls to the caller to free; the new nib image stays with the
  // state.
  ImgFree(ToolStateSetNibImage(s, ImageNewFilled(IMG_MASK8, 3, 3, 255)));
  Settings(3);
  // Settings has just put this attribute back to 0, so the value 2 must be set after it and needs
  // a refresh of its own.
  ToolStateSetAttr7101(s, 2);
  RefreshCurrentTool();
  EXPECT_NE(s->nibMask, nullptr) << "the nib's record for the outline cursor";
  EXPECT_EQ(Curve()->m_stamp, 1);
  DrawRow50();
  ClickAt({50, 10});
  int thick = 0;
  for (int x = 20; x <= 80; x += 10) {
    EXPECT_TRUE(Same(Pixel(x, 50), kRed)) << x;
    // A column adds at most 1, whether row 49, row 51 or both are red. The seven columns 20, 30
    // and so on to 80 therefore give 7 only if each is thicker than one pixel.
    thick += Same(Pixel(x, 49), kRed) || Same(Pixel(x, 51), kRed);
    EXPECT_TRUE(Same(Pixel(x, 45), kGrey)) << x;
  }
  EXPECT_EQ(thick, 7) << "three pixels high";
}

TEST_F(CurveTool, TheFeedbackComesAndGoesWithoutTraces) {
  Settings(5);
  const std::vector<uint32_t> plain = ViewPixels(view_);
  ASSERT_FALSE(plain.empty());
  // Forces a whole new paint of the view. Comparing it with the pixels already there shows that
  // feedback drawn step by step matches what a fresh paint draws.
  auto repainted = [this] {
    view_->Invalidate(FALSE);
    view_->UpdateWindow();
    Pump();
    return ViewPixels(view_);
  };
  DrawRow50();
  const std::vector<uint32_t> marks = ViewPixels(view_);
  EXPECT_NE(marks, plain) << "the path's marks are on the view";
  EXPECT_EQ(repainted(), marks);
  // A node drag shows the stroked curve inverted besides the marks; a marquee comes and goes.
  Drag({90, 50}, {90, 70});
  // This marquee is 25 by 15 pixels, too large to count as a click, so the path stays in editing.
  Drag({5, 80}, {30, 95});
  const std::vector<uint32_t> edited = ViewPixels(view_);
  EXPECT_NE(edited, marks);
  EXPECT_EQ(repainted(), edited);
  GetCurrentTool()->ViewKeyDown(VK_ESCAPE, 1, 0);
  Pump();
  EXPECT_EQ(ViewPixels(view_), plain) << "Esc takes everything off";
}

TEST_F(CurveTool, AsAnObjectTheCurveBecomesANewSelectedObject) {
  Settings(3);
  // Settings clears asObject, so it is set afterwards and refreshed again.
  GetToolState()->asObject = 1;
  ToolStateSetAttr7102(GetToolState(), 50);
  RefreshCurrentTool();
  auto objects = [this] {
    int n = 0;
    for (const ObjectNode* node = Record()->objects; node; node = node->next) ++n;
    return n;
  };
  const int before = objects();
  const std::vector<uint8_t> image = Pixels();
  DrawRow50();
  ClickAt({50, 10});
  EXPECT_EQ(Pixels(), image) << "the base image stays as it was";
  ASSERT_EQ(objects(), before + 1);
  // The new object must be on top of the list, whose head is the base image and must stay
  // unselected.
  const ObjectNode* made = NodeTop(Record()->objects);
  EXPECT_TRUE(made->selected);
  EXPECT_FALSE(Record()->objects->selected);
  ASSERT_EQ(g_marquee.owner, view_);
  EXPECT_TRUE(g_marquee.slots[MARQUEE_OBJECTS].hasOutline) << "the view outlines it at once";
  // The object's rect is what the stroke covers; its mask holds the stroke at half opacity.
  EXPECT_LE(made->rect.x0, 10);
  EXPECT_GE(made->rect.x1, 89);
  EXPECT_LE(made->rect.bottom, 49);
  EXPECT_GE(made->rect.top, 50);
  // In these rects top is the larger row number, so the difference is the height. A nib of size 3
  // along row 50 has to stay below 6 rows.
  EXPECT_LT(made->rect.top - made->rect.bottom, 6);
  ColorRec c = {};
  // The object's bitmap and mask start at the rect's corner, so image pixel (50, 50) is read
  // relative to x0 and bottom.
  ImgGetPixel(&c, made->bitmap, 50 - made->rect.x0, 50 - made->rect.bottom);
  EXPECT_TRUE(Same(c, kRed));
  ImgGetPixel(&c, made->nodeMask, 50 - made->rect.x0, 50 - made->rect.bottom);
  // The integer division gives 12750 / 100 = 127.
  EXPECT_EQ(c.comp[0], 50 * 255 / 100);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(objects(), before);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(objects(), before + 1);
}

TEST_F(CurveTool, ANewCurveKeepsTheUndoHistory) {
  // The depth must hold both curves for two undos to succeed; the default is put back at the end
  // because the setting outlives the document's use here.
  SetUndoDepth(8);
  const std::vector<uint8_t> before = Pixels();
  DrawRow50();
  ClickAt({50, 10});
  const std::vector<uint8_t> first = Pixels();
  DrawThrough({{50, 10}, {50, 30}, {50, 50}, {50, 70}, {50, 90}});
  // The second curve runs up column 50 and has an end at (50, 10), so the committing click moves
  // to (10, 90), away from its nodes.
  ClickAt({10, 90});
  ASSERT_NE(Pixels(), first);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), first);
  EXPECT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
  SetUndoDepth(UNDO_DEFAULT_DEPTH);
}

TEST_F(CurveTool, AClickWithoutMovementAndEscapeLeaveTheImageAlone) {
  const std::vector<uint8_t> before = Pixels();
  // The pointer is only compared at the end: the same top command means that nothing was pushed in
  // between.
  CCommand* top = doc_->GetUndoTop();
  // One point makes no path: the tool draws on.
  ClickAt({40, 40});
  EXPECT_EQ(Curve()->m_phase, CCurveTool::DRAWING);
  EXPECT_EQ(Curve()->m_path, nullptr);
  EXPECT_EQ(Curve()->m_track, nullptr);
  // Esc while editing drops the path; the next click is a click of the drawing phase again.
  DrawRow50();
  ASSERT_EQ(Curve()->m_phase, CCurveTool::EDITING);
  GetCurrentTool()->ViewKeyDown(VK_ESCAPE, 1, 0);
  Pump();
  EXPECT_EQ(Curve()->m_phase, CCurveTool::DRAWING);
  EXPECT_EQ(Curve()->m_path, nullptr);
  // Had Esc left the tool in editing, this click would commit the path and paint.
  ClickAt({50, 10});
  // Esc while drawing drops the track.
  const POINT a = Over(10, 30), b = Over(60, 30);
  HeadlessClockAdvance(1000);
  MoveTo(a.x, a.y);
  Button(1, true);
  MoveTo(b.x, b.y);
  GetCurrentTool()->ViewKeyDown(VK_ESCAPE, 1, 0);
  // Esc gives up the capture while the button is still down. The release that follows must then
  // make no path.
  EXPECT_FALSE(Captured());
  Button(1, false);
  EXPECT_EQ(Curve()->m_path, nullptr);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(doc_->GetUndoTop(), top);
}

TEST_F(CurveTool, AMarqueeSelectsNodesAndASmallOneIsAClick) {
  const std::vector<uint8_t> before = Pixels();
  DrawRow50();
  ASSERT_EQ(SelectedNodes(), 0);
  // The drag starts away from the nodes at (5, 40), so it opens a marquee instead of moving a
  // node, and it encloses the whole curve.
  Drag({5, 40}, {95, 60});
  EXPECT_EQ(Curve()->m_phase, CCurveTool::EDITING) << "a marquee does not commit";
  EXPECT_GT(SelectedNodes(), 0);
  EXPECT_EQ(Pixels(), before);
  // Five device pixels each way still count as a click, which commits.
  Drag({50, 10}, {55, 15});
  EXPECT_EQ(Curve()->m_phase, CCurveTool::DRAWING);
  // Red on row 50 shows that the small drag stroked the path, not just dropped it.
  EXPECT_TRUE(Same(Pixel(50, 50), kRed));
}

TEST_F(CurveTool, DraggingTheEndNodeMovesTheCurve) {
  Settings(3);
  DrawRow50();
  const CPathPoints* path = Curve()->m_path;
  ASSERT_NE(path, nullptr);
  const GeoPoint end = path->points[path->count - 1];
  // The drag below starts at exactly (90, 50), so the fitted path must end there for the tool to
  // take hold of the node.
  ASSERT_EQ(end.x, 90);
  ASSERT_EQ(end.y, 50);
  Drag({90, 50}, {90, 80});
  ASSERT_EQ(Curve()->m_phase, CCurveTool::EDITING) << "a node drag does not commit";
  // The path is read from the tool again, since the earlier pointer need not be valid after the
  // drag.
  const GeoPoint moved = Curve()->m_path->points[Curve()->m_path->count - 1];
  EXPECT_EQ(moved.x, 90);
  EXPECT_EQ(moved.y, 80);
  ClickAt({50, 10});
  const auto* command = static_cast<CToolCommand34519*>(doc_->GetUndoTop());
  ASSERT_TRUE(command->IsKindOf(RUNTIME_CLASS(CToolCommand34519)));
  // The command carries the edited curve, with its end on row 80 and not on the row first drawn.
  EXPECT_EQ(command->curve->points[command->curve->count - 1].y, 80);
  EXPECT_TRUE(Same(Pixel(92, 50), kGrey));
  EXPECT_TRUE(Same(Pixel(10, 50), kRed) || Same(Pixel(9, 49), kRed));
}

TEST_F(CurveTool, ANodeCommandOfThePanelRunsOnce) {
  // A wavy curve, so that there are nodes to reduce.
  DrawThrough({{10, 50}, {20, 60}, {30, 50}, {40, 40}, {50, 50}, {60, 60}, {70, 50}, {80, 40},
               {90, 50}});
  // The marquee selects the nodes first, as the commands below work on the selection.
  Drag({5, 30}, {95, 70});
  ASSERT_GT(SelectedNodes(), 0);
  struct Case {
    int command;
    bool fewerNodes;
  };
  // The cases run on one path in turn, so 358 reduces the nodes that 361 and 362 left.
  for (const Case& c : {Case{361, false}, Case{362, false}, Case{358, true}}) {
    const int count = Curve()->m_path->count;
    // The panel's command travels in the tool state. The refresh runs it and sets the field back
    // to none, which is why a second refresh changes nothing.
    GetToolState()->nodeCommand = c.command;
    RefreshCurrentTool();
    Pump();
    ASSERT_NE(Curve()->m_path, nullptr) << c.command;
    const int after = Curve()->m_path->count;
    if (c.fewerNodes) { EXPECT_LT(after, count) << c.command; }
    EXPECT_EQ(GetToolState()->nodeCommand, CURVE_NODE_COMMAND_NONE) << c.command;
    if (c.command == 362) {
      for (int i = 0; i < after; ++i)
        EXPECT_NE(NodeRole(Curve()->m_path->types[i]), NODE_CURVE) << "the selection's curves are lines";
    }
    RefreshCurrentTool();
    EXPECT_EQ(Curve()->m_path->count, after) << c.command << ": a later refresh repeats nothing";
  }
}

TEST_F(CurveTool, TheRecordedCallsPlayBackToTheSamePixels) {
  const std::vector<uint8_t> before = Pixels();
  Settings(4);
  // The script is taken from this index on, so earlier history entries are not played.
  const INT_PTR first = doc_->history->GetCount();
  DrawThrough({{10, 20}, {30, 40}, {50, 50}, {70, 40}, {90, 20}});
  ClickAt({50, 90});
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_NE(painted, before);
  const auto* command = static_cast<CToolCommand34519*>(doc_->GetUndoTop());
  ASSERT_TRUE(command->IsKindOf(RUNTIME_CLASS(CToolCommand34519)));
  const CPathPoints& curve = *command->curve;
  // The settings (the spacing last), then the paint colour, the curve's start, a call a node
  // (y from the top) and the end.
  const CHistoryEntry* entry = doc_->history->EntryAt(doc_->history->GetCount() - 1);
  EXPECT_EQ(RecordedCall(entry),
            (std::vector<int32_t>{AUTO_ID_CURVE_SETTINGS, 4, 100, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_NE(entry->SubList(), nullptr);
  std::vector<std::vector<int32_t>> calls;
  for (POSITION at = entry->SubList()->GetHeadPosition(); at;)
    calls.push_back(RecordedCall(entry->SubList()->GetNext(at)));
  // The three extra calls are the colour, the begin and the end: a curve of 5 points gives 8
  // calls.
  ASSERT_EQ(calls.size(), size_t(curve.count) + 3);
  EXPECT_EQ(calls[0][0], 62);
  EXPECT_EQ(calls[1], (std::vector<int32_t>{AUTO_ID_CURVE_BEGIN, curve.count, 0}));
  for (int i = 0; i < curve.count; ++i) {
    const uint8_t t = curve.types[i];
    // The type byte is split into bit 3, bits 4 and 5, and bits 6 and 7. A point on row 20 is
    // recorded with y 79.
    EXPECT_EQ(calls[2 + i], (std::vector<int32_t>{AUTO_ID_CURVE_NODE, curve.points[i].x,
                                                  99 - curve.points[i].y, (t >> 3) & 1,
                                                  (t >> 4) & 3, t >> 6}))
        << i;
  }
  EXPECT_EQ(calls.back(), (std::vector<int32_t>{AUTO_ID_CURVE_END}));
  const auto script = Script(first);
  // The undo comes before the playback, so that equal pixels can only come from the script.
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_EQ(Pixels(), before);
  // Other settings in the tool state: the script's own are played.
  ToolStateSetSize(GetToolState(), 11);
  PlayBack(*script);
  EXPECT_EQ(Pixels(), painted);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(CurveTool, ANodeTypeIsRecordedByItsBitGroups) {
  const GeoPoint points[] = {{10, 10}, {60, 10}};
  // 0x38 is 00111000 in binary: bit 3 gives 1, bits 4 and 5 give 3, and the top two bits give 0.
  // NODE_LINE is recorded as 0, 0, 1, and row 10 becomes 89.
  const uint8_t types[] = {0x38, NODE_LINE};
  const CPathPoints path(2, points, types);
  auto* command = new CToolCommand34519(doc_, GetCurrentTool(), path);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  const CHistoryEntry* entry = doc_->history->EntryAt(doc_->history->GetCount() - 1);
  ASSERT_NE(entry->SubList(), nullptr);
  std::vector<std::vector<int32_t>> nodes;
  for (POSITION at = entry->SubList()->GetHeadPosition(); at;) {
    std::vector<int32_t> call = RecordedCall(entry->SubList()->GetNext(at));
    if (call[0] == AUTO_ID_CURVE_NODE) nodes.push_back(call);
  }
  EXPECT_EQ(nodes, (std::vector<std::vector<int32_t>>{{AUTO_ID_CURVE_NODE, 10, 89, 1, 3, 0},
                                                      {AUTO_ID_CURVE_NODE, 60, 89, 0, 0, 1}}));
  // Column 30 lies on the straight line between the two points, so the hand-made path was also
  // stroked.
  EXPECT_TRUE(Same(Pixel(30, 10), kRed));
}

TEST_F(CurveTool, AScriptCurveHoldsTheNodesItAnnounces) {
  using Calls = std::vector<std::vector<int32_t>>;
  const std::vector<int32_t> begin2 = {AUTO_ID_CURVE_BEGIN, 2, 0}, end = {AUTO_ID_CURVE_END};
  const std::vector<int32_t> a = {AUTO_ID_CURVE_NODE, 10, 30, 0, 0, 0};
  const std::vector<int32_t> b = {AUTO_ID_CURVE_NODE, 60, 30, 0, 0, 1};
  struct Case {
    const char* what;
    Calls calls;
    // The id of the call at which the replay must stop.
    DISPID failing;  // 0: the curve is painted
  };
  // Only the last case paints. The failing ones are compared with the pixels taken before the
  // loop, so a case that paints must not come ahead of them.
  const Case cases[] = {
      {"a node without a curve", {a}, AUTO_ID_CURVE_NODE},
      {"an end without a curve", {end}, AUTO_ID_CURVE_END},
      {"a negative count", {{AUTO_ID_CURVE_BEGIN, -1, 0}}, AUTO_ID_CURVE_BEGIN},
      {"more nodes than announced", {{AUTO_ID_CURVE_BEGIN, 1, 0}, a, b}, AUTO_ID_CURVE_NODE},
      {"fewer nodes than announced", {{AUTO_ID_CURVE_BEGIN, 3, 0}, a, b, end}, AUTO_ID_CURVE_END},
      {"the nodes announced", {begin2, a, b, end}, 0},
  };
  const std::vector<uint8_t> before = Pixels();
  for (const Case& c : cases) {
    const INT_PTR first = doc_->history->GetCount();
    for (const std::vector<int32_t>& call : c.calls) {
      // The first number is the method's id and the rest are its arguments.
      const std::vector<int32_t> v(call.begin() + 1, call.end());
      // AutoInvoke takes a variable argument list, so the type string must match the number of
      // values: none for the end, two for the begin, five for a node.
      switch (v.size()) {
        case 0:
          AutoInvoke(&doc_->recorder, call[0], DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
          break;
        case 2:
          AutoInvoke(&doc_->recorder, call[0], DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4,
                     v[0], v[1]);
          break;
        default:
          AutoInvoke(&doc_->recorder, call[0], DISPATCH_METHOD, VT_EMPTY, nullptr,
                     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, v[0], v[1], v[2], v[3], v[4]);
      }
    }
    // The calls made above are now history entries, and the script holds just those of this case.
    const auto script = Script(first);
    ReplayFailure failure;
    const bool played = Replay(*script, &failure);
    EXPECT_EQ(played, c.failing == 0) << c.what;
    if (c.failing) {
      EXPECT_EQ(failure.id, c.failing) << c.what;
      EXPECT_EQ(Pixels(), before) << c.what;
    } else {
      // Row 30 from the top is image row 69.
      EXPECT_TRUE(Same(Pixel(30, 69), kRed)) << c.what;
    }
  }
}

}  // namespace
