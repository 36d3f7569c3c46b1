/*
 * Changes the visible, editable and selected flags of object nodes and keeps them consistent. The
 * base command's Prepare zeroes the panel's change words and has the subclass save an undo record;
 * its Do then walks the target's group and calls ApplyToNode for each node, which sets the flags
 * and writes that row's word. The rects touched gather in `area`, which Done redraws along with
 * the selection as it is afterwards. CSetEditableCommand leaves this walk in the one-editable mode
 * and moves the flag from one object to another, and CSetAllEditableCommand goes through the whole
 * list by itself.
 */
#include "document/commands/object_state_commands.h"

#include <new>

#include "automation/recording_driver.h"
#include "document/commands/object_flags_undo.h"
#include "document/commands/object_ids.h"
#include "document/composite.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/editable.h"
#include "document/merge.h"
#include "document/node_fit.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/selection.h"

IMPLEMENT_DYNAMIC(CObjectStateCommand, CCommand)
IMPLEMENT_DYNAMIC(CSetVisibleCommand, CObjectStateCommand)
IMPLEMENT_DYNAMIC(CSetEditableCommand, CObjectStateCommand)
IMPLEMENT_DYNAMIC(CSetAllEditableCommand, CCommand)

namespace {

bool OneEditable(const CImageDocument* document) {
  return document->objectModeFlags & DOC_OBJECTS_SELECT_VISIBLE;
}

// A new undo record of the flags as the command's, saved; nothing when not undoable.
template <class Record>
void MakeFlagsUndo(CCommand* command, UINT textId) {
  if (!command->ReleaseUndo()) return;
  command->undoRecord = new (std::nothrow) Record(command->document, nullptr, textId);
  if (!command->undoRecord)
    DocNoMemory();
  else
    command->PrepareUndo();
}

// The node's rect redrawn: dirty, the view's outlines (unless `outlines` is false) and every
// view over it with the handle margin, while idle.
void RedrawNode(CImageDocument* document, CImageView* view, const ObjectNode* node,
                bool outlines = true) {
  DocRecord* record = document->record;
  RectL rect = node->rect;
  DocAddDirtyRect(record, &rect);
  if (!DocIsIdle(record)) return;
  if (view && outlines) DocRefreshOutlines(view, record, &rect);
  DocRectAddHandleMargin(&rect, view);
  document->InvalidateViews(&rect, 0);
}

}  // namespace

void TouchChangeWord(uint32_t* words, int32_t count, int32_t row, uint32_t flag, int value) {
  if (!words || row < 0 || row >= count) return;
  // Flag 4 on an empty word gives 0x00040004 for value 1 and 0x00000004 for value 0; other flags'
  // bits stay as they are.
  words[row] |= flag;
  if (value)
    words[row] |= flag << 16;
  else
    words[row] &= ~(flag << 16);
}

bool CObjectStateCommand::Prepare() {
  DocRecord* record = document->record;
  if (!targetNode || !record) return false;
  // The selection as it was before the change; Done adds what it is afterwards, so handles that
  // vanish are redrawn too.
  DocSelectionBounds(&area, record);
  if (objectCount < 0) objectCount = DocCountObjects(record);
  for (int32_t i = 0; changeWords && i < objectCount; ++i) changeWords[i] = 0;
  BeginChange();
  return MergeFloating();
}

int CObjectStateCommand::ApplyToNode(ObjectNode*, int, int32_t) { return 1; }

void CObjectStateCommand::Touch(int32_t row, uint32_t flag, int value) {
  TouchChangeWord(changeWords, objectCount, row, flag, value);
}

// Counts from the base up, while panel rows count from the top: of five nodes, the one in row 1
// has index 3. The result is kept for later calls.
int32_t CObjectStateCommand::IndexOfTarget() {
  if (objectIndex < 0) {
    objectIndex = 0;
    for (const ObjectNode* n = document->record->objects; n && n != targetNode; n = n->next)
      ++objectIndex;
  }
  return objectIndex;
}

int CObjectStateCommand::Do() {
  DocRecord* record = document->record;
  bool ok = true;
  auto apply = [&](ObjectNode* node, int32_t row) {
    // ApplyToNode stands before the && so that a failure on one node does not skip the others.
    ok = ApplyToNode(node, newValue, row) && ok;
    DocAddDirtyRect(record, &node->rect);
    RectUnion(&area, &area, &node->rect);
  };
  // Down to the first node of the group, then up through the rest of it.
  ObjectNode* node = targetNode;
  // Rows fall as the list rises: with the target in row 3, the node before it is row 4 and the one
  // after it row 2. The walk down stops short of the base node; the walk up starts again from the
  // target's row.
  int32_t row = rowIndex;
  apply(node, row);
  while (node->prev && node->prev != record->objects && node->prev->groupId == node->groupId) {
    node = node->prev;
    apply(node, ++row);
  }
  row = rowIndex;
  for (node = targetNode->next; node && node->groupId == targetNode->groupId; node = node->next)
    apply(node, --row);
  return ok ? 1 : 0;
}

void CObjectStateCommand::Done(int value) {
  DocRecord* record = document->record;
  RectL selection;
  if (DocSelectionBounds(&selection, record)) RectUnion(&area, &area, &selection);
  if (CImageView* view = DocGetActiveView(record); view && !RectIsEmpty(&area)) {
    DocRefreshOutlines(view, record, &area);
    RectL grown = area;
    DocRectAddHandleMargin(&grown, view);
    document->InvalidateViews(&grown, 0);
  }
  CCommand::Done(value);
}

bool CSetVisibleCommand::BeginChange() {
  MakeFlagsUndo<CObjectVisibilityUndo>(this, OBJ_STR_VISIBLE);
  return undoRecord != nullptr;
}

int CSetVisibleCommand::ApplyToNode(ObjectNode* node, int value, int32_t row) {
  DocRecord* record = document->record;
  // The one editable object cannot be hidden: its flags stay, and the word says visible so that
  // the panel can show it so.
  if (OneEditable(document) && node->editable) {
    Touch(row, OBJECT_FLAG_VISIBLE, 1);
    return 1;
  }
  node->visible = value;
  Touch(row, OBJECT_FLAG_VISIBLE, value);
  if (node->editable && !value) {
    Touch(row, OBJECT_FLAG_EDITABLE, 0);
    DocSetNodeEditable(record, node, 0);
  }
  if (node->selected && !value) {
    Touch(row, OBJECT_FLAG_SELECTED, 0);
    node->selected = 0;
    selectionChanged = 1;
  }
  return 1;
}

void CSetVisibleCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_SET_VISIBLE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, IndexOfTarget(), newValue);
  CCommand::Commit();
}

CSetEditableCommand::CSetEditableCommand(CImageDocument* doc, CImageView* target)
    : CObjectStateCommand(doc), view(target) {}

bool CSetEditableCommand::BeginChange() {
  MakeFlagsUndo<CObjectEditableUndo>(this, OBJ_STR_EDITABLE);
  return undoRecord != nullptr;
}

int CSetEditableCommand::ApplyToNode(ObjectNode* node, int value, int32_t row) {
  DocSetNodeEditable(document->record, node, value);
  Touch(row, OBJECT_FLAG_EDITABLE, value);
  if (!node->visible && value) {
    Touch(row, OBJECT_FLAG_VISIBLE, 1);
    node->visible = 1;
  }
  if (node->selected && !value) {
    // In the one-editable mode the object giving up the flag stays selected, but a change of
    // selection is still noted.
    if (!OneEditable(document)) {
      Touch(row, OBJECT_FLAG_SELECTED, 0);
      node->selected = 0;
    }
    selectionChanged = 1;
  }
  return 1;
}

int CSetEditableCommand::Do() {
  if (!OneEditable(document)) return CObjectStateCommand::Do();
  // Switching the target off is refused but counts as done; the word tells the panel that the row
  // is still editable.
  if (!newValue) {
    Touch(rowIndex, OBJECT_FLAG_EDITABLE, 1);
    return 1;
  }
  DocRecord* record = document->record;
  const bool whole = document->objectModeFlags & DOC_OBJECTS_WHOLE;
  // The editable object before, walking up from the base (the last row), gives the flag up.
  int32_t row = objectCount - 1;
  // Must run before the target gets the flag, or the search could stop at the target and leave two
  // editable objects. Among five nodes the base is row 4 and the next one row 3. A target that is
  // editable already loses the flag here and gets it back below.
  for (ObjectNode* n = record->objects; n; n = n->next, --row) {
    if (!n->editable) continue;
    ApplyToNode(n, 0, row);
    if (whole) DocFitNodeMask(record, n);
    RedrawNode(document, view, n);
    break;
  }
  if (!ApplyToNode(targetNode, 1, rowIndex)) return 0;
  RedrawNode(document, view, targetNode, targetNode != record->objects);
  if (whole && !DocRefreshNodeBox(record, targetNode)) return 0;
  return 1;
}

void CSetEditableCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_SET_EDITABLE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, IndexOfTarget(), newValue);
  CCommand::Commit();
}

CSetAllEditableCommand::CSetAllEditableCommand(CImageDocument* doc, CImageView* target, int value)
    : CCommand(doc), newValue(value), view(target) {}

bool CSetAllEditableCommand::Prepare() {
  // Refused before anything changes, the undo data of the newest entry included.
  if (!document->record || OneEditable(document) || !MergeFloating()) return false;
  MakeFlagsUndo<CObjectEditableUndo>(this, OBJ_STR_ALL_EDITABLE);
  return true;
}

int CSetAllEditableCommand::Do() {
  DocRecord* record = document->record;
  // Counted anew here; the words must have room for one entry per node, base included.
  objectCount = DocCountObjects(record);
  for (int32_t i = 0; changeWords && i < objectCount; ++i) changeWords[i] = 0;
  if (OneEditable(document)) return 0;
  // From the topmost node (row 0) down to the base.
  int32_t row = 0;
  for (ObjectNode* n = NodeTop(record->objects); n; n = n->prev, ++row) {
    DocSetNodeEditable(record, n, newValue);
    TouchChangeWord(changeWords, objectCount, row, OBJECT_FLAG_EDITABLE, newValue);
    // These two steps keep the flags tied: an editable node has to be visible, and one that is not
    // editable cannot stay selected.
    if (newValue && !n->visible) {
      n->visible = 1;
      TouchChangeWord(changeWords, objectCount, row, OBJECT_FLAG_VISIBLE, 1);
    }
    if (!newValue && n->selected) {
      n->selected = 0;
      TouchChangeWord(changeWords, objectCount, row, OBJECT_FLAG_SELECTED, 0);
      selectionChanged = 1;
    }
    RedrawNode(document, view, n);
  }
  return 1;
}

// The recorded call has no arguments; newValue picks which of the two methods is written.
void CSetAllEditableCommand::Commit() {
  AutoInvoke(&document->recorder, newValue ? AUTO_ID_ALL_EDITABLE : AUTO_ID_NONE_EDITABLE,
             DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CCommand::Commit();
}
