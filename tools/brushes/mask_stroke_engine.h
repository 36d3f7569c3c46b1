// The mask brush's stroke engine: each dab paints the value of the mask mode into the
// document's 8-bit mask through the nib (the exclusive mode toggles the mask as it was by the
// stroke's coverage), the marquee follows the stroke, and its end reports the changed mask rect
// to the view. It keeps no image undo: the tool keeps a record of the mask. GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "tools/brushes/stroke_engine.h"

class CMaskStrokeEngine : public CStrokeEngine {
  DECLARE_DYNAMIC(CMaskStrokeEngine)
 public:
  // The mask readied by the mask mode; its old rect and the value the dabs paint kept.
  void BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) override;
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;
  // The mask and its outline redrawn over the dirty rect.
  void RefreshViews() override;
  void EndStroke() override;

  RectL m_strokeRect = {0, -1, -1, 0};  // the union of the stroke's dabs
  RectL m_maskRect = {0, -1, -1, 0};    // the mask's bounds before the stroke
  ColorRec m_maskValue = {};
  int m_ready = 0;  // the mask was readied for this stroke
  // The exclusive mode's mask at the stroke's start and the coverage of its dabs.
  ImageHeader* m_startMask = nullptr;
  ImageHeader* m_coverage = nullptr;

 private:
  void FreeExclusive();
};
