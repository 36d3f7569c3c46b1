// Paths of the raster engine and their flattening. A path is a list of device points, each with a
// node word: moves start subpaths, lines and cubic Bezier segments (two control points, then the
// curve's end) continue them. Flattening maps it to a list of image points in which each cubic
// is replaced by 4 to 32 chords by its size in image pixels. A flattened list belongs to whoever
// asked for it and is freed with FlatPathFree.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DrawContext;

// Node words: bits 0-1 the kind, bit 2 a closed subpath (to be filled); other bits pass through.
enum : uint32_t {
  RPATH_MOVE = 0,
  RPATH_LINE = 1,
  RPATH_CURVE_END = 2,
  RPATH_CONTROL = 3,
  RPATH_KIND = 3,
  RPATH_CLOSED = 4,
};

struct RasterPath {
  int32_t count;
  const POINT* points;    // device coordinates
  const uint32_t* nodes;  // one word a point
};

struct FlatPath {
  POINT* points;    // image coordinates
  uint32_t* nodes;  // every flattened point a line node
  int32_t count;    // points in use
  int32_t step;     // growth step: the first capacity
  int32_t free;     // slots left
};

// Null when memory runs out or the capacity is below 1.
FlatPath* FlatPathCreate(int32_t capacity);

// Frees the arrays and the list; null accepted. 1.
int FlatPathFree(FlatPath* list);

// Appends a point with its node word, first growing both arrays by the step when no slot is
// left: 1, or 0 when growing fails (an array already grown stays in the list).
int ImgEdgeListGrow(FlatPath* list, const POINT* point, uint32_t node);

// Every move followed by another kind of node, or ending the list, starts a subpath; a move
// followed by a move ends the scan there. The subpaths and the points up to where the scan ended
// go out; 1 when there are any points.
int FlatPathCountSubpaths(const FlatPath* list, int32_t* subpaths, int32_t* points);

// The sizes of the subpaths among the first `points` points, cut at every move after the first
// point: 1, or 0 when more than `capacity` sizes would be written.
int FlatPathSubpathSizes(const FlatPath* list, int32_t points, int32_t* sizes, int32_t capacity);

// 1 when a node after the first marks its subpath closed.
int RasterPathIsClosed(int32_t count, const uint32_t* nodes);

// The path flattened and mapped to the image: of a run of moves only the last is kept (the last
// two nodes are kept whatever they are), each cubic's end point follows its chords as a line
// node. Null for a path that does not begin with a move, a curve end without its two control
// points, control points not followed by their curve end, or when memory runs out.
FlatPath* ImgPathToEdges(const RasterPath* path, const DrawContext* ctx);

// Appends the chords of the cubic through the four device points, without its start and end
// points (which the caller appends): 1, or 0 when growing the list fails.
int ImgEdgeAppendSegment(FlatPath* list, const DrawContext* ctx, const POINT* four,
                         uint32_t node);

// 4, 8, 16 or 32 chords by the larger extent of the four points in image pixels: below 30,
// below 160, below 650, and beyond (points in 1/256 pixel in quality 2).
int BezierSegmentCount(const DrawContext* ctx, const POINT* four);

// Splits the cubic at parameter midpoints until there are `segments` (4, 8, 16 or 32) pieces and
// appends the start point of every piece but the first, truncated to device units and mapped,
// as a line node: 1, or 0 when an append fails.
int BezierFlatten(FlatPath* list, const DrawContext* ctx, const POINT* four, uint32_t node,
                  int segments);
