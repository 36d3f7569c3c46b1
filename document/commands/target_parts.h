// The pixels of each edit target over an area, kept target by target in its own bitmap's
// pixels (the floating object's part, else the part of every editable object that meets the
// area), and their exchange with the targets' present pixels. What the area records of effects
// and of the Edit commands in object mode keep. GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "raster/rect.h"

class CImageDocument;
struct DocRecord;
struct ImageHeader;

struct TargetPart {
  int32_t nodeId;       // the object's id, unless it is the floating object
  int32_t floating;
  RectL rect;           // in document coordinates
  ImageHeader* pixels;  // the part's pixels, of the rect's size
};

// Appends the parts of the area's targets: the floating object's when it meets the area (unless
// `nodesOnly`), else those of the editable objects. False after UndoOutOfMemory.
bool TargetPartsKeep(DocRecord* record, const RectL& area, bool nodesOnly,
                     std::vector<TargetPart>* parts);
// Each kept part and its target's present pixels change places, written plainly (neither mask
// nor coverage), every present part copied before any is written; the area is then marked dirty
// and invalidated. False, the document left as it was, when a target is gone or a copy cannot
// be made; false after UndoOutOfMemory when a write fails (the exchange ends there).
bool TargetPartsExchange(CImageDocument* document, const RectL& area,
                         std::vector<TargetPart>* parts);
void TargetPartsFree(std::vector<TargetPart>* parts);
