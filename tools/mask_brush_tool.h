// The mask brush: a stroke of the brush nib paints the document's mask by the mask mode. The
// nib keeps the user's size, shape and softness; texture, scatter, airbrush, extra bristles
// and fade are left out and the dabs lie at a quarter of the nib apart, in a copy of the
// settings the stroke reads, so the tool state (with its texture image) stays as it is. Each
// stroke is one undo entry of the mask. The tool owns that copy and the stroke's mask record
// until the stroke command takes it. GUI thread only.
#pragma once
#include "tools/stroke_tool.h"
#include "tools/tool_state.h"

inline constexpr int BRUSH_TYPE_MASK = 16;

class CMaskBrushTool : public CStrokeTool {
  DECLARE_DYNAMIC(CMaskBrushTool)
 public:
  explicit CMaskBrushTool(int undoTextId = 0);
  ~CMaskBrushTool() override;

  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView* view) override;
  // The record of the mask before the stroke, then the stroke's start.
  void StartAtImagePoint(POINT point) override;
  // Always the mask engine.
  CStrokeEngine* CreateEngine(int brushType) override;

  ToolState m_strokeState = {};  // what the engine is set up from

 private:
  // The state's settings with the brush's fixed ones, for the engine.
  ToolState* Forced(const ToolState* state);
};
