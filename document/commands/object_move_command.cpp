#include "document/commands/object_move_command.h"

#include <new>
#include <vector>

#include "document/commands/object_ids.h"
#include "document/commands/object_order_undo.h"
#include "document/coverage.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_list.h"

IMPLEMENT_DYNAMIC(CMoveObjectGroupCommand, CObjectCommand)

namespace {

// The order's record over the moved groups' area, whatever the selection.
class CGroupMoveUndo : public CObjectOrderUndo {
 public:
  CGroupMoveUndo(CImageDocument* document, UINT textId, const RectL& area)
      : CObjectOrderUndo(document, nullptr, textId), area_(area) {}
  bool Save() override {
    entries = PresentOrder();
    bounds = area_;
    return true;
  }

 private:
  RectL area_;
};

bool InList(const DocRecord* record, const ObjectNode* node) {
  for (const ObjectNode* n = record->objects->next; n; n = n->next)
    if (n == node) return true;
  return false;
}

// The lowest and the topmost node of the node's group.
const ObjectNode* GroupFirst(const ObjectNode* node) {
  while (node->prev && node->prev->prev && node->prev->groupId == node->groupId) node = node->prev;
  return node;
}
const ObjectNode* GroupLast(const ObjectNode* node) {
  while (node->next && node->next->groupId == node->groupId) node = node->next;
  return node;
}

void AddGroupArea(RectL* area, const ObjectNode* node) {
  for (const ObjectNode* n = GroupFirst(node); n; n = n->next) {
    RectUnion(area, area, &n->rect);
    if (n == GroupLast(node)) break;
  }
}

}  // namespace

CMoveObjectGroupCommand::CMoveObjectGroupCommand(CImageDocument* doc, ObjectNode* draggedNode,
                                                 ObjectNode* targetNode, bool belowTarget)
    : CObjectCommand(doc), dragged(draggedNode), target(targetNode), below(belowTarget) {}

bool CMoveObjectGroupCommand::CanMove(CImageDocument* doc, const ObjectNode* from,
                                      const ObjectNode* to) {
  if (!doc || !doc->record || !from || !to || from == to) return false;
  const DocRecord* record = doc->record;
  return InList(record, from) && InList(record, to) && from->groupId != to->groupId;
}

bool CMoveObjectGroupCommand::IsEnabled() { return CanMove(document, dragged, target); }

bool CMoveObjectGroupCommand::Prepare() {
  if (!CanMove(document, dragged, target)) return false;
  AddGroupArea(&movedArea, dragged);
  AddGroupArea(&movedArea, target);
  MakeUndo(OBJ_STR_MOVE_GROUP);
  return true;
}

CUndoRecord* CMoveObjectGroupCommand::NewUndo(UINT textId) {
  return new (std::nothrow) CGroupMoveUndo(document, textId, movedArea);
}

int CMoveObjectGroupCommand::Do() {
  DocRecord* record = document->record;
  std::vector<ObjectNode*> group;
  for (ObjectNode* n = const_cast<ObjectNode*>(GroupFirst(dragged)); n; n = n->next) {
    group.push_back(n);
    if (n == GroupLast(dragged)) break;
  }
  ObjectNode* anchor = below ? const_cast<ObjectNode*>(GroupFirst(target))->prev
                             : const_cast<ObjectNode*>(GroupLast(target));
  for (ObjectNode* n : group) {
    DocInsertAfter(record, anchor, n);
    anchor = n;
  }
  return 1;
}

void CMoveObjectGroupCommand::Done(int value) {
  DocRecord* record = document->record;
  if (value) DocSetModified(record, 1);
  DocUpdateCoverage(record, &movedArea);
  changedArea = movedArea;
  DoneRedraw(value);
}
