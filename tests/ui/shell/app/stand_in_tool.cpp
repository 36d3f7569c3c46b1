#include "tests/ui/shell/app/stand_in_tool.h"

#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CStandInTool, CToolBase)

CStandInTool::CStandInTool(int toolId, const char* className, int undoTextId, int variant)
    : CToolBase(undoTextId), m_toolId(toolId), m_className(className), m_variant(variant) {
  ToolState probe = {};
  probe.toolId = toolId;
  m_nibCursor = ToolUsesNib(&probe);
  m_makesUndo = 0;
}
