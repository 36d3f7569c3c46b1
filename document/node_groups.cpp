/*
 * Treats a run of neighbouring nodes with equal group ids as one group, found by walking the list
 * both ways from a given node. Setting a flag and finding the groups above and below both build on
 * the two ends of that run.
 */
#include "document/node_groups.h"

#include "document/doc_types.h"

namespace {

template <typename Set>
int SetGroup(ObjectNode* node, Set set) {
  ObjectNode* const end = NodeGroupEnd(node);
  // The end is reachable from the start through `next`, so the loop needs no null test.
  for (ObjectNode* n = NodeGroupStart(node);; n = n->next) {
    set(n);
    if (n == end) return 1;
  }
}

}  // namespace

int NodeSelectGroup(ObjectNode* node, int value) {
  return SetGroup(node, [value](ObjectNode* n) { n->selected = value; });
}

int NodeSetGroupEditable(ObjectNode* node, int value) {
  return SetGroup(node, [value](ObjectNode* n) { n->editable = value; });
}

int NodeSetGroupVisible(ObjectNode* node, int value) {
  return SetGroup(node, [value](ObjectNode* n) { n->visible = value; });
}

ObjectNode* NodeGroupStart(ObjectNode* node) {
  while (node->prev && node->prev->groupId == node->groupId) node = node->prev;
  return node;
}

ObjectNode* NodeGroupEnd(ObjectNode* node) {
  while (node->next && node->next->groupId == node->groupId) node = node->next;
  return node;
}

ObjectNode* NodeGroupAbove(ObjectNode* node) { return NodeGroupEnd(node)->next; }

ObjectNode* NodeGroupAboveEnd(ObjectNode* node) {
  ObjectNode* above = NodeGroupAbove(node);
  return above ? NodeGroupEnd(above) : nullptr;
}

ObjectNode* NodeGroupBelow(ObjectNode* node) {
  ObjectNode* below = NodeGroupStart(node)->prev;
  // A node without `prev` is the base node, which does not count as a group below.
  return below && below->prev ? below : nullptr;
}

ObjectNode* NodeGroupBelowStart(ObjectNode* node) {
  ObjectNode* below = NodeGroupBelow(node);
  if (!below) return nullptr;
  ObjectNode* start = NodeGroupStart(below);
  // The base node heads the list and belongs to no group of its neighbours.
  return start->prev ? start : start->next;
}

void NodeRenumberGroups(ObjectNode* first) {
  int32_t previousGroup = 0, previousNew = 0;
  for (ObjectNode* n = first; n; n = n->next) {
    const int32_t group = n->groupId;
    // Compares old ids, since the previous node's is already overwritten: nodes 4, 5, 6 in groups
    // 9, 9, 2 get 4, 4, 6.
    n->groupId = n != first && group == previousGroup ? previousNew : n->id;
    previousGroup = group;
    previousNew = n->groupId;
  }
}
