// The fill tool (34525): a click fills the area of similar colour around the point with the
// current fill. The click makes a fill command, which runs in the foreground and calls back the
// tool's FillAt. GUI thread only.
#pragma once
#include "tools/tool_base.h"

class CFillTool : public CToolBase {
  DECLARE_DYNAMIC(CFillTool)
 public:
  explicit CFillTool(int undoTextId = 0);
  void OnRefresh(ToolState* state) override;
  void OnAttachView(CView* view) override;
  // The release makes and runs the fill command at the current point.
  void EndImagePoints() override;
  int FillAtPoint(POINT point, int antiAlias) override { return FillAt(point, antiAlias); }

  // Fills the region grown from the document point; 1 when done (also when nothing was to be
  // filled), 0 when the point lies outside the mask or the tool has no fill or memory ran out.
  int FillAt(POINT point, int antiAlias = 1);

 private:
  void ForcePlainMerge();
};
