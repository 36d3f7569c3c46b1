/*
 * Gives commands on objects their common steps and writes object selections into the document's
 * recorder. Prepare turns down a run without a selected object, MakeUndo puts a saved record in
 * place before the change, and DoneRedraw queues the redraw of changedArea, runs both queues and
 * ends in the base Done. The queues fill while a command works and are run together at its end.
 * The recording functions turn node positions in the object list into automation calls, so the
 * order of that list decides the numbers they write.
 */
#include "document/commands/object_command.h"

#include <new>
#include <vector>

#include "automation/recording_driver.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_list_undo.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/outlines.h"
#include "document/selection.h"

IMPLEMENT_DYNAMIC(CObjectCommand, CImageCommand)

namespace {

constexpr int TOOL_EFFECT_BRUSH = 34527, TOOL_CLONE_BRUSH = 34528;

}  // namespace

CObjectCommand::CObjectCommand(CImageDocument* doc) : CImageCommand(doc) {}

bool CObjectCommand::CanEditSelection(CImageDocument* doc) {
  // The pointer tests stand before DocFirstSelected, so a document without a record answers false
  // and is not searched.
  return CanEditDocument(doc) && doc && doc->record && DocFirstSelected(doc->record);
}

bool CObjectCommand::IsEnabled() { return CanEditSelection(document); }

bool CObjectCommand::Prepare() {
  // The count comes before MergeFloating, so a run refused for lack of a selection leaves the
  // floating object unmerged.
  if (!document->record || DocCountSelected(document->record) == 0) return false;
  return MergeFloating();
}

bool CObjectCommand::BeginChange() { return ReleaseUndo(); }

CUndoRecord* CObjectCommand::NewUndo(UINT textId) {
  return new (std::nothrow) CObjectListUndo(document, nullptr, textId);
}

int CObjectCommand::MakeUndo(UINT textId) {
  // A refusal here ends the call before undoRecord is assigned.
  if (!ReleaseUndo()) return 0;
  undoRecord = NewUndo(textId);
  if (!undoRecord) {
    // The message appears only while the document is idle; the caller gets 0 either way and must
    // go by that.
    if (DocIsIdle(document->record)) DocNoMemory();
    return 0;
  }
  return PrepareUndo() ? 1 : 0;
}

void CObjectCommand::AddOutlineRefresh(CImageView* view, const RectL* rect, int flag) {
  if (!view) return;
  outlineRefreshes.Add(new (std::nothrow) CPendingOutlineRefresh(document, view, rect, flag));
}

void CObjectCommand::AddInvalidation(const RectL* rect, int flag) {
  if (!rect) return;
  CImageView* view = DocGetActiveView(document->record);
  if (!view) return;
  // The margin is added to a copy, because callers pass rects they go on using, such as
  // changedArea.
  RectL grown = *rect;
  DocRectAddHandleMargin(&grown, view);
  viewInvalidations.Add(new (std::nothrow) CPendingViewInvalidate(document, &grown, flag));
}

int CObjectCommand::RunPending() {
  // The outlines run in a statement of their own because C++ leaves the order of the operands of |
  // open. The | also makes sure that both queues run, where || could skip the second.
  const int outlines = outlineRefreshes.Run();
  return viewInvalidations.Run() | outlines;
}

void CObjectCommand::DoneRedraw(int value) {
  DocRecord* record = document->record;
  if (DocIsIdle(record)) {
    AddOutlineRefresh(DocGetActiveView(record), &changedArea, 1);
    AddInvalidation(&changedArea, 0);
    RefreshObjectTool(document);
    DocHooksOf().notifyPanels1233();
  }
  // This stands outside the idle test: refreshes queued earlier in the command are still run when
  // the document is busy, though none are added here.
  RunPending();
  CImageCommand::Done(value);
}

void RecordObjectSelection(CCommand* command) {
  CImageDocument* document = command->document;
  // A copy, so that a repeat can clear and refill it while the command's own list keeps the places
  // of its first run.
  std::vector<int32_t> places = command->recordedSelection;
  if (!command->committingAgain) {
    places.clear();
    int32_t index = 0;
    // The index advances for unselected nodes too. With a base and three objects of which the
    // first and third are selected, places becomes 1, 3, and the calls are deselect all, select
    // (1, 1), select (3, 1).
    for (const ObjectNode* n = document->record->objects; n; n = n->next, ++index)
      if (n->selected) places.push_back(index);
    if (!(command->runFlags & RUN_REPEAT)) command->recordedSelection = places;
  }
  RecordSelectionPlaces(document, places);
}

void RecordSelectionPlaces(CImageDocument* document, const std::vector<int32_t>& places) {
  CRecordingDriver* recorder = &document->recorder;
  // Deselecting first makes the replayed selection independent of what was selected before; with
  // no places this is the only call.
  AutoInvoke(recorder, AUTO_ID_DESELECT_OBJECTS, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  for (const int32_t index : places)
    AutoInvoke(recorder, AUTO_ID_SELECT_OBJECT, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4,
               index, 1);
}

void RecordSelectObject(CImageDocument* document, int index, int selected) {
  CCommand recorder(document);
  // The local command is not run; it only brackets the call between BeginRecording and Commit,
  // which makes it an entry of its own.
  recorder.BeginRecording();
  AutoInvoke(&document->recorder, AUTO_ID_SELECT_OBJECT, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, index, selected);
  recorder.Commit();
}

void RecordLockUnselected(CImageDocument* document) {
  CCommand recorder(document);
  recorder.BeginRecording();
  AutoInvoke(&document->recorder, AUTO_ID_LOCK_UNSELECTED, DISPATCH_METHOD, VT_EMPTY, nullptr,
             nullptr);
  recorder.Commit();
}

void RefreshObjectTool(CImageDocument* document) {
  const int tool = DocHooksOf().currentToolId();
  if (DocIsIdle(document->record) && (tool == TOOL_EFFECT_BRUSH || tool == TOOL_CLONE_BRUSH))
    ShellHooksOf().refreshCurrentTool();
}
