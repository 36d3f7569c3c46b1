// The image-area undo record that tools fill while they paint: the rects painted during one
// interaction, grown to whole tiles at its end and kept as the pixels (and, in object mode, the
// active object's mask) they held before the first dab, taken from the composite, which still
// shows that state. Exchanged with the document's present area at every toggle. The record
// owns its images. GUI thread only.
#pragma once
#include "document/commands/undo_record.h"
#include "raster/rect.h"

class CImageUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CImageUndo)
 public:
  // The composite of the editable objects is brought up to date now, since Finish takes the
  // old pixels from it (UndoOutOfMemory when it cannot be).
  CImageUndo(CImageDocument* document, const char* description, UINT descriptionId,
             int captureFlags);
  ~CImageUndo() override;

  // An empty area takes the rect; afterwards a rect that is not empty joins it. The tool marks
  // what it painted dirty itself.
  virtual void AddRect(const RectL& rect);
  // At the end of the interaction: the area grows to whole tiles of the base bitmap inside the
  // image, is marked dirty, and its pixels (bit 0) and, in object mode, its composite mask
  // (bit 1) are kept from the composite, which is then brought up to date. Nothing for an
  // empty area; false after UndoOutOfMemory.
  virtual bool Finish();
  bool CanCapture() override { return true; }
  // The kept pixels and mask exchanged with the document's present ones; the answer is the
  // pixels'.
  bool Restore(int fromState) override;

  RectL area = {0, 0, -1, -1};
  ImageHeader* areaImage = nullptr;
  ImageHeader* areaMask = nullptr;
};
