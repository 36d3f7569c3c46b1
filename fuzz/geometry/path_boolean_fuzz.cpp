// Paths as a damaged file, metafile or script may hold them, raw and normalised: untangling,
// merging, offsetting, combining groups (cut where a node carries the group start bit) and
// clipping by every kind of region must return without reading or writing outside their arrays.
// Input: a scale byte, then nodes of one type byte and two little-endian 16-bit coordinates.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/geometry/path_input.h"
#include "geometry/kernel/clip_region.h"
#include "geometry/kernel/edge_boolean.h"
#include "geometry/kernel/trace.h"
#include "geometry/kernel/untangle.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/normalize.h"
#include "geometry/paths/offset.h"
#include "geometry/plane.h"

namespace {

constexpr size_t kMaxNodes = 1024;

int32_t Accept(const GeoPoint*, const uint8_t*, int32_t, void*) { return 1; }

void Combine(const std::vector<GeoPoint>& pts, const std::vector<uint8_t>& types, int n) {
  std::vector<int32_t> bounds{0};
  for (int i = 1; i < n; ++i) {
    if (types[size_t(i)] & NODE_GROUP_START) bounds.push_back(i);
  }
  bounds.push_back(n);
  std::vector<GeoPoint> outPts(GRAPH_OUT_LIMIT);
  std::vector<uint8_t> outTypes(GRAPH_OUT_LIMIT);
  for (int op : {0, 1, 2, 3, 5}) {
    int count = 0, success = 0;
    PathCombineGroups(pts.data(), types.data(), n, bounds.data(), op, outPts.data(),
                      outTypes.data(), &count, &success);
  }
}

// The first half of the path (up to a move) clips the rest, as every kind of region.
void Clip(const std::vector<GeoPoint>& pts, const std::vector<uint8_t>& types, int n) {
  int k = n / 2;
  while (k < n && NodeRole(types[size_t(k)]) != NODE_MOVE) ++k;
  const GeoPoint* p = pts.data() + k;
  const uint8_t* t = types.data() + k;
  const int m = n - k;
  const GeoPoint a = n > 0 ? pts[0] : GeoPoint{0, 0}, b = n > 1 ? pts[1] : GeoPoint{1, 1};
  ClipRegionRec regions[5] = {};
  regions[0].kind = CLIP_REGION_PATH;
  regions[0].path = {pts.data(), types.data(), k};
  regions[1].kind = CLIP_REGION_INTERVAL;
  regions[1].interval = {a.x, b.x, 1 + (a.y & 1)};
  regions[2].kind = CLIP_REGION_RECT;
  regions[2].rect = {a.x, a.y, b.x, b.y};
  regions[3].kind = CLIP_REGION_EMPTY;
  regions[4].kind = 9;
  for (ClipRegionRec& r : regions) {
    PathClipToRegion(p, t, m, &r, Accept, nullptr);
    if (ClipRegionPrepare(&r)) {
      PathClipToRegion(p, t, m, &r, Accept, nullptr);
      ClipRegionRelease(&r);
    }
  }
}

void Exercise(const std::vector<GeoPoint>& pts, const std::vector<uint8_t>& types, int n) {
  std::vector<GeoPoint> outPts(TRACE_MAX_NODES);
  std::vector<uint8_t> outTypes(TRACE_MAX_NODES);
  int outCount = 0, changed = 0;
  for (int keep = 0; keep < 2; ++keep) {
    PathSimplify(pts.data(), types.data(), n, outPts.data(), outTypes.data(), &outCount, 1, keep,
                 &changed);
  }
  // One area a subpath, as the offset hands them on.
  std::vector<double> areas;
  for (int s = 0; s < n;) {
    while (s + 1 < n && NodeRole(types[size_t(s) + 1]) == NODE_MOVE) ++s;
    int e = s + 1;
    while (e < n && NodeRole(types[size_t(e)]) != NODE_MOVE) ++e;
    areas.push_back(GeoSignedArea(pts.data() + s, e - s));
    s = e;
  }
  PathSimplifyEx(pts.data(), types.data(), n, outPts.data(), outTypes.data(), &outCount, 1, 1,
                 areas.data(), nullptr);
  for (int a : {10, -10, 300}) {
    for (int untangle = 0; untangle < 2; ++untangle) {
      PathOffset(pts.data(), types.data(), n, outPts.data(), outTypes.data(), &outCount,
                 int(kMaxNodes) * 2, a, untangle);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> types;
  std::vector<GeoPoint> pts;
  ReadFuzzPath(data, size, kMaxNodes, &types, &pts);
  for (int pass = 0; pass < 2; ++pass) {
    const int n = pass ? PathNormalize(types.data(), pts.data(), int(types.size())) : int(types.size());
    Exercise(pts, types, n);
    Combine(pts, types, n);
    Clip(pts, types, n);
  }
  return 0;
}
