// The undo record of a document's guides: it keeps the whole guide list as it was before an
// edit and exchanges it with the document's at every toggle, so one record undoes and redoes
// adding, moving and deleting a guide and a whole session of the guide dialog. The record owns
// the list it keeps. GUI thread only.
#pragma once
#include "document/commands/undo_record.h"

class CMarkerList;

class CMarkerListUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CMarkerListUndo)
 public:
  // Takes the list.
  CMarkerListUndo(CImageDocument* document, const char* description, UINT descriptionId,
                  CMarkerList* list);
  ~CMarkerListUndo() override;
  // The lines of both lists are redrawn in the document's views and the lists change places;
  // false without a document.
  bool Restore(int fromState) override;

  CMarkerList* markerList;
};
