/*
 * Runs the edits on a document's floating object and on a paste waiting inside the selection. A
 * command scales its arguments, records its automation call in Commit, changes the document in Do
 * and refreshes views or panels in Done. Where undo is wanted, Do builds the undo record and calls
 * PrepareUndo before it touches the image, so the record meets the old state. The document holds
 * the floating object and the pending paste; a command that replaces or drops one must keep any
 * rect that Done still has to redraw.
 */
#include "document/commands/floating_commands.h"

#include <new>

#include "automation/recording_driver.h"
#include "document/commands/command_strings.h"
#include "document/commands/floating_undo.h"
#include "document/commands/pending_paste.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/floating.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "raster/rect.h"

IMPLEMENT_DYNAMIC(CMergeFloatingCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CFloatSelectionCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CPlacePasteCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CMovePasteCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CPasteMoveUndo, CUndoRecord)

namespace {

constexpr int MARQUEE_PASTE_KIND = 2;

DocRecord* RecordOf(const CImageDocument* document) {
  return document ? document->record : nullptr;
}

// The cast cuts towards zero: 7 at scale 0.5 gives 3 and -7 gives -3. The product must fit 32
// bits.
int32_t Scaled(int32_t value, double scale) { return int32_t(value * scale); }

}  // namespace

bool CanEditMask(CImageDocument* document) {
  return CCommand::CanEditDocument(document) && RecordOf(document) && document->record->mask;
}

bool CMergeFloatingCommand::IsEnabled() { return CanEditMask(document); }

void CMergeFloatingCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MERGE_FLOATING, DISPATCH_METHOD, VT_EMPTY, nullptr,
             nullptr);
  CDocCommand::Commit();
}

int CMergeFloatingCommand::Do() {
  DocRecord* record = RecordOf(document);
  if (!record) return 0;
  if (record->floating && ReleaseUndo()) {
    // The undo record needs its own copy, taken while the object still floats; the merge below
    // works on the original. The final false makes it a record that undoes once.
    ObjectNode* copy = NodeDuplicate(record->floating);
    undoRecord = copy ? new (std::nothrow) CObjectUndo(document, nullptr, CMD_STR_MERGE_FLOATING,
                                                       copy, record->maskBounds, false)
                      : nullptr;
    if (!undoRecord) {
      // No record exists to own the copy, so it is freed here, and the merge is not begun.
      NodeFree(&copy);
      DocNoMemory();
      return 0;
    }
    PrepareUndo();
  }
  return DocMergeFloatingEx(record, 0);
}

void CMergeFloatingCommand::Done(int value) {
  if (DocIsIdle(RecordOf(document))) DocHooksOf().notifyPanels1250();
  CDocCommand::Done(value);
}

CFloatSelectionCommand::CFloatSelectionCommand(CImageDocument* doc, UINT textId)
    : CDocCommand(doc), undoTextId(textId) {}

bool CFloatSelectionCommand::IsEnabled() { return CanEditMask(document); }

void CFloatSelectionCommand::ApplyArguments() {
  x = Scaled(x, document->scaleX);
  y = Scaled(y, document->scaleY);
}

void CFloatSelectionCommand::Commit() {
  // The height comes from the object that will be placed: the floating one if there is one, else
  // the masked area. With image height 100, y 10 and a height of 20, the recorded top is 100 - 10
  // - 20 = 70.
  const DocRecord* record = RecordOf(document);
  const int32_t h = !record ? 0
                    : record->floating ? RectHeight(record->floating->rect)
                                       : RectHeight(record->maskBounds);
  AutoInvoke(&document->recorder, AUTO_ID_FLOAT_SELECTION, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4, x, record ? record->height - y - h : 0, copy);
  CDocCommand::Commit();
}

int CFloatSelectionCommand::Do() {
  DocRecord* record = RecordOf(document);
  if (!record) return 0;
  const RectL bounds = record->maskBounds;
  // Without a floating object or a masked area there is nothing to lift (an arrow key's nudge
  // with nothing selected): nothing changes and no undo data is asked for.
  if (!record->floating && (!record->mask || RectIsEmpty(&bounds))) return 0;
  // The undo record, when the command keeps one.
  const auto keep = [&](CUndoRecord* made) {
    if (!made) {
      DocNoMemory();
      return false;
    }
    // The area is marked dirty and the record stored before PrepareUndo, which has to run ahead of
    // the stamp, lift or move.
    DocAddDirtyRect(record, &bounds);
    undoRecord = made;
    PrepareUndo();
    return true;
  };
  // A text id given by the caller wins; otherwise the text tells a copy from a plain float.
  const UINT textId = undoTextId ? undoTextId : copy ? CMD_STR_FLOAT_COPY : CMD_STR_FLOAT;
  const bool undoable = ReleaseUndo();
  const bool objectMode = (DocObjectModes(record) & DOC_OBJECTS_WHOLE) != 0;
  CImageView* view = DocGetActiveView(record);
  int32_t left = x, bottom = y;
  if (ObjectNode* floating = record->floating) {
    // Three cases follow. A copy with an object floating stamps it into the image and moves the
    // object on; without copy the object just moves, so its rect is enough for undo; with nothing
    // floating the selection is lifted first.
    if (copy) {
      if (undoable && !keep(new (std::nothrow) CFloatNodeUndo(document, nullptr, textId, floating,
                                                               bounds))) {
        return 0;
      }
      if (!DocStampFloating(record)) return 0;
      if (objectMode) DocRefreshOutlines(view, record, &floating->rect);
    } else if (undoable && !keep(new (std::nothrow) CFloatRectUndo(
                               document, nullptr, undoTextId ? undoTextId : CMD_STR_FLOAT,
                               floating->rect))) {
      return 0;
    }
  } else {
    // The null node tells the undo record that this object is newly lifted, so undo must take it
    // out again and not merely move it back.
    if (undoable &&
        !keep(new (std::nothrow) CFloatNodeUndo(document, nullptr, textId, nullptr, bounds))) {
      return 0;
    }
    if (!DocFloatSelection(record, !copy) || !record->floating) return 0;
    // The place is the masked area's; the lifted object keeps its offset in the area.
    left += record->floating->rect.x0 - bounds.x0;
    // With a masked area starting at x 10, an object lifted at x 14 and a target x of 50, the
    // object goes to 54.
    bottom += record->floating->rect.bottom - bounds.bottom;
    if (DocIsIdle(record)) document->InvalidateViews(&record->floating->rect, 0);
    if (objectMode && !copy) DocRefreshOutlines(view, record, &record->floating->rect);
  }
  if (document->pendingPaste) {
    // The rect is copied before the pending paste is freed, because Done redraws the place it
    // leaves.
    if (document->pendingPaste->node) pasteRect = document->pendingPaste->node->rect;
    pasteSaved = 1;
    PendingPasteFree(&document->pendingPaste);
  }
  return DocMoveFloating(record, left, bottom);
}

void CFloatSelectionCommand::Done(int value) {
  DocRecord* record = RecordOf(document);
  if (value && record) {
    DocSetModified(record, 1);
    if (pasteSaved && DocIsIdle(record)) {
      document->InvalidateViews(&pasteRect, 0);
      if (CImageView* view = DocGetActiveView(record)) {
        DocHooksOf().rebuildMarquee(view, MARQUEE_PASTE_KIND, nullptr);
      }
    }
  }
  CDocCommand::Done(value);
}

// Frees a node that Do never handed to a pending paste; after the handover the pointer is null.
CPlacePasteCommand::~CPlacePasteCommand() { NodeFree(&node); }

int CPlacePasteCommand::Do() {
  DocRecord* record = RecordOf(document);
  if (!record || !record->mask || !record->floating || !node) return 0;
  node->rect = PendingPasteCentreRect(record->maskBounds, node->rect, record->width, record->height);
  node->box = node->rect;
  // The former pending paste goes before the new one is allocated. If that allocation fails the
  // document has none, and the node stays with this command.
  PendingPasteFree(&document->pendingPaste);
  auto* pending = new (std::nothrow) PendingPaste{};
  if (!pending) {
    DocNoMemory();
    return 0;
  }
  pending->node = node;
  node = nullptr;
  document->pendingPaste = pending;
  return DocPlacePendingPaste(document, 0, 0);
}

void CMovePasteCommand::ApplyArguments() {
  dx = Scaled(dx, document->scaleX);
  dy = Scaled(dy, document->scaleY);
}

void CMovePasteCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MOVE_PASTE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, dx, dy);
  CDocCommand::Commit();
}

int CMovePasteCommand::Do() {
  DocRecord* record = RecordOf(document);
  if (!record || !record->floating) return 0;
  // A zero move counts as success but makes no undo record.
  if (dx == 0 && dy == 0) return 1;
  PendingPaste* pending = document->pendingPaste;
  if (!pending || !pending->node) return 0;
  oldRect = pending->node->rect;
  // The offsets are limited in place before the undo record is built, so undo reverses the
  // distance really moved and not the one asked for.
  PendingPasteClampMove(record, oldRect, &dx, &dy);
  if (ReleaseUndo()) {
    undoRecord = new (std::nothrow) CPasteMoveUndo(document, nullptr, CMD_STR_MOVE_PASTE, dx, dy);
    if (!undoRecord) {
      DocNoMemory();
      return 0;
    }
    PrepareUndo();
  }
  return DocPlacePendingPaste(document, dx, dy);
}

void CMovePasteCommand::Done(int value) {
  if (value && DocIsIdle(RecordOf(document))) {
    document->InvalidateViews(&oldRect, 0);
    DocRedrawPendingPaste(document);
  }
  CDocCommand::Done(value);
}

CPasteMoveUndo::CPasteMoveUndo(CImageDocument* doc, const char* text, UINT id, int32_t moveX,
                               int32_t moveY)
    : CUndoRecord(doc, text, id), dx(moveX), dy(moveY) {}

bool CPasteMoveUndo::Restore(int) {
  auto* back = new (std::nothrow) CMovePasteCommand(document);
  if (!back) {
    UndoOutOfMemory(document->record);
    return false;
  }
  // The same code serves undo and redo by turning the sign after each run: a move of (5, -3) is
  // undone with (-5, 3), and the next call moves (5, -3) again.
  back->dx = -dx;
  back->dy = -dy;
  if (!back->Run(0)) delete back;
  dx = -dx;
  dy = -dy;
  return true;
}
