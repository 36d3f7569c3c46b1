#include "tools/tool_base.h"

IMPLEMENT_DYNAMIC(CToolBase, CFwObject)
IMPLEMENT_DYNAMIC(CStandInTool, CToolBase)

int CToolBase::OnApplyState(ToolState* state) {
  m_buttonState = 2;
  m_toolState = state;
  return 0;
}

int CToolBase::QueryEnd(int) { return 1; }
