/*
 * Keeps the brush settings of this tool fixed by writing them into the tool state before the base
 * class sees it, and gives its strokes the colour replace engine.
 */
#include "tools/color_replace_tool.h"

#include <new>

#include "foundation/report.h"
#include "tools/brushes/effect_stroke_engines.h"
#include "tools/fixed_brush_tools.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CColorReplaceTool, CEffectBrushTool)

namespace {

inline constexpr int COLOR_REPLACE_CONTEXT_MENU = 14;

void ForceSettings(ToolState* state) {
  StrokeForceFixedBrush(state, BRUSH_TYPE_COLOR_REPLACE);
  if (state) state->nib.liveSource = 0;
}

}  // namespace

CColorReplaceTool::CColorReplaceTool(int undoTextId) : CEffectBrushTool(undoTextId) {
  m_contextMenu = COLOR_REPLACE_CONTEXT_MENU;
}

void CColorReplaceTool::OnRefresh(ToolState* state) {
  ForceSettings(state);
  CEffectBrushTool::OnRefresh(state);
}

int CColorReplaceTool::OnApplyState(ToolState* state) {
  ForceSettings(state);
  return CEffectBrushTool::OnApplyState(state);
}

// The brush type asked for is ignored; when memory runs out the failure is reported and the caller
// gets null.
CStrokeEngine* CColorReplaceTool::CreateEngine(int) {
  CStrokeEngine* engine = new (std::nothrow) CColorReplaceStrokeEngine;
  if (engine == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return engine;
}
