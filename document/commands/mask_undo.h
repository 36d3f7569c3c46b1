// Undo records of the document mask: the mask's pixels over its bounds (or the note that there
// was none), the area deleted through the mask together with the dropped mask, and the whole
// mask. Each exchanges what it keeps with the document's present mask at every toggle; the
// records own their images. GUI thread only.
#pragma once
#include "document/commands/rect_undo.h"
#include "document/commands/undo_record.h"
#include "raster/rect.h"

// The mask as a record kept it: its pixels over `rect` as a grey image, or null when there was
// no mask or its bounds were empty; `hadMask` tells an empty mask from none.
struct MaskSnapshot {
  ImageHeader* image;
  RectL rect;
  DocRecord* record;
  bool hadMask;
};

class CMaskUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CMaskUndo)
 public:
  using CUndoRecord::CUndoRecord;
  ~CMaskUndo() override;

  // Save and SaveCurrent keep the present mask; false when memory runs out (UndoOutOfMemory
  // for the snapshot, a report of code 1000 for its image, which leaves no snapshot).
  bool Save() override;
  bool SaveCurrent() override;
  // The kept mask comes back (an empty one empty; none: the mask is parked) and the present one
  // is kept; the outlines, the views, the panels and the status bar follow.
  bool Restore(int fromState) override;

  MaskSnapshot* snapshot = nullptr;
};

// The undo of deleting the masked area and dropping the mask: the area's pixels target by target
// (capture flags 11) and, once saved, a copy of the mask. Undo brings both back, redo takes both
// away again.
class CMaskedAreaUndo : public CRectUndo {
  DECLARE_DYNAMIC(CMaskedAreaUndo)
 public:
  CMaskedAreaUndo(CImageDocument* document, const char* description, UINT descriptionId,
                  const RectL& rect);
  ~CMaskedAreaUndo() override;
  bool Save() override;
  bool Restore(int fromState) override;

  ImageHeader* maskCopy = nullptr;  // held while the mask is dropped
  RectL redrawArea = {0, 0, -1, 0};  // set by the maker: where the outline is redrawn
};

// The undo of an invert: it keeps no pixels, since inverting again gives the mask back. A mask
// that the invert emptied and removed is taken back from where it was parked first.
class CMaskInvertUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CMaskInvertUndo)
 public:
  using CUndoRecord::CUndoRecord;
  // False for state 0 or without record, or when the invert cannot be made (reported).
  bool Restore(int fromState) override;
};

// The whole mask, copied at construction, and the document's exchanged at every toggle.
class CMaskImageUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CMaskImageUndo)
 public:
  CMaskImageUndo(CImageDocument* document, const char* description, UINT descriptionId);
  ~CMaskImageUndo() override;
  // False without mask or kept copy, or when memory runs out.
  bool Restore(int fromState) override;

  ImageHeader* maskImage = nullptr;
};
