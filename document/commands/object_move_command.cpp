/*
 * Moves the whole group of a dragged object next to another object's group and writes the move for
 * a script as arrange calls. Prepare checks both nodes, gathers the two groups' area in movedArea
 * and asks for the undo record, which carries that area; Do relinks the nodes, and Done updates
 * the same area. PlanRecording reads the order as it stands before Do, so the first Commit has to
 * run ahead of the relinking; a repeated Commit uses the kept plan.
 */
#include "document/commands/object_move_command.h"

#include <new>
#include <vector>

#include "automation/recording_driver.h"
#include "document/commands/arrange_commands.h"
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
  // Unlike the base class's Save this does not depend on a selection: the dragged group need not
  // be selected, so the area comes from the command.
  bool Save() override {
    entries = PresentOrder();
    bounds = area_;
    return true;
  }

 private:
  RectL area_;
};

// Compares addresses and never reads through `node`. The walk starts after the first node, the
// base, so the base is never found.
bool InList(const DocRecord* record, const ObjectNode* node) {
  for (const ObjectNode* n = record->objects->next; n; n = n->next)
    if (n == node) return true;
  return false;
}

// The lowest and the topmost node of the node's group.
const ObjectNode* GroupFirst(const ObjectNode* node) {
  while (node->prev && node->prev->prev && node->prev->groupId == node->groupId) node = node->prev;
  // Testing prev->prev ends the walk at the first object above the base, even if the base carries
  // the same group id.
  return node;
}
const ObjectNode* GroupLast(const ObjectNode* node) {
  while (node->next && node->next->groupId == node->groupId) node = node->next;
  return node;
}

// Adds to what `area` holds already, so Prepare's two calls leave the area of both groups.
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
  // Membership is tested before the group ids are read, so a pointer to a node no longer in the
  // list is refused without being followed.
  return InList(record, from) && InList(record, to) && from->groupId != to->groupId;
}

bool CMoveObjectGroupCommand::IsEnabled() { return CanMove(document, dragged, target); }

bool CMoveObjectGroupCommand::Prepare() {
  if (!CanMove(document, dragged, target)) return false;
  AddGroupArea(&movedArea, dragged);
  AddGroupArea(&movedArea, target);
  // The area has to be complete by now, because NewUndo copies movedArea into the record.
  MakeUndo(OBJ_STR_MOVE_GROUP);
  return true;
}

CUndoRecord* CMoveObjectGroupCommand::NewUndo(UINT textId) {
  return new (std::nothrow) CGroupMoveUndo(document, textId, movedArea);
}

int CMoveObjectGroupCommand::Do() {
  DocRecord* record = document->record;
  // The group is collected first, since each insertion changes the `next` links that the walk
  // follows.
  std::vector<ObjectNode*> group;
  for (ObjectNode* n = const_cast<ObjectNode*>(GroupFirst(dragged)); n; n = n->next) {
    group.push_back(n);
    if (n == GroupLast(dragged)) break;
  }
  ObjectNode* anchor = below ? const_cast<ObjectNode*>(GroupFirst(target))->prev
                             : const_cast<ObjectNode*>(GroupLast(target));
  for (ObjectNode* n : group) {
    DocInsertAfter(record, anchor, n);
    // Each node becomes the anchor of the next one, which keeps the group's inner order.
    anchor = n;
  }
  return 1;
}

void CMoveObjectGroupCommand::PlanRecording() {
  const ObjectNode* first = GroupFirst(dragged);
  const ObjectNode* last = GroupLast(dragged);
  const ObjectNode* targetFirst = GroupFirst(target);
  std::vector<const ObjectNode*> order;
  for (const ObjectNode* n = document->record->objects; n; n = n->next) order.push_back(n);
  groupPlaces.clear();
  std::vector<const ObjectNode*> rest;
  bool inGroup = false;
  // Places count from 0 at the first object above the base; a group on the second and third
  // objects gives groupPlaces {1, 2}.
  for (size_t i = 0; i < order.size(); ++i) {
    inGroup = inGroup || order[i] == first;
    if (inGroup) groupPlaces.push_back(int32_t(i));
    else rest.push_back(order[i]);
    inGroup = inGroup && order[i] != last;
  }
  // The groups from the dragged one to the target's, the target's counted.
  int32_t passed = 0;
  bool up = false;
  for (const ObjectNode* n = last->next; n && !up; n = GroupLast(n)->next) {
    ++passed;
    up = GroupFirst(n) == targetFirst;
  }
  // The target was not met above, so the count starts again downwards; `n->prev` is null at the
  // base and ends the walk there.
  if (!up) {
    passed = 0;
    for (const ObjectNode* n = first->prev; n && n->prev; n = GroupFirst(n)->prev) {
      ++passed;
      if (GroupFirst(n) == targetFirst) break;
    }
  }
  // With groups A, B, C, D from the bottom, dragging A to C passes B and C, so `passed` is 2: two
  // steps forward over C, one under it. Dragging D to B also counts 2: two steps backward under B,
  // one over it.
  arrangeKind = up ? ARRANGE_FORWARD : ARRANGE_BACKWARD;
  // Under the target's group going up, or over it going down, the target's group is not passed.
  arrangeSteps = up == below ? passed - 1 : passed;
  const ObjectNode* anchor = below ? targetFirst->prev : GroupLast(target);
  selectedAfter.clear();
  int32_t place = 0;
  for (const ObjectNode* n : rest) {
    if (n->selected) selectedAfter.push_back(place);
    ++place;
    if (n != anchor) continue;
    for (const int32_t i : groupPlaces) {
      if (order[size_t(i)]->selected) selectedAfter.push_back(place);
      ++place;
    }
  }
}

void CMoveObjectGroupCommand::Commit() {
  if (!committingAgain) PlanRecording();
  RecordSelectionPlaces(document, groupPlaces);
  for (int32_t i = 0; i < arrangeSteps; ++i)
    AutoInvoke(&document->recorder, AUTO_ID_ARRANGE, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4,
               arrangeKind);
  if (selectedAfter != groupPlaces) RecordSelectionPlaces(document, selectedAfter);
  CObjectCommand::Commit();
}

void CMoveObjectGroupCommand::Done(int value) {
  DocRecord* record = document->record;
  if (value) DocSetModified(record, 1);
  DocUpdateCoverage(record, &movedArea);
  changedArea = movedArea;
  DoneRedraw(value);
}
