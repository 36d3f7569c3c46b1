// Object merges of a record: a node grown to the whole document or fitted to its mask, the
// duplicate-and-merge-back pair behind dragging a copy of an object in object mode, and an
// object merged into the editable objects below it.
#pragma once

struct DocRecord;
struct ObjectNode;

// Any node but the base node covers the whole document afterwards, the record's mask attached
// to it; 1 (also for the base node), 0 on failure or for null arguments.
int DocExpandNode(DocRecord* record, ObjectNode* node);
// 1 for the base node, else NodeFitMask.
int DocFitNodeMask(DocRecord* record, ObjectNode* node);

// The lowest selected editable object is copied to its box, deselected and marked as the
// original; the copy goes on top, editable. 1 when a copy was added.
int DocDuplicateSelectedNodes(DocRecord* record);
// Each marked original is selected again and unmarked; the first selected editable node above
// it is merged into it (the original grown to the document when it does not hold it), unlinked
// and freed. 1 when something was merged.
int DocMergeDuplicateBack(DocRecord* record);

// Takes the object out of the list and merges it into the editable objects below it, each
// receiving (through its own mask) what the objects above it did not take, at the object's
// opacity and merge mode; with `freeNode` the object is freed. The record is then modified;
// 0 when memory runs out (reported): before anything is done, or with the nodes below the one
// that could not take it left as they are.
int DocMergeObjectDown(DocRecord* record, ObjectNode* node, int freeNode);
