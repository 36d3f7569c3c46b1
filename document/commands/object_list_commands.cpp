/*
 * Makes a list object of the masked area or the floating object, and groups, ungroups, duplicates,
 * deletes and selects objects. Do changes the document record, makes undo data where ReleaseUndo
 * allows it, and leaves the touched area in the command; Done reads that area to redraw, so it has
 * to follow Do. Commit writes the recording call. The commands that work on selected objects
 * record the selection before their own call, so that a replay acts on the same objects.
 */
#include "document/commands/object_list_commands.h"

#include <cstring>
#include <new>

#include "automation/recording_driver.h"
#include "document/arrange.h"
#include "document/clear_area.h"
#include "document/commands/object_from_mask_undo.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_list_undo.h"
#include "document/commands/object_order_undo.h"
#include "document/commands/object_redraw.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/editable.h"
#include "document/mask_area.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/object_transforms.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "document/selection_copy.h"
#include "foundation/res_string.h"

IMPLEMENT_DYNAMIC(CFloatToObjectCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CGroupCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CUngroupCommand, CGroupCommand)
IMPLEMENT_DYNAMIC(CDuplicateObjectsCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CDeleteObjectsCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CSelectAllObjectsCommand, CImageCommand)

namespace {

// For the calls without arguments: no result is asked for and no parameter list is given.
void Record(CImageDocument* document, DISPID id) {
  AutoInvoke(&document->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

// Silent unless the document is idle, so a caller must still return 0 to report the failure.
void Warn(const DocRecord* record, UINT textId) {
  if (DocIsIdle(record)) DocHooksOf().frameWarning(ResLoadString(textId));
}

void Notify(const DocRecord* record, UINT message, int flag) {
  if (DocIsIdle(record)) ShellHooksOf().notifyPanels(message, flag);
}

}  // namespace

// Float to object.

CFloatToObjectCommand::CFloatToObjectCommand(CImageDocument* doc, CImageView* target, int mode)
    : CObjectCommand(doc), copyMode(mode), view(target) {}

bool CFloatToObjectCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc && doc->record && doc->record->mask;
}

bool CFloatToObjectCommand::IsEnabled() { return CanRun(document); }

bool CFloatToObjectCommand::Prepare() {
  if (!document->record || !document->record->mask) return false;
  return MergeFloating();
}

int CFloatToObjectCommand::Do() {
  DocRecord* record = document->record;
  // An empty mask counts as a run that succeeded with nothing made; it ends before an undo record
  // is created.
  if (RectIsEmpty(&record->maskBounds)) return 1;
  CObjectFromMaskUndo* undo = nullptr;
  // The local pointer stays null when the record cannot be made or prepared. The conversion then
  // goes on, and SetNode at the end is skipped.
  if (ReleaseUndo()) {
    undo = new (std::nothrow)
        CObjectFromMaskUndo(document, nullptr, OBJ_STR_FLOAT_TO_OBJECT, copyMode ? 0 : 1);
    undoRecord = undo;
    if (!undo)
      DocNoMemory();
    else if (!PrepareUndo())
      undo = nullptr;
  }
  // A floating object is taken as it is; only without one is a new object lifted from the mask,
  // and only a lifted one can have the area under it cleared.
  ObjectNode* made = record->floating;
  const bool lifted = made == nullptr;
  if (made) {
    // Its box first: a failure leaves the floating object as it was.
    if ((DocObjectModes(record) & DOC_OBJECTS_WHOLE) && !DocRefreshNodeBox(record, made)) {
      DocNoMemory();
      return 0;
    }
    // The node leaves the floating slot before it joins the list, so the record does not hold it
    // in both places. A name other than the default floating one is kept.
    record->floating = nullptr;
    if (std::strcmp(made->name, ResLoadString(OBJ_STR_FLOATING_NAME)) == 0)
      NodeMakeDefaultName(record, made, 1);
    DocAppendObject(record, made);
  } else {
    // A failed lift ends the run without a message from here, while a result that is neither
    // failed nor done warns that the area cannot be lifted.
    switch (DocNodeFromMaskArea(&made, record, 0)) {
      case DOC_LIFT_FAILED:
        return 0;
      case DOC_LIFT_DONE:
        if (made) break;
        // A lift that hands back no object made nothing: the run fails.
        DocNoMemory();
        return 0;
      default:
        Warn(record, OBJ_STR_CANNOT_LIFT);
        return 0;
    }
  }
  made->box = made->rect;
  DocAttachMask(record, made);
  if (lifted && !copyMode) {
    // The area is cleared under the editable objects below the new one.
    made->editable = 0;
    // The coverage is updated while the new object is out of the editable set, so the clearing
    // passes it by. It is updated again further down, once the object is editable.
    DocUpdateCoverage(record, &made->rect);
    DocClearArea(record);
    made->editable = 1;
  }
  // Must come before the selection is dropped: Done redraws these bounds to remove what was shown
  // around the old selection.
  DocSelectionBounds(&oldSelection, record);
  DocSelectAll(record, 0);
  made->selected = 1;
  DocSetModified(record, 1);
  DocUpdateCoverage(record, &made->rect);
  changedArea = made->rect;
  // Changing which objects are editable can alter the picture outside the new object, so the area
  // reported for that joins the one to redraw.
  RectL other;
  if (DocMakeOnlyEditable(&other, record, made)) RectUnion(&changedArea, &changedArea, &other);
  // Noted before the mask is parked. Done needs it to choose between redrawing the whole views and
  // only the old selection and the new object.
  maskShown = (DocGetDisplayMode(record) & DOC_SHOW_MASK) ? 1 : 0;
  DocParkMask(record);
  DocMaskChanged(record);
  if (undo) undo->SetNode(made);
  return 1;
}

void CFloatToObjectCommand::Done(int value) {
  DocRecord* record = document->record;
  CImageCommand::Done(value);
  AddOutlineRefresh(view, &changedArea, 1);
  if (DocIsIdle(record)) {
    DocRedrawMask(view, record, nullptr, 1);
    if (maskShown) {
      document->InvalidateViews(nullptr, 0);
    } else {
      AddInvalidation(&oldSelection, 0);
      AddInvalidation(&changedArea, 0);
    }
  }
  Notify(record, PANEL_FLOATING_CHANGED, 0);
  RunPending();
  // A failed run has its redraw but leaves the current tool alone. If the pick tool is already
  // current, the panels are told instead of the tool being chosen again.
  if (!value || !DocIsIdle(record)) return;
  if (DocHooksOf().currentToolId() == TOOL_OBJECT_PICK) {
    DocHooksOf().notifyPanels1233();
  } else {
    ShellHooksOf().sendFrameCommand(TOOL_OBJECT_PICK);
  }
}

// The mode is the only argument. No selection is recorded, because the source is the mask or the
// floating object and not the selected objects.
void CFloatToObjectCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_FLOAT_TO_OBJECT, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4, copyMode);
  CObjectCommand::Commit();
}

// Group and ungroup.

bool CGroupCommand::CanRun(CImageDocument* doc) {
  return CanEditSelection(doc) && DocCountSelectedGroups(doc->record) > 1;
}

bool CGroupCommand::IsEnabled() { return CanRun(document); }

// CUngroupCommand does not override this, so both commands share one class of undo record and
// differ only in its text.
CUndoRecord* CGroupCommand::NewUndo(UINT textId) {
  return new (std::nothrow) CObjectGroupUndo(document, nullptr, textId);
}

bool CGroupCommand::Prepare() {
  MakeUndo(OBJ_STR_GROUP);
  return CObjectCommand::Prepare();
}

int CGroupCommand::Do() {
  DocRecord* record = document->record;
  // Checked before anything changes, so a refusal leaves the groups and the list order as they
  // were.
  if (!DocSelectionChannelsAgree(record)) {
    Warn(record, OBJ_STR_CHANNELS_DISAGREE);
    return 0;
  }
  DocSelectionBounds(&changedArea, record);
  DocGroupSelected(record, 1);
  DocSetModified(record, 1);
  // Gathering the objects into one group can change what lies over what, so the selection's whole
  // area is reported as changed.
  ObjectsChanged(document, changedArea);
  return 1;
}

void CGroupCommand::Done(int value) {
  Notify(document->record, PANEL_OBJECTS_CHANGED, 1);
  DoneRedraw(value);
}

void CGroupCommand::Commit() {
  RecordObjectSelection(this);
  Record(document, AUTO_ID_GROUP);
  CObjectCommand::Commit();
}

// Grouping needs more than one group and this exactly one, so the two are never enabled together.
// Three selected objects of one group pass (3 > 1, 1 == 1); two objects of two groups fail here
// but can be grouped.
bool CUngroupCommand::CanRun(CImageDocument* doc) {
  return CanEditSelection(doc) && DocCountSelected(doc->record) > 1 &&
         DocCountSelectedGroups(doc->record) == 1;
}

bool CUngroupCommand::IsEnabled() { return CanRun(document); }

bool CUngroupCommand::Prepare() {
  MakeUndo(OBJ_STR_UNGROUP);
  return CObjectCommand::Prepare();
}

// Needs no channel check, unlike grouping. The bounds are taken for the redraw in the inherited
// Done.
int CUngroupCommand::Do() {
  DocRecord* record = document->record;
  DocSelectionBounds(&changedArea, record);
  DocUngroupSelected(record);
  DocSetModified(record, 1);
  return 1;
}

void CUngroupCommand::Commit() {
  RecordObjectSelection(this);
  Record(document, AUTO_ID_UNGROUP);
  CObjectCommand::Commit();
}

// Duplicate.

int CDuplicateObjectsCommand::Do() {
  DocRecord* record = document->record;
  DocSelectionBounds(&newArea, record);
  // Kept apart because newArea is later widened to take in the copies.
  const RectL before = newArea;
  DocRecord* copies = DocCopySelectedObjects(record);
  if (!copies) {
    if (DocIsIdle(record)) DocNoMemory();
    return 0;
  }
  // The undo record is made while the copies are still in their holder, since adding them to the
  // document empties it.
  CObjectTransferUndo* undo = nullptr;
  if (ReleaseUndo()) {
    undo = new (std::nothrow)
        CObjectTransferUndo(document, nullptr, OBJ_STR_DUPLICATE, copies, newArea);
    undoRecord = undo;
    if (!undo)
      DocNoMemory();
    else if (!PrepareUndo())
      undo = nullptr;
  }
  const int added = DocAddNodesSelected(record, copies, 0);
  // The emptied holder is the undo record's once it kept the ids.
  if (!undo) DocFree(&copies);
  if (!added) return 0;
  RectL after;
  // The copies hold the selection now, so these bounds are theirs and no longer those of the
  // originals.
  DocSelectionBounds(&after, record);
  DocUpdateMovedRect(record, &before, &after);
  DocAttachMask(record, nullptr);
  DocSetModified(record, 1);
  RectUnion(&newArea, &before, &after);
  // The record was made with the originals' bounds only, so it gets the widened area once that is
  // known.
  if (undo) undo->bounds = newArea;
  return 1;
}

void CDuplicateObjectsCommand::Done(int value) {
  // Do sets newArea before it can fail, so a failed run redraws the originals' bounds and a
  // successful one the originals and copies together.
  changedArea = newArea;
  DoneRedraw(value);
}

void CDuplicateObjectsCommand::Commit() {
  RecordObjectSelection(this);
  Record(document, AUTO_ID_DUPLICATE_OBJECTS);
  CObjectCommand::Commit();
}

// Delete.

CDeleteObjectsCommand::CDeleteObjectsCommand(CImageDocument* doc, ObjectNode* node)
    : CObjectCommand(doc), target(node) {}

bool CDeleteObjectsCommand::Prepare() {
  return target ? document->record && MergeFloating() : CObjectCommand::Prepare();
}

int CDeleteObjectsCommand::Do() {
  DocRecord* record = document->record;
  if (target) {
    changedArea = target->rect;
  } else if (!DocFirstSelected(record)) {
    return 0;
  }
  RectL objectArea;
  // Asked for while the nodes are still in the list, and added to the changed area after the loop.
  const bool objectMode = DocObjectModeDirtyRect(&objectArea, record);
  CRestoreObjectsUndo* undo = nullptr;
  if (ReleaseUndo()) {
    DocRecord* holder = DocNewNodeHolder();
    undo = holder ? new (std::nothrow)
                        CRestoreObjectsUndo(document, nullptr, OBJ_STR_DELETE, holder)
                  : nullptr;
    // Without memory for the undo record the objects are deleted all the same, and the loop frees
    // them instead of handing them over.
    if (!undo) {
      DocFree(&holder);
      DocNoMemory();
    } else {
      undoRecord = undo;
      PrepareUndo();
    }
  }
  // Starts behind the first node, so the base is never deleted. In a list of base, A, B, C with A
  // and C selected, A and C go and B stays.
  for (ObjectNode* node = record->objects->next; node;) {
    // Read before the node is taken or freed, as its own link cannot be relied on afterwards.
    ObjectNode* next = node->next;
    if (target ? node == target : node->selected != 0) {
      RectUnion(&changedArea, &changedArea, &node->rect);
      // A node that the undo record takes belongs to that record. One it does not take is unlinked
      // first and then freed, so the list never points to a freed node.
      if (!undo || !undo->Take(node)) {
        DocUnlinkObject(record, node);
        NodeFree(&node);
      }
    }
    node = next;
  }
  if (objectMode) RectUnion(&changedArea, &changedArea, &objectArea);
  // Comes after the loop, so that the coverage is made from the remaining objects over the whole
  // area the deleted ones held.
  DocUpdateCoverage(record, &changedArea);
  DocSetModified(record, 1);
  return 1;
}

void CDeleteObjectsCommand::Done(int value) { DoneRedraw(value); }

void CDeleteObjectsCommand::Commit() {
  RecordObjectSelection(this);
  Record(document, AUTO_ID_DELETE_OBJECTS);
  CObjectCommand::Commit();
}

// Select and deselect all.

CSelectAllObjectsCommand::CSelectAllObjectsCommand(CImageDocument* doc, int select)
    : CImageCommand(doc), value(select) {
  // It keeps no undo data: at the head of the undo list it would make every edit before it
  // impossible to undo (a played script selects before each object command).
  unlisted = 1;
}

// The base is counted too: a document with only its base gives 1 and fails, one object above it
// gives 2 and passes.
bool CSelectAllObjectsCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc && doc->record && DocCountObjects(doc->record) > 1;
}

bool CSelectAllObjectsCommand::IsEnabled() { return CanRun(document); }

int CSelectAllObjectsCommand::Do() {
  DocRecord* record = document->record;
  // Taken before the change, because after a deselect there are no bounds left from which to find
  // the old handles.
  DocSelectionBounds(&m_before, record);
  DocSelectAll(record, value);
  return 1;
}

void CSelectAllObjectsCommand::Done(int done) {
  DocRecord* record = document->record;
  CImageCommand::Done(done);
  if (!DocIsIdle(record)) return;
  // The handles of the objects that lost the selection go too.
  RectL bounds;
  DocSelectionBounds(&bounds, record);
  RectUnion(&bounds, &bounds, &m_before);
  // With nothing selected before or after there is nothing to redraw. The margin is added only to
  // a real area, since the handles reach beyond the objects' bounds.
  if (!RectIsEmpty(&bounds)) {
    DocRectAddHandleMargin(&bounds, DocGetActiveView(record));
    document->InvalidateViews(&bounds, 0);
  }
  Notify(record, PANEL_OBJECTS_CHANGED, 1);
}

// One class serves two recording calls: a nonzero value is recorded as the select call and 0 as
// the deselect call, neither with arguments.
void CSelectAllObjectsCommand::Commit() {
  Record(document, value ? AUTO_ID_SELECT_OBJECTS : AUTO_ID_DESELECT_OBJECTS);
  CImageCommand::Commit();
}
