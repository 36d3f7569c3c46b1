// Which objects of a record edits apply to: making nodes editable or not (with the redraw and
// coverage that follow), keeping one object editable in the document's select-visible mode, and
// the walk over the edit targets of an area, which moves a drawing context's image origin onto
// each target in turn.
#pragma once
#include "raster/rect.h"

struct DocDisplayState;
struct DocRecord;
struct DrawContext;
struct ImageHeader;
struct ObjectNode;

// 0 when the flag has that value already. Making a node editable redraws its rect (rebuilding
// the composite when the current tool works on it) and attaches the record's mask to it;
// making it not editable records it as the current object and redraws its box (object mode) or
// rect when the composite shows editable objects or the node is hidden. Then the coverage is
// updated over the node's rect; 1.
int DocSetNodeEditable(DocRecord* record, ObjectNode* node, int value);
// Select-visible mode with an editable node only: every other editable node (base included)
// is fitted to its mask in object mode and made not editable; `rect` receives the rect of the
// last one changed. True when a node was changed.
int DocMakeOnlyEditable(RectL* rect, DocRecord* record, ObjectNode* node);
// Select-visible mode with no editable node only (else 0, `rect` set empty): the current
// object when still in the list, else the topmost visible node, else the topmost node, is made
// editable and visible (expanded to the document first in object mode; failure 0); `rect`
// receives its rect. 1.
int DocEnsureEditable(RectL* rect, DocRecord* record);

// The first edit target of the area: the floating object when it meets the area, else the
// lowest editable node that does. The context's origins are saved in the state, its image
// origin moved onto the target; `bitmap` gets the target's bitmap and `clip` (optional) the
// part of the area inside it, in its own coordinates. 0 when there is none.
int DocFirstEditTarget(ImageHeader** bitmap, RectL* clip, DocDisplayState* state, DrawContext* ctx,
                       const RectL* area);
// The next editable node above that meets the area (none after a floating object); 0 at the end.
int DocNextEditTarget(ImageHeader** bitmap, RectL* clip, DocDisplayState* state, DrawContext* ctx);
// Puts the saved origins back.
void DocEndEditTargets(DocDisplayState* state, DrawContext* ctx);
