// The rectangle and ellipse mask tools: a shape dragged out (Shift and Ctrl make it square or
// round and draw it from its centre), or a rectangle of fixed size, a full-width band of rows or
// a full-height band of columns at the pointer; the shape goes into the mask through a recorded
// command, feathered when the settings ask. GUI thread only.
#pragma once
#include "tools/mask_tool_base.h"

// How the shape is sized (key 7135).
enum MaskShapeSize {
  MASK_SIZE_DRAG = 0,
  MASK_SIZE_FIXED = 1,
  MASK_SIZE_ROWS = 2,
  MASK_SIZE_COLUMNS = 3,
};

class CMaskShapeTool : public CMaskToolBase {
  DECLARE_DYNAMIC(CMaskShapeTool)
 public:
  // shapeKind 1 a rectangle, 2 an ellipse.
  CMaskShapeTool(int undoTextId, int shapeKind);

  int OnAction(int code) override;
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  void OnActionFeedback(int code) override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  void ScrollPoints(int dx, int dy) override;
  int OnApplyState(ToolState* state) override;
  void OnRefresh(ToolState* state) override;
  void FinishMask() override;
  // Paints the shape over the image rect into the mask by the mask mode; 1, or 0 after a
  // report.
  int PaintMaskShape(const RectL& rect) override;

  int m_shapeKind;
  RectL m_previousRect = {0, 0, -1, 0};  // device, as the last feedback drew it
  RectL m_currentRect = {0, 0, -1, 0};
  RectL m_imageRect = {0, 0, -1, 0};
  int m_sizeMode = MASK_SIZE_DRAG;
  int m_fixedWidth = 25;
  int m_fixedHeight = 25;

 private:
  void ReadSizes();
  int ConstrainMode() const;
  void DrawShape(const RectL& rect);
  int m_shapeShown = 0;
};
