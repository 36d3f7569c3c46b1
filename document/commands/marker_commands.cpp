/*
 * Adds, moves and deletes the guides in a document's marker list. Prepare finds or makes the guide
 * and has PrepareChange copy the list for undo, Do alters the list or the guide, and Done redraws
 * and marks the document modified if Do succeeded. The guide pointer is carried from step to step,
 * so the steps must run in this order.
 */
#include "document/commands/marker_commands.h"

#include <new>

#include "document/commands/marker_undo.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/docclass/marker_view.h"
#include "document/markers.h"

IMPLEMENT_DYNAMIC(CMarkerCommand, CCommand)
IMPLEMENT_DYNAMIC(CAddMarkerCommand, CMarkerCommand)
IMPLEMENT_DYNAMIC(CMoveMarkerCommand, CMarkerCommand)
IMPLEMENT_DYNAMIC(CDeleteMarkerCommand, CMarkerCommand)

CMarkerCommand::CMarkerCommand(CImageDocument* doc, CToolView* toolView)
    : CCommand(doc), view(toolView) {}

// Guide edits leave no trace in the history or the script.
void CMarkerCommand::Commit() {}

bool CMarkerCommand::CanRepeat() { return false; }

bool CMarkerCommand::IsEnabled() { return false; }

// Null also stands for a missing document or list, so a position found here assures the move and
// delete commands that both exist before they use them.
POSITION CMarkerCommand::Hit(int32_t px, int32_t py) const {
  if (document == nullptr || document->markers == nullptr) return nullptr;
  return MarkerListHitTest(document->markers, view, px, py);
}

// Must run before the list or a guide in it changes, since the undo record gets a copy of the
// whole list as it stands. The answer is that of MergeFloating, and the derived Prepare methods
// pass it on.
bool CMarkerCommand::PrepareChange(UINT textId) {
  if (ReleaseUndo()) {
    CMarkerList* before = new (std::nothrow) CMarkerList(*document->markers);
    undoRecord = before ? new (std::nothrow) CMarkerListUndo(document, nullptr, textId, before)
                        : nullptr;
    // Without the memory the edit goes on without undo.
    if (undoRecord == nullptr) {
      // Without an undo record to take it, the copy is still this method's to free; it is null if
      // the copy itself failed.
      delete before;
      DocNoMemory();
    }
  }
  return MergeFloating();
}

// Reads the guide's place, so the guide must still exist when this is called.
void CMarkerCommand::MarkChanged(int value) {
  if (!value) return;
  if (DocIsIdle(document->record)) MarkerInvalidate(marker, view);
  DocSetModified(document->record, 1);
}

CAddMarkerCommand::CAddMarkerCommand(CImageDocument* doc, CToolView* toolView, int32_t px,
                                     int32_t py, int32_t node, int32_t kind)
    : CMarkerCommand(doc, toolView), x(px), y(py), attachedNode(node), orientation(kind) {}

// The guide belongs to the command until Append succeeds and to the list afterwards.
CAddMarkerCommand::~CAddMarkerCommand() {
  if (!m_appended) delete marker;
}

bool CAddMarkerCommand::Prepare() {
  if (document == nullptr || document->markers == nullptr) return false;
  delete marker;
  marker = new (std::nothrow) CMarker;
  if (marker == nullptr) {
    DocNoMemory();
    return false;
  }
  marker->x = x;
  marker->y = y;
  marker->tag = attachedNode;
  marker->horizontal = orientation;
  m_appended = false;
  return PrepareChange(CMD_STR_ADD_MARKER);
}

int CAddMarkerCommand::Do() {
  m_appended = document->markers->Append(marker);
  return m_appended;
}

void CAddMarkerCommand::Done(int value) {
  MarkChanged(value);
  CCommand::Done(value);
}

CMoveMarkerCommand::CMoveMarkerCommand(CImageDocument* doc, CToolView* toolView, int32_t px,
                                       int32_t py, int32_t toX, int32_t toY)
    : CMarkerCommand(doc, toolView), x(px), y(py), newX(toX), newY(toY) {}

// Only the coordinate across the guide counts as movement: a horizontal one at y 40 dropped at
// (300, 40) ends the command here, before an undo record is made.
bool CMoveMarkerCommand::Prepare() {
  listPosition = Hit(x, y);
  if (listPosition == nullptr) return false;
  marker = document->markers->MarkerAt(listPosition);
  // A drop on the guide's own line moves nothing and leaves no step to undo.
  if (marker->horizontal ? marker->y == newY : marker->x == newX) return false;
  // From here x and y hold the guide's old place, no longer the point that was hit.
  x = marker->x;
  y = marker->y;
  // The old place is invalidated while the guide still has it; MarkChanged does the same for the
  // new place.
  MarkerInvalidate(marker, view);
  return PrepareChange(CMD_STR_MOVE_MARKER);
}

int CMoveMarkerCommand::Do() {
  marker->x = newX;
  marker->y = newY;
  return 1;
}

void CMoveMarkerCommand::Done(int value) {
  MarkChanged(value);
  CCommand::Done(value);
}

CDeleteMarkerCommand::CDeleteMarkerCommand(CImageDocument* doc, CToolView* toolView, int32_t px,
                                           int32_t py)
    : CMarkerCommand(doc, toolView), x(px), y(py) {}

bool CDeleteMarkerCommand::Prepare() {
  listPosition = Hit(x, y);
  if (listPosition == nullptr) return false;
  marker = document->markers->MarkerAt(listPosition);
  return PrepareChange(CMD_STR_DELETE_MARKER);
}

int CDeleteMarkerCommand::Do() {
  if (listPosition == nullptr || marker == nullptr) return 0;
  // Only the list entry goes; the guide itself lives on until Done. With the position cleared, a
  // second call returns 0 instead of removing a stale entry.
  document->markers->list.RemoveAt(listPosition);
  listPosition = nullptr;
  return 1;
}

void CDeleteMarkerCommand::Done(int value) {
  MarkChanged(value);
  // Freed after MarkChanged has used it to redraw, and only if Do took it out; otherwise the list
  // still holds it.
  if (value) {
    delete marker;
    marker = nullptr;
  }
  CCommand::Done(value);
}
