// The effect brush tools: the stroke tool of the effect brush family, whose engine is chosen by
// brush type among the smear, the image stamp and the effect engines and may keep a snapshot of
// the document as its source (taken when a view is attached, when the settings change and
// after each live stroke, before a replayed one); and the image-stamp tool, whose engine is
// always the image stamp and which paints only once that has a picture sheet. GUI thread only.
#pragma once
#include "tools/stroke_tool.h"

// The brush types of the engines the effect brush tool makes.
inline constexpr int BRUSH_TYPE_SMEAR = 3;
inline constexpr int BRUSH_TYPE_DIFFUSE = 4;
inline constexpr int BRUSH_TYPE_BRIGHTNESS = 5;
inline constexpr int BRUSH_TYPE_CONTRAST = 6;
inline constexpr int BRUSH_TYPE_HUE = 7;
inline constexpr int BRUSH_TYPE_COLORIZE = 8;
inline constexpr int BRUSH_TYPE_SATURATION = 9;
inline constexpr int BRUSH_TYPE_TINT = 10;
inline constexpr int BRUSH_TYPE_SHARPEN = 11;
inline constexpr int BRUSH_TYPE_BLUR = 12;
inline constexpr int BRUSH_TYPE_AVERAGE = 13;
inline constexpr int BRUSH_TYPE_STAMP = 20;

class CEffectBrushTool : public CStrokeTool {
  DECLARE_DYNAMIC(CEffectBrushTool)
 public:
  explicit CEffectBrushTool(int undoTextId = 0);

  // Whether the engine may take its source snapshot now: 1.
  virtual int WantsSourceCapture();

  // 3 smears, 4 to 13 the effect engines, 20 stamps; any other type paints nothing.
  CStrokeEngine* CreateEngine(int brushType) override;
  void OnAttachView(CView* view) override;
  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void StartAtImagePoint(POINT point) override;
  void EndImagePoints() override;

  int m_compositeFlag = 1;  // the source snapshot is the document's composite

 protected:
  // The engine takes its source snapshot when the tool wants it.
  void CaptureSource();
  // While a recorded stroke replays the engine reads the document live.
  void ReplayReadsLive(ToolState* state);
};

class CEffectBrushTool34531 : public CEffectBrushTool {
  DECLARE_DYNAMIC(CEffectBrushTool34531)
 public:
  explicit CEffectBrushTool34531(int undoTextId = 0);
  // Frees the nib image and outline record the stamp put into the tool state.
  ~CEffectBrushTool34531() override;

  CStrokeEngine* CreateEngine(int brushType) override;
  // The state taken without setting the engine up again.
  int OnApplyState(ToolState* state) override;
  // Without a picture sheet a press shows error 2079 and nothing is painted.
  void StartAtImagePoint(POINT point) override;
  void MoveToImagePoint(POINT point) override;
  void EndImagePoints() override;

 private:
  int HasSheet() const;
};
