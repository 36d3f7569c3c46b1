// Clip shapes: one clip geometry (nothing, a vertical or horizontal band, a rectangle or a
// polygon path) as the clip operations of a device chain pass it. A polygon owns its two arrays
// through memory blocks; ClipShapeFree releases them.
#pragma once
#include <cstdint>

#include "foundation/memory/mem_block.h"
#include "geometry/geo_types.h"
#include "geometry/matrix.h"

enum : int32_t {
  CLIP_NONE = 0,
  CLIP_XBAND = 1,    // the x range low..high
  CLIP_YBAND = 2,    // the y range low..high
  CLIP_RECT = 3,
  CLIP_POLYGON = 4,  // count points and node types; a count of 0 is an empty clip
};

struct ClipShape {
  int32_t state;  // CLIP_*
  int32_t low, high;                    // bands
  int32_t top, left, bottom, right;     // rectangle, top the larger y; never normalised
  int32_t count;                        // polygon
  GeoPoint* points;
  uint8_t* types;
  MemBlock* pointBlock;
  MemBlock* typeBlock;
};

// Copies the shape; a polygon gets arrays of its own with room for at least minCapacity points.
// 1, or 0 with the destination CLIP_NONE when memory runs out.
int ClipShapeCopy(const ClipShape* source, ClipShape* dest, int32_t minCapacity);
// Releases a polygon's arrays and makes the shape CLIP_NONE; null does nothing.
void ClipShapeFree(ClipShape* shape);
// The shape carried through the matrix into dest (a copy of its own): rectangles and bands stay
// what they are under a matrix that keeps the axes, else become polygons. 1, or 0 with dest
// CLIP_NONE when memory runs out.
int ClipShapeTransform(const ClipShape* source, ClipShape* dest, const Matrix2D* matrix);

struct ClipRegionRec;

// A polygon shape of its own holding the path. 1, or 0 with the shape CLIP_NONE when memory runs
// out.
int ClipShapeFromPath(ClipShape* shape, const GeoPoint* points, const uint8_t* types, int32_t count);
// The shape becomes its intersection with other. Bands and rectangles meet by their edges (a
// result may be empty with crossed sides); a polygon on either side is cut by the path clipper.
// A CLIP_NONE shape, which clips nothing, becomes a copy of other. 0 when memory runs out.
int ClipShapeIntersect(ClipShape* shape, const ClipShape* other);
// The polygon cut to the clipping shape into out (freed first, then a polygon, of count 0 when
// nothing is left); the clipper's answer.
int ClipShapeClipPolygon(const ClipShape* polygon, const ClipShape* clip, ClipShape* out);
// The piece appended to a polygon shape (the clipper's callback form; user is the shape).
int32_t ClipShapeAppendPiece(const GeoPoint* points, const uint8_t* types, int32_t count, void* user);
// Same state and geometry; two CLIP_NONE shapes are never equal.
bool ClipShapeEqual(const ClipShape* a, const ClipShape* b);
// The shape as the path clipper's region; a polygon's arrays are shared, not copied.
void ClipShapeToRegion(const ClipShape* shape, ClipRegionRec* region);
