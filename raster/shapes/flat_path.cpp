/*
 * Turns a path of device points into a list of image points in which curves have become chords.
 * ImgPathToEdges checks the node order as it walks the path; moves and lines go through
 * AppendMapped, cubics through ImgEdgeAppendSegment, which takes a chord count from the mapped
 * size but splits the curve in device space. A failed append stops the walk and frees the list.
 * The counting functions read a flattened list: FlatPathCountSubpaths gives a point count that
 * FlatPathSubpathSizes can take as its limit.
 */
#include "raster/shapes/flat_path.h"

#include <algorithm>
#include <cmath>

#include "foundation/memory/memory.h"
#include "geometry/paths/bezier.h"
#include "raster/draw_context.h"
#include "raster/rect.h"
#include "raster/shapes/disc.h"
#include "raster/view_map.h"

namespace {

// BezierFlatten sizes its arrays by this: 3 x 32 + 1 = 97 values an axis. It must be a power of
// two: with 24, doubling would go from 16 to 32 pieces and run past the arrays.
constexpr int kMaxSegments = 32;

uint32_t KindOf(uint32_t node) { return node & RPATH_KIND; }

// The word of a point that a flattening adds: a line node, its other bits kept.
uint32_t AsLine(uint32_t node) { return (node & ~RPATH_KIND) | RPATH_LINE; }

int AppendMapped(FlatPath* list, const DrawContext* ctx, const POINT& device, uint32_t node) {
  POINT image;
  CtxDeviceToImage(&image, ctx, &device);
  return ImgEdgeListGrow(list, &image, node);
}

}  // namespace

FlatPath* FlatPathCreate(int32_t capacity) {
  if (capacity < 1) return nullptr;
  auto* list = static_cast<FlatPath*>(MemAlloc(sizeof(FlatPath)));
  if (!list) return nullptr;
  list->points = static_cast<POINT*>(MemAlloc(size_t(capacity) * sizeof(POINT)));
  list->nodes = static_cast<uint32_t*>(MemAlloc(size_t(capacity) * sizeof(uint32_t)));
  list->count = 0;
  list->step = capacity;
  list->free = capacity;
  if (!list->points || !list->nodes) {
    FlatPathFree(list);
    return nullptr;
  }
  return list;
}

int FlatPathFree(FlatPath* list) {
  if (!list) return 1;
  MemFree(list->points);
  MemFree(list->nodes);
  MemFree(list);
  return 1;
}

int ImgEdgeListGrow(FlatPath* list, const POINT* point, uint32_t node) {
  if (list->free == 0) {
    // With no slot free, count equals the capacity, so the arrays grow by a fixed step: a list
    // made with 256 goes to 512, then 768.
    const int64_t capacity = int64_t{list->count} + list->step;
    if (capacity > INT32_MAX) return 0;
    auto* points = static_cast<POINT*>(MemRealloc(list->points, size_t(capacity) * sizeof(POINT)));
    if (!points) return 0;
    // Stored before the node array is tried, because the old block may be gone. If that second
    // growth fails, free is still 0 and the next append grows again.
    list->points = points;
    auto* nodes =
        static_cast<uint32_t*>(MemRealloc(list->nodes, size_t(capacity) * sizeof(uint32_t)));
    if (!nodes) return 0;
    list->nodes = nodes;
    list->free = list->step;
  }
  list->points[list->count] = *point;
  list->nodes[list->count] = node;
  ++list->count;
  --list->free;
  return 1;
}

int FlatPathCountSubpaths(const FlatPath* list, int32_t* subpaths, int32_t* points) {
  int32_t found = 0, i = 0;
  for (; i < list->count; ++i) {
    if (KindOf(list->nodes[i]) != RPATH_MOVE) continue;
    // For move, line, move, move, line the scan stops at index 2 with one subpath and two points.
    if (i + 1 < list->count && KindOf(list->nodes[i + 1]) == RPATH_MOVE) break;
    ++found;
  }
  *subpaths = found;
  *points = i;
  return i > 0;
}

int FlatPathSubpathSizes(const FlatPath* list, int32_t points, int32_t* sizes, int32_t capacity) {
  int32_t n = 0, start = 0;
  // Runs one past the last index so that the final subpath is written too: move, line, line, move,
  // line gives 3 and 2.
  for (int32_t i = 1; i <= points; ++i) {
    if (i < points && KindOf(list->nodes[i]) != RPATH_MOVE) continue;
    if (n >= capacity) return 0;
    sizes[n++] = i - start;
    start = i;
  }
  return 1;
}

int RasterPathIsClosed(int32_t count, const uint32_t* nodes) {
  for (int32_t i = 1; i < count; ++i) {
    if (nodes[i] & RPATH_CLOSED) return 1;
  }
  return 0;
}

FlatPath* ImgPathToEdges(const RasterPath* path, const DrawContext* ctx) {
  if (!path || path->count < 1 || !path->points || !path->nodes ||
      KindOf(path->nodes[0]) != RPATH_MOVE) {
    return nullptr;
  }
  FlatPath* list = FlatPathCreate(256);
  if (!list) return nullptr;
  const int32_t n = path->count;
  const uint32_t* nodes = path->nodes;
  int ok = 1;
  for (int32_t i = 0; ok && i < n; ++i) {
    const POINT& point = path->points[i];
    switch (KindOf(nodes[i])) {
      case RPATH_LINE:
        ok = AppendMapped(list, ctx, point, nodes[i]);
        break;
      case RPATH_MOVE:
        // Of a run of moves only the last starts a subpath.
        if (i >= n - 2 || KindOf(nodes[i + 1]) != RPATH_MOVE) {
          ok = AppendMapped(list, ctx, point, nodes[i]);
        }
        break;
      case RPATH_CURVE_END:
        ok = 0;  // no control points before it
        break;
      case RPATH_CONTROL: {
        if (i + 2 >= n || KindOf(nodes[i + 1]) != RPATH_CONTROL ||
            KindOf(nodes[i + 2]) != RPATH_CURVE_END) {
          ok = 0;
          break;
        }
        // Index i - 1 exists, since node 0 is a move and so a control point comes at index 1 or
        // later.
        const POINT four[4] = {path->points[i - 1], point, path->points[i + 1],
                               path->points[i + 2]};
        // Chords drop the closed bit; the end point keeps the one its own node carries.
        ok = ImgEdgeAppendSegment(list, ctx, four, AsLine(nodes[i]) & ~RPATH_CLOSED) &&
             AppendMapped(list, ctx, four[3], AsLine(nodes[i + 2]));
        i += 2;
        break;
      }
    }
  }
  if (ok) return list;
  FlatPathFree(list);
  return nullptr;
}

int ImgEdgeAppendSegment(FlatPath* list, const DrawContext* ctx, const POINT* four,
                         uint32_t node) {
  return BezierFlatten(list, ctx, four, node, BezierSegmentCount(ctx, four));
}

int BezierSegmentCount(const DrawContext* ctx, const POINT* four) {
  POINT mapped[4];
  CtxDevicePointsToImage(mapped, ctx, four, 4);
  RectL bound;
  RectBoundPoints(&bound, mapped, 4);
  int64_t extent = std::max(int64_t{bound.x1} - bound.x0, int64_t{bound.top} - bound.bottom);
  // Quality 2 flattens points in 1/256 pixel.
  if (ctx && ctx->qualityMode == QUALITY_COVERAGE) extent /= 256;
  return BezStepsForSize(int32_t(std::min<int64_t>(extent, INT32_MAX)), kMaxSegments);
}

int BezierFlatten(FlatPath* list, const DrawContext* ctx, const POINT* four, uint32_t node,
                  int segments) {
  // De Casteljau's halving in place, from the last piece back so that no piece is overwritten
  // before it is split: 3k + 1 points become 6k + 1.
  double x[3 * kMaxSegments + 1], y[3 * kMaxSegments + 1];
  for (int i = 0; i < 4; ++i) {
    x[i] = four[i].x;
    y[i] = four[i].y;
  }
  // Doubling rounds a count up to a power of two: 5 segments give 8 pieces.
  segments = std::clamp(segments, 1, kMaxSegments);
  int pieces = 1;
  while (pieces < segments) {
    for (int j = pieces - 1; j >= 0; --j) {
      for (double* v : {x, y}) {
        // All four are read before any write, since for j = 0 input and output start at the same
        // element.
        const double a = v[3 * j], b = v[3 * j + 1], c = v[3 * j + 2], d = v[3 * j + 3];
        const double ab = (a + b) / 2, bc = (b + c) / 2, cd = (c + d) / 2;
        const double abc = (ab + bc) / 2, bcd = (bc + cd) / 2;
        double* out = v + 6 * j;
        out[0] = a;
        out[1] = ab;
        out[2] = abc;
        out[3] = (abc + bcd) / 2;
        out[4] = bcd;
        out[5] = cd;
        out[6] = d;
      }
    }
    pieces *= 2;
  }
  // Piece j starts at index 3j, so four pieces add the points at 3, 6 and 9, and one piece adds
  // none.
  for (int j = 1; j < pieces; ++j) {
    const POINT start = {LONG(std::trunc(x[3 * j])), LONG(std::trunc(y[3 * j]))};
    if (!AppendMapped(list, ctx, start, AsLine(node) & ~RPATH_CLOSED)) return 0;
  }
  return 1;
}
