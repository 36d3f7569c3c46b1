// Undo records of the current path collection: a copy of the collection before an edit, which
// changes place with the record's current one at every toggle, and the redraw both sides share.
// The records own the collection they keep. GUI thread only.
#pragma once
#include "document/commands/undo_record.h"
#include "geometry/geo_types.h"

class CPathCollection;

// Invalidates the union of two path bounds in the document's views (empty ones add nothing).
void PathsInvalidate(CImageDocument* document, const GeoRect& a, const GeoRect& b);

// The collection of the record at construction (a copy; null when there was none). A toggle
// puts it in the current collection's place in the list, makes it current and keeps the one it
// displaced; the union of both outlines is redrawn and the panels are told.
class CPathCollectionUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CPathCollectionUndo)
 public:
  CPathCollectionUndo(CImageDocument* document, const char* description, UINT descriptionId);
  ~CPathCollectionUndo() override;
  // False for state 0 or without record.
  bool Restore(int fromState) override;

  CPathCollection* collection = nullptr;

 protected:
  // The area a collection covers on the view: its selection bounds with the handles.
  virtual GeoRect Measure(const CPathCollection* c) const;
};

// The same for a path made from the mask and a deleted path, measured by the paths alone.
class CPathFromMaskUndo : public CPathCollectionUndo {
  DECLARE_DYNAMIC(CPathFromMaskUndo)
 public:
  using CPathCollectionUndo::CPathCollectionUndo;

 protected:
  GeoRect Measure(const CPathCollection* c) const override;
};

class CPathDeleteUndo : public CPathFromMaskUndo {
  DECLARE_DYNAMIC(CPathDeleteUndo)
 public:
  using CPathFromMaskUndo::CPathFromMaskUndo;
};
