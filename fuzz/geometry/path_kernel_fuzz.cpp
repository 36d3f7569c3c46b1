// Paths as a damaged file, metafile or script may hold them, raw and normalised, split into two
// paths A and B: every kernel call must return without reading or writing outside its arrays.
// Input: a scale byte, then nodes of one type byte and two little-endian 16-bit coordinates.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/geometry/path_input.h"
#include "geometry/kernel/bands.h"
#include "geometry/kernel/combine.h"
#include "geometry/kernel/kernel.h"
#include "geometry/kernel/primitives.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/normalize.h"

namespace {

constexpr size_t kMaxNodes = 1024;

int32_t Accept(const GeoPoint*, const uint8_t*, int32_t, void*) { return 1; }

struct Path {
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
  int Count() const { return int(types.size()); }
};

void Exercise(const Path& p, const Path& q) {
  const int n = p.Count();
  const GeoPoint* pts = p.pts.data();
  const uint8_t* t = p.types.data();
  PathHasOpenSubpath(t, n);
  PathHasClosedSubpath(t, n);
  std::vector<GeoPoint> outPts(size_t(n) + size_t(TypesCountMoves(t, n)) + 1);
  std::vector<uint8_t> outTypes(outPts.size());
  int outCount = 0;
  PathCloseOpenSubpaths(pts, t, n, outPts.data(), outTypes.data(), &outCount);
  PathEnumSegmentRuns(pts, t, n, 5, -1, Accept, nullptr);
  PathEnumSegmentRuns(pts, t, n, 9, 1, Accept, nullptr);
  PathEnumSubpaths(pts, t, n, 48, Accept, nullptr);
  GeoRect box;
  PathCurveBounds(pts, t, n, &box);
  int inside = 0;
  if (n > 0) {
    PathPointInside(pts, t, n, pts[n / 2], &inside);
    PathPointInsideF(pts, t, n, pts[n / 2], pts[n / 2].x + 0.5, &inside);
    std::vector<BandCrossRec> recs(BAND_MAX_CROSSINGS);
    int crossings = 0;
    PathLineCrossings(pts[n / 2].y, pts, t, n, recs.data(), BAND_MAX_CROSSINGS, &crossings);
  }
  // Reversing the first subpath of a copy.
  if (n > 0) {
    Path r = p;
    int e = 1;
    while (e < n && NodeRole(r.types[e]) != NODE_MOVE) ++e;
    PathReverseAll(r.pts.data(), r.types.data(), e);
  }
  // B minus A, and A united with B.
  Path a = p;
  a.pts.resize(size_t(TRACE_MAX_NODES));
  a.types.resize(size_t(TRACE_MAX_NODES));
  std::vector<GeoPoint> cPts(TRACE_MAX_NODES);
  std::vector<uint8_t> cTypes(TRACE_MAX_NODES);
  for (int holes = 0; holes < 2; ++holes) {
    PathCountRec aCount{n, TRACE_MAX_NODES}, cCount{0, TRACE_MAX_NODES};
    PathCombine(a.pts.data(), a.types.data(), &aCount, q.pts.data(), q.types.data(), q.Count(),
                cPts.data(), cTypes.data(), &cCount, holes, holes);
  }
  // Segments against each other, consecutive nodes taken as segments.
  for (int i = 0; i + 3 < n; i += 2) {
    GeoPoint at{0, 0};
    const int bits = SegClassify(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], &at);
    double tA, tB;
    int touch;
    SegIntersectParams(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], &at, &tA, &tB, bits, &touch);
    GeoPoint halves[8];
    BezSplitAtT(pts + i, 0.3, halves, halves + 4);
    BezSubcurve(pts + i, 0.2, 0.7, halves);
  }
}

// Splits the path into A, up to the first move at or after its middle, and B, the rest.
void SplitAndExercise(const std::vector<uint8_t>& types, const std::vector<GeoPoint>& pts, int n) {
  int k = n / 2;
  while (k < n && NodeRole(types[size_t(k)]) != NODE_MOVE) ++k;
  Path a{{pts.begin(), pts.begin() + k}, {types.begin(), types.begin() + k}};
  Path b{{pts.begin() + k, pts.begin() + n}, {types.begin() + k, types.begin() + n}};
  Exercise(a, b);
  Exercise(b, a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> types;
  std::vector<GeoPoint> pts;
  ReadFuzzPath(data, size, kMaxNodes, &types, &pts);
  SplitAndExercise(types, pts, int(types.size()));
  const int n = PathNormalize(types.data(), pts.data(), int(types.size()));
  SplitAndExercise(types, pts, n);
  return 0;
}
