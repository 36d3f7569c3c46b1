/*
 * Changes the stacking order of the selected groups through one command class whose kind number
 * picks the operation, the undo text and the recorded argument. Prepare notes the selection's
 * bounds and makes the undo record, Do reorders, and Done refreshes coverage and redraws over the
 * noted bounds. The small derived classes only fix the kind, and NewArrangeCommand maps a number
 * to one of them.
 */
#include "document/commands/arrange_commands.h"

#include <new>

#include "automation/recording_driver.h"
#include "document/arrange.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_order_undo.h"
#include "document/coverage.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/selection.h"

IMPLEMENT_DYNAMIC(CArrangeCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CBringToFrontCommand, CArrangeCommand)
IMPLEMENT_DYNAMIC(CSendToBackCommand, CArrangeCommand)
IMPLEMENT_DYNAMIC(CBringForwardCommand, CArrangeCommand)
IMPLEMENT_DYNAMIC(CSendBackwardCommand, CArrangeCommand)
IMPLEMENT_DYNAMIC(CReverseOrderCommand, CArrangeCommand)

namespace {

// Indexed by the ARRANGE_* kind without a range check, so the texts must stay in the order of
// those values.
constexpr UINT UNDO_TEXTS[] = {OBJ_STR_TO_FRONT, OBJ_STR_TO_BACK, OBJ_STR_FORWARD, OBJ_STR_BACKWARD,
                               OBJ_STR_REVERSE};

}  // namespace

CArrangeCommand::CArrangeCommand(CImageDocument* doc, int kind)
    : CObjectCommand(doc), arrangeKind(kind), undoTextId(UNDO_TEXTS[kind]) {}

bool CArrangeCommand::CanRun(CImageDocument* doc, int kind) {
  // Reversing a single group would change nothing, as groups keep their inner order.
  return CanEditSelection(doc) &&
         (kind != ARRANGE_REVERSE || DocCountSelectedGroups(doc->record) > 1);
}

bool CArrangeCommand::IsEnabled() { return CanRun(document, arrangeKind); }

CUndoRecord* CArrangeCommand::NewUndo(UINT textId) {
  return new (std::nothrow) CObjectOrderUndo(document, nullptr, textId);
}

bool CArrangeCommand::Prepare() {
  if (!CObjectCommand::Prepare()) return false;
  // Bounds taken before the reordering still hold in Done, because only the order changes and not
  // the objects' positions.
  DocSelectionBounds(&arrangeArea, document->record);
  MakeUndo(undoTextId);
  return true;
}

int CArrangeCommand::Do() {
  DocRecord* record = document->record;
  switch (arrangeKind) {
    case ARRANGE_TO_FRONT:
      DocBringSelectedToFront(record);
      break;
    case ARRANGE_TO_BACK:
      DocSendSelectedToBack(record);
      break;
    case ARRANGE_FORWARD:
      DocBringSelectedForward(record, nullptr);
      break;
    case ARRANGE_BACKWARD:
      DocSendSelectedBackward(record, nullptr);
      break;
    // ARRANGE_REVERSE has no case of its own and arrives here.
    default:
      DocReverseSelected(record, nullptr);
      break;
  }
  return 1;
}

void CArrangeCommand::Done(int value) {
  DocRecord* record = document->record;
  if (value) DocSetModified(record, 1);
  // Which object covers which depends on the order, so coverage is found again before the redraw.
  // This happens even for a zero result, which only skips the modified mark.
  DocUpdateCoverage(record, &arrangeArea);
  changedArea = arrangeArea;
  DoneRedraw(value);
}

void CArrangeCommand::Commit() {
  RecordObjectSelection(this);
  // The kind's number itself is recorded, 3 for one group down, so renumbering the ARRANGE_*
  // values would change what existing recordings do.
  AutoInvoke(&document->recorder, AUTO_ID_ARRANGE, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4,
             arrangeKind);
  CObjectCommand::Commit();
}

CArrangeCommand* NewArrangeCommand(CImageDocument* doc, int kind) {
  switch (kind) {
    case ARRANGE_TO_FRONT:
      return new (std::nothrow) CBringToFrontCommand(doc);
    case ARRANGE_TO_BACK:
      return new (std::nothrow) CSendToBackCommand(doc);
    case ARRANGE_FORWARD:
      return new (std::nothrow) CBringForwardCommand(doc);
    case ARRANGE_BACKWARD:
      return new (std::nothrow) CSendBackwardCommand(doc);
    case ARRANGE_REVERSE:
      return new (std::nothrow) CReverseOrderCommand(doc);
    default:
      return nullptr;
  }
}
