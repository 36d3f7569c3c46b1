// Grouping and stacking order of the selected objects of a record. Groups move whole and keep
// their inner order; the base node never moves. Each answers 1, 0 for a null record; the rect
// outputs (optional) receive the union of the moved nodes' rects, empty when nothing moved.
#pragma once
#include "raster/rect.h"

struct DocRecord;

// With at least two selected groups, the selected nodes are gathered, in their order, into one
// run that ends with the topmost selected node; with `setGroup` they also take its group id.
int DocGroupSelected(DocRecord* record, int setGroup);
// With at least two selected nodes, each selected node becomes a group of its own.
int DocUngroupSelected(DocRecord* record);
// Each selected group whose neighbour group above (or below, never the base node) exists and is
// not selected moves past it, the topmost (or lowest) selected group first.
int DocBringSelectedForward(DocRecord* record, RectL* rect);
int DocSendSelectedBackward(DocRecord* record, RectL* rect);
// Gathers the selection and moves it, in order, to the top or just above the base node.
int DocBringSelectedToFront(DocRecord* record);
int DocSendSelectedToBack(DocRecord* record);
// Reverses the order of the selected groups, each keeping its inner order; `rect` receives the
// selection's bounds.
int DocReverseSelected(DocRecord* record, RectL* rect);
