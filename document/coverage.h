// Coverage of the editable objects: a one-bit transparency record on the bitmap of every
// editable object marks the pixels of its shape that no editable object above covers, so that
// painting through the editable objects lands on the topmost one. Kept up to date over rects.
#pragma once
#include "raster/rect.h"

struct DocRecord;

// Marks the rect dirty and recomputes the records over it (null: the whole image); with the
// coverage switched off every editable bitmap loses its record instead. 1, 0 when out of
// memory (reported; nodes done keep their new records).
int DocUpdateCoverage(DocRecord* record, const RectL* rect);
// Over the union of the two rects when they meet, else over each; both results combined.
int DocUpdateMovedRect(DocRecord* record, const RectL* oldRect, const RectL* newRect);
// Switches the coverage off (1) or on (0) and recomputes it when that changed; answers the
// previous value.
int DocSetDisplayFlag(DocRecord* record, int value);
