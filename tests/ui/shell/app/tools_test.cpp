// The tool factory, tool selection, the tool hints, the tool table and the pick-tool toggle.
#include "foundation/app_handles.h"
#include "document/commands/fill_command.h"
#include "foundation/res_string.h"
#include "platform/user/cursor.h"
#include "platform/user/messages.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "tools/clone_tool.h"
#include "tools/object_mask_brush_tool.h"
#include "tools/line_tool.h"
#include "tools/polygon_tool.h"
#include "tools/shape_tool.h"
#include "tools/color_replace_tool.h"
#include "tools/crop_tool.h"
#include "tools/curve_tool.h"
#include "tools/effect_brush_tool.h"
#include "tools/eyedropper_tool.h"
#include "tools/fill_tool.h"
#include "tools/fixed_brush_tools.h"
#include "tools/hand_tool.h"
#include "tools/mask_brush_tool.h"
#include "tools/mask_pick_tool.h"
#include "tools/mask_polygon_tool.h"
#include "tools/mask_shape_tool.h"
#include "tools/mask_trace_tool.h"
#include "tools/mask_wand_tool.h"
#include "tools/object_pick_tool.h"
#include "tools/object_transparency_tool.h"
#include "tools/path_stamp_tool.h"
#include "tools/stroke_tool.h"
#include "tools/tool_state.h"
#include "tools/zoom_tool.h"
#include "ui/shell/accessors.h"
#include "ui/shell/preferences.h"
#include "ui/shell/tools.h"

namespace {

// The comparison asks for the exact class, so a base or derived class would fail where IsKindOf
// might pass. Several ids share CStrokeTool, and 40000, far outside the run of tool ids, must
// still give one. ToolFactoryRowOf must have a row for it too, because its undo text is read from
// there.
TEST(ToolFactory, MakesTheClassOfEachId) {
  struct Built {
    int toolId;
    const CRuntimeClass* runtimeClass;
  };
  const Built built[] = {
      {34512, RUNTIME_CLASS(CStrokeTool)},      {34520, RUNTIME_CLASS(CStrokeTool)},
      {34526, RUNTIME_CLASS(CStrokeTool)},      {40000, RUNTIME_CLASS(CStrokeTool)},
      {34515, RUNTIME_CLASS(CStrokeTool34515)}, {34516, RUNTIME_CLASS(CStrokeTool34516)},
      {34511, RUNTIME_CLASS(CZoomTool)},        {34513, RUNTIME_CLASS(CHandTool)},
      {34514, RUNTIME_CLASS(CEyedropperTool)},  {34525, RUNTIME_CLASS(CFillTool)},
      {34502, RUNTIME_CLASS(CMaskShapeTool)},   {34503, RUNTIME_CLASS(CMaskShapeTool)},
      {34506, RUNTIME_CLASS(CMaskWandTool)},    {34510, RUNTIME_CLASS(CCropTool)},
      {34504, RUNTIME_CLASS(CMaskPolygonTool)}, {34505, RUNTIME_CLASS(CMaskLassoTool)},
      {34534, RUNTIME_CLASS(CMaskTraceTool)},   {34507, RUNTIME_CLASS(CMaskBrushTool)},
      {34527, RUNTIME_CLASS(CEffectBrushTool)}, {34531, RUNTIME_CLASS(CEffectBrushTool34531)},
      {34517, RUNTIME_CLASS(CColorReplaceTool)}, {34528, RUNTIME_CLASS(CCloneTool)},
      {34533, RUNTIME_CLASS(CStrokeTool34533)}, {34501, RUNTIME_CLASS(CObjectPickTool)},
      {34509, RUNTIME_CLASS(CMaskPickTool)},
      {34521, RUNTIME_CLASS(CShapeTool)},       {34522, RUNTIME_CLASS(CShapeTool)},
      {34518, RUNTIME_CLASS(CLineTool)},        {34523, RUNTIME_CLASS(CPolygonTool)},
      {34519, RUNTIME_CLASS(CCurveTool)},       {34530, RUNTIME_CLASS(CObjectTransparencyTool)},
  };
  for (const Built& c : built) {
    CToolBase* tool = CreateTool(c.toolId);
    // A null tool ends the test here, since the next lines go through the pointer. The caller owns
    // what CreateTool returns and deletes it.
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetRuntimeClass(), c.runtimeClass) << c.toolId;
    EXPECT_EQ(tool->m_undoTextId, ToolFactoryRowOf(c.toolId)->undoTextId) << c.toolId;
    delete tool;
  }
  // The path stamp's row gives no undo text: the tool has its own.
  CToolBase* stamp = CreateTool(34529);
  EXPECT_EQ(stamp->GetRuntimeClass(), RUNTIME_CLASS(CPathStampTool));
  EXPECT_EQ(stamp->m_undoTextId, 5221);
  delete stamp;
  // The class alone can't tell 34502 from 34503, or 34521 from 34522, so the member that separates
  // them is checked as well. The static casts are unchecked and rely on the classes listed in the
  // table above.
  auto* ellipse = static_cast<CMaskShapeTool*>(CreateTool(34503));
  EXPECT_EQ(ellipse->m_shapeKind, 2);
  delete ellipse;
  auto* shape = static_cast<CShapeTool*>(CreateTool(34522));
  EXPECT_EQ(shape->m_variant, 2);
  delete shape;
}

// The Edit menu names a tool's step, and Edit Fill's, after Undo and Redo by its undo text.
TEST_F(ShellTest, EveryToolWithAnUndoTextHasItsString) {
  ASSERT_TRUE(Start());
  // This walks all 35 ids, including 34508, 34524, 34532 and 34535, which the class test doesn't
  // list. The factory has to return a tool for each of them.
  for (int id = 34501; id <= 34535; ++id) {
    CToolBase* tool = CreateTool(id);
    ASSERT_NE(tool, nullptr);
    // An undo text of 0 means the tool names no step, so there is no string to look for.
    if (tool->m_undoTextId != 0) {
      EXPECT_STRNE(ResLoadString(UINT(tool->m_undoTextId)), "") << id;
    }
    delete tool;
  }
  EXPECT_STRNE(ResLoadString(FILL_UNDO_TEXT), "");
}

// Notes its end in the step log, after the settings save the selection logs there.
class CRecordingTool : public CToolBase {
 public:
  ~CRecordingTool() override { g_steps.push_back("delete"); }
  // Detaching is logged as "abort", so the expected steps below read OnDetach, then OnFinish, then
  // the destructor.
  void OnDetach() override { g_steps.push_back("abort"); }
  void OnFinish() override { g_steps.push_back("finish"); }
};

TEST_F(ShellTest, SelectingAToolEndsTheOldOneInOrder) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(g_currentToolId, 34502) << "the main frame selects the first tool";
  // The real tool goes without OnDetach or OnFinish, as only the recorder's steps matter. From
  // here the app owns the recorder, and SelectTool deletes it.
  delete app_->m_currentTool;
  app_->m_currentTool = new CRecordingTool;
  // Steps logged before this point would stand ahead of the expected four.
  g_steps.clear();
  app_->SelectTool(34525);
  // The settings are saved while the old tool is still attached, and it is deleted only after both
  // of its closing calls.
  EXPECT_EQ(g_steps, (std::vector<std::string>{"ToolStateSave", "abort", "finish", "delete"}));
  EXPECT_EQ(g_currentToolId, 34525);
  ASSERT_NE(GetCurrentTool(), nullptr);
  EXPECT_TRUE(GetCurrentTool()->IsKindOf(RUNTIME_CLASS(CFillTool)));
}

// Only one tool is remembered, not a chain: going 34525, 34511, 34513 leaves 34511 remembered, and
// 34525 is forgotten.
TEST_F(ShellTest, ATemporaryToolRemembersTheToolBefore) {
  ASSERT_TRUE(Start());
  app_->SelectTool(34525);
  app_->SelectTool(34511);  // zoom
  EXPECT_EQ(app_->m_toolBeforeTemporary, 34525);
  app_->SelectTool(34513);  // the hand after zoom remembers zoom
  EXPECT_EQ(app_->m_toolBeforeTemporary, 34511);
  app_->SelectTool(34518);  // not temporary: the remembered tool stays
  EXPECT_EQ(app_->m_toolBeforeTemporary, 34511);
}

struct HintCase {
  int toolId;
  // Written to settingsPage in the tool state before the hint is asked for.
  int subMode;
  int cloneSource;
  int hint;
};

// For 34501 and 34509 the hint follows the sub-mode, for 34528 the clone source: 5788 with one
// set, 5787 without. Tool 34512 and id 0 both end at 5760, the same hint 34501 has in sub-mode 0.
TEST(ToolHints, FollowTheToolAndItsState) {
  const HintCase cases[] = {
      {34501, 0, 0, 5760}, {34501, 1, 0, 5761}, {34501, 3, 0, 5762}, {34501, 5, 0, 5763},
      {34509, 1, 0, 5765}, {34509, 6, 0, 5767}, {34509, 4, 0, 5764}, {34528, 0, 1, 5788},
      {34528, 0, 0, 5787}, {34526, 0, 1, 5788}, {34534, 0, 0, 5773}, {34533, 0, 0, 5786},
      {34512, 0, 0, 5760}, {0, 0, 0, 5760},
  };
  // The current tool id and the tool state are global and outlive this test. The loop uses EXPECT,
  // not ASSERT, so a failing case still reaches the lines that reset them.
  const int before = g_currentToolId;
  for (const HintCase& c : cases) {
    g_currentToolId = c.toolId;
    GetToolState()->settingsPage = c.subMode;
    GetToolState()->cloneSource = c.cloneSource;
    EXPECT_EQ(CurrentToolHintId(), c.hint) << c.toolId << " " << c.subMode;
  }
  GetToolState()->settingsPage = GetToolState()->cloneSource = 0;
  g_currentToolId = before;
}

// The table is indexed by id minus 34501, so 34533 is entry 32. The ids just outside, 34500 and
// 34534, must give 0 instead of reading past either end.
TEST(ToolTable, CursorsOfTheTableRange) {
  EXPECT_EQ(ToolCursorId(34500), 0u);
  EXPECT_EQ(ToolCursorId(34534), 0u);
  EXPECT_EQ(ToolCursorId(34533), g_toolTable[34533 - 34501].cursorKind1) << "the last entry";
  EXPECT_EQ(ToolTableFlag(34500), 0);
  EXPECT_EQ(ToolTableFlag(34501), 1);
}

TEST_F(ShellTest, TheCursorKindChoosesTheCursor) {
  ASSERT_TRUE(Start());
  const ToolTableEntry& e = g_toolTable[34525 - 34501];
  for (int kind : {0, 1, 2}) {
    app_->m_preferences->m_cursorKind = kind;
    // Kinds 0 and 2 have their own columns and any other kind falls to cursorKind1. The row used
    // is entry 24, for 34525.
    const UINT expected = kind == 0 ? e.cursorKind0 : kind == 2 ? e.cursorKind2 : e.cursorKind1;
    EXPECT_EQ(ToolCursorId(34525), expected) << kind;
  }
}

TEST_F(ShellTest, ThePickToggleReturnsToTheFirstTool) {
  ASSERT_TRUE(Start());
  app_->SelectTool(34518);
  // The first toggle must remember 34518 before it selects 34501, or the second would have nothing
  // to return to.
  TogglePickTool();
  EXPECT_EQ(g_currentToolId, 34501);
  TogglePickTool();
  EXPECT_EQ(g_currentToolId, 34518);
}

}  // namespace

namespace {

TEST_F(ShellTest, EveryCursorOfTheToolTableIsInTheResourceModule) {
  ASSERT_TRUE(Start());
  for (const ToolTableEntry& e : g_toolTable)
    for (UINT id : {e.cursorKind0, e.cursorKind1, e.cursorKind2}) {
      HCURSOR cursor = LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(id));
      // EXPECT lets the loop go on, so one run names every missing cursor id. A failed load is not
      // passed to DestroyCursor.
      EXPECT_NE(cursor, 0u) << id;
      if (cursor) DestroyCursor(cursor);
    }
}

}  // namespace
