// The interactive fill tool (34532): a graded fill laid with handles over the document (inside
// its mask, or over the whole image) under the tool's merge mode and transparency, by colour
// mode from the paint to the paper colour, as the paint colour fading out or in, or as a sweep
// around the hue circle; shown as a preview until it is kept as one command or discarded.
#pragma once
#include "tools/gradient_tool_base.h"

// The colour modes of the tool state's fillColorMode.
enum FillColorMode {
  FILL_COLORS_GRADED = 0,
  FILL_COLORS_FADE_OUT = 1,
  FILL_COLORS_FADE_IN = 2,
  FILL_COLORS_HUE_FALLING = 3,
  FILL_COLORS_HUE_RISING = 4,
};

class CInteractiveFillTool : public CGradientToolBase {
  DECLARE_DYNAMIC(CInteractiveFillTool)
 public:
  CInteractiveFillTool();
  ~CInteractiveFillTool() override;
  void OnRefresh(ToolState* state) override;
  void OnAttachView(CView* view) override;
  // The pending fill follows the new colours.
  int OnColorChanged(int which, LPARAM data) override;

 protected:
  // The hue sweeps of the colour modes 3 and 4.
  int StopsHueWay() const override;
  int ApplyFill() override;
  void BeginEdit() override;
  void EndEdit() override;
  void GetTargetRect(RectL* rect) override;
  void RevertEdit() override;
  int IsBusy() override { return 0; }
  int IsPrepared() override { return m_workImage != nullptr; }
  int DrawKept() override;

 private:
  void TakeSettings();
  // The work image loaded with the target rectangle as the composite holds it (the document
  // before the edit); 0 when that fails (reported).
  int LoadOriginal();
  // The fill painted into the work image through the document mask; 1, or 0 (reported).
  int PaintWork();
  // The work image written over the target rectangle; 1, or 0 (reported).
  int WriteBack();
  void Invalidate();
  ImageHeader* m_workImage = nullptr;  // of the target rectangle's size
};
