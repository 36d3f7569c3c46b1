/*
 * Cuts a drawn path to a clip region by intersecting edge graphs and passes the result to a
 * callback. PathClipToRegion clones a region that already holds its graph; other kinds first
 * become path arrays, from which PathClipToPath builds a graph for that one call. Both routes meet
 * in EdgeGraphClipPath, which builds the drawn path's graph and does the intersection.
 * ClipRegionPrepare stores the graph in the record so that later clips clone it instead of
 * rebuilding it, and ClipRegionRelease must follow to free it.
 */
#include "geometry/kernel/clip_region.h"

#include "foundation/memory/memory.h"
#include "geometry/kernel/edge_boolean.h"
#include "geometry/paths/node_types.h"

namespace {

// The closed flag sits on both the move and the last node, and the fifth point repeats the first,
// as closed subpaths need.
constexpr uint8_t kRegionTypes[5] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE,
                                     NODE_LINE | NODE_CLOSED};

void FillTypes(uint8_t* types) {
  for (int k = 0; k < 5; ++k) types[k] = kRegionTypes[k];
}

// The region of kind 1 to 3 as path arrays; false for another kind.
bool RegionPath(const ClipRegionRec* region, GeoPoint* points, uint8_t* types,
                const GeoPoint** outPoints, const uint8_t** outTypes, int* outCount) {
  // A path region is answered with the owner's own arrays and leaves the scratch untouched. The
  // other kinds write five nodes into the caller's scratch, which must outlive the returned
  // pointers.
  switch (region->kind) {
    case CLIP_REGION_PATH:
      *outPoints = region->path.points;
      *outTypes = region->path.types;
      *outCount = region->path.count;
      return true;
    case CLIP_REGION_INTERVAL:
      IntervalToPath(&region->interval, points, types);
      break;
    case CLIP_REGION_RECT:
      RectToPath(region->rect.left, region->rect.top, region->rect.right, region->rect.bottom,
                 points, types);
      break;
    default:
      return false;
  }
  *outPoints = points;
  *outTypes = types;
  *outCount = 5;
  return true;
}

}  // namespace

// Axis 2 with values 10 and 30 gives the corners (30, far), (30, -far), (10, -far), (10, far).
// Another axis value makes a strip along y. With value0 below value1, both run clockwise, as
// RectToPath does when top is above bottom.
void IntervalToPath(const ClipInterval* in, GeoPoint* points, uint8_t* types) {
  if (in->axis == 2) {
    points[0] = {in->value1, PATH_FAR};
    points[1] = {in->value1, PATH_FAR_NEGATIVE};
    points[2] = {in->value0, PATH_FAR_NEGATIVE};
    points[3] = {in->value0, PATH_FAR};
  } else {
    points[0] = {PATH_FAR_NEGATIVE, in->value1};
    points[1] = {PATH_FAR, in->value1};
    points[2] = {PATH_FAR, in->value0};
    points[3] = {PATH_FAR_NEGATIVE, in->value0};
  }
  points[4] = points[0];
  FillTypes(types);
}

void RectToPath(int32_t left, int32_t top, int32_t right, int32_t bottom, GeoPoint* points,
                uint8_t* types) {
  points[0] = {left, top};
  points[1] = {right, top};
  points[2] = {right, bottom};
  points[3] = {left, bottom};
  points[4] = points[0];
  FillTypes(types);
}

int EdgeGraphClipPath(EdgeGraph* region, const GeoPoint* points, const uint8_t* types, int count,
                      GeoPoint* outPoints, uint8_t* outTypes, int* outCount, int* ok) {
  *outCount = 0;
  // A region with an open subpath encloses nothing.
  if (EdgeGraphHasOpen(region)) return 0;
  const int32_t whole[2] = {0, count};
  EdgeGraph a{0, nullptr};
  if (!EdgeGraphFromGroup(points, types, whole, 1, &a)) {
    // The flag is only ever cleared here, so the caller sets it to 1 beforehand. An open region
    // leaves it alone: that result is empty, not failed.
    if (ok) *ok = 0;
    return 0;
  }
  if (!EdgeGraphCombine(&a, region, BOOL_INTERSECTION, outPoints, outTypes, outCount, nullptr)) {
    *outCount = 0;
    if (ok) *ok = 0;
  }
  EdgeGraphFree(&a);
  return *outCount;
}

int PathClipToPath(const GeoPoint* regionPoints, const uint8_t* regionTypes, int regionCount,
                   const GeoPoint* points, const uint8_t* types, int count, GeoPoint* outPoints,
                   uint8_t* outTypes, int* outCount, int* ok) {
  *outCount = 0;
  const int32_t whole[2] = {0, regionCount};
  EdgeGraph region{0, nullptr};
  if (!EdgeGraphFromGroup(regionPoints, regionTypes, whole, 1, &region)) {
    if (ok) *ok = 0;
    return 0;
  }
  EdgeGraphClipPath(&region, points, types, count, outPoints, outTypes, outCount, ok);
  EdgeGraphFree(&region);
  return *outCount;
}

int PathClipToRegion(const GeoPoint* points, const uint8_t* types, int count,
                     const ClipRegionRec* region, PathPieceCallback callback, void* user) {
  if (count <= 0) return 1;
  // An empty region is refused too, so only kinds 1 to 3 reach RegionPath below and its answer
  // needs no check.
  if (!region || region->kind < CLIP_REGION_PATH || region->kind > CLIP_REGION_GRAPH) return 0;
  auto* outPoints = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * GRAPH_OUT_LIMIT));
  auto* outTypes = static_cast<uint8_t*>(MemAlloc(GRAPH_OUT_LIMIT));
  int ok = outPoints && outTypes ? 1 : 0;
  int outCount = 0;
  if (ok && region->kind == CLIP_REGION_GRAPH) {
    // Clipping splits the region's edges: it works on a copy.
    EdgeGraph* copy = EdgeGraphClone(region->graph);
    if (copy) {
      EdgeGraphClipPath(copy, points, types, count, outPoints, outTypes, &outCount, &ok);
      // Frees what the graph holds; the struct is a separate allocation and goes next.
      EdgeGraphFree(copy);
      MemFree(copy);
    } else {
      ok = 0;
    }
  } else if (ok) {
    GeoPoint rp[10];
    uint8_t rt[10];
    const GeoPoint* regionPoints = nullptr;
    const uint8_t* regionTypes = nullptr;
    int regionCount = 0;
    RegionPath(region, rp, rt, &regionPoints, &regionTypes, &regionCount);
    PathClipToPath(regionPoints, regionTypes, regionCount, points, types, count, outPoints,
                   outTypes, &outCount, &ok);
  }
  // A clip that failed draws nothing and says so, rather than passing on a path it did not cut.
  const int result = ok ? callback(outPoints, outTypes, outCount, user) : 0;
  // The output lives only until here, so a callback that needs the nodes later must copy them.
  MemFree(outPoints);
  MemFree(outTypes);
  return result;
}

int ClipRegionPrepare(ClipRegionRec* region) {
  GeoPoint rp[10];
  uint8_t rt[10];
  const GeoPoint* points;
  const uint8_t* types;
  int count;
  if (!RegionPath(region, rp, rt, &points, &types, &count)) return 0;
  auto* graph = static_cast<EdgeGraph*>(MemAlloc(sizeof(EdgeGraph)));
  if (!graph) return 0;
  const int32_t whole[2] = {0, count};
  if (!EdgeGraphFromGroup(points, types, whole, 1, graph)) {
    MemFree(graph);
    return 0;
  }
  // The record changes only once the graph is built, so a failure leaves the region as it was. The
  // graph pointer shares the union with the path, strip or rectangle and overwrites it.
  region->kind = CLIP_REGION_GRAPH;
  region->graph = graph;
  return 1;
}

// The shape from before ClipRegionPrepare does not come back: the region must be filled in again
// before further clipping. A second release finds the kind empty and answers 0, so the graph is
// freed once.
int ClipRegionRelease(ClipRegionRec* region) {
  if (region->kind != CLIP_REGION_GRAPH) return 0;
  EdgeGraphFree(region->graph);
  MemFree(region->graph);
  region->graph = nullptr;
  region->kind = CLIP_REGION_EMPTY;
  return 1;
}
