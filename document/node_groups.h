// Groups of object nodes: a group is a run of consecutive nodes with one group id. Every call
// walks the neighbours of the node only; the base node (first of its list) is never a group
// neighbour.
#pragma once

struct ObjectNode;

// Set the flag of the node and of its whole group; 1.
int NodeSelectGroup(ObjectNode* node, int value);
int NodeSetGroupEditable(ObjectNode* node, int value);
int NodeSetGroupVisible(ObjectNode* node, int value);

// The lowest and the highest node of the node's group.
ObjectNode* NodeGroupStart(ObjectNode* node);
ObjectNode* NodeGroupEnd(ObjectNode* node);
// The first node above the group; null when the group is the topmost.
ObjectNode* NodeGroupAbove(ObjectNode* node);
// The highest node of the group above; null when there is none.
ObjectNode* NodeGroupAboveEnd(ObjectNode* node);
// The highest node of the group below; null when there is none or it is the base node.
ObjectNode* NodeGroupBelow(ObjectNode* node);
// The lowest node of the group below, never the base node; null as NodeGroupBelow.
ObjectNode* NodeGroupBelowStart(ObjectNode* node);

// From `first` upward, each run of consecutive nodes of one group takes the id of the run's
// first node, so that the groups stay as they were but are numbered by ids of this run.
void NodeRenumberGroups(ObjectNode* first);
