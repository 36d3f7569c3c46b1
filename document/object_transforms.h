// The geometric operations on the selected objects of a record: move, flip, scale, rotate, skew,
// a general affine mapping and a four-point distortion, each resampling the bitmap, mask and
// full-colour bitmap of every selected node and placing its rect anew, and the step that puts
// copies of objects on top as the ones to transform. They touch only the record and report
// progress through it, so they may run on a background job's worker. Each answers 1 on success
// and 0 on failure or when there is nothing to do; a failure stops at that object (reported,
// code 1000, unless the user cancelled), the objects done keeping their new images; a mapping
// that would take an object past 32-bit coordinates fails so before it is resampled. Angles
// in tenths of a degree; document coordinates, y up.
#pragma once
#include <cstdint>

#include "geometry/matrix.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct ObjectNode;

struct DocTransformBlock {
  DocRecord* record;
  Matrix2D matrix;   // maps document coordinates
  RectL sourceRect;  // the area transformed: the selection's box
  int32_t targetX;   // where the lower-left corner of the mapped source rect's box goes
  int32_t targetY;
  int32_t smoothing;
  // Null, or the first of a list that holds, in the order of the selected nodes, the images to
  // transform in place of the nodes' own (kept; smoothing is then 0).
  ObjectNode* sourceList;
};

struct DocDistortBlock {
  DocRecord* record;
  RectL sourceRect;
  const POINT* points;  // where the source rect's corners go: top-left, top-right, bottom-right,
                        // bottom-left
  int32_t envelope;     // 1 the envelope distortion, 0 the perspective mapping
  int32_t smoothing;
  ObjectNode* sourceList;
};

// Offsets the rect and box of every selected node (and the text values of text objects that
// have them); no pixel changes. 0 for no record or a move by (0, 0).
int DocMoveSelectedObjects(DocRecord* record, int32_t dx, int32_t dy);
// Mirrors and/or flips every selected node inside the rect: its images in place, its place
// mirrored in the rect (a node at a..b of the rect x0..x1 goes to x0 + x1 - b).
int DocFlipObjects(DocRecord* record, int32_t x0, int32_t top, int32_t x1, int32_t bottom,
                   int horizontal, int vertical);
// Scales about (cx, cy), which stays where it is.
int DocScaleObjects(DocRecord* record, int32_t cx, int32_t cy, double sx, double sy, int32_t x0,
                    int32_t top, int32_t x1, int32_t bottom);
int DocRotateObjects(DocRecord* record, int32_t x0, int32_t top, int32_t x1, int32_t bottom,
                     int32_t cx, int32_t cy, int32_t angle);
// Skews about the rect's lower-left corner.
int DocSkewObjects(DocRecord* record, int32_t x0, int32_t top, int32_t x1, int32_t bottom,
                   int32_t ax, int32_t ay);
// Every selected node resampled through the matrix into a bitmap of the edge extent of its
// mapped rect (so that quarter turns keep the size), placed so that the mapped source rect's
// box starts at the target. With smoothing a masked node first gets a 2-pixel margin.
int DocTransformObjects(const DocTransformBlock* block);
// Every selected node's rect carried by the mapping of the source rect onto the four points,
// its pixels and mask mapped into the quad (an object without mask gets the quad's shape as
// its mask); 1 when nothing is selected.
int DocDistortObjects(const DocDistortBlock* block);

// Before transforming copies: the copies in `temp` become the selected objects on top of
// `record` (copied groups taking their first copy's id), the nodes of `temp` moved over (and
// `temp` freed with `freeTemp`), the topmost editable object the only editable one. 0 when
// nothing is selected in `record`.
int DocAddNodesSelected(DocRecord* record, DocRecord* temp, int freeTemp);

// The percent of one object's progress that its bitmap and its mask take, by the base bitmap's
// bits (24: 75 and 25; 32: 80 and 20; else 50 and 50), each divided by the number of selected
// objects.
void TransformProgressShares(const DocRecord* record, int32_t* bitmapShare, int32_t* maskShare);
