#include "document/commands/clipboard_commands.h"

#include <new>

#include "automation/recording_driver.h"
#include "document/commands/object_list_undo.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/editable.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "document/tool_ids.h"
#include "document/transfer/clip_owner.h"
#include "document/transfer/clip_reader.h"
#include "document/transfer/copy_records.h"
#include "document/transfer/paste_place.h"
#include "document/transfer/paste_readers.h"

IMPLEMENT_DYNAMIC(CCopyCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CCutCommand, CCopyCommand)
IMPLEMENT_DYNAMIC(CPasteCommand, CDocCommand)

namespace {

constexpr UINT STR_PASTE = 5127;

// The record a cut or copy hands over and the area it comes from: the selected objects with the
// object pick tool, else the floating object (other tools), the masked area, and for a copy the
// whole image.
DocRecord* AreaRecord(DocRecord* record, int cut, RectL* bounds) {
  const bool pick = DocHooksOf().currentToolId() == TOOL_OBJECT_PICK;
  if (pick && DocCountSelected(record)) {
    DocSelectionBounds(bounds, record);
    return DocFromSelectedObjects(record, 0);
  }
  if (!pick && record->floating) {
    *bounds = record->floating->rect;
    return DocFromFloating(record, 0);
  }
  if (record->mask) {
    *bounds = record->maskBounds;
    return DocFromMaskArea(record, 0);
  }
  if (cut) return nullptr;
  *bounds = record->objects->rect;
  return DocCopyWholeImage(record);
}

// Each run of pasted objects of one group takes the id of the run's first object.
void RenumberGroups(DocRecord* holder) {
  int32_t previousGroup = 0, previousNew = 0;
  for (ObjectNode* n = holder->objects; n; n = n->next) {
    const int32_t group = n->groupId;
    n->groupId = n != holder->objects && group == previousGroup ? previousNew : n->id;
    previousGroup = group;
    previousNew = n->groupId;
    n->selected = 1;
  }
}

}  // namespace

CCopyCommand::CCopyCommand(CImageDocument* doc) : CDocCommand(doc) {
  // A copy changes nothing: it keeps the undo list as it is.
  unlisted = 1;
}

void CCopyCommand::Commit() {
  AutoInvoke(&document->recorder, cut ? AUTO_ID_CUT : AUTO_ID_COPY, DISPATCH_METHOD, VT_EMPTY,
             nullptr, nullptr);
  CDocCommand::Commit();
}

int CCopyCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record || !record->objects) return 0;
  RectL bounds = {0, 0, -1, 0};
  DocRecord* copy = AreaRecord(record, cut, &bounds);
  if (!copy) return 0;
  if (!ClipOfferRecord(copy, 1)) {
    DocFree(&copy);
    return 0;
  }
  POSITION pos = CImageDocument::GetFirstDocumentPosition();
  while (pos) CImageDocument::GetNextDocument(pos)->clipboardSource = 0;
  document->clipboardSource = 1;
  document->clipboardX = bounds.x0;
  document->clipboardY = bounds.bottom;
  return 1;
}

CCutCommand::CCutCommand(CImageDocument* doc) : CCopyCommand(doc) { cut = 1; }

bool CCutCommand::CanRun(CImageDocument* doc) {
  if (!CanEditDocument(doc) || !doc->record) return false;
  if (DocHooksOf().currentToolId() == TOOL_OBJECT_PICK && DocCountSelected(doc->record))
    return true;
  return doc->record->mask != nullptr;
}

bool CPasteCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && ClipHasImage();
}

void CPasteCommand::ApplyArguments() {
  const DocRecord* record = document->record;
  sourceOrigin.x = int32_t(sourceOrigin.x * document->scaleX);
  sourceOrigin.y = (record ? record->height : 0) - int32_t(sourceOrigin.y * document->scaleY) - 1;
  originGiven = 1;
}

void CPasteCommand::Commit() {
  const DocRecord* record = document->record;
  AutoInvoke(&document->recorder, AUTO_ID_PASTE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, sourceOrigin.x, (record ? record->height : 0) - sourceOrigin.y - 1);
  CDocCommand::Commit();
}

int CPasteCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record) return 0;
  DocRecord* pasted = nullptr;
  ObjectNode* node = nullptr;
  {
    CClipReader clip;
    if (!clip.IsOpen()) return 0;
    PasteFromDataObject(clip, &pasted, &node, 0);
  }
  if (!pasted && !node) return 0;
  DocRecord* holder = PasteHolder(pasted, node);
  if (!holder) return 0;
  if (!PasteMatchImageType(record, holder)) {
    DocFree(&holder);
    return 0;
  }
  DocSelectAll(record, 0);
  RenumberGroups(holder);
  const POINT corner =
      originGiven ? sourceOrigin : CentreRectAt(PasteBounds(holder), centre);
  pastedArea = PastePlaceNodes(record, holder, corner);
  CObjectTransferUndo* undo = nullptr;
  if (ReleaseUndo()) {
    undo = new (std::nothrow) CObjectTransferUndo(document, nullptr, STR_PASTE, holder, pastedArea);
    undoRecord = undo;
    if (!undo)
      DocNoMemory();
    else if (!PrepareUndo())
      undo = nullptr;
  }
  DocMoveNodesFrom(record, holder, 0);
  // The emptied holder is the undo record's once it kept the ids.
  if (!undo) DocFree(&holder);
  if (DocObjectModes(record) & DOC_OBJECTS_SELECT_VISIBLE) {
    RectL given = {0, 0, -1, 0};
    DocMakeOnlyEditable(&given, record, DocObjectAtPoint(record, nullptr, 0));
    RectUnion(&pastedArea, &pastedArea, &given);
  }
  if (undo) undo->bounds = pastedArea;
  DocUpdateCoverage(record, &pastedArea);
  DocAttachMask(record, nullptr);
  DocSetModified(record, 1);
  return 1;
}

void CPasteCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  if (value && DocIsIdle(record)) {
    DocRefreshOutlines(DocGetActiveView(record), record, &pastedArea);
    DocHooksOf().notifyPanels1233();
    document->InvalidateViews(&pastedArea, 0);
    if (DocHooksOf().currentToolId() != TOOL_OBJECT_PICK)
      ShellHooksOf().sendFrameCommand(TOOL_OBJECT_PICK);
  }
  CDocCommand::Done(value);
}
