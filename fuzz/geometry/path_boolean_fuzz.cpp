// Paths as a damaged file, metafile or script may hold them, raw and normalised: untangling,
// merging and offsetting must return without reading or writing outside their arrays.
// Input: a scale byte, then nodes of one type byte and two little-endian 16-bit coordinates.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/geometry/path_input.h"
#include "geometry/kernel/trace.h"
#include "geometry/kernel/untangle.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/normalize.h"
#include "geometry/paths/offset.h"
#include "geometry/plane.h"

namespace {

constexpr size_t kMaxNodes = 1024;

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
  Exercise(pts, types, int(types.size()));
  const int n = PathNormalize(types.data(), pts.data(), int(types.size()));
  Exercise(pts, types, n);
  return 0;
}
