// Object pages of a file read back as object nodes (the page image, its object block and the
// mask pages its sub-items name), a record made from object nodes alone, and group ids kept
// apart from the base node's.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ColorRec;
struct DocRecord;
struct ObjectNode;
struct ImportState;
struct ToneCurveSet;

// Reads the current page as one object and appends its node to the list *nodes (set when the
// list is empty). `pageRect` is where the part read lies on the page (bottom-up; a rect of no
// width or height places the objects as they are): an object outside it is dropped, one inside
// moved to the part's origin. The tone curves of a block go to the state's set. An object
// without its mask page, with a block too short for it,
// or that cannot be built for want of memory (reported) is dropped. 1, also when an object was
// dropped; 0 (the code set) when a page image could not be read or converted.
int ImportReadObjectPage(ImportState* s, ObjectNode** nodes, const RectL& pageRect);
// A new record whose base image, of the nodes' bounds and the first node's type, is the paper
// colour, the nodes (moved to the bounds' origin) above it, multi-ink with `curves` (taken;
// null: none; DocTakeToneCurves: dropped over nodes not 8-bit grey); null after a report of
// code 1000 (the nodes left to the caller).
DocRecord* MakeDocumentFromNodes(ObjectNode* nodes, ToneCurveSet* curves, const ColorRec& paper);
// The base node's group id becomes 0; the groups above it keep their members and take ids of
// this run (none is 0).
void ImportFixGroupIds(DocRecord* record);
// The objects of a paletted record show through the record's palette, as the editor keeps
// them, where their palettes hold the same colours (objects of other colours keep their own).
void ImportShareRecordPalette(DocRecord* record);
