/*
 * Keeps object order, group ids, selection and rects by object id, and puts them back on undo and
 * redo. Save takes the state before a change; Restore puts the kept state into the document and,
 * for order and rects, keeps the replaced state for the next toggle. Both kinds then run
 * ObjectsChanged before ObjectsRedraw.
 */
#include "document/commands/object_order_undo.h"

#include <algorithm>
#include <utility>

#include "document/commands/object_redraw.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"

IMPLEMENT_DYNAMIC(CObjectOrderUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CObjectGroupUndo, CObjectOrderUndo)
IMPLEMENT_DYNAMIC(CObjectRectUndo, CUndoRecord)

std::vector<CObjectOrderUndo::Entry> CObjectOrderUndo::PresentOrder() const {
  // The base is included as entry 0, where Reorder needs it as the first anchor.
  std::vector<Entry> order;
  for (const ObjectNode* n = document->record->objects; n; n = n->next)
    order.push_back({n->id, n->groupId});
  return order;
}

bool CObjectOrderUndo::Save() {
  entries = PresentOrder();
  return DocSelectionBounds(&bounds, document->record);
}

bool CObjectOrderUndo::Reorder(const std::vector<Entry>& kept) {
  DocRecord* record = document->record;
  std::vector<ObjectNode*> nodes;
  for (const Entry& e : kept) {
    ObjectNode* node = DocFindNodeById(record, e.id);
    // All ids are looked up before anything is relinked, so a missing object leaves the document's
    // order untouched.
    if (!node) return false;
    nodes.push_back(node);
  }
  // Each object after the one before it, from the first above the base.
  for (size_t i = 1; i < nodes.size(); ++i) {
    nodes[i]->groupId = kept[i].groupId;
    DocInsertAfter(record, nodes[i - 1], nodes[i]);
  }
  return true;
}

bool CObjectOrderUndo::Restore(int fromState) {
  if (fromState == 0) return false;
  // Read before Reorder changes the list, and kept only after it succeeds, so a failed toggle
  // leaves `entries` as they were.
  std::vector<Entry> present = PresentOrder();
  if (!Reorder(entries)) return false;
  entries = std::move(present);
  ObjectsChanged(document, bounds);
  ObjectsRedraw(document, bounds);
  return true;
}

bool CObjectGroupUndo::Save() {
  selectedIds.clear();
  for (const ObjectNode* n = document->record->objects; n; n = n->next) {
    if (n->selected) selectedIds.push_back(n->id);
  }
  return CObjectOrderUndo::Save();
}

bool CObjectGroupUndo::Restore(int fromState) {
  if (!CObjectOrderUndo::Restore(fromState)) return false;
  DocRecord* record = document->record;
  DocSelectAll(record, 0);
  // selectedIds is not exchanged: undo and redo both select the objects noted by Save.
  for (int32_t id : selectedIds) {
    if (ObjectNode* node = DocFindNodeById(record, id)) node->selected = 1;
  }
  return true;
}

bool CObjectRectUndo::Save() {
  ids.clear();
  rects.clear();
  DocRecord* record = document->record;
  for (const ObjectNode* n = record->objects->next; n; n = n->next) {
    if (!n->selected) continue;
    ids.push_back(n->id);
    rects.push_back(n->rect);
  }
  DocSelectionBounds(&bounds, record);
  return !ids.empty();
}

bool CObjectRectUndo::Restore(int fromState) {
  if (fromState == 0) return false;
  DocRecord* record = document->record;
  for (size_t k = 0; k < ids.size(); ++k) {
    ObjectNode* node = DocFindNodeById(record, ids[k]);
    if (!node) continue;
    // Kept x0 10 and bottom 40 against present 25 and 30 give dx -15 and dy 10. The present rect
    // must be stored before the node moves.
    const int32_t dx = rects[k].x0 - node->rect.x0, dy = rects[k].bottom - node->rect.bottom;
    const RectL kept = rects[k];
    rects[k] = node->rect;
    // The box and a text's anchor go with the corner.
    NodeMoveBy(node, dx, dy);
    // An offset cannot bring back a changed width or height, so the kept rect is written whole.
    node->rect = kept;
    DocAttachMask(record, node);
  }
  RectL area = bounds;
  RectUnion(&area, &area, &otherBounds);
  ObjectsChanged(document, area);
  ObjectsRedraw(document, area);
  std::swap(bounds, otherBounds);
  return true;
}
