// The fill tool (34525): a click fills the area of similar colour around the point with the
// current fill. The click makes a fill command, which runs in the foreground and calls back the
// tool's FillAt. GUI thread only.
#pragma once
#include "tools/tool_base.h"

class CFillTool : public CToolBase {
  DECLARE_DYNAMIC(CFillTool)
 public:
  explicit CFillTool(int undoTextId = 0);
  ~CFillTool() override;
  void OnRefresh(ToolState* state) override;
  void OnAttachView(CView* view) override;
  // The release makes and runs the fill command at the current point.
  void EndImagePoints() override;
  int FillAtPoint(POINT point, int antiAlias) override { return FillAt(point, antiAlias); }

  // Fills the region grown from the document point; 1 when done (also when nothing was to be
  // filled), 0 when the point lies outside the mask or the tool has no fill or memory ran out.
  // With objects edited whole, the active object is filled inside its shape, or, from a point
  // where it is transparent, its shape grows over the region and its bitmap is filled there.
  int FillAt(POINT point, int antiAlias = 1);

 private:
  void ForcePlainMerge();
  // The undo record of the rect about to be filled, with the active object's shape when it
  // grows; the rect is marked dirty.
  void KeepForUndo(const RectL& rect, bool withShape);
};
