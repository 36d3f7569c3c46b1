/*
 * Undoes and redoes guide edits by exchanging list pointers with the document, so the destructor
 * deletes whichever list the record holds at that moment.
 */
#include "document/commands/marker_undo.h"

#include <utility>

#include "document/docclass/image_document.h"
#include "document/docclass/marker_view.h"
#include "document/markers.h"

IMPLEMENT_DYNAMIC(CMarkerListUndo, CUndoRecord)

CMarkerListUndo::CMarkerListUndo(CImageDocument* doc, const char* text, UINT id, CMarkerList* list)
    : CUndoRecord(doc, text, id), markerList(list) {}

CMarkerListUndo::~CMarkerListUndo() { delete markerList; }

bool CMarkerListUndo::Restore(int fromState) {
  if (fromState == 0 || document == nullptr || markerList == nullptr) return false;
  // Both lists are invalidated, so that the lines leaving and the lines arriving are redrawn.
  MarkerListInvalidateViews(document->markers, document);
  MarkerListInvalidateViews(markerList, document);
  std::swap(document->markers, markerList);
  return true;
}
