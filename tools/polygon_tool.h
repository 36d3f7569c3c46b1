// The polygon tool (34523): a closed figure of clicks ended by a double click, outlined with
// the paint colour at the pen width and filled with the tool's fill as the settings say, into
// the image or as a new object. GUI thread only.
#pragma once
#include "tools/poly_figure_tool.h"

class CPolygonTool : public CPolyFigureTool {
  DECLARE_DYNAMIC(CPolygonTool)
 public:
  explicit CPolygonTool(int undoTextId) : CPolyFigureTool(undoTextId, true) {}
};
