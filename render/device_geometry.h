// Device geometry: rectangles and ellipses as paths, paths as device-ready polygons with flattened
// curves, and small tests and conversions on node-type arrays. Points are integers with y
// growing upwards; node types are the path node-type bytes of render/output_device.h. Output
// arrays belong to the caller; the polygon buffers grow through PolygonBuffersGrow.
#pragma once
#include <cstdint>

#include "foundation/memory/mem_block.h"
#include "render/output_device.h"

inline constexpr int32_t RP_POLYGON_POINTS = 16000;

// Points and the point count of each polygon and the polygon count of each shape group; counts
// and groups hold capacity + 1 entries.
struct PolygonBuffers {
  PointL* points;
  int32_t* counts;
  int32_t* groups;
  int32_t capacity;
  MemBlock* pointBlock;
  MemBlock* countBlock;
  MemBlock* groupBlock;
};

// Makes (or, with room for more, remakes keeping nothing) the buffers for capacity points; 0
// with the buffers as they were when memory runs out.
int PolygonBuffersGrow(PolygonBuffers* buffers, int32_t capacity);
void PolygonBuffersFree(PolygonBuffers* buffers);

// 17 points with a positive radius, else 5; 0 when capacity is smaller.
int32_t RectToPath(int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t radius,
                   int32_t angle, int32_t capacity, PointL* points, uint8_t* types);
// An ellipse, arc, pie or ring of cubic segments, one per quarter turn or part of one; the
// number of points, 0 when capacity is 5 or less or too small.
int32_t EllipseToPath(int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t innerWidth,
                      int32_t innerHeight, int32_t start, int32_t end, int32_t keepDirection,
                      int32_t pie, int32_t angle, int32_t capacity, PointL* points,
                      uint8_t* types);
// The shape as a path drawn with the device's DrawPath; 201 when memory fails or no point was
// made.
int32_t DrawRectAsPath(COutputDevice* device, StyleRec* style, int32_t cx, int32_t cy,
                       int32_t width, int32_t height, int32_t radius, int32_t angle,
                       const RectL* bounds, int32_t flag);
int32_t DrawEllipseAsPath(COutputDevice* device, StyleRec* style, int32_t cx, int32_t cy,
                          int32_t width, int32_t height, int32_t start, int32_t end, int32_t pie,
                          int32_t angle, const RectL* bounds, int32_t flag);

// Flattens the path into the buffers, curves at the flatness level (1 the finest). A path that
// does not fit is tried again one level coarser while its curves can lose points, and otherwise
// in buffers grown to hold it. polygonCount is 0 when no subpath is closed; groupCount (counted
// only when given) is the number of shape groups. Always 1.
int PathToPolygons(COutputDevice* device, const uint8_t* types, const PointL* points,
                   int32_t count, int32_t level, PolygonBuffers* buffers, int32_t* pointCount,
                   int32_t* polygonCount, int32_t* groupCount);
// Writes the cubic start, two controls, end as at most the level's step limit of points, the end
// last, within one device unit (of the device, else one drawing unit); the number written.
int32_t FlattenCurve(COutputDevice* device, const PointL* curve, PointL* out, int32_t level);

int RectToClosedPath(int32_t x0, int32_t top, int32_t x1, int32_t bottom, PointL* points,
                     uint8_t* types);
void BoundsOfPoints(const PointL* points, int32_t count, RectL* out);
int HasClosedSubpath(int32_t count, const uint8_t* types);
int32_t SubpathLength(const uint8_t* types, int32_t count);
int32_t CountMarkedOpenSubpaths(int32_t count, const PointL* points, const uint8_t* types);
// Copies the path closing each marked open subpath with a node back to its start; out needs
// count + CountMarkedOpenSubpaths entries. The new count.
int32_t CloseMarkedSubpaths(int32_t count, const PointL* points, const uint8_t* types,
                            PointL* pointsOut, uint8_t* typesOut);
int32_t LinesToCurves(const PointL* points, const uint8_t* types, int32_t count,
                      PointL* pointsOut, uint8_t* typesOut, int32_t capacity);

// Bounds of the points turned about the centre by minus the angle; unchanged for count < 1.
void RectOfRotatedPoints(const PointL* points, int32_t count, int32_t angle, int32_t cx,
                         int32_t cy, RectL* out);
// Where the first subpath ends: past the leading points that carry bit 1, then past those that
// do not.
int32_t PathFirstSubpathEnd(const uint8_t* types, int32_t count);
