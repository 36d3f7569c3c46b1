// The clone engine of the clone tool: each dab copies the pixels of a source document, read at
// the source position the tool maps the dab to, through the dab mask into the target. The
// pixels come from a picture of the source taken when the source is set, at every stroke start
// and after every stroke (an own rendering, or the source's composite), or, with the live
// source, from the source document at every dab. Source and target rects are cut alike where
// either reaches beyond its image, so the copy stays aligned. The engine owns its picture when
// it rendered it, and the dab copy. GUI thread only.
#pragma once
#include "tools/brushes/stroke_engine.h"

// The source, target and mask rects of a dab cut on each side by the larger of the two cuts
// that bring the source inside `sourceBounds` and the target inside `targetBounds`. 0 when
// nothing of the mask rect is left.
int CloneCutDab(RectL* source, RectL* target, RectL* mask, const RectL& sourceBounds,
                const RectL& targetBounds);

class CCloneStrokeEngine : public CDabStrokeEngine {
  DECLARE_DYNAMIC(CCloneStrokeEngine)
 public:
  ~CCloneStrokeEngine() override;
  void Setup(ToolState* state) override;
  void Release() override;
  void BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) override;
  // The next stroke sees what this one painted.
  void EndStroke() override;
  // The picture of the source record; the tool's composite flag chooses the composite.
  void CaptureSource(CToolBase* tool) override;
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;
  // Given a document (CImageDocument*), its record becomes the source and is captured.
  void Hook(void* document) override;
  // The image's pixels at the source rect composited into the target at the target rect,
  // through the mask it carries.
  virtual void CopyToTargets(const RectL& targetRect, ImageHeader* image, const RectL& sourceRect);

  ImageHeader* m_picture = nullptr;  // the source's pixels, at document coordinates
  ImageHeader* m_dabCopy = nullptr;  // the live source's pixels under one dab
  int m_mergeModeId = 0;
  int m_liveSource = 0;
  int m_pictureOwned = 1;
  int m_useComposite = 0;

 private:
  void FreeImages();
  // The picture as it is now: the composite may have been made anew since it was taken.
  ImageHeader* Picture() const;
};
