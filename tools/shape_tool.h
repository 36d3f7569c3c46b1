// The rectangle and ellipse tools (34521, 34522): a shape dragged out on the view (Ctrl makes
// it square or round, Shift draws it from its centre) is drawn into the image or as a new
// object, outlined with the paint colour at the pen width and filled with the tool's fill as
// the settings say, through a recorded command that calls back RenderShape. GUI thread only.
#pragma once
#include "tools/shape_tool_base.h"

class CShapeTool : public CShapeToolBase {
  DECLARE_DYNAMIC(CShapeTool)
 public:
  // variant 1 a rectangle, 2 an ellipse.
  CShapeTool(int undoTextId, int variant);

  void OnRefresh(ToolState* state) override;
  void OnFinish() override;
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  int OnAction(int code) override;
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  void ScrollPoints(int dx, int dy) override;
  void StartAtImagePoint(POINT point) override;
  void EndImagePoints() override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  void OnActionFeedback(int code) override;
  // Draws the shape over the image rect with the settings; 1 when done.
  int RenderShape(const RectL& rect) override;

  int m_dragging = 0;
  int m_cancelled = 0;

 private:
  bool BandShown() const;
};
