// Pasted objects made to fit the document they go into: gathered in a node holder (a record
// without base node), converted to the document's image type and palette, and placed.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct ObjectNode;

// A node holder of the objects above the pasted record's base node (the record freed), or of
// the node; its colour modes those of what was pasted. Null when the holder cannot be made or
// nothing is left to paste (everything given freed).
DocRecord* PasteHolder(DocRecord* pasted, ObjectNode* node);
// Every node of the holder converted to the image type (and palette) of the target's base
// bitmap; a conversion to a paletted target asks for the dithering first (dialog 12022). 0 when
// the dialog was cancelled or a conversion failed.
int PasteMatchImageType(DocRecord* target, DocRecord* holder);
// One node converted with the dither mode; 0 when it failed and the types still differ.
int PasteConvertNode(DocRecord* target, int32_t ditherMode, ObjectNode* node);
// The lower-left corner that centres the rect on the point (halves rounded toward zero).
POINT CentreRectAt(const RectL& rect, POINT point);
// The move (dx, dy) that puts the rect's lower-left corner at `corner`, or with `centred` centres
// the rect on it as CentreRectAt does. False when the move, or the moved rect (an edge, its
// negation or the pixel past a far edge), would leave 32 bits: a far corner may be given for a
// rect wider than the image.
bool PasteMoveFor(const RectL& rect, POINT corner, bool centred, int32_t* dx, int32_t* dy);
// The union of the holder's node rects; empty for none.
RectL PasteBounds(const DocRecord* holder);
// Moves the holder's nodes so that their bounds' lower-left corner lies at `corner`: merge mode
// 0, each box its rect, each named for the target; their new bounds into `placed`. False, nothing
// moved, when PasteMoveFor finds no such move.
bool PastePlaceNodes(DocRecord* target, DocRecord* holder, POINT corner, RectL* placed);
