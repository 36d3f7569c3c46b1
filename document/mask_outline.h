// The document mask's traced outline: the mask thresholded at half level and traced into
// closed polylines (holes with value 0). The caller owns the list.
#pragma once

#include "foundation/memory/mem_helpers.h"
#include "raster/rect.h"

struct DocRecord;

// The outline of the record's mask, the mask's bounds going out (when `bounds` is given); with
// `resetProgress` the document's progress phase becomes the whole 0..100 first. Null for a
// record without mask, or after a report when memory runs out. The mask is not changed.
PolyList* DocTraceMaskOutline(DocRecord* record, RectL* bounds, int resetProgress);
