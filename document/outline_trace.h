// Outline tracing: the areas of an image, as a rule an 8-bit mask, traced into closed polylines,
// one around each connected area (eight neighbours) of one grey level that is not background,
// with runs of boundary pixels that stay within a tolerance of a straight line made one edge.
// The caller owns the list it gets. Points are pixels, y counted from row 0.
#pragma once
#include <cstdint>

#include "foundation/memory/mem_helpers.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct ImageHeader;

inline constexpr uint32_t VERTEX_LIST_FIRST = 1000;  // room at first, and each growth
inline constexpr uint32_t VERTEX_LIST_MOST = 8001;   // points a boundary gives at most

// The points of one boundary while it is traced: `runStart` indexes the first point of the run
// being built, whose later points are dropped when the run turns a corner.
struct VertexList {
  uint32_t capacity;
  uint32_t count;
  uint32_t runStart;
  POINT* points;
};

// Room for 1 to 7998 points; null for any other capacity, or after a report when memory runs
// out. VertexListFree takes null.
VertexList* VertexListNew(uint32_t capacity);
void VertexListFree(VertexList** list);
// Moves the last point up behind the run's start, ending the run there (more than one point).
void VertexListClose(VertexList* list);

// Whether the points s..e lie within `tolerance` of the chord from s to e, the tolerance halved
// below 12 points and again below 8; a chord along an axis is straight whatever lies between.
int RunIsStraight(const POINT* points, uint32_t s, uint32_t e, double tolerance);

// Walks the boundary of the area of (x, y)'s level inside the rect (clipped to the image) from
// (x, y) round to it again, adding each pixel to the list as RunIsStraight allows. Stops early
// at VERTEX_LIST_MOST points, when the list cannot grow, or when the walk would go round for
// ever. `work` is an 8-bit strip image. The list's count after the walk; 0 when it gave no point.
uint32_t TraceBoundary(const ImageHeader* work, int32_t x, int32_t y, VertexList* list,
                       const RectL* rect, int tolerance);

// The outlines of the image's areas within the rect (null: the whole image), scanned from the
// start point (null: (0, 0)) row by row. Areas of level 0 that touch the rect's border, and
// level 128, are background; an area of another level gives value 1, an enclosed area of level
// 0 (a hole) value 0. Tolerance 0 to 4 (any other counts as 2). With a record as progress owner
// the scan reports its rows to it and ends when it is cancelled, keeping what it found. Null,
// after one report of code 1000, when memory runs out; null at once for a null image.
PolyList* OutlineTrace(const DocRecord* owner, const ImageHeader* image, const POINT* start,
                       const RectL* rect, int tolerance);
