/*
 * Takes away the masked area, the floating object or a pending paste, each on the same path:
 * Commit records the script call, Do changes the document and Done refreshes the screen if Do
 * succeeded. The clearing and deleting commands note the affected rectangle in a member during Do,
 * because Done needs it after the mask or object it came from is gone. Undo records are made
 * before the pixels or the object are touched.
 */
#include "document/commands/delete_commands.h"

#include <new>

#include "automation/recording_driver.h"
#include "document/clear_area.h"
#include "document/commands/command_strings.h"
#include "document/commands/floating_undo.h"
#include "document/commands/mask_undo.h"
#include "document/commands/rect_undo.h"
#include "document/commands/pending_paste.h"
#include "document/composite.h"
#include "document/doc_modes.h"
#include "document/mask_edit.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "document/tool_ids.h"
#include "foundation/res_string.h"

IMPLEMENT_DYNAMIC(CClearCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CDeleteMaskedAreaCommand, CMaskCommand)
IMPLEMENT_DYNAMIC(CDeleteFloatingCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CCancelPasteCommand, CDocCommand)

namespace {

enum : UINT {
  STR_DELETE_MASKED_AREA = 5126,
  STR_CLEAR = 5128,
  STR_DELETE_FLOATING = 7934,
};
constexpr int CLEAR_CAPTURE =
    UNDO_CAPTURE_AREA | UNDO_CAPTURE_ACTIVE_MASK | UNDO_CAPTURE_BY_TARGET;

// The area a clear changes: the mask's bounds, or the whole image.
RectL ClearedArea(const DocRecord* record) {
  // Rectangles include their last row and column and y runs up, so an image 200 wide and 100 high
  // gives {0, 99, 199, 0}.
  return record->mask ? record->maskBounds : RectL{0, record->height - 1, record->width - 1, 0};
}

}  // namespace

void CClearCommand::Commit() {
  MaskRecordCall(document, AUTO_ID_CLEAR);
  CDocCommand::Commit();
}

// Builds the record from the area member, so Do must set that first.
bool CClearCommand::BeginChange() {
  if (!ReleaseUndo()) return false;
  undoRecord = new (std::nothrow)
      CRectUndo(document, nullptr, STR_CLEAR, area, CLEAR_CAPTURE, nullptr, nullptr);
  if (!undoRecord) {
    DocNoMemory();
    return false;
  }
  return PrepareUndo();
}

int CClearCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record) return 0;
  area = ClearedArea(record);
  if (RectIsEmpty(&area)) return 0;
  DocAddDirtyRect(record, &area);
  // The answer is not tested: the clear goes ahead even when no undo record is kept.
  BeginChange();
  return DocClearArea(record);
}

void CClearCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  // The outlines are refreshed only when there is an active object. Without a mask a null
  // rectangle is passed in place of the area.
  if (value && DocIsIdle(record)) {
    if (DocActiveObjectNode(record))
      DocRefreshOutlines(DocGetActiveView(record), record, record->mask ? &area : nullptr);
    DocHooksOf().toolApplyState();
  }
  CDocCommand::Done(value);
}

void CDeleteMaskedAreaCommand::Commit() {
  MaskRecordCall(document, AUTO_ID_DELETE_MASKED_AREA);
  CMaskCommand::Commit();
}

// The rectangle is marked dirty before the undo test, so this happens even when no record is to be
// kept.
bool CDeleteMaskedAreaCommand::BeginChange() {
  DocRecord* record = Record();
  RectL rect;
  DocGetMaskRect(&rect, record);
  DocAddDirtyRect(record, &rect);
  if (!ReleaseUndo()) return false;
  auto* made = new (std::nothrow) CMaskedAreaUndo(document, nullptr, STR_DELETE_MASKED_AREA, rect);
  if (!made) {
    DocNoMemory();
    return false;
  }
  // The redraw area belongs to the derived class, so it is set through the typed pointer before
  // the record is stored in undoRecord.
  made->redrawArea = rect;
  undoRecord = made;
  return PrepareUndo();
}

int CDeleteMaskedAreaCommand::Do() {
  DocRecord* record = Record();
  if (!record || !record->mask) return 0;
  // BeginChange stands first in the test so that it runs in every case. The warning is shown only
  // for an undoable command on an idle document, and the deletion continues either way.
  if (!BeginChange() && IsUndoable() && DocIsIdle(record))
    DocHooksOf().frameWarning(ResLoadString(CMD_STR_UNDO_NOT_SAVED));
  // Noted before the clear, for Done to decide whether the outlines need a refresh.
  objectChanged = DocActiveObjectNode(record) ? 1 : 0;
  if (!DocClearArea(record)) return 0;
  // The clear works through the mask, so the mask may go only after it. Its bounds are copied here
  // because they are set to an empty rectangle next, whose right edge of -1 lies left of 0.
  oldRect = record->maskBounds;
  DocParkMask(record);
  record->maskBounds = {0, 0, -1, 0};
  DocSetModified(record, 1);
  DocMaskChanged(record);
  return 1;
}

// Refreshes are queued first and flushed after the base class has finished. The flush also runs
// when the command failed.
void CDeleteMaskedAreaCommand::Done(int value) {
  DocRecord* record = Record();
  if (value) {
    if (objectChanged) QueueOutlineRefresh(view, &oldRect, 0);
    QueueMaskRedraw(view, record, &oldRect, 0);
    QueueViewInvalidate(view, &oldRect, 0);
    if (DocIsIdle(record)) {
      if (DocHooksOf().currentToolId() == TOOL_MASK_PICK) DocHooksOf().toolApplyState();
      ShellHooksOf().maskChanged();
    }
  }
  CCommand::Done(value);
  FlushRefreshes();
}

bool CDeleteFloatingCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && doc->record->floating;
}

void CDeleteFloatingCommand::Commit() {
  MaskRecordCall(document, AUTO_ID_DELETE_FLOATING);
  CDocCommand::Commit();
}

int CDeleteFloatingCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record || !record->floating) return 0;
  // The mask's bounds serve as the floating object's area and are copied before the mask is
  // parked.
  rect = record->maskBounds;
  DocAddDirtyRect(record, &rect);
  ObjectNode* floating = record->floating;
  // With undo the node is handed to the undo record, and the document only drops its pointer.
  // Without undo nobody else keeps the node, so it is freed here, after the document's pointer is
  // cleared so that it never names a freed node.
  if (ReleaseUndo()) {
    undoRecord = new (std::nothrow)
        CObjectUndo(document, nullptr, STR_DELETE_FLOATING, floating, rect, false);
    // This return comes before the floating object is detached, so it stays in the document.
    if (!undoRecord) {
      DocNoMemory();
      return 0;
    }
    PrepareUndo();
    record->floating = nullptr;
  } else {
    record->floating = nullptr;
    NodeFree(&floating);
  }
  DocParkMask(record);
  DocMaskChanged(record);
  DocSetModified(record, 1);
  return 1;
}

void CDeleteFloatingCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  if (value && record) {
    // Outside mask editing the mask display is switched off, which affects the whole view and not
    // just the rectangle.
    if (record->editMode != DOC_EDIT_MASK && (record->displayMode & DOC_SHOW_MASK)) {
      DocSetDisplayMode(record, record->displayMode & ~DOC_SHOW_MASK);
      document->InvalidateViews(nullptr, 0);
    }
    if (DocIsIdle(record)) {
      document->InvalidateViews(&rect, 0);
      DocRedrawMask(DocGetActiveView(record), record, &rect, 0);
      ShellHooksOf().maskChanged();
      DocHooksOf().notifyPanels1233();
      DocHooksOf().notifyPanels1250();
    }
  }
  CDocCommand::Done(value);
}

bool CCancelPasteCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && doc->record->floating && doc->pendingPaste;
}

void CCancelPasteCommand::Commit() {
  MaskRecordCall(document, AUTO_ID_CANCEL_PASTE);
  CDocCommand::Commit();
}

int CCancelPasteCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record || !document->pendingPaste) return 0;
  // The pasted node's rectangle is read now, while the pending paste still exists.
  if (document->pendingPaste->node) DocAddDirtyRect(record, &document->pendingPaste->node->rect);
  ReleaseUndo();
  // The floating object shows what it lifted again, without the pasted pixels.
  if (!DocTakeBackPendingPaste(document)) return 0;
  // The paste is dropped only after the lifted pixels are back; a failed take-back returns before
  // this call.
  return DocHooksOf().dropPendingPaste(document, nullptr);
}

void CCancelPasteCommand::Done(int value) {
  if (value && DocIsIdle(document ? document->record : nullptr)) {
    ShellHooksOf().maskChanged();
    DocHooksOf().notifyPanels1233();
  }
  CDocCommand::Done(value);
}
