/*
 * Edits the document's guides through the options sheet, with each change made at once in the live
 * marker list. Prepare fills the sheet and copies the list before the dialog runs, and
 * GuideSheetEvent then applies each event without an undo step of its own. Finish settles the
 * session: the copy either goes into a single undo record or replaces the edited list. ItemOf and
 * ImageCoordinate convert between image pixels and the sheet's positions and must stay exact
 * inverses in their use of the ruler origin.
 */
#include "ui/shell/guide_sheet.h"

#include <new>

#include "document/commands/marker_commands.h"
#include "document/commands/marker_undo.h"
#include "document/commands/split_channels_command.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/docclass/marker_view.h"
#include "document/markers.h"
#include "foundation/units.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "ui/shell/image_view.h"

IMPLEMENT_DYNAMIC(CGuideSheet, COptionsSheet)

namespace {

// Rounds halves away from zero, as the cast truncates: 2.5 gives 3 and -2.5 gives -3.
int32_t Round(double value) { return int32_t(value > 0 ? value + 0.5 : value - 0.5); }

constexpr uintptr_t GUIDE_UNIT_LIST = 2;

// The lists are compared pair by pair in order, so the same guides in another order count as a
// change.
bool SameGuides(const CMarkerList& a, const CMarkerList& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (POSITION p = a.list.GetHeadPosition(), q = b.list.GetHeadPosition(); p && q;) {
    const CMarker* m = a.list.GetNext(p);
    const CMarker* n = b.list.GetNext(q);
    if (m->tag != n->tag || m->horizontal != n->horizontal || m->x != n->x || m->y != n->y)
      return false;
  }
  return true;
}

}  // namespace

// The document's record and the view are read without a test, so the caller checks them first, as
// RunGuideSheet does.
CGuideSheet::CGuideSheet(CImageDocument* doc, CImageView* imageView)
    : COptionsSheet(imageView, UnitGetList(GUIDE_UNIT_LIST), doc->GetUnitX(), doc->GetUnitY(),
                    imageView->m_showGuides, imageView->m_snapGuides, imageView, 0,
                    doc->record->xResolution, doc->record->yResolution),
      document(doc),
      view(imageView),
      resolutionX(doc->record->xResolution),
      resolutionY(doc->record->yResolution),
      markers(doc->markers) {}

// The copy is still held here only if it was not handed on; Finish and Commit set the pointer to
// null when the document or the undo record takes it.
CGuideSheet::~CGuideSheet() { delete saved; }

GuideRec CGuideSheet::ItemOf(const CMarker& marker) const {
  GuideRec item = {};
  const POINT origin = view->m_rulerOrigin;
  if (marker.horizontal) {
    // Rows count upwards from the bottom: with height 600, origin 10 and marker row 99 this is 600
    // - 10 - 99 - 1 = 490. ImageCoordinate turns it back with 600 - 490 - 1 - 10 = 99.
    const int32_t rows = document->record->height - origin.y - marker.y - 1;
    item.position = Round(UnitToInternal(UNIT_PIXEL, resolutionY, rows));
    item.y1 = item.y2 = item.position;
    item.kind = GUIDE_HORIZONTAL;
  } else {
    item.position = Round(UnitToInternal(UNIT_PIXEL, resolutionX, marker.x - origin.x));
    item.x1 = item.x2 = item.position;
    item.angle = GUIDE_ANGLE_VERTICAL;
    item.kind = GUIDE_VERTICAL;
  }
  return item;
}

int32_t CGuideSheet::ImageCoordinate(const GuideRec& item) const {
  const POINT origin = view->m_rulerOrigin;
  if (item.kind == GUIDE_HORIZONTAL)
    return document->record->height -
           Round(UnitFromInternal(UNIT_PIXEL, resolutionY, item.position)) - 1 - origin.y;
  return Round(UnitFromInternal(UNIT_PIXEL, resolutionX, item.position)) + origin.x;
}

bool CGuideSheet::Prepare() {
  for (POSITION pos = markers->list.GetHeadPosition(); pos;)
    AddGuide(ItemOf(*markers->list.GetNext(pos)), false);
  m_displayScale = 1.0;
  // The modified state and the copy must both be taken before the dialog runs, since its events
  // change the document directly.
  m_wasModified = DocIsModified(document->record);
  saved = new (std::nothrow) CMarkerList(*markers);
  if (saved == nullptr) DocNoMemory();
  return saved != nullptr;
}

int CGuideSheet::Run() {
  if (!Prepare()) return 0;
  result = DoModal() == IDOK ? 1 : 0;
  Finish();
  return result;
}

void CGuideSheet::Finish() {
  // An OK that leaves the guides as they were is a Cancel: no step to undo.
  if (result == 1 && !SameGuides(*saved, *document->markers)) {
    Commit();
    return;
  }
  // The edited guides are measured before their list is deleted. The union with the restored ones
  // covers both the lines to wipe and the lines to draw.
  RECT bounds = MarkerListBounds(document->markers, view);
  delete document->markers;
  document->markers = saved;
  saved = nullptr;
  const RECT restored = MarkerListBounds(document->markers, view);
  ::UnionRect(&bounds, &bounds, &restored);
  if (view->m_hWnd) ::InvalidateRect(view->m_hWnd, &bounds, FALSE);
  // The edits may have marked the document modified; the mark is cleared only if the document was
  // unmodified when the dialog opened.
  if (!m_wasModified) DocSetModified(document->record, 0);
}

void CGuideSheet::Commit() {
  CMarkerListUndo* undo =
      new (std::nothrow) CMarkerListUndo(document, nullptr, CMD_STR_EDIT_MARKERS, saved);
  if (undo == nullptr) return;
  // The undo record holds the copy from here on, and a second owner would free it twice. If no
  // record could be made, the copy stays with the sheet and its destructor.
  saved = nullptr;
  CRecordedEditCommand* command = new (std::nothrow) CRecordedEditCommand(document);
  if (command == nullptr) {
    delete undo;
    return;
  }
  command->undoRecord = undo;
  // The edits are already in the document, so the command serves to record the step back. It is
  // deleted here only when Run fails.
  if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) delete command;
}

void CGuideSheet::OnGuideChange(int action, const GuideRec* guide) {
  GuideSheetEvent(action, guide);
}

void CGuideSheet::GuideSheetEvent(int event, const GuideRec* item) {
  CMarkerList* list = document->markers;
  if (list == nullptr) return;
  switch (event) {
    case GUIDE_ADDED: {
      const int32_t at = ImageCoordinate(*item);
      const bool horizontal = item->kind == GUIDE_HORIZONTAL;
      auto* command = new (std::nothrow)
          CAddMarkerCommand(document, view, horizontal ? 0 : at, horizontal ? at : 0, 0, horizontal);
      // Run without undo, because Commit makes one step of the whole session.
      if (command && !command->Run(RUN_NO_UNDO)) delete command;
      break;
    }
    case GUIDE_REMOVED: {
      // The guide at the item's very row or column goes: a device point could hit a nearer one.
      const int32_t at = ImageCoordinate(*item);
      const int horizontal = item->kind == GUIDE_HORIZONTAL;
      for (POSITION pos = list->list.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the marker's own position is kept for RemoveAt. The marker is
        // invalidated while it still exists, and only the first match goes.
        const POSITION here = pos;
        CMarker* marker = list->list.GetNext(pos);
        if (marker->horizontal != horizontal || (horizontal ? marker->y : marker->x) != at) continue;
        MarkerInvalidate(marker, view);
        list->list.RemoveAt(here);
        delete marker;
        DocSetModified(document->record, 1);
        break;
      }
      break;
    }
    case GUIDE_SHOW_ON:
    case GUIDE_SHOW_OFF:
      // This switch belongs to the view; Finish puts back the guide list, not the switch.
      view->m_showGuides = event == GUIDE_SHOW_ON;
      MarkerListInvalidateAll(list, view);
      break;
    case GUIDE_SNAP_ON: view->m_snapGuides = 1; break;
    case GUIDE_SNAP_OFF: view->m_snapGuides = 0; break;
    case GUIDE_PAGE_CLEARED: MarkerListRemoveOtherKind(list, view, item->kind); break;
    case GUIDE_ALL_CLEARED: MarkerListRemoveOtherKind(list, view, -1); break;
  }
}

int RunGuideSheet(CImageView* view) {
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  if (doc == nullptr || doc->record == nullptr || doc->markers == nullptr) return 0;
  CGuideSheet sheet(doc, view);
  return sheet.Run();
}
