// The stroke tools whose brush settings are fixed: the eraser (34516), which paints the paper
// colour, and the restore brush (34515), which paints back the picture of the document's last
// undo record. Both force their settings into the tool state before the stroke tool reads it.
// GUI thread only.
#pragma once
#include "tools/stroke_tool.h"

// The fixed settings: one bristle, 25 % spacing, a step of at least a pixel, no texture,
// scatter, extra step, airbrush or fade, the normal merge mode and the brush type given.
void StrokeForceFixedBrush(ToolState* state, int brushType);

class CStrokeTool34516 : public CStrokeTool {
  DECLARE_DYNAMIC(CStrokeTool34516)
 public:
  explicit CStrokeTool34516(int undoTextId = 0);
  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  CStrokeEngine* CreateEngine(int brushType) override;
};

class CStrokeTool34515 : public CStrokeTool {
  DECLARE_DYNAMIC(CStrokeTool34515)
 public:
  explicit CStrokeTool34515(int undoTextId = 0);
  // Without a picture to paint back the strokes make no undo record. A tool that has no
  // picture yet (a script's, given its settings after its view) takes it here.
  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView* view) override;
  CStrokeEngine* CreateEngine(int brushType) override;

 private:
  int HasPicture() const;
  // The engine takes the picture of the view's document's last undo record.
  void TakePicture();
};
