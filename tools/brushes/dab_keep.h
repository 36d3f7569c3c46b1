// The pixels under dabs that are painted only to be shown, kept before each dab and put back
// afterwards: for every dab area the part of each object a dab can reach (the floating object,
// the editable objects and the active object, bitmap and mask). The record owns the kept
// parts. GUI thread only.
#pragma once
#include <vector>

#include "raster/rect.h"

struct DocRecord;
struct ImageHeader;
struct ObjectNode;

struct DabKeepPart {
  ObjectNode* node;
  RectL local;  // in the node's bitmap
  ImageHeader* bitmap;
  ImageHeader* mask;  // null when the node has none
};

struct DabKeep {
  DocRecord* record = nullptr;
  std::vector<DabKeepPart> parts;  // in the order kept
  RectL area = {0, -1, -1, 0};     // the union of the kept areas
};

// Keeps the record's present pixels under `rect` (document pixels). A keep of another record
// is put back first. False when memory ran out: the part is then not kept.
bool DabKeepSave(DabKeep* keep, DocRecord* record, const RectL& rect);
// Puts every kept part back, the last first, so that overlapping dabs come off exactly; the
// area is invalidated in the record's views and the keep emptied.
void DabKeepRestore(DabKeep* keep);
// Frees the kept parts without putting them back.
void DabKeepClear(DabKeep* keep);
inline bool DabKeepEmpty(const DabKeep& keep) { return keep.parts.empty(); }
