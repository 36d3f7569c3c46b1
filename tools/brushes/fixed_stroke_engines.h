// The engines of the fixed brushes: the eraser, which paints the paper colour (or, in an edited
// object, takes its pixels away), and the restore brush, which paints back the picture kept by
// the document's last undo record. The restore engine owns the pictures it took. GUI thread
// only.
#pragma once
#include "tools/brushes/stroke_engine.h"

class CEraseStrokeEngine : public CDabStrokeEngine {
  DECLARE_DYNAMIC(CEraseStrokeEngine)
 public:
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;
  int PaintsAhead() override { return 1; }
};

class CRestoreStrokeEngine : public CDabStrokeEngine {
  DECLARE_DYNAMIC(CRestoreStrokeEngine)
 public:
  ~CRestoreStrokeEngine() override;
  // Takes the pictures again from the document's last undo record.
  void AttachDocument(CImageDocument* document) override;
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;
  int PaintsAhead() override { return 1; }
  // Whether there is a picture to paint back.
  int HasPicture() const { return m_savedImage != nullptr || m_savedMask != nullptr; }

  ImageHeader* m_savedImage = nullptr;
  ImageHeader* m_savedMask = nullptr;

 private:
  void FreePictures();
};
