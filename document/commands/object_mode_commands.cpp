/*
 * Switches the document's object modes and adds an empty object while DOC_OBJECTS_WHOLE is on.
 * Prepare settles the wanted flags and refuses a run that would change nothing; Do makes the undo
 * first, then changes the objects and the flags and gathers the touched rects in changedArea. Done
 * uses that area to redraw, and Commit records the call for macros. CTogglePickObjectCommand
 * inherits Done and the undo from CPickObjectCommand and brings its own Prepare, Do and Commit.
 */
#include "document/commands/object_mode_commands.h"

#include <new>

#include "automation/recording_driver.h"
#include "document/commands/object_flags_undo.h"
#include "document/commands/object_ids.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/editable.h"
#include "document/image_like.h"
#include "document/merge.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "raster/image.h"

// The second name is the class that MFC's IsKindOf goes on to, so it has to match the C++ base
// class.
IMPLEMENT_DYNAMIC(CPickObjectCommand, CCommand)
IMPLEMENT_DYNAMIC(CTogglePickObjectCommand, CPickObjectCommand)
IMPLEMENT_DYNAMIC(CNewObjectCommand, CObjectCommand)

namespace {

// The flags CPickObjectCommand turns on together when it is asked to switch without being told the
// modes.
constexpr int BOTH_MODES = DOC_OBJECTS_SELECT_VISIBLE | DOC_OBJECTS_WHOLE;

// An object above the base reaches outside the image.
bool ObjectOutside(const DocRecord* record) {
  const RectL& image = record->objects->rect;
  for (const ObjectNode* n = record->objects->next; n; n = n->next) {
    RectL inside;
    // The intersection equals the object's rect only if the object lies wholly inside. An object
    // from 90 to 120 in an image 100 wide is cut to 90 to 100, differs, and counts as outside.
    RectIntersect(&inside, &n->rect, &image);
    if (!RectEqual(&inside, &n->rect)) return true;
  }
  return false;
}

// Every selected object that is not editable becomes so; `area` grows by their rects.
void SelectedBecomeEditable(DocRecord* record, RectL* area) {
  // The walk starts at the base, so a selected base image becomes editable too.
  for (ObjectNode* n = record->objects; n; n = n->next) {
    if (n->selected && !n->editable) {
      DocSetNodeEditable(record, n, 1);
      RectUnion(area, area, &n->rect);
    }
  }
}

// Every object but `keep` stops being editable.
void OthersNotEditable(DocRecord* record, const ObjectNode* keep) {
  // The base is locked as well unless it is `keep`. A null `keep` would lock every node, so
  // callers test for it first.
  for (ObjectNode* n = record->objects; n; n = n->next) {
    if (n != keep) DocSetNodeEditable(record, n, 0);
  }
}

void RecordFlags(CImageDocument* document, DISPID id, int32_t flags) {
  AutoInvoke(&document->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, flags);
}

}  // namespace

CPickObjectCommand::CPickObjectCommand(CImageDocument* doc, int flags)
    : CCommand(doc), newFlags(flags) {}

bool CPickObjectCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc && doc->record && DocCountEditable(doc->record) > 0;
}

bool CPickObjectCommand::IsEnabled() { return CanRun(document); }

bool CPickObjectCommand::Prepare() {
  if (!document->record) return false;
  const int flags = document->objectModeFlags;
  // A 0 asks for a switch: with DOC_OBJECTS_WHOLE on it stays 0 and turns the modes off, otherwise
  // it becomes BOTH_MODES.
  if (newFlags == 0) newFlags = (flags & DOC_OBJECTS_WHOLE) ? 0 : BOTH_MODES;
  if (newFlags == flags) return false;
  // Last, so that a refused run leaves the floating selection alone.
  return MergeFloating();
}

// Has to be called before Do changes flags or objects, so that the undo is prepared from the old
// state. An earlier undo is released first.
void CPickObjectCommand::MakeModeUndo(UINT textId) {
  if (!ReleaseUndo()) return;
  undoRecord = new (std::nothrow) CObjectModeUndo(document, nullptr, textId);
  if (!undoRecord)
    DocNoMemory();
  else
    PrepareUndo();
}

int CPickObjectCommand::Do() {
  DocRecord* record = document->record;
  const int flags = document->objectModeFlags;
  // The direction follows from the present flags, not from newFlags.
  const bool leaving = flags & DOC_OBJECTS_WHOLE;
  // The question comes last in the chain, so it is put only on entering, when askOutside is set,
  // the document is idle and an object does reach outside. Any answer but Yes ends the run before
  // the undo is made.
  if (!leaving && askOutside && DocIsIdle(record) && ObjectOutside(record) &&
      ShellHooksOf().askYesNo(ResLoadString(OBJ_STR_OUTSIDE_IMAGE)) != IDYES)
    return 0;
  ObjectNode* noted = DocObjectAtPoint(record, nullptr, 0);
  // The id is kept and not the pointer, because DocRemoveEmptyObjects below may take this object
  // out of the list.
  const int32_t notedId = noted ? noted->id : -1;
  MakeModeUndo(OBJ_STR_PICK_OBJECT);
  if (leaving) {
    if (!DocRemoveEmptyObjects(record, 1)) return 0;
    ObjectNode* top = DocObjectAtPoint(record, nullptr, 0);
    // An object without mask covers its whole rect already.
    if (top && top->id == notedId && top->nodeMask && !DocFitNodeMask(record, top)) {
      DocNoMemory();
      return 0;
    }
    // Only when every mode goes off; if DOC_OBJECTS_SELECT_VISIBLE stays on, the editable states
    // are left as they are.
    if (newFlags == 0) SelectedBecomeEditable(record, &changedArea);
    document->objectModeFlags = newFlags;
    DocSetDisplayFlag(record, 0);
  } else {
    if (noted && noted != record->objects) {
      // Taken before DocRefreshNodeBox, which may change the rect; the old place is added to the
      // changed area below.
      const RectL oldRect = noted->rect;
      if (!DocRefreshNodeBox(record, noted)) {
        DocNoMemory();
        return 0;
      }
      RectL selected;
      if (DocSelectionBounds(&selected, record)) RectUnion(&changedArea, &changedArea, &selected);
      OthersNotEditable(record, noted);
      RectUnion(&changedArea, &changedArea, &oldRect);
    }
    if (record->displayState) {
      if (noted) record->displayState->currentObject = noted;
      // `flags` still holds the modes from before the switch; objectModeFlags is overwritten just
      // below.
      record->displayState->savedObjectModes = flags;
    }
    document->objectModeFlags = newFlags;
    DocSetDisplayFlag(record, 1);
  }
  DocAddDirtyRect(record, nullptr);
  return 1;
}

void CPickObjectCommand::Done(int value) {
  DocRecord* record = document->record;
  if (DocIsIdle(record)) {
    if (CImageView* view = DocGetActiveView(record)) {
      DocRefreshOutlines(view, record, &changedArea);
      // A copy is widened, because handles are drawn beyond the objects' rects while changedArea
      // itself should stay as gathered.
      RectL grown = changedArea;
      DocRectAddHandleMargin(&grown, view);
      if (!RectIsEmpty(&grown)) document->InvalidateViews(&grown, 0);
    }
    ShellHooksOf().notifyPanels(PANEL_FLOATING_CHANGED, 0);
    DocHooksOf().notifyPanels1233();
  }
  CCommand::Done(value);
}

void CPickObjectCommand::Commit() {
  // Prepare has settled newFlags by now, so the recorded value is the modes that were set.
  RecordFlags(document, AUTO_ID_PICK_OBJECT, newFlags);
  CCommand::Commit();
}

bool CTogglePickObjectCommand::Prepare() {
  if (!document->record) return false;
  const int flags = document->objectModeFlags;
  if (newFlags == 0)
    newFlags = (flags & DOC_OBJECTS_SELECT_VISIBLE) ? 0 : DOC_OBJECTS_SELECT_VISIBLE;
  // Refuses a flag that is already on. A newFlags of 0 passes, since 0 & flags is 0, and switches
  // off.
  if (newFlags & flags) return false;
  return MergeFloating();
}

int CTogglePickObjectCommand::Do() {
  DocRecord* record = document->record;
  MakeModeUndo(OBJ_STR_TOGGLE_PICK);
  if (document->objectModeFlags & DOC_OBJECTS_SELECT_VISIBLE) {
    SelectedBecomeEditable(record, &changedArea);
  } else if (ObjectNode* top = DocObjectAtPoint(record, nullptr, 0)) {
    // On entering, the rects of all visible objects are gathered, not just those whose editable
    // state changes.
    for (const ObjectNode* n = record->objects; n; n = n->next) {
      if (n->visible) RectUnion(&changedArea, &changedArea, &n->rect);
    }
    OthersNotEditable(record, top);
    if (top != record->objects) RectUnion(&changedArea, &changedArea, &top->rect);
  }
  // The whole value is replaced, so a mode that is not in newFlags goes off with it.
  document->objectModeFlags = newFlags;
  return 1;
}

void CTogglePickObjectCommand::Commit() {
  RecordFlags(document, AUTO_ID_TOGGLE_PICK, newFlags);
  CCommand::Commit();
}

bool CNewObjectCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc && doc->record && (doc->objectModeFlags & DOC_OBJECTS_WHOLE);
}

bool CNewObjectCommand::IsEnabled() { return CanRun(document); }

bool CNewObjectCommand::Prepare() {
  // Tests the mode again, so the rule also holds for a caller that did not ask CanRun.
  if (!document->record || !(document->objectModeFlags & DOC_OBJECTS_WHOLE)) return false;
  return MergeFloating();
}

int CNewObjectCommand::Do() {
  DocRecord* record = document->record;
  MakeUndo(OBJ_ID_NEW_OBJECT);
  const RectL bounds = record->objects->rect;
  // The new object starts as a copy of the topmost node over the whole image; the mask filled with
  // 0 below is what makes it empty.
  ObjectNode* node = NodeCopyRect(record, NodeTop(record->objects), &bounds);
  ImageHeader* mask =
      node ? ImageNewFilled(IMG_MASK8, RectWidth(node->rect), RectHeight(node->rect), 0) : nullptr;
  // One test covers both failures, as `mask` is also null when the node could not be made. Nothing
  // is in the list yet, so the document's objects are unchanged.
  if (!mask) {
    NodeFree(&node);
    DocNoMemory();
    return 0;
  }
  // The copy may have brought a mask of its own. It is freed only now that the new one exists.
  ImgFree(node->nodeMask);
  node->nodeMask = mask;
  node->box = node->rect;
  NodeMakeDefaultName(record, node, 1);
  DocAppendObject(record, node);
  DocAttachMask(record, node);
  // Deselecting must come before the next line, or the new object would lose its selection again.
  DocSelectAll(record, 0);
  node->selected = 1;
  DocSetModified(record, 1);
  changedArea = node->rect;
  RectL taken;
  // `taken` is the area of the objects that lost their editable state; it is added only when the
  // call reports one, as it is not initialised here.
  if (DocMakeOnlyEditable(&taken, record, node)) RectUnion(&changedArea, &changedArea, &taken);
  DocUpdateCoverage(record, &changedArea);
  return 1;
}

void CNewObjectCommand::Done(int value) {
  if (DocIsIdle(document->record)) {
    ShellHooksOf().refreshCurrentTool();
    ShellHooksOf().notifyPanels(PANEL_FLOATING_CHANGED, 0);
  }
  DoneRedraw(value);
}

void CNewObjectCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_NEW_OBJECT, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CObjectCommand::Commit();
}
