// Edits of the object list of a record: linking and unlinking nodes, exchanging and replacing
// them, moving whole lists between records and deleting empty objects. The list runs from the
// base node (first) up through `next`; the calls change only the list and the flags and leave
// redrawing to the caller. Each answers 1 on success and 0 for a null record or node.
#pragma once

struct DocRecord;
struct ObjectNode;

// Removes the node from the list, joining its neighbours, and clears its links; refuses (0) the
// first node and a node not in the list.
int DocUnlinkObject(DocRecord* record, ObjectNode* node);
// Takes the node out of the record's list wherever it stands, the first node included (for
// records that only hold nodes for others), and clears its links; 0 when the list lacks it.
int DocDetachNode(DocRecord* record, ObjectNode* node);
// Links the node at the top (first of an empty list), named by default when it has no name.
int DocAppendObject(DocRecord* record, ObjectNode* node);
// The same on the record's spare list, without naming.
int DocAppendToSpareList(DocRecord* record, ObjectNode* node);
// Links the node (taken from wherever it is linked) directly below `before` or above `after`.
int DocInsertBefore(DocRecord* record, ObjectNode* before, ObjectNode* node);
int DocInsertAfter(DocRecord* record, ObjectNode* after, ObjectNode* node);
// Exchanges the places of two nodes that lie in the lists of two records.
int DocSwapNodes(DocRecord* record, ObjectNode* node, DocRecord* other, ObjectNode* otherNode);
// A duplicate of the source (same id and name) takes the old node's place; the old node is
// freed. 0 when the duplicate cannot be made.
int DocReplaceNode(DocRecord* record, ObjectNode* old, const ObjectNode* source);
// Appends every node of the source's list in order to the target's (naming unnamed ones),
// leaving the source list empty; with `freeSource` the source record is freed.
int DocMoveNodesFrom(DocRecord* target, DocRecord* source, int freeSource);
// Frees the spare list.
int DocFreeSecondList(DocRecord* record);
// Every node of `other` with a twin of the same id in `record` takes the twin's selected flag
// and the two exchange places: `record` then holds the nodes that came from `other`.
int DocMatchNodesById(DocRecord* record, DocRecord* other);
// Walking both lists in step, each selected node of `record` is replaced by a duplicate of the
// source's next node, until either list ends; the second form takes the record's spare list.
int DocReplaceSelectedFrom(DocRecord* record, const DocRecord* source);
int DocReplaceSelectedFromList(DocRecord* record);
// Deletes every object whose mask has no non-zero pixel (an object without mask is never
// empty). With `ask`, and only when the record is idle, the user confirms first; Cancel
// answers 0 with nothing deleted.
int DocRemoveEmptyObjects(DocRecord* record, int ask);

// A zero-filled record that only holds nodes for others (freed by DocFree); null when out of
// memory (not reported).
DocRecord* DocNewNodeHolder();

// Whether the node is one of the list's.
bool DocListHolds(const DocRecord* record, const ObjectNode* node);
