// The geometric operations on a record's mask: move, mirror or flip, scale, rotate, skew, a
// general affine mapping and a four-point distortion. Each copies the mask's bounds into a work
// image, maps it, clears the old area and puts the result at its new place, then updates the
// mask's bounds; the outline is the caller's to redraw. They touch only the record and report
// progress through it, so they may run on a background job's worker. Each answers 1 on success
// and 0 otherwise (failures reported, code 1000, unless the user cancelled); a move or an affine
// mapping that would take the mask past 32-bit coordinates fails so, the mask and its bounds as
// they were. Each that reaches its work marks the record modified. Angles in tenths of a degree;
// document coordinates, y up.
#pragma once
#include <cstdint>

#include "geometry/matrix.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct ImageHeader;

struct DocMaskTransformBlock {
  DocRecord* record;
  Matrix2D matrix;
  int32_t targetX;  // where the lower-left corner of the mapped area's box goes
  int32_t targetY;
  int32_t smoothing;
  // Null: the record's mask over its bounds. Else a saved copy of the mask over `sourceRect`,
  // so that every preview starts from the untransformed mask; the mask's present bounds are
  // then cleared first.
  ImageHeader* source;
  RectL sourceRect;
};

// 0 for a move by (0, 0). The bounds move with the mask and may leave the document, whose edges
// clip the pixels.
int DocMoveMask(DocRecord* record, int32_t dx, int32_t dy);
// 0 unless the bounds are more than one pixel wide and high; the bounds stay.
int DocMirrorMask(DocRecord* record, int horizontal, int vertical);
// About (cx, cy); 0 when both factors are exactly 1 (a zero factor is not refused).
int DocScaleMask(DocRecord* record, int32_t cx, int32_t cy, double sx, double sy);
int DocRotateMask(DocRecord* record, int32_t cx, int32_t cy, int32_t angle, int smoothing);
// About the bounds' lower-left corner.
int DocSkewMask(DocRecord* record, int32_t ax, int32_t ay, int smoothing);
// The bounds become the pixels of the mapped area's box of pixel edges; smoothed, the pixels of
// it the result left set.
int DocTransformMask(const DocMaskTransformBlock* block);
// The source rect's corners (top-left, top-right, bottom-right, bottom-left) go to the four
// points: by the envelope distortion, or the perspective mapping with `envelope` 0. The source
// and its rect as in DocTransformMask. The points are changed during the call and restored.
// 0 unless the area is more than one pixel wide and high.
int DocDistortMask(DocRecord* record, POINT* points, int envelope, int smoothing,
                   ImageHeader* source, const RectL* sourceRect);
