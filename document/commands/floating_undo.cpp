/*
 * Holds the undo records for merging, moving and lifting a floating object. Each record trades
 * state with the document: Restore puts the kept object or position in place and stores what it
 * displaced, so the next call can go the other way. Image content under the object is left to the
 * rect undo base class, while the mask and the ownership of the node are handled here. A node
 * belongs either to the document or to the record, and the pointers must change hands together or
 * it would be freed twice or lost.
 */
#include "document/commands/floating_undo.h"

#include <new>

#include "document/commands/mask_undo.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/edit_modes.h"
#include "document/floating.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/masks/mask_region_utils.h"

IMPLEMENT_DYNAMIC(CObjectUndo, CRectUndo)
IMPLEMENT_DYNAMIC(CFloatRectUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CFloatNodeUndo, CRectUndo)

namespace {

constexpr int CAPTURE_ALL = UNDO_CAPTURE_AREA | UNDO_CAPTURE_ACTIVE_MASK |
                            UNDO_CAPTURE_THROUGH_OBJECTS;

// The node's mask into the document's mask at the node's place.
bool MaskFromNode(DocRecord* record, const ObjectNode* node) {
  ImageHeader* mask = node->nodeMask;
  return mask && ImgComposite(nullptr, record->mask, node->rect.x0, node->rect.bottom, mask->width,
                              mask->height, nullptr, mask, 0, 0, mask->width, mask->height,
                              nullptr, COMP_PLAIN);
}

void Redraw(DocRecord* record, const RectL& rect) {
  DocRedrawMask(DocGetActiveView(record), record, &rect, 0);
}

}  // namespace

// Takes over the copy, which the destructor frees unless undo has given it to the document.
CObjectUndo::CObjectUndo(CImageDocument* doc, const char* text, UINT id, ObjectNode* copy,
                         const RectL& rect, bool again)
    : CRectUndo(doc, text, id, rect, CAPTURE_ALL, nullptr, nullptr),
      node(copy),
      nodeRect(copy ? copy->rect : RectL{0, 0, -1, 0}),
      mergesAgain(again) {}

CObjectUndo::~CObjectUndo() {
  NodeFree(&node);
  delete displacedMask;
}

// An empty area has nothing to capture and counts as saved.
bool CObjectUndo::Save() { return RectIsEmpty(&area) || CRectUndo::Save(); }

bool CObjectUndo::Restore(int fromState) {
  DocRecord* record = document->record;
  if (fromState == UNDO_STATE_UNDONE) {
    if (!mergesAgain || !MergeAgain()) return false;
    // The mask record is detached from the field first, so it is freed just once whatever its
    // Restore answers. The edit mode that undo left is entered last, after the mask is back.
    CMaskUndo* mask = displacedMask;
    displacedMask = nullptr;
    const bool masked = !mask || mask->Restore(UNDO_STATE_DONE);
    delete mask;
    const int32_t mode = leftEditMode;
    leftEditMode = 0;
    return masked && (!mode || DocSetEditMode(record, mode));
  }
  // The node is gone once an undo has handed it over, so a second undo without a redo between them
  // is refused.
  if (!node) return false;
  // The object floats over what was edited when it was merged (the command after the merge may
  // have switched to the mask): that is edited again first.
  if (const int32_t mode = DocGetEditMode(record); mode != savedEditMode) {
    if (!DocSetEditMode(record, savedEditMode)) return false;
    leftEditMode = mode;
  }
  // The object's outline becomes the mask again; the mask the command after the merge left (a
  // loaded one) comes back with the merge again.
  delete displacedMask;
  displacedMask = mergesAgain ? new (std::nothrow) CMaskUndo(document, nullptr, 0) : nullptr;
  // Failing to keep this mask does not stop the undo; the redo then has no mask to bring back.
  if (displacedMask && !displacedMask->Save()) {
    delete displacedMask;
    displacedMask = nullptr;
  }
  // The image area is restored before the object floats again, since the object lies over the
  // unmerged image.
  if (!CRectUndo::Restore(fromState) || !GiveBack()) return false;
  // A record that undoes once goes now.
  return mergesAgain;
}

bool CObjectUndo::GiveBack() {
  DocRecord* record = document->record;
  RectL r = node->rect;
  // An existing mask is cleared to 0 so that the node's outline alone remains, and the redraw rect
  // grows to cover the area that was masked before. Otherwise a mask is made.
  if (record->mask) {
    ImgFillLevel(record->mask, 0);
    RectUnion(&r, &r, &record->maskBounds);
  } else if (!DocGetMask(record, 1, 0)) {
    return false;
  } else {
    DocMaskChanged(record);
  }
  if (!MaskFromNode(record, node)) {
    UndoOutOfMemory(record);
    return false;
  }
  // Ownership passes to the document, and clearing the pointer keeps the destructor from freeing a
  // floating object. A failure above leaves the node with this record.
  record->floating = node;
  node = nullptr;
  Redraw(record, r);
  DocMaskAreaChanged(record, &r);
  if (DocIsIdle(record)) {
    CImageView* view = DocGetActiveView(record);
    DocRectAddHandleMargin(&r, view);
    document->InvalidateViews(&r, 0);
    DocHooksOf().notifyPanels1233();
  }
  return true;
}

bool CObjectUndo::MergeAgain() {
  DocRecord* record = document->record;
  ObjectNode* floating = record->floating;
  if (!floating) return false;
  // The area is kept anew as it stands before the merge, and a copy of the object.
  ImgFree(areaImage);
  ImgFree(areaMask);
  areaImage = areaMask = nullptr;
  TargetPartsFree(&parts);
  byTarget = false;
  if (!Save()) return false;
  ObjectNode* copy = NodeDuplicate(floating);
  if (!copy) {
    UndoOutOfMemory(record);
    return false;
  }
  // The rect is copied by value, since it is needed for the redraw after the merge has dealt with
  // the object.
  RectL r = floating->rect;
  if (!DocMergeFloatingEx(record, 0)) {
    NodeFree(&copy);
    return false;
  }
  node = copy;
  if (DocIsIdle(record)) {
    DocRectAddHandleMargin(&r, DocGetActiveView(record));
    document->InvalidateViews(&r, 0);
  }
  return true;
}

CFloatRectUndo::CFloatRectUndo(CImageDocument* doc, const char* text, UINT id, const RectL& rect)
    : CUndoRecord(doc, text, id), position(rect) {}

bool CFloatRectUndo::Restore(int) {
  DocRecord* record = document->record;
  if (!record->floating) return false;
  // The current rect is read before the move and kept in its place, so one method both undoes and
  // redoes: a record holding x 10 for an object at x 50 moves it to 10 and then holds 50.
  const RectL former = record->floating->rect;
  if (!DocPutFloating(record, position.x0, position.bottom)) return false;
  position = former;
  return true;
}

// The given node is not stored; it only selects the move case and supplies the rect to return to.
CFloatNodeUndo::CFloatNodeUndo(CImageDocument* doc, const char* text, UINT id, ObjectNode* given,
                               const RectL& rect)
    : CRectUndo(doc, text, id, rect, CAPTURE_ALL | UNDO_CAPTURE_BY_TARGET, nullptr, nullptr),
      node(nullptr),
      moveOnly(given != nullptr),
      floatRect(given ? given->rect : rect) {}

CFloatNodeUndo::~CFloatNodeUndo() {
  // The node pointer alone does not mean ownership, so the separate owned pointer decides what is
  // freed.
  NodeFree(&ownedNode);
  ImgFree(maskImage);
}

bool CFloatNodeUndo::Save() {
  if (!RectIsEmpty(&area) && !CRectUndo::Save()) return false;
  // A record that only moves the object back needs no mask copy. For a lifted object the mask
  // under the area is copied, unless there was no mask or the area is empty, and both of those
  // succeed without a copy.
  if (moveOnly) return true;
  DocRecord* record = document->record;
  maskRect = floatRect;
  hadMask = record->mask != nullptr;
  if (!hadMask || RectIsEmpty(&maskRect)) return true;
  maskImage = UndoCopyMask(record, record->mask, maskRect.x0, maskRect.bottom, maskRect);
  return maskImage != nullptr;
}

bool CFloatNodeUndo::Restore(int fromState) {
  if (!CRectUndo::Restore(fromState)) return false;
  DocRecord* record = document->record;
  if (moveOnly) {
    ObjectNode* f = record->floating;
    if (!f) return false;
    // Swapping the rects lets the next call move the object the other way.
    const RectL former = f->rect;
    DocPutFloating(record, floatRect.x0, floatRect.bottom);
    floatRect = former;
    return true;
  }
  if (fromState == UNDO_STATE_UNDONE) {
    // Redo: the node floats again at its place.
    ObjectNode* previous = record->floating;
    const RectL r = previous ? previous->rect : record->maskBounds;
    // A mask made for the node comes back as the undo parked it.
    if (!hadMask && !record->mask) {
      if (!DocGetMask(record, 0, 0)) return false;
      DocMaskChanged(record);
    }
    record->floating = node;
    if (node) DocPutFloating(record, node->rect.x0, node->rect.bottom);
    if (!previous) {
      Redraw(record, r);
      if (DocIsIdle(record)) DocHooksOf().notifyPanels1250();
    }
    // The document holds the node now, so the record gives up ownership; the rect kept here is
    // joined with the object's own in the redraw of the next undo.
    ownedNode = nullptr;
    floatRect = r;
    node = previous;
    return true;
  }
  // Undo: the floating object is taken out and the mask under it put back.
  ObjectNode* q = record->floating;
  if (!q) return false;
  const RectL qRect = q->rect;
  if (!hadMask) {
    // The mask was made for the node: it goes with it.
    DocParkMask(record);
    DocMaskChanged(record);
  } else if (record->mask) {
    // Clearing comes first because the object may have been moved since it was lifted. Its present
    // rect is emptied, then the saved mask is laid over its own rect; in the other order an
    // overlap would be wiped.
    ImgMaskFillRect(record->mask, qRect.x0, qRect.bottom, RectWidth(qRect), RectHeight(qRect), 0);
    if (maskImage && !ImgComposite(nullptr, record->mask, maskRect.x0, maskRect.bottom,
                                   maskImage->width, maskImage->height, nullptr, maskImage, 0, 0,
                                   maskImage->width, maskImage->height, nullptr, COMP_PLAIN)) {
      UndoOutOfMemory(record);
      return false;
    }
  }
  RectL both;
  // Both places need a redraw: the rect kept earlier and the one the object leaves now.
  RectUnion(&both, &floatRect, &qRect);
  record->floating = nullptr;
  node = q;
  Redraw(record, both);
  DocAddDirtyRect(record, &qRect);
  if (DocIsIdle(record)) DocHooksOf().notifyPanels1250();
  floatRect = qRect;
  // The object has left the document, so the record owns it until a redo floats it again.
  ownedNode = node;
  return true;
}
