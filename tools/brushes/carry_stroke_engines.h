// The engines that carry paint along the stroke: the carry engine keeps, per bristle, the
// pixels picked up under a dab (and in an edited object their mask), and the smear engine lays
// them at the next dab and mixes the pick-up percent of what lies beneath into them, so the
// stroke drags the picture along. The engines own their carried images and masks and the
// scratch image. GUI thread only.
#pragma once
#include "tools/brushes/stroke_engine.h"

class CCarryStrokeEngine : public CDabStrokeEngine {
  DECLARE_DYNAMIC(CCarryStrokeEngine)
 public:
  ~CCarryStrokeEngine() override;
  void Setup(ToolState* state) override;
  void Release() override;
  // The carried images and masks and the scratch image of the nib's dab size, like the target's
  // base image; pick-up and inside set.
  void BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) override;
  // Only with carried images; a dab that fell outside the image makes the next one pick up.
  void PaintDabs() override;

  ImageHeader** m_carried = nullptr;       // m_bristleCount entries
  ImageHeader* m_scratch = nullptr;
  ImageHeader** m_carriedMasks = nullptr;  // m_bristleCount entries, 8-bit
  int m_mergeModeId = 0;
  int m_pickUp = 0;  // the next dab fills its carried image from the source first
  int m_inside = 0;  // no dab of the position fell wholly outside the image

 protected:
  // The source's pixels under the source rect into the image: from the edited object through
  // its mask, with its mask into `mask`, or the source rendered there with the edge filled.
  void TakeSource(ImageHeader* image, ImageHeader* mask, const RectL& sourceRect);
  // The carried image and mask of the bristle and the scratch image at the dab's size: 1 when
  // they were, 2 when they were made anew (nothing carried), 0 when memory ran out (reported).
  int FitCarried(int bristle, int width, int height);

 private:
  void FreeCarried();
};

class CSmearStrokeEngine : public CCarryStrokeEngine {
  DECLARE_DYNAMIC(CSmearStrokeEngine)
 public:
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;
};
