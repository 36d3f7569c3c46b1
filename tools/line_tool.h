// The line tool (34518): one dragged segment, or a polyline of clicks ended by a double click,
// drawn with the paint colour at the pen width with the chosen joins, into the image or as a
// new object. GUI thread only.
#pragma once
#include "tools/poly_figure_tool.h"

class CLineTool : public CPolyFigureTool {
  DECLARE_DYNAMIC(CLineTool)
 public:
  explicit CLineTool(int undoTextId) : CPolyFigureTool(undoTextId, false) {}
};
