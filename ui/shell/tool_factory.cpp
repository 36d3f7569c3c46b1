/*
 * Makes the tool object for a tool id and picks the status hint for the current tool. CreateTool
 * looks the id up in ROWS, and MakeBuiltTool turns the row's class name into a new object, passing
 * on the row's undo text id and variant where the class takes them. An id without a row still gets
 * a tool, built from DEFAULT_ROW. CurrentToolHintId works apart from that table, from
 * g_currentToolId and the shared tool state. A new tool class therefore needs a row, a matching
 * name test and, for a hint of its own, an entry in HINTS.
 */
#include <new>
#include <string_view>

#include "foundation/report.h"
#include "tools/clone_tool.h"
#include "tools/color_replace_tool.h"
#include "tools/crop_tool.h"
#include "tools/curve_tool.h"
#include "tools/effect_brush_tool.h"
#include "tools/eyedropper_tool.h"
#include "tools/fill_tool.h"
#include "tools/fixed_brush_tools.h"
#include "tools/hand_tool.h"
#include "tools/interactive_fill_tool.h"
#include "tools/line_tool.h"
#include "tools/mask_brush_tool.h"
#include "tools/mask_pick_tool.h"
#include "tools/mask_polygon_tool.h"
#include "tools/mask_shape_tool.h"
#include "tools/mask_trace_tool.h"
#include "tools/mask_wand_tool.h"
#include "tools/object_mask_brush_tool.h"
#include "tools/object_transparency_tool.h"
#include "tools/object_pick_tool.h"
#include "tools/path_edit_tool.h"
#include "tools/path_stamp_tool.h"
#include "tools/polygon_tool.h"
#include "tools/shape_tool.h"
#include "tools/stroke_tool.h"
#include "tools/text_tool.h"
#include "tools/tool_state.h"
#include "tools/zoom_tool.h"
#include "ui/shell/tools.h"

namespace {

// Each tool id with the class it makes and what that class is constructed with; ids without a
// row make the default stroke tool.
constexpr ToolFactoryRow ROWS[] = {
    {34501, "CObjectPickTool", 0, 0},
    {34502, "CMaskShapeTool", 5130, 1},
    {34503, "CMaskShapeTool", 5131, 2},
    {34504, "CMaskPolygonTool", 5133, 0},
    {34505, "CMaskLassoTool", 5134, 0},
    {34506, "CMaskWandTool", 5135, 0},
    {34507, "CMaskBrushTool", 5136, 0},
    {34508, "CPathEditTool", 5137, 0},
    {34509, "CMaskPickTool", 0, 0},
    {34510, "CCropTool", 0, 0},
    {34511, "CZoomTool", 0, 0},
    {34513, "CHandTool", 0, 0},
    {34514, "CEyedropperTool", 0, 0},
    {34515, "CStrokeTool34515", 5105, 0},
    {34516, "CStrokeTool34516", 5146, 0},
    {34517, "CColorReplaceTool", 5150, 0},
    {34518, "CLineTool", 5110, 0},
    {34519, "CCurveTool", 5111, 0},
    {34521, "CShapeTool", 5149, 1},
    {34522, "CShapeTool", 5148, 2},
    {34523, "CPolygonTool", 5109, 0},
    {34524, "CTextTool", 0, 0},
    {34525, "CFillTool", 5104, 0},
    {34527, "CEffectBrushTool", 5103, 0},
    {34528, "CCloneTool", 5103, 0},
    {34529, "CTool34529", 0, 0},
    {34530, "CObjectTransparencyTool", 0, 0},
    {34531, "CEffectBrushTool34531", 5103, 0},
    {34532, "CInteractiveFillTool", 0, 0},
    {34533, "CStrokeTool34533", 5103, 0},
    {34534, "CMaskTraceTool", 7936, 0},
};
// Its toolId is 0, not the id asked for, so a caller must not read the id back from the row. Ids
// 34512, 34520 and 34526, for example, end up here.
constexpr ToolFactoryRow DEFAULT_ROW = {0, "CStrokeTool", 5103, 0};

}  // namespace

// Never returns null. The row lies in static storage, so the pointer stays valid and must not be
// freed.
const ToolFactoryRow* ToolFactoryRowOf(int toolId) {
  for (const ToolFactoryRow& row : ROWS)
    if (row.toolId == toolId) return &row;
  return &DEFAULT_ROW;
}

namespace {

// The tool class a factory row names.
CToolBase* MakeBuiltTool(const ToolFactoryRow& row) {
  // A string_view compares the characters, where comparing the plain pointers would depend on how
  // the literals are stored. The whole name has to match, so "CStrokeTool" does not catch
  // "CStrokeTool34515" and the order of the tests is free.
  const std::string_view name = row.className;
  // The nothrow form gives null when memory runs out, which CreateTool tests for; a plain new
  // would throw past that test.
  if (name == "CStrokeTool") return new (std::nothrow) CStrokeTool(row.undoTextId);
  if (name == "CStrokeTool34515") return new (std::nothrow) CStrokeTool34515(row.undoTextId);
  if (name == "CStrokeTool34516") return new (std::nothrow) CStrokeTool34516(row.undoTextId);
  if (name == "CEffectBrushTool") return new (std::nothrow) CEffectBrushTool(row.undoTextId);
  if (name == "CColorReplaceTool") return new (std::nothrow) CColorReplaceTool(row.undoTextId);
  if (name == "CEffectBrushTool34531")
    return new (std::nothrow) CEffectBrushTool34531(row.undoTextId);
  if (name == "CCloneTool") return new (std::nothrow) CCloneTool(row.undoTextId);
  if (name == "CStrokeTool34533") return new (std::nothrow) CStrokeTool34533(row.undoTextId);
  // Classes made without arguments ignore the row's numbers, which are 0 for them in ROWS.
  if (name == "CZoomTool") return new (std::nothrow) CZoomTool;
  if (name == "CHandTool") return new (std::nothrow) CHandTool;
  if (name == "CEyedropperTool") return new (std::nothrow) CEyedropperTool;
  if (name == "CFillTool") return new (std::nothrow) CFillTool(row.undoTextId);
  // The variant tells apart two tools of one class: 34502 is made with (5130, 1) and 34503 with
  // (5131, 2). CShapeTool does the same for 34521 and 34522.
  if (name == "CMaskShapeTool")
    return new (std::nothrow) CMaskShapeTool(row.undoTextId, row.variant);
  if (name == "CMaskWandTool") return new (std::nothrow) CMaskWandTool(row.undoTextId);
  if (name == "CMaskPolygonTool") return new (std::nothrow) CMaskPolygonTool(row.undoTextId);
  if (name == "CMaskLassoTool") return new (std::nothrow) CMaskLassoTool(row.undoTextId);
  if (name == "CMaskTraceTool") return new (std::nothrow) CMaskTraceTool(row.undoTextId);
  if (name == "CMaskBrushTool") return new (std::nothrow) CMaskBrushTool(row.undoTextId);
  if (name == "CCropTool") return new (std::nothrow) CCropTool;
  if (name == "CPathEditTool") return new (std::nothrow) CPathEditTool(row.undoTextId);
  if (name == "CObjectPickTool") return new (std::nothrow) CObjectPickTool;
  if (name == "CMaskPickTool") return new (std::nothrow) CMaskPickTool;
  if (name == "CShapeTool") return new (std::nothrow) CShapeTool(row.undoTextId, row.variant);
  if (name == "CLineTool") return new (std::nothrow) CLineTool(row.undoTextId);
  if (name == "CCurveTool") return new (std::nothrow) CCurveTool(row.undoTextId);
  if (name == "CPolygonTool") return new (std::nothrow) CPolygonTool(row.undoTextId);
  if (name == "CInteractiveFillTool") return new (std::nothrow) CInteractiveFillTool;
  if (name == "CObjectTransparencyTool") return new (std::nothrow) CObjectTransparencyTool;
  if (name == "CTextTool") return new (std::nothrow) CTextTool;
  // The name here is a key that must equal the one in ROWS; it need not be the name of the C++
  // class, as this line shows.
  if (name == "CTool34529") return new (std::nothrow) CPathStampTool;
  return nullptr;  // every row names one of the classes above
}

}  // namespace

// The caller owns the tool; SelectTool deletes it before making the next. The result may be null,
// so users of the current tool have to test it. A name that MakeBuiltTool does not test would also
// come out as null and be reported as a memory shortage.
CToolBase* CreateTool(int toolId) {
  CToolBase* tool = MakeBuiltTool(*ToolFactoryRowOf(toolId));
  if (tool == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return tool;
}

int CurrentToolHintId() {
  const ToolState* state = GetToolState();
  const int sub = state->settingsPage;
  // The pick tools by their sub-mode: 1, 2 or 3, 5 or 6, anything else.
  auto pick = [sub](int base) {
    // Each base has four consecutive hints: from 5760, sub-mode 3 gives 5762 and sub-mode 5 gives
    // 5763, while 0 or 4 stays at 5760. The second base, 5764, starts just past the first range.
    if (sub == 1) return base + 1;
    if (sub == 2 || sub == 3) return base + 2;
    if (sub == 5 || sub == 6) return base + 3;
    return base;
  };
  struct Hint {
    int toolId;
    int hint;
  };
  // Searched from the front, so the order is free. Tools may share a hint, as 34504 and 34534 do
  // with 5773.
  static constexpr Hint HINTS[] = {
      {34502, 5772}, {34503, 5772}, {34504, 5773}, {34534, 5773}, {34505, 5774}, {34506, 5774},
      {34507, 5775}, {34508, 5768}, {34510, 5776}, {34511, 5770}, {34513, 5770}, {34514, 5777},
      {34515, 5782}, {34516, 5782}, {34517, 5783}, {34518, 5779}, {34523, 5779}, {34519, 5780},
      {34521, 5778}, {34522, 5778}, {34524, 5771}, {34525, 5781}, {34527, 5789}, {34529, 5769},
      {34530, 5785}, {34531, 5790}, {34532, 5784}, {34533, 5786},
  };
  switch (g_currentToolId) {
    case 34501:
      return pick(5760);
    case 34509:
      return pick(5764);
    // This id has no row in ROWS and is made as the default stroke tool, yet its hint follows the
    // clone source like that of 34528.
    case 34526:
    case 34528:
      return state->cloneSource ? 5788 : 5787;
    default:
      for (const Hint& h : HINTS)
        if (h.toolId == g_currentToolId) return h.hint;
      // Ids missing from HINTS, such as 34512, show the same text as the object pick tool in its
      // base sub-mode.
      return 5760;
  }
}
