// The colour replace tool (34517): an effect brush whose strokes turn the pixels like the paint
// colour, within the colour tolerance, toward the paper colour; its brush settings are fixed.
// GUI thread only.
#pragma once
#include "tools/effect_brush_tool.h"

inline constexpr int BRUSH_TYPE_COLOR_REPLACE = 19;

class CColorReplaceTool : public CEffectBrushTool {
  DECLARE_DYNAMIC(CColorReplaceTool)
 public:
  explicit CColorReplaceTool(int undoTextId = 0);
  // The fixed settings, with the snapshot as the source, before the effect brush's handling.
  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  CStrokeEngine* CreateEngine(int brushType) override;
};
