// The magic wand: a click selects the pixels joined to the clicked one and like it in colour
// within the tool's tolerance, combined into the mask by the mask mode, through a recorded
// command that scripts replay from the point alone. GUI thread only.
#pragma once
#include "tools/mask_tool_base.h"

class CMaskWandTool : public CMaskToolBase {
  DECLARE_DYNAMIC(CMaskWandTool)
 public:
  using CMaskToolBase::CMaskToolBase;

  // Esc between press and release cancels the click.
  int OnAction(int code) override;
  void FinishMask() override;
  // Grows the region from the rect's left, bottom corner and combines it into the mask; false
  // when nothing usable was selected (the seed outside the image, a region too small on the
  // screen) or a step failed.
  int PaintWandMask(const RectL& rect) override;

  int m_nothingSelected = 0;
};

// What the tests see: the composites of grown regions into the mask so far.
extern int g_wandComposites;
