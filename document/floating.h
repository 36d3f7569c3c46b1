// The floating selection: the masked area of the editable image lifted into an object node of
// its own (the record's `floating`), drawn above everything and moved freely until it is merged
// back; while it exists the record's mask is the floating object's mask at its place. The
// record owns the floating node. Failures for lack of memory are reported (code 1000).
#pragma once
#include <cstdint>

struct DocRecord;
struct ObjectNode;

// The node becomes the floating object (any floating object merged first): the mask is cleared
// (made when missing) and takes the node's mask (255 over its rect when it has none). 1, also
// for a null record or node; 0 when the mask cannot be made or filled.
int DocSetFloating(DocRecord* record, ObjectNode* node);
// Lifts the masked area into the floating object; with `clear` the area is cleared to the paper
// colour in the image, else the image keeps it (a copy). 1 without record or mask; 0 when the
// mask's bounds are empty or the area cannot be lifted (warning 1309).
int DocFloatSelection(DocRecord* record, int clear);
// Puts the floating object's lower-left corner at (x, y), held partly inside the document
// (its left edge at most at the last column, its right edge at least at the first; likewise in
// y), the mask following. 1, also without floating object.
int DocMoveFloating(DocRecord* record, int32_t x, int32_t y);
// Puts the floating object's lower-left corner at (x, y) as given, the mask following: the
// place an undo or redo gives back, which a paste may have chosen beyond the image's edges.
// 1, also without floating object.
int DocPutFloating(DocRecord* record, int32_t x, int32_t y);
// Composites the floating object into the editable objects below it and keeps it floating:
// in object mode into the topmost editable object through its mask, else into every editable
// object that meets it. 1; 0 when a composite fails.
int DocStampFloating(DocRecord* record);
// Merges the floating object into the editable objects below it (each upper object's mask
// keeping what it covers from those below) and frees it; any pending paste of the document goes
// first. With `discardUndo` the document's undo data and redo list are freed: a merge outside a
// command cannot be undone. 1, also without floating object.
int DocMergeFloatingEx(DocRecord* record, int discardUndo);
int DocMergeFloating(DocRecord* record);  // DocMergeFloatingEx (record, 1)

// The progress callback of a request that needs no progress: always goes on (1).
int ProgressAlwaysGoOn(int percent, void* data);
