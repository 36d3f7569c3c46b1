/*
 * Takes an object made from a mask or a floating object out of the document again, and puts it
 * back on redo. Save must run while the mask and any floating object are still as they were; the
 * maker then hands over the new object with SetNode, without which Restore fails. Undo and redo
 * run their steps in opposite order, and both exchange the node flags. Ownership of the object
 * moves between the document and this record along the way.
 */
#include "document/commands/object_from_mask_undo.h"

#include <new>
#include <utility>

#include "document/commands/object_redraw.h"
#include "document/commands/rect_undo.h"
#include "document/commands/undo_settings.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/editable.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CObjectFromMaskUndo, CMaskUndo)

CObjectFromMaskUndo::CObjectFromMaskUndo(CImageDocument* doc, const char* text, UINT id, int keep)
    : CMaskUndo(doc, text, id), keepArea(keep) {}

CObjectFromMaskUndo::~CObjectFromMaskUndo() {
  delete areaUndo;
  // The record owns the object only while it is undone and not floating; otherwise the document
  // holds it, and freeing it here would leave the document a dangling pointer.
  if (nodeOwned) NodeFree(&node);
}

bool CObjectFromMaskUndo::Save() {
  DocRecord* record = document->record;
  if (const ObjectNode* floating = record->floating) {
    fromFloating = 1;
    floatingName = floating->name;
    floatingBox = floating->box;
    floatingSelected = floating->selected;
  }
  // An empty mask has no pixels to keep, so areaUndo stays null and Restore skips that step.
  if (keepArea && !fromFloating && record->mask && !RectIsEmpty(&record->maskBounds)) {
    areaUndo = new (std::nothrow)
        CRectUndo(document, description, descriptionId, record->maskBounds,
                  UNDO_CAPTURE_AREA | UNDO_CAPTURE_ACTIVE_MASK | UNDO_CAPTURE_BY_TARGET, nullptr,
                  nullptr);
    if (!areaUndo) {
      UndoOutOfMemory(record);
      return false;
    }
    if (!areaUndo->Save()) return false;
  }
  flags = NodeFlagsOf(record);
  return CMaskUndo::Save();
}

void CObjectFromMaskUndo::SetNode(ObjectNode* made) {
  node = made;
  nodeId = made ? made->id : 0;
}

void CObjectFromMaskUndo::SwapFloatingFields() {
  std::swap(node->box, floatingBox);
  std::swap(node->selected, floatingSelected);
  // The name is copied out before NodeSetName replaces it. As all three fields are exchanged, a
  // second call brings back the first state.
  const std::string other = node->name;
  NodeSetName(node, floatingName.c_str());
  floatingName = other;
}

bool CObjectFromMaskUndo::Restore(int fromState) {
  if (fromState == 0 || !node) return false;
  DocRecord* record = document->record;
  bool ok = true;
  // Both branches change the list and the flags, so the present ones are noted first and become
  // the kept ones at the end.
  std::vector<NodeFlagEntry> present = NodeFlagsOf(record);
  if (fromState == UNDO_STATE_DONE) {
    node = DocFindNodeById(record, nodeId);
    // Tested before the document is touched: floating holds a single object, and one already there
    // would be overwritten.
    if (!node || (fromFloating && record->floating)) return false;
    ok = CMaskUndo::Restore(fromState);
    RectL area = node->rect;
    DocUnlinkObject(record, node);
    if (fromFloating) {
      // It floats again as it did, with no mask of the document on its pixels.
      ImgSetMask(nullptr, nullptr, node->bitmap, nullptr, nullptr);
      SwapFloatingFields();
      record->floating = node;
    } else {
      nodeOwned = 1;
    }
    RectL objectArea;
    if (DocObjectModeDirtyRect(&objectArea, record)) RectUnion(&area, &area, &objectArea);
    NodeFlagsApply(record, flags, &area);
    ObjectsChanged(document, area);
    // Restore stands left of && so that the area is put back even when the mask's exchange failed;
    // ok still reports that failure.
    if (areaUndo) ok = areaUndo->Restore(fromState) && ok;
    ObjectsRedraw(document, area);
  } else {
    if (fromFloating) {
      // Redo takes over only the very object that undo set floating; with another one, or none, it
      // stops before any change.
      if (record->floating != node) return false;
      record->floating = nullptr;
      SwapFloatingFields();
    }
    if (areaUndo) ok = areaUndo->Restore(fromState);
    ok = CMaskUndo::Restore(fromState) && ok;
    DocAppendObject(record, node);
    nodeOwned = 0;
    RectL area = node->rect, changed;
    if (DocMakeOnlyEditable(&changed, record, node)) RectUnion(&area, &area, &changed);
    // Applied after DocMakeOnlyEditable, so the flags kept from the other side have the last word.
    NodeFlagsApply(record, flags, &area);
    ObjectsChanged(document, area);
    ObjectsRedraw(document, area);
  }
  flags = std::move(present);
  return ok;
}
