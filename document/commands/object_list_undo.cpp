/*
 * Moves object nodes between the document's list and a holder record, so that one undo record can
 * switch the document back and forth between two states. Save or Take fills the record for a
 * command, and a successful Restore makes the switch and leaves behind what the opposite one
 * needs: order marks, ids, places or the other side's flags. Between toggles the objects are
 * remembered by id, not by pointer. Each switch also gathers the changed area and ends by passing
 * it to ObjectsChanged and ObjectsRedraw.
 */
#include "document/commands/object_list_undo.h"

#include <utility>

#include "document/commands/object_ids.h"
#include "document/commands/object_redraw.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/editable.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "foundation/res_string.h"

IMPLEMENT_DYNAMIC(CObjectListUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CRestoreObjectsUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CObjectTransferUndo, CUndoRecord)

namespace {

ObjectNode* FindIn(const DocRecord* record, int32_t id) {
  for (ObjectNode* n = record ? record->objects : nullptr; n; n = n->next) {
    if (n->id == id) return n;
  }
  return nullptr;
}

// The node becomes the only editable object (in the document's one-editable mode); `area`
// grows by what that changed and by the node's rect.
void MakeOnlyEditable(DocRecord* record, ObjectNode* node, RectL* area) {
  // The third value, the right edge, lies left of the first, so the rect is empty until something
  // is joined to it.
  RectL changed = {0, 0, -1, 0};
  if (DocMakeOnlyEditable(&changed, record, node)) RectUnion(area, area, &changed);
  RectUnion(area, area, &node->rect);
}

// Moves the node from the document's list to the end of the holder's.
void ToHolder(DocRecord* record, DocRecord* holder, ObjectNode* node, RectL* area) {
  RectUnion(area, area, &node->rect);
  DocUnlinkObject(record, node);
  DocAppendObject(holder, node);
}

RectL BoxesOf(const DocRecord* holder) {
  RectL boxes = {0, 0, -1, 0};
  for (const ObjectNode* n = holder ? holder->objects : nullptr; n; n = n->next)
    RectUnion(&boxes, &boxes, &n->box);
  return boxes;
}

}  // namespace

void ObjectsNotFound(const DocRecord* record) {
  if (DocIsIdle(record)) DocHooksOf().frameWarning(ResLoadString(OBJ_STR_NOT_FOUND));
}

CObjectListUndo::~CObjectListUndo() { DocFree(&keptRecord); }

bool CObjectListUndo::Save() {
  DocRecord* record = document->record;
  DocFree(&keptRecord);
  selectedIds.clear();
  orderIds.clear();
  keptRecord = DocNewNodeHolder();
  if (!keptRecord) {
    DocNoMemory();
    return false;
  }
  // The order is kept whether or not an object is selected, so that objects added later go
  // again at the undo.
  for (const ObjectNode* n = record->objects; n; n = n->next) {
    orderIds.push_back(n->id);
    if (!n->selected) continue;
    ObjectNode* copy = NodeDuplicate(n);
    if (!copy) {
      DocFree(&keptRecord);
      return false;
    }
    DocAppendObject(keptRecord, copy);
    selectedIds.push_back(n->id);
  }
  flags = NodeFlagsOf(record);
  DocSelectionBounds(&selectionBounds, record);
  DocAddDirtyRect(record, &selectionBounds);
  return true;
}

// Walks the document's list and the kept order side by side. With a kept order of 0, 1, 2 and an
// object 3 added since, the undo finds 1 and 2 in place, moves 3 to the kept record and writes 3
// at the end of the order. The redo finds 3 left over in the order, appends it and turns its entry
// into -1; the next undo meets that -1 and takes 3 out again.
bool CObjectListUndo::Restore(int fromState) {
  if (fromState == 0 || !keptRecord) return false;
  DocRecord* record = document->record;
  RectL changed = {0, 0, -1, 0};
  // Read before any node moves, as this is the state the opposite toggle has to bring back.
  std::vector<NodeFlagEntry> otherFlags = NodeFlagsOf(record);
  // Objects on both sides change places.
  DocMatchNodesById(record, keptRecord);

  // The document's list made to follow the order, from the first object above the base.
  size_t i = 1;
  for (ObjectNode* present = record->objects->next; present;) {
    // The -1 stands for an object that an earlier toggle brought in. Its id is written over the
    // mark as it leaves, so that the next toggle can fetch it.
    if (i < orderIds.size() && orderIds[i] == -1) {
      ObjectNode* next = present->next;
      orderIds[i] = present->id;
      ToHolder(record, keptRecord, present, &changed);
      present = next;
    } else if (i < orderIds.size() && orderIds[i] == present->id) {
      present = present->next;
    } else if (i < orderIds.size() && !DocFindNodeById(record, orderIds[i])) {
      // The order names an object the document lacks. It goes in before `present`, which stays put
      // and is compared with the next entry: order 0, 1, 2 against a list of 0, 2 puts 1 back,
      // then matches 2.
      ObjectNode* kept = FindIn(keptRecord, orderIds[i]);
      if (!kept) return false;
      DocDetachNode(keptRecord, kept);
      DocInsertBefore(record, present, kept);
      MakeOnlyEditable(record, kept, &changed);
      orderIds[i] = -1;
    } else {
      if (i < orderIds.size() && !FindIn(keptRecord, orderIds[i])) return false;
      // Past the kept order, or an object the order puts elsewhere: it goes, and its place is
      // noted for the way back.
      ObjectNode* next = present->next;
      // The insertion shifts the unmatched entry up by one, and the ++i below lands on it again
      // for the next object.
      orderIds.insert(orderIds.begin() + ptrdiff_t(i), present->id);
      ToHolder(record, keptRecord, present, &changed);
      present = next;
    }
    ++i;
  }
  // The rest of the order comes back at the top.
  for (; i < orderIds.size(); ++i) {
    if (orderIds[i] == -1) continue;
    ObjectNode* kept = FindIn(keptRecord, orderIds[i]);
    if (!kept) return false;
    DocDetachNode(keptRecord, kept);
    DocAppendObject(record, kept);
    MakeOnlyEditable(record, kept, &changed);
    orderIds[i] = -1;
  }
  // Comes after the moves: each object brought back went through MakeOnlyEditable, and the kept
  // flags have to override that.
  NodeFlagsApply(record, flags, &changed);
  flags = std::move(otherFlags);

  RectL redraw = BoxesOf(keptRecord);
  RectUnion(&redraw, &redraw, &selectionBounds);
  RectUnion(&redraw, &redraw, &changed);
  RectL present;
  if (DocSelectionBounds(&present, record)) RectUnion(&redraw, &redraw, &present);
  ObjectsChanged(document, redraw);
  ObjectsRedraw(document, redraw, !noRefresh);
  return true;
}

CRestoreObjectsUndo::CRestoreObjectsUndo(CImageDocument* doc, const char* text, UINT id,
                                         DocRecord* held)
    : CUndoRecord(doc, text, id), holder(held) {}

CRestoreObjectsUndo::~CRestoreObjectsUndo() { DocFree(&holder); }

bool CRestoreObjectsUndo::Take(ObjectNode* node) {
  DocRecord* record = document->record;
  int32_t place = 0;
  // The place is the number of nodes before this one, so the base is 0. Nodes already taken do not
  // count: from base, A, B, C, taking A and then B notes 1 and 1.
  for (const ObjectNode* n = record->objects; n && n != node; n = n->next) ++place;
  if (!holder || !DocUnlinkObject(record, node)) return false;
  DocAppendObject(holder, node);
  m_places.push_back(place);
  return true;
}

bool CRestoreObjectsUndo::Restore(int fromState) {
  DocRecord* record = document->record;
  if (fromState == UNDO_STATE_UNDONE) return TakeAgain();
  if (fromState != UNDO_STATE_DONE || m_restored) return false;
  if (!holder) {
    ObjectsNotFound(record);
    return false;
  }
  // Put back in the reverse order they were taken, each at the place it left.
  area = BoxesOf(holder);
  RectL changed = area;
  std::vector<ObjectNode*> nodes;
  for (ObjectNode* n = holder->objects; n; n = n->next) nodes.push_back(n);
  // Going backwards makes each noted place true again: with A and B both noted at 1, B goes in
  // after the base, then A goes in between the two.
  for (size_t k = nodes.size(); k-- > 0;) {
    ObjectNode* node = nodes[k];
    DocDetachNode(holder, node);
    const int32_t place = k < m_places.size() ? m_places[k] : 0;
    ObjectNode* below = NodeNth(record->objects, place - 1);
    if (place >= 1 && below) {
      DocInsertAfter(record, below, node);
    } else {
      DocAppendObject(record, node);
    }
  }
  m_restoredIds.clear();
  for (ObjectNode* node : nodes) {
    MakeOnlyEditable(record, node, &changed);
    m_restoredIds.push_back(node->id);
  }
  // Emptied because a redo goes through Take, which notes the places anew in step with the
  // holder's nodes.
  m_places.clear();
  m_restored = true;
  ObjectsChanged(document, changed);
  ObjectsRedraw(document, changed);
  return true;
}

bool CRestoreObjectsUndo::TakeAgain() {
  DocRecord* record = document->record;
  if (!m_restored || !holder) return false;
  // All ids are checked before the first node is taken, so a missing object leaves the list
  // unchanged.
  for (int32_t id : m_restoredIds) {
    if (!DocFindNodeById(record, id)) {
      ObjectsNotFound(record);
      return false;
    }
  }
  // Taken from the bottom up, as the command took them, so that the places hold.
  RectL changed = {0, 0, -1, 0};
  for (ObjectNode* n = record->objects->next; n;) {
    ObjectNode* next = n->next;
    for (int32_t id : m_restoredIds) {
      if (n->id != id) continue;
      RectUnion(&changed, &changed, &n->rect);
      Take(n);
      break;
    }
    n = next;
  }
  m_restored = false;
  ObjectsChanged(document, changed);
  ObjectsRedraw(document, changed);
  return true;
}

CObjectTransferUndo::CObjectTransferUndo(CImageDocument* doc, const char* text, UINT id,
                                         DocRecord* held, const RectL& area)
    : CUndoRecord(doc, text, id), holder(held), bounds(area) {}

CObjectTransferUndo::~CObjectTransferUndo() {
  if (m_ownsHolder) DocFree(&holder);
}

bool CObjectTransferUndo::Save() {
  ids.clear();
  // Has to run while the objects are still in the holder: after the command has moved them out, no
  // ids would be found.
  for (const ObjectNode* n = holder ? holder->objects : nullptr; n; n = n->next)
    ids.push_back(n->id);
  flags = NodeFlagsOf(document->record);
  m_ownsHolder = !ids.empty();
  return m_ownsHolder;
}

bool CObjectTransferUndo::Restore(int fromState) {
  DocRecord* record = document->record;
  if (fromState == 0 || !holder || ids.empty()) {
    ObjectsNotFound(record);
    return false;
  }
  const bool undo = fromState == UNDO_STATE_DONE;
  DocRecord* from = undo ? record : holder;
  for (int32_t id : ids) {
    if (!FindIn(from, id)) {
      ObjectsNotFound(record);
      return false;
    }
  }
  RectL changed = bounds;
  std::vector<NodeFlagEntry> otherFlags = NodeFlagsOf(record);
  // Each node is appended, so going by `ids` keeps the objects in their saved order on either
  // side; a redo puts them at the top of the list.
  for (int32_t id : ids) {
    ObjectNode* node = FindIn(from, id);
    if (undo) {
      ToHolder(record, holder, node, &changed);
    } else {
      DocDetachNode(holder, node);
      DocAppendObject(record, node);
      MakeOnlyEditable(record, node, &changed);
    }
  }
  // The selection and the editable objects of the other side come back with the objects.
  NodeFlagsApply(record, flags, &changed);
  flags = std::move(otherFlags);
  RectL selection;
  // Measured after the flags are applied, so that a selection they bring back is redrawn too.
  if (DocSelectionBounds(&selection, record)) RectUnion(&changed, &changed, &selection);
  RectL objectArea;
  if (DocObjectModeDirtyRect(&objectArea, record)) RectUnion(&changed, &changed, &objectArea);
  ObjectsChanged(document, changed);
  ObjectsRedraw(document, changed);
  return true;
}
