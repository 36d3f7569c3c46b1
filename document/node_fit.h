// Object nodes cut to what they show, grown to the whole document, copied out of and merged
// back into whole-document nodes: the operations behind object mode, where edits work on whole
// objects, and behind dragging a copy of an object. Failures for lack of memory are reported
// and leave the node as it was.
#pragma once
#include <cstdint>

struct DocRecord;
struct ObjectNode;

// Crops the node to the bounds of its mask's non-zero pixels inside its box: bitmap, mask and
// full-colour bitmap cut, rect and box the bounds, the record's mask attached again (when a
// record is given). 1 also when nothing needs cutting; 0 without node, bitmap or mask, or
// when the new images cannot be made.
int NodeFitMask(DocRecord* record, ObjectNode* node);

// Makes the node cover the whole document of that size, its pixels kept at their place and
// the new area outside the object; 1 (also when it covers it already), 0 on failure.
int NodeExpandToDocument(ObjectNode* node, int32_t width, int32_t height);

// The node's box made anew: the part of its rect where its mask is not 0 (the whole rect
// without a mask), within a document of the size; empty when nothing is left. 1; 0 without node.
int NodeComputeBox(ObjectNode* node, int32_t width, int32_t height);

// A new detached node of the part of the node inside its box, with its attributes: 1 with `out`
// set; 1 with `out` null for an empty box; 0 for the base node, a null node or on failure.
int NodeCopyToBox(ObjectNode** out, DocRecord* record, ObjectNode* node);

// Copies the source node into the target at the source's rect: the target's box becomes that
// rect, its mask is cleared over its old box and takes the source's mask there. 0 for a null
// argument, the base node as target or on failure; 1 for an empty source rect or when done.
int NodeMergeInto(ObjectNode* source, DocRecord* record, ObjectNode* target);
