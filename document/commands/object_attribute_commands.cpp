/*
 * Renames one object by index, or sets the merge mode or opacity of the selected ones. Do changes
 * the nodes and marks the document modified, Done refreshes what shows them, and Commit records
 * the call for scripts. The mode and opacity commands find their objects through the selection at
 * the time Do runs and hold no list of their own.
 */
#include "document/commands/object_attribute_commands.h"

#include "automation/recording_driver.h"
#include "document/commands/object_ids.h"
#include "document/composite.h"
#include "document/doc_checkpoint.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/merge_names.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "platform/base/codepage.h"
#include "raster/image_rec.h"

IMPLEMENT_DYNAMIC(CRenameObjectCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CSetMergeModeCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CSetOpacityCommand, CObjectCommand)

namespace {

// The end of Done of the selection's attributes: the selection's bounds redrawn, the tool told.
void RedrawSelection(CObjectCommand* command) {
  // With no selection bounds nothing is added to the redraw, but the tool is still told and
  // pending work still runs.
  RectL bounds;
  if (DocSelectionBounds(&bounds, command->document->record)) command->AddInvalidation(&bounds, 0);
  RefreshObjectTool(command->document);
  command->RunPending();
}

}  // namespace

CRenameObjectCommand::CRenameObjectCommand(CImageDocument* doc, int at, const char* text)
    : CObjectCommand(doc), index(at) {
  // Longer names are cut to fit the buffer with its terminating zero; a null text leaves the name
  // as it was initialised.
  if (text) lstrcpynA(name, text, sizeof name);
}

int CRenameObjectCommand::Do() {
  DocRecord* record = document->record;
  // The index is checked against the present list, as a replayed call may name an object this
  // document does not have.
  if (index < 0 || index >= DocCountObjects(record)) return 0;
  DocFreeUndoData(record);
  NodeSetName(NodeNth(record->objects, index), name);
  DocSetModified(record, 1);
  return 1;
}

void CRenameObjectCommand::Done(int value) {
  CObjectCommand::Done(value);
  // Panels are told only while the record is idle.
  if (DocIsIdle(document->record)) ShellHooksOf().notifyPanels(PANEL_DOCUMENT_CHANGED, 0);
}

void CRenameObjectCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_RENAME_OBJECT, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_PSTR, index, name);
  CObjectCommand::Commit();
}

CSetMergeModeCommand::CSetMergeModeCommand(CImageDocument* doc, int stringId)
    : CObjectCommand(doc), modeStringId(stringId) {
  keepRepeats = 0;
}

int CSetMergeModeCommand::Do() {
  DocRecord* record = document->record;
  DocFreeUndoData(record);
  const int mode = MergeModeFromStringId(modeStringId);
  // The walk starts at the first selected node but follows the whole list, so unselected nodes in
  // between must be skipped.
  for (ObjectNode* n = DocFirstSelected(record); n; n = n->next) {
    if (!n->selected) continue;
    n->mergeMode = mode;
    DocAddDirtyRect(record, &n->rect);
  }
  DocSetModified(record, 1);
  return 1;
}

void CSetMergeModeCommand::Done(int value) {
  RedrawSelection(this);
  CObjectCommand::Done(value);
}

void CSetMergeModeCommand::Commit() {
  RecordObjectSelection(this);
  // Recorded as an offset from the first merge name: the fourth name is stored as 3, which keeps
  // resource ids out of scripts.
  AutoInvoke(&document->recorder, AUTO_ID_SET_MERGE_MODE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4, modeStringId - OBJ_MERGE_NAME_FIRST);
  CObjectCommand::Commit();
}

CSetOpacityCommand::CSetOpacityCommand(CImageDocument* doc, int percent)
    : CObjectCommand(doc), opacity(percent) {
  keepRepeats = 0;
}

int CSetOpacityCommand::Do() {
  DocRecord* record = document->record;
  DocFreeUndoData(record);
  for (ObjectNode* n = DocFirstSelected(record); n; n = n->next) {
    // Objects without a bitmap, and 1-bit or paletted ones, keep their opacity; the command still
    // returns 1 even if it skipped them all.
    if (!n->selected || !n->bitmap || n->bitmap->type == IMG_BITS1 ||
        n->bitmap->type == IMG_PALETTED)
      continue;
    n->opacity = int16_t(opacity);
    DocAddDirtyRect(record, &n->rect);
  }
  DocSetModified(record, 1);
  return 1;
}

void CSetOpacityCommand::Done(int value) {
  RedrawSelection(this);
  CObjectCommand::Done(value);
}

void CSetOpacityCommand::Commit() {
  // The selection is recorded first, because the opacity call itself names no objects.
  RecordObjectSelection(this);
  AutoInvoke(&document->recorder, AUTO_ID_SET_OPACITY, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4,
             opacity);
  CObjectCommand::Commit();
}
