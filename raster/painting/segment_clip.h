// Clipping of a line segment against an inclusive rect in image coordinates: whether any part of
// the segment lies in the rect, and the end points of the part that does.
#pragma once
#include "platform/base/types.h"
#include "raster/rect.h"

// 1 when some part of p0-p1 lies in the rect, with that part's ends in out0 (on the p0 side) and
// out1; 0 when the segment misses the rect (or the rect is empty) and the outputs are not to be
// used. Crossings with the rect's edges are truncated towards zero. Slopes are compared exactly
// for any 32-bit coordinates.
int ImgClipSegmentToRect(POINT* out0, POINT* out1, const POINT* p0, const POINT* p1,
                         const RectL* rect);
