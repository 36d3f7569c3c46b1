// The node that lifts the masked area of the editable image into a new object: the floating
// selection's pixels and mask.
#pragma once

struct DocRecord;
struct ObjectNode;

// Results of DocNodeFromMaskArea.
enum : int {
  DOC_LIFT_FAILED = -1,   // out of memory (reported)
  DOC_LIFT_NO_PIXEL = 0,  // the area holds no pixel of an editable object
  DOC_LIFT_DONE = 1,      // *out is the new node
  DOC_LIFT_NO_MASK = 2,   // the record has no mask, or its bounds are empty
};

// Builds the node over the mask's bounds: the editable objects (all of them when the base node
// is editable, else the editable objects above it, each with its mask, opacity and merge mode)
// drawn into its bitmap, and their coverage times the record's mask as its mask; unless it lies
// above the topmost node in object mode it is then cut to its mask. Linked right above the
// topmost node unless `detached`. *out is null on every result but DOC_LIFT_DONE.
int DocNodeFromMaskArea(ObjectNode** out, DocRecord* record, int detached);
