// A tool object for the replay tests: it keeps the id, class name, undo text and variant it is
// made with, follows the mouse through the base's protocol (replays too), paints nothing and
// makes no undo record, and shows the brush outline for the tools that paint with a nib.
#pragma once
#include "tools/tool_base.h"

class CStandInTool : public CToolBase {
  DECLARE_DYNAMIC(CStandInTool)
 public:
  CStandInTool(int toolId, const char* className, int undoTextId, int variant);
  // A fill at a point is done, painting nothing; 1.
  int FillAtPoint(POINT, int) override { return 1; }

  int m_toolId;
  const char* m_className;  // the tool class the id is to make, a static text
  int m_variant;
};
