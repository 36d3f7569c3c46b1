// Node-type bytes and points as a damaged path file may hold them: normalised, the path must
// survive every walk, query, edit and hit test without reading or writing outside its arrays.
// Input: a scale byte, then nodes of one type byte and two little-endian 16-bit coordinates.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/geometry/path_input.h"
#include "geometry/paths/hit_test.h"
#include "geometry/paths/node_kinds.h"
#include "geometry/paths/node_select.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/normalize.h"
#include "geometry/paths/segments.h"
#include "geometry/subpath_inside.h"

namespace {

constexpr size_t kMaxNodes = 2048;
constexpr int kInsideLimit = 128;  // the inside test is quadratic in the node count

void Exercise(std::vector<uint8_t>& types, std::vector<GeoPoint>& pts, int n) {
  const uint8_t* t = types.data();
  for (int i = 0; i < n; ++i) {
    PathNextIndex(t, n, i);
    PathPrevIndex(t, n, i);
    PathNextNode(t, n, i);
    PathPrevNode(t, n, i);
    PathClosingPartner(t, n, i);
    PathPrevControl(t, n, i);
    PathNextControl(t, n, i);
    PathMarkedNodeOf(t, n, i);
    PathNextUnselected(t, n, i);
    PathCanBeSmooth(t, n, i);
    PathCanBeSymmetric(t, n, i);
    PathSegmentLength(pts.data(), t, i, n);
    GeoPoint out;
    PathSegmentPointAt(&out, pts.data(), t, i, 0.5);
    PathAlignHandles(pts.data(), t, n, i);
    if (n <= kInsideLimit && PathIsMoveTo(t, i)) {
      GeoSubpathIsInside(pts.data(), t, n, i, GeoSubpathLength(t, i, n) - 1);
    }
  }
  for (int i = 0; i < n; i += 3) PathSetSelected(types.data(), n, i, true);
  PathRefreshMarks(types.data(), n);
  PathSetSelectedKind(pts.data(), types.data(), n, 2);
  PathSetSelectedKind(pts.data(), types.data(), n, 1);
  PathDemoteSymmetric(types.data(), 0, n - 1, n);
  if (n > 0) {
    const GeoPoint c = pts[n / 2];
    const GeoRect hit{c.x - 4, c.y + 4, c.x + 4, c.y - 4};
    double param = 0;
    PathNodeAtPoint(&hit, pts.data(), t, n);
    PathSegmentAtPoint(&hit, &c, &param, pts.data(), t, n);
    PathSetSubpathSelected(types.data(), n, n - 1, false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> types;
  std::vector<GeoPoint> pts;
  ReadFuzzPath(data, size, kMaxNodes, &types, &pts);
  int n = PathNormalize(types.data(), pts.data(), int(types.size()));
  Exercise(types, pts, n);

  // Splitting the first curve keeps the path valid and exercisable.
  for (int i = 0; i < n; ++i) {
    if (NodeRole(types[i]) != NODE_CURVE) continue;
    types.resize(n + 3);
    pts.resize(n + 3);
    PathSplitCurveAt(types.data(), pts.data(), i, n, 0.3);
    n = PathNormalize(types.data(), pts.data(), n + 3);
    Exercise(types, pts, n);
    break;
  }
  return 0;
}
