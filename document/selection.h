// Hit tests, counts and selection of the objects of a record, and copies of the selection.
// Selection and the counts concern the objects above the base node unless said otherwise; the
// owning document's object modes decide whether visible objects that are not editable take
// part (a record without document has none).
#pragma once
#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct ObjectNode;

// The topmost node (base included) that is editable (or, with `includeVisible`, visible),
// holds the point and whose mask is above 0 there; with a null point the flag test alone.
ObjectNode* DocObjectAtPoint(const DocRecord* record, const POINT* point, int includeVisible);
// The floating object when there is one and the point is null or inside it; null when the
// point misses it and the flag is clear; else DocObjectAtPoint.
ObjectNode* DocPickObject(const DocRecord* record, const POINT* point, int includeVisible);
// In object mode without floating object: the topmost editable node when it has a mask.
ObjectNode* DocActiveObjectNode(const DocRecord* record);

int DocCountSelected(const DocRecord* record);
// Walking up, a selected node counts one and the nodes of its group after it none.
int DocCountSelectedGroups(const DocRecord* record);
// The lowest and the topmost selected node, base included.
ObjectNode* DocFirstSelected(const DocRecord* record);
ObjectNode* DocLastSelected(const DocRecord* record);
// The lowest node of the topmost selected node's group.
ObjectNode* DocFirstOfTopSelectedGroup(const DocRecord* record);
// The union of the selected objects' boxes; true when it is not empty.
bool DocSelectionBounds(RectL* rect, const DocRecord* record);
// The floating object's rect, else the union of the editable nodes' rects; 0 for null
// arguments.
int DocEditBounds(RectL* rect, const DocRecord* record);

// In object mode (whole objects): the union of the rects of the selected editable objects,
// true when it is not empty; outside object mode `rect` is empty and the answer false.
bool DocObjectModeDirtyRect(RectL* rect, const DocRecord* record);
// Whether the selected objects may become one group: no single channel is shown alone, or every
// selected node agrees with the lowest one on whether it still lacks a channel cache.
bool DocSelectionChannelsAgree(const DocRecord* record);

// Sets the flag of every editable object (or visible one, with the document's select-visible
// mode); others keep theirs.
void DocSelectAll(DocRecord* record, int value);
// Objects whose box misses the (normalised) rect are deselected; those that meet it are
// selected when visible and editable (or in select-visible mode) and, without `touch`, lying
// wholly inside; others keep their flag.
void DocSelectByRect(DocRecord* record, const RectL* rect, int touch);
// Moves the selection one group down or up among the editable objects, wrapping round.
void DocSelectGroupBelow(DocRecord* record);
void DocSelectGroupAbove(DocRecord* record);
// Every editable object above the base that is not selected becomes not editable; whether any
// did.
bool DocLockUnselected(DocRecord* record);
