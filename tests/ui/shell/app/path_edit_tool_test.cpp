// The path edit tool on the road: paths drawn by clicks and drags into the current collection,
// nodes selected, dragged (onto the grid when the view snaps to it), nudged and marquee-selected,
// the bar's actions handed through the record's path mode, the page's mask buttons asking their
// values in the path dialog, and what the commands undo, redo and record.
#include "tools/path_edit_tool.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "document/commands/undo_settings.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/commands/object_ids.h"
#include "document/object_node.h"
#include "document/paths/path_collection.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/gdi/surface.h"
#include "raster/painting/paint_rect.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/dialog_keys.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/constraints.h"
#include "tools/settings/pages/path_edit_page.h"
#include "tools/settings/tool_panel.h"
#include "ui/controls/rollup_access.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"

namespace {

// The collection's paths, each as its entries "type:x,y" in brackets, the type bits in `bits`
// alone; "none" without one.
std::string PathsText(const CPathCollection* c, uint8_t bits = 0xff) {
  if (!c) return "none";
  std::string out;
  char entry[40];
  for (const CPathPoints* p = c->paths; p; p = p->next) {
    out += "[";
    for (int i = 0; i < p->count; ++i) {
      std::snprintf(entry, sizeof entry, "%s%02x:%d,%d", i ? " " : "", p->types[i] & bits,
                    int(p->points[i].x), int(p->points[i].y));
      out += entry;
    }
    out += "]";
  }
  return out;
}

// The end nodes of the first path that are selected, as indices "1 3".
std::string Selected(const CPathCollection* c) {
  std::string out;
  const CPathPoints* p = c ? c->paths : nullptr;
  for (int i = 0; p && i < p->count; ++i) {
    if (NodeIsEnd(p->types[i]) && (p->types[i] & NODE_SELECTED))
      out += (out.empty() ? "" : " ") + std::to_string(i);
  }
  return out;
}

class PathTool : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    SetUndoDepth(8);
    Select(34508);
    ASSERT_TRUE(GetCurrentTool()->IsKindOf(RUNTIME_CLASS(CPathEditTool)));
  }
  void TearDown() override {
    SetUndoDepth(UNDO_DEFAULT_DEPTH);
    MaskTools::TearDown();
  }
  CPathCollection* Paths() const { return Record()->currentPaths; }
  const CPathPoints* First() const { return Paths() ? Paths()->paths : nullptr; }
  // The bar hands the tool a mode or an action.
  void SetMode(int mode) {
    Record()->pathDisplayMode = mode;
    GetCurrentTool()->OnRefresh(GetToolState());
    Pump();
  }
  void Triangle() {
    for (POINT p : {POINT{20, 20}, POINT{60, 20}, POINT{40, 60}, POINT{21, 21}}) Click(p);
  }
  void ShiftClick(POINT at) {
    Key(VK_SHIFT, true);
    Click(at);
    Key(VK_SHIFT, false);
  }
  // The view after a full repaint.
  std::vector<uint32_t> Repainted() {
    view_->Invalidate(FALSE);
    view_->UpdateWindow();
    Pump();
    return ViewPixels(view_);
  }
  int UndoAll() {
    int steps = 0;
    while (doc_->Undo() == 1) ++steps;
    return steps;
  }
};

const char* const kTriangle = "[][0c:20,20 44:60,20 44:40,60 48:20,20]";

TEST_F(PathTool, AClickedTriangleClosesIntoANewPathAndUndoesNodeByNode) {
  EXPECT_EQ(Record()->pathDisplayMode, PATH_TOOL_DRAW) << "a record starts drawing";
  ASSERT_NE(Paths(), nullptr) << "the tool made the collection";
  Triangle();
  const std::string drawn = PathsText(Paths());
  EXPECT_EQ(drawn, kTriangle) << "closed onto the first node; drawing goes on in a new path";
  EXPECT_EQ(Paths()->FirstUsedPath(), First());
  // Three nodes and the closing click: one step each, back to the empty path.
  EXPECT_EQ(UndoAll(), 4);
  EXPECT_EQ(PathsText(Paths()), "[]");
  int redone = 0;
  while (doc_->Redo() == 1) ++redone;
  EXPECT_EQ(redone, 4);
  EXPECT_EQ(PathsText(Paths()), drawn);
}

TEST_F(PathTool, TheMarksDrawnAsTheNodesComeMatchAFreshPaint) {
  const std::vector<uint32_t> plain = ViewPixels(view_);
  ASSERT_FALSE(plain.empty());
  for (POINT p : {POINT{20, 20}, POINT{60, 20}, POINT{40, 60}}) Click(p);
  Drag({80, 40}, {80, 60});
  // The end of the curve pulled out: its half-made segment goes as the placed one comes.
  Click({90, 85});
  const std::vector<uint32_t> drawn = ViewPixels(view_);
  EXPECT_NE(drawn, plain) << "the path is on the view";
  EXPECT_EQ(Repainted(), drawn) << "every mark drawn once, none left behind";
  // The same after the node edits.
  SetMode(PATH_TOOL_NODES);
  Click({60, 20});
  ShiftClick({40, 60});
  Drag({60, 20}, {66, 30});
  Drag({5, 5}, {45, 45});
  const std::vector<uint32_t> edited = ViewPixels(view_);
  EXPECT_EQ(Repainted(), edited);
}

TEST_F(PathTool, ThePathLeavesTheViewWithTheToolAndComesBackWithIt) {
  const std::vector<uint32_t> plain = ViewPixels(view_);
  ASSERT_FALSE(plain.empty());
  Click({20, 20});
  Drag({60, 20}, {60, 40});
  Click({80, 70});
  const std::vector<uint32_t> drawn = ViewPixels(view_);
  ASSERT_NE(drawn, plain);
  Select(34521);
  EXPECT_EQ(ViewPixels(view_), plain) << "segments, node marks and handles go with the tool";
  EXPECT_EQ(Repainted(), plain);
  Select(34508);
  EXPECT_EQ(ViewPixels(view_), drawn) << "the paths are on the view again, as drawn";
  EXPECT_EQ(Repainted(), drawn);
}

// The prompt the tool shows over the view goes with it when another tool is chosen, whether or
// not the change repaints the view (its paths leave it).
TEST_F(PathTool, ItsPromptGoesWithTheTool) {
  const std::string prompt = ResLoadString(462);
  for (const bool drawn : {false, true}) {
    SCOPED_TRACE(drawn);
    Select(34508);
    if (drawn) Click({20, 20}), Click({60, 40});
    const POINT at = Over(30, 30);
    MoveTo(at.x, at.y);
    ASSERT_NE(std::string(GetStatusText()).find(prompt), std::string::npos) << GetStatusText();
    Select(34502);
    EXPECT_STREQ(GetStatusText(), "");
  }
}

TEST_F(PathTool, TheRecordedPathReplaysToTheSameCollection) {
  Triangle();
  // A script keeps the nodes' places, roles, kinds and closed bits; not the marks.
  constexpr uint8_t KEPT = uint8_t(~(NODE_MARKED | NODE_SELECTED));
  const std::string drawn = PathsText(Paths(), KEPT);
  const INT_PTR calls = doc_->history->GetCount();
  ASSERT_GT(calls, 0);
  EXPECT_EQ(RecordedCall(doc_->history->EntryAt(calls - 1)).front(), 286)
      << "the whole path is recorded";
  // Played from a copy of the call, the path takes the collection's place.
  CCommandHistory script(AutoMethodTypeInfo(), "paths");
  script.GetList().AddTail(new CHistoryEntry(*doc_->history->EntryAt(calls - 1)));
  const CPathCollection* before = Paths();
  PlayBack(script);
  EXPECT_NE(Paths(), before);
  // The played path stands alone, without the empty path drawing went on in.
  EXPECT_EQ("[]" + PathsText(Paths(), KEPT), drawn);
}

TEST_F(PathTool, APressAndDragPullsOutACurveNodesHandles) {
  Click({20, 20});
  // Under five pixels the press stays a line node.
  Drag({60, 20}, {62, 22});
  EXPECT_EQ(PathsText(Paths()), "[04:20,20 45:60,20]");
  ASSERT_EQ(doc_->Undo(), 1);
  Drag({60, 20}, {60, 40});
  // The node's segment became a curve; its next handle follows the pointer and the one before
  // mirrors it.
  const CPathPoints* p = First();
  ASSERT_NE(p, nullptr);
  ASSERT_GE(p->count, 6) << PathsText(Paths());
  EXPECT_EQ(NodeRole(p->types[3]), NODE_CURVE) << PathsText(Paths());
  EXPECT_EQ(p->points[3].x, 60);
  EXPECT_EQ(p->points[3].y, 20);
  EXPECT_EQ(p->points[4].x, 60);
  EXPECT_EQ(p->points[4].y, 40) << PathsText(Paths());
  EXPECT_EQ(p->points[2].y, 0) << PathsText(Paths());
  // The next click places the curve's end.
  Click({90, 20});
  EXPECT_EQ(NodeRole(First()->types[6]), NODE_CURVE) << PathsText(Paths());
  EXPECT_EQ(First()->points[6].x, 90);
  const std::string drawn = PathsText(Paths());
  UndoAll();
  while (doc_->Redo() == 1) {
  }
  EXPECT_EQ(PathsText(Paths()), drawn);
}

TEST_F(PathTool, UndoAndRedoGiveBackTheHandleOfTheNodeBeingDrawn) {
  Click({20, 20});
  Drag({60, 20}, {60, 40});
  const std::string pulled = PathsText(Paths());
  const std::vector<uint32_t> shown = ViewPixels(view_);
  Click({90, 20});
  const std::string placed = PathsText(Paths());
  // Each step back and forth gives the paths and the marks of that moment, the handle of the
  // node being drawn included.
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(PathsText(Paths()), pulled);
  Pump();
  EXPECT_EQ(ViewPixels(view_), shown) << "the handle is on the view again";
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(PathsText(Paths()), pulled);
  Pump();
  EXPECT_EQ(ViewPixels(view_), shown);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(PathsText(Paths()), placed);
  // Drawing goes on from the handle given back as it did the first time.
  ASSERT_EQ(doc_->Undo(), 1);
  Click({90, 20});
  EXPECT_EQ(PathsText(Paths()), placed);
}

TEST_F(PathTool, NodeClicksSelectShiftTogglesAndADragMovesThem) {
  for (POINT p : {POINT{20, 20}, POINT{60, 20}, POINT{40, 60}}) Click(p);
  SetMode(PATH_TOOL_NODES);
  Click({60, 20});
  EXPECT_EQ(Selected(Paths()), "1");
  ShiftClick({40, 60});
  EXPECT_EQ(Selected(Paths()), "1 2");
  ShiftClick({40, 60});
  EXPECT_EQ(Selected(Paths()), "1");
  Click({20, 20});
  EXPECT_EQ(Selected(Paths()), "0") << "a plain click selects that node alone";
  const std::string before = PathsText(Paths());
  Drag({20, 20}, {30, 25});
  EXPECT_EQ(First()->points[0].x, 30) << PathsText(Paths());
  EXPECT_EQ(First()->points[0].y, 25);
  EXPECT_EQ(First()->points[1].x, 60) << "the others stay";
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(PathsText(Paths()), before) << "one step puts it back";
}

TEST_F(PathTool, AMarqueeSelectsTheNodesInside) {
  for (POINT p : {POINT{20, 20}, POINT{60, 20}, POINT{40, 60}}) Click(p);
  SetMode(PATH_TOOL_NODES);
  Drag({10, 10}, {70, 30});
  EXPECT_EQ(Selected(Paths()), "0 1");
  EXPECT_EQ(Record()->pathDisplayMode, PATH_TOOL_NODES);
}

TEST_F(PathTool, AnActionThroughTheModeRunsItsNodeCommand) {
  for (POINT p : {POINT{20, 20}, POINT{60, 20}, POINT{40, 60}}) Click(p);
  SetMode(PATH_TOOL_NODES);
  Drag({10, 10}, {90, 90});
  const std::string lines = PathsText(Paths());
  SetMode(PATH_ACTION_CURVES);
  EXPECT_EQ(NodeRole(First()->types[3]), NODE_CURVE) << PathsText(Paths());
  SetMode(PATH_ACTION_LINES);
  EXPECT_EQ(First()->count, 3) << PathsText(Paths());
  EXPECT_EQ(NodeRole(First()->types[1]), NODE_LINE);
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(PathsText(Paths()), lines);
  // Delete takes the selected nodes in either mode.
  SetMode(PATH_TOOL_NODES);
  ShiftClick({20, 20});
  ShiftClick({40, 60});
  ASSERT_EQ(Selected(Paths()), "1");
  Key(VK_DELETE, true);
  Key(VK_DELETE, false);
  ASSERT_NE(First(), nullptr);
  EXPECT_EQ(First()->count, 2) << PathsText(Paths());
}

TEST_F(PathTool, AnArrowKeyMovesTheSelectedNodesOneStepPerPress) {
  for (POINT p : {POINT{20, 20}, POINT{60, 20}}) Click(p);
  SetMode(PATH_TOOL_NODES);
  Click({60, 20});
  const std::string before = PathsText(Paths());
  Key(VK_RIGHT, true);
  Key(VK_RIGHT, false);
  EXPECT_GT(First()->points[1].x, 60) << PathsText(Paths());
  EXPECT_EQ(First()->points[0].x, 20);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(PathsText(Paths()), before);
}

// The grid at every `pixels` image pixels, snapped to or not.
class PathSnap : public PathTool {
 protected:
  void SetUp() override {
    PathTool::SetUp();
    CAppPreferences* prefs = GetPreferences();
    ASSERT_NE(prefs, nullptr);
    nudge_ = prefs->m_option2639, super_ = prefs->m_option2640;
  }
  void TearDown() override {
    GetPreferences()->m_option2639 = nudge_, GetPreferences()->m_option2640 = super_;
    view_->m_snapGrid = 0;
    PathTool::TearDown();
  }
  void Grid(int pixels, bool snap) {
    doc_->origin[0] = UnitToInternal(UNIT_PIXEL, Record()->xResolution, pixels);
    doc_->origin[1] = UnitToInternal(UNIT_PIXEL, Record()->yResolution, pixels);
    view_->m_snapGrid = snap;
  }
  // The view point of the first path's node.
  POINT NodeOnView(int i) const { return Over(First()->points[i].x, First()->points[i].y); }
  // The view point lies on a grid line across (`across`) or down.
  bool OnTheGrid(POINT device, bool across = true) const {
    POINT snapped = device;
    SnapToGrid(view_, &snapped, 16);
    return across ? snapped.x == device.x : snapped.y == device.y;
  }
  void Press(UINT vk, bool shift) {
    if (shift) Key(VK_SHIFT, true);
    Key(vk, true);
    Key(vk, false);
    if (shift) Key(VK_SHIFT, false);
  }
  int nudge_ = 1, super_ = 1;
};

TEST_F(PathSnap, ANodeDraggedWithTheGridOnEndsOnTheNearestLine) {
  for (POINT p : {POINT{23, 27}, POINT{61, 24}}) Click(p);
  SetMode(PATH_TOOL_NODES);
  Grid(10, true);
  const POINT drop = Over(66, 33);
  Drag({61, 24}, {66, 33});
  const POINT at = NodeOnView(1);
  EXPECT_TRUE(OnTheGrid(at, true) && OnTheGrid(at, false)) << at.x << ", " << at.y;
  EXPECT_LE(std::abs(at.x - drop.x), 5);
  EXPECT_LE(std::abs(at.y - drop.y), 5);
  EXPECT_EQ(First()->points[0].x, 23) << "the other node stays";
  ASSERT_EQ(doc_->Undo(), 1);
  // Without snapping the node goes where it is dropped.
  Grid(10, false);
  Drag({61, 24}, {66, 33});
  EXPECT_EQ(First()->points[1].x, 66);
  EXPECT_EQ(First()->points[1].y, 33);
}

TEST_F(PathSnap, AnArrowStepsByTheGridSpacingOrTheNudgeDistance) {
  for (POINT p : {POINT{23, 27}, POINT{61, 24}}) Click(p);
  SetMode(PATH_TOOL_NODES);
  GetPreferences()->m_option2639 = 3;
  GetPreferences()->m_option2640 = 4;
  // The node's move on the view for each key; it starts off the grid, or on it after a first
  // step there.
  struct Case {
    bool snap, shift, fromLine;
    UINT key;
    POINT moved;
  } cases[] = {
      {false, false, false, VK_RIGHT, {3, 0}},
      {false, true, false, VK_RIGHT, {12, 0}},  // times the super-nudge factor
      {false, false, false, VK_UP, {0, -3}},
      {false, true, false, VK_LEFT, {-12, 0}},
      {true, false, true, VK_RIGHT, {10, 0}},
      {true, true, true, VK_RIGHT, {10, 0}},  // the grid's own step
      {true, false, true, VK_DOWN, {0, 10}},
      {true, false, true, VK_LEFT, {-10, 0}},
  };
  for (const Case& c : cases) {
    Grid(10, c.snap);
    Click({61, 24});
    ASSERT_EQ(First()->points[1].x, 61) << "a click selects, it moves nothing";
    const int steps = c.fromLine ? 1 : 0;
    if (c.fromLine) Press(c.key, false);
    const POINT start = NodeOnView(1);
    if (c.fromLine) {
      EXPECT_TRUE(OnTheGrid(start, c.key == VK_LEFT || c.key == VK_RIGHT))
          << "the first step ends on a line";
    }
    Press(c.key, c.shift);
    const POINT at = NodeOnView(1);
    EXPECT_EQ(at.x - start.x, c.moved.x) << c.snap << c.shift << " key " << c.key;
    EXPECT_EQ(at.y - start.y, c.moved.y) << c.snap << c.shift << " key " << c.key;
    EXPECT_EQ(First()->points[0].x, 23) << "the other node stays";
    for (int i = 0; i <= steps; ++i) ASSERT_EQ(doc_->Undo(), 1) << "one command a key";
    EXPECT_EQ(First()->points[1].x, 61);
  }
}

// The page's mask buttons with the path dialog driven by keys.
class PathPageDialog : public PathTool {
 protected:
  void SetUp() override {
    PathTool::SetUp();
    // The steps in the dialog go by the timer: the real clock.
    HeadlessClockStop();
    ShowToolSettingsPanel();
    Pump();
    page_ = g_page12081;
    ASSERT_NE(page_, 0u);
    // A mask over the rect 10..49 x 30..69.
    ImageHeader* mask = DocEnsureMask(Record());
    ASSERT_NE(mask, nullptr);
    const RectL rect = {10, 69, 49, 30};
    const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    ImgPaintRectSolid(nullptr, mask, &rect, &open);
    DocRedrawMaskAnew(nullptr, Record(), 1);
    SendMessageA(page_, PANEL_MASK_CHANGED, 0, 0);
  }
  void Button(int id) {
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(page_, id)));
    Pump();
  }
  std::vector<uint8_t> MaskBytes() const {
    std::vector<uint8_t> out;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) out.push_back(uint8_t(MaskAt(x, y)));
    return out;
  }
  // What the document holds that the commands change.
  std::string State() const {
    return PathsText(Paths()) + " undo " + std::to_string(doc_->undoList.GetCount()) +
           " calls " + std::to_string(doc_->history->GetCount());
  }
  // The image's pixels, row by row.
  std::vector<uint8_t> ImageBytes() const {
    ImageHeader* image = NodeGetBitmap(Record(), Record()->objects);
    std::vector<uint8_t> out;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        ColorRec c = {};
        ImgGetPixel(&c, image, x, y);
        out.insert(out.end(), c.comp, c.comp + 3);
      }
    return out;
  }
  // The ids of the newest entry of the history: its call, then those of its sub-list.
  std::vector<DISPID> LastCallIds() const {
    const CRecordedCommand* entry = doc_->history->GetList().GetTail();
    std::vector<DISPID> ids = {entry->DispatchId()};
    if (const CRecordedCommandList* calls = entry->SubList())
      for (POSITION pos = calls->GetHeadPosition(); pos;) ids.push_back(calls->GetNext(pos)->DispatchId());
    return ids;
  }
  HWND page_ = 0;
};

KeyStep Looks(const char* golden) {
  return [golden](HWND dialog) {
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(CompareWindowGolden(dialog, "tools/settings", golden), "");
  };
}

TEST_F(PathPageDialog, ACollectionChosenInTheListTakesTheOthersPlaceOnTheView) {
  const std::vector<uint32_t> plain = ViewPixels(view_);
  Triangle();
  const std::vector<uint32_t> triangle = ViewPixels(view_);
  ASSERT_NE(triangle, plain);
  // As if saved: the drawn collection stays in the list by the new one.
  Paths()->changed = 0;
  Paths()->hasFile = 1;
  SetMode(PATH_ACTION_NEW_LIBRARY);
  ASSERT_EQ(PathsText(Paths()), "") << "a new collection, empty";
  EXPECT_EQ(ViewPixels(view_), plain);
  SendMessageA(page_, PANEL_OBJECTS_CHANGED, 0, 0);
  const HWND list = GetDlgItem(page_, PAGE_PATH_LIST);
  ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 2);
  auto choose = [&](int at) {
    SendMessageA(list, CB_SETCURSEL, WPARAM(at), 0);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(PAGE_PATH_LIST, CBN_SELCHANGE), LPARAM(list));
    Pump();
  };
  choose(1);
  EXPECT_EQ(PathsText(Paths()), kTriangle);
  EXPECT_EQ(ViewPixels(view_), triangle) << "the chosen paths are on the view";
  EXPECT_EQ(Repainted(), triangle);
  choose(0);
  EXPECT_EQ(ViewPixels(view_), plain) << "and go with the next choice";
  Select(34521);
  EXPECT_EQ(ViewPixels(view_), plain) << "nothing comes or stays with the tool change";
}

TEST_F(PathPageDialog, TheMaskButtonsAskTheirValuesAndCancelLeavesTheDocument) {
  // Cancel first: neither command changes the paths, the mask or the lists.
  const std::string before = State();
  const std::vector<uint8_t> mask = MaskBytes();
  for (int id : {PATH_TO_NODES, PATH_355}) {
    Steps({WaitFor(id == PATH_TO_NODES ? "Path Steps" : "Path Option"), Press(VK_ESCAPE)});
    Button(id);
    EXPECT_EQ(State(), before) << id;
    EXPECT_EQ(MaskBytes(), mask) << id;
  }
  // The paths from the mask with the typed values, recorded with them.
  Steps({WaitFor("Path Steps"), Looks("dialog_12208_numbers"), Retype("3"), Press(VK_TAB),
         Retype("7"), Press(VK_RETURN)});
  Button(PATH_TO_NODES);
  EXPECT_EQ(LastCall(doc_), (std::vector<int32_t>{293, 3, 7}));
  ASSERT_NE(First(), nullptr);
  EXPECT_GT(First()->count, 3) << "the mask's outline";
  EXPECT_EQ(Record()->pathDisplayMode, PATH_TOOL_NODES);
  // The paths back into an emptied mask, antialiased as ticked.
  Record()->pathDisplayMode = PATH_TOOL_NODES;
  DocGetMask(Record(), 1, 0);
  Steps({WaitFor("Path Option"), Looks("dialog_12208_check"), Press(VK_SPACE), Press(VK_RETURN)});
  Button(PATH_355);
  EXPECT_EQ(LastCall(doc_), (std::vector<int32_t>{294, 1}));
  EXPECT_EQ(MaskAt(30, 50), 255);
  EXPECT_EQ(MaskAt(80, 80), 0);
}

}  // namespace

namespace {

TEST_F(PathPageDialog, TheStrokeButtonsPaintWithTheBrushChosenAndCancelLeavesTheDocument) {
  // A line across the mask, which holds the paint inside it.
  for (POINT p : {POINT{5, 35}, POINT{55, 35}}) Click(p);
  const std::vector<uint8_t> image = ImageBytes(), mask = MaskBytes();
  const std::string before = State();
  const int mode = Record()->pathDisplayMode;
  // Cancel in the brush dialog, or in either of the mask outline's.
  struct Cancel {
    int button;
    std::vector<KeyStep> steps;
  };
  const Cancel cancels[] = {
      {PATH_372, {WaitFor("Stroke Path"), Press(VK_ESCAPE)}},
      {PATH_371, {WaitFor("Stroke Mask Outline"), Press(VK_ESCAPE)}},
      {PATH_371, {WaitFor("Stroke Mask Outline"), Press(VK_RETURN), WaitFor("Stroke Mask Outline"),
                  Press(VK_ESCAPE)}},
  };
  for (const Cancel& c : cancels) {
    Steps(c.steps);
    Button(c.button);
    EXPECT_EQ(ImageBytes(), image) << c.button;
    EXPECT_EQ(MaskBytes(), mask) << c.button;
    EXPECT_EQ(State(), before) << c.button;
    EXPECT_EQ(Record()->pathDisplayMode, mode) << "the mode goes back";
  }
  // The path with the brush the dialog starts from, along the line and nowhere else; the
  // mask's outline on its edge.
  struct Stroke {
    int button;
    std::vector<KeyStep> steps;
    DISPID call;
    POINT on, off;
  };
  const Stroke strokes[] = {
      {PATH_372, {WaitFor("Stroke Path"), Press(VK_RETURN)}, 290, {30, 35}, {30, 60}},
      {PATH_371,
       {WaitFor("Stroke Mask Outline"), Press(VK_RETURN), WaitFor("Stroke Mask Outline"),
        Press(VK_RETURN)},
       49, {10, 50}, {30, 50}},
  };
  for (const Stroke& c : strokes) {
    const std::vector<uint8_t> unpainted = ImageBytes();
    const INT_PTR calls = doc_->history->GetCount();
    Steps(c.steps);
    Button(c.button);
    const std::vector<uint8_t> painted = ImageBytes();
    ASSERT_NE(painted, unpainted) << c.button;
    const std::unique_ptr<CCommandHistory> script = Script(calls);
    auto at = [](const std::vector<uint8_t>& bytes, POINT p) {
      return std::vector<uint8_t>(bytes.begin() + (p.y * 100 + p.x) * 3,
                                  bytes.begin() + (p.y * 100 + p.x) * 3 + 3);
    };
    EXPECT_NE(at(painted, c.on), at(unpainted, c.on)) << c.button;
    EXPECT_EQ(at(painted, c.off), at(unpainted, c.off)) << c.button;
    EXPECT_EQ(LastCallIds(), (std::vector<DISPID>{198, 144, 145, 62, 181, 274, c.call}));
    EXPECT_EQ(MaskBytes(), mask) << c.button;
    EXPECT_EQ(Record()->pathDisplayMode, mode);
    // One step back, byte for byte, and forward again.
    ASSERT_EQ(doc_->Undo(), 1);
    EXPECT_EQ(ImageBytes(), unpainted) << c.button;
    ASSERT_EQ(doc_->Redo(), 1);
    EXPECT_EQ(ImageBytes(), painted) << c.button;
    // The recorded calls paint the same.
    ASSERT_EQ(doc_->Undo(), 1);
    PlayBack(*script);
    EXPECT_EQ(ImageBytes(), painted) << c.button;
    EXPECT_EQ(MaskBytes(), mask) << c.button;
  }
}

}  // namespace

TEST_F(PathTool, TheCollectionFileDialogListsCollectionFiles) {
  CString name, ext;
  PathCollectionFileType(nullptr, &name, &ext);
  EXPECT_STREQ(name.GetString(), "Path collections");
  EXPECT_STREQ(ext.GetString(), ".lpc") << "never the image type the templates share";
}
