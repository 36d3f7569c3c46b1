/*
 * Keeps a copy of the document's current path collection and exchanges it with the live one at
 * each toggle, so one record serves both undo and redo. The constructor takes the copy, and
 * Restore swaps it into the record's list and redraws the area of both. Ownership moves with the
 * swap: the undo record owns whichever collection is not current.
 */
#include "document/commands/path_undo.h"

#include <new>

#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/report.h"
#include "framework/core/list.h"
#include "raster/rect.h"

IMPLEMENT_DYNAMIC(CPathCollectionUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CPathFromMaskUndo, CPathCollectionUndo)
IMPLEMENT_DYNAMIC(CPathDeleteUndo, CPathFromMaskUndo)

namespace {

// The right edge lies left of the left edge, which makes the rect empty.
constexpr GeoRect NO_BOUNDS = {0, 0, -1, 0};

RectL ToRect(const GeoRect& r) { return RectL{r.left, r.top, r.right, r.bottom}; }

// Compares pointers, not contents; -1 when the collection is not in the list.
int IndexOf(const CObList* list, const CPathCollection* c) {
  int i = 0;
  for (POSITION pos = list->GetHeadPosition(); pos; ++i) {
    if (list->GetNext(pos) == c) return i;
  }
  return -1;
}

}  // namespace

void PathsInvalidate(CImageDocument* document, const GeoRect& a, const GeoRect& b) {
  const RectL ra = ToRect(a), rb = ToRect(b);
  RectL all;
  // An empty rect still has corner coordinates that could stretch a union, so it is left out and
  // the other rect is used alone.
  if (RectIsEmpty(&ra)) {
    all = rb;
  } else if (RectIsEmpty(&rb)) {
    all = ra;
  } else {
    RectUnion(&all, &ra, &rb);
  }
  if (!RectIsEmpty(&all)) document->InvalidateViews(&all, 0);
}

CPathCollectionUndo::CPathCollectionUndo(CImageDocument* doc, const char* text, UINT id)
    : CUndoRecord(doc, text, id) {
  const CPathCollection* current = doc && doc->record ? doc->record->currentPaths : nullptr;
  // A null collection is a valid state: the document had no current paths, and Restore brings that
  // back.
  if (!current) return;
  collection = new (std::nothrow) CPathCollection;
  if (!collection) {
    ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  collection->Copy(*current);
}

// Deletes the side of the swap held at this moment, which may be the edited collection and not the
// first copy.
CPathCollectionUndo::~CPathCollectionUndo() { delete collection; }

GeoRect CPathCollectionUndo::Measure(const CPathCollection* c) const {
  return c ? c->GetBoundsOpt(1) : NO_BOUNDS;
}

GeoRect CPathFromMaskUndo::Measure(const CPathCollection* c) const {
  GeoRect r = NO_BOUNDS;
  if (c) c->GetBounds(&r);
  return r;
}

bool CPathCollectionUndo::Restore(int fromState) {
  if (fromState == 0 || !document || !document->record) return false;
  DocRecord* record = document->record;
  // The kept collection comes back whole: a curve the drawing tool had begun on it is the handle
  // of the node being drawn, and the tool's words kept with it go on from there.
  CPathCollection* current = record->currentPaths;
  // Both areas are measured before the swap changes which collection each pointer stands for.
  const GeoRect before = Measure(current), after = Measure(collection);
  CObList* list = record->pathCollections;
  POSITION pos = current && list ? list->Find(current) : nullptr;
  // Replacing keeps the position in the list. With nothing to put back, the current entry is
  // removed; with no current entry to replace, the kept one goes in at the head.
  if (pos && collection) {
    CPathCollectionList::Replace(list, current, collection);
  } else if (pos) {
    list->RemoveAt(pos);
  } else if (collection && list) {
    CPathCollectionList::AddHead(list, collection);
  }
  record->currentPaths = collection;
  // Searched only after the list has been changed, so the index fits the new order.
  record->currentPathIndex = collection && list ? IndexOf(list, collection) : -1;
  // The displaced collection is kept for the next toggle: with A live and B kept, one call leaves
  // B live and A kept, and the next turns that round.
  collection = current;
  PathsInvalidate(document, before, after);
  DocHooksOf().notifyPanels1233();
  return true;
}
