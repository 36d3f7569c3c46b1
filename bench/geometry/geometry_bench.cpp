// Node editing at mouse rate: the segment hit test over a path of 2000 curves, the flattening
// helpers it uses, and point mapping through a matrix.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/paths/bezier.h"
#include "geometry/paths/hit_test.h"
#include "geometry/paths/node_types.h"

namespace {

// An open wave of `curves` cubics, each 400 units long, in path units.
struct Wave {
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
  explicit Wave(int curves) {
    pts.push_back({0, 0});
    types.push_back(NODE_MOVE | NODE_MARKED);
    for (int i = 0; i < curves; ++i) {
      int32_t x = i * 400, up = (i % 2) ? -300 : 300;
      pts.insert(pts.end(), {{x + 100, up}, {x + 300, up}, {x + 400, 0}});
      types.insert(types.end(), {NODE_CONTROL, NODE_CONTROL, NODE_CURVE | NODE_MARKED});
    }
  }
};

void BM_SegmentAtPoint(benchmark::State& state) {
  Wave wave(2000);
  const int n = static_cast<int>(wave.pts.size());
  int probe = 0;
  for (auto _ : state) {
    // A pointer on the curve near the middle of the path, with and without a parameter asked.
    const int curve = 1000 + probe % 7;
    const GeoPoint q{400 * curve + 200, (curve % 2) ? -225 : 225};
    const GeoRect hit{q.x - 6, q.y + 6, q.x + 6, q.y - 6};
    double t = 0;
    benchmark::DoNotOptimize(PathSegmentAtPoint(&hit, &q, &t, wave.pts.data(), wave.types.data(), n));
    ++probe;
  }
  state.SetLabel("one mouse event on 2000 curves");
}
BENCHMARK(BM_SegmentAtPoint);

void BM_BezHitsRect(benchmark::State& state) {
  const GeoPoint ctl[4] = {{0, 0}, {100, 3000}, {3000, 3000}, {3100, 0}};
  const GeoRect hit{1545, 2256, 1555, 2246};
  for (auto _ : state) benchmark::DoNotOptimize(BezHitsRect(ctl, &hit));
}
BENCHMARK(BM_BezHitsRect);

void BM_BezExpand(benchmark::State& state) {
  const GeoPoint ctl[4] = {{0, 0}, {100, 3000}, {3000, 3000}, {3100, 0}};
  const int steps = static_cast<int>(state.range(0));
  std::vector<GeoPoint> out(steps + 1);
  for (auto _ : state) benchmark::DoNotOptimize(BezExpand(ctl, out.data(), steps));
}
BENCHMARK(BM_BezExpand)->Arg(8)->Arg(32);

void BM_TransformPoints(benchmark::State& state) {
  std::vector<GeoPoint> pts(10000);
  for (size_t i = 0; i < pts.size(); ++i) pts[i] = {int32_t(i * 37 % 5000), int32_t(i * 91 % 7000)};
  Matrix2D m;
  MtxIdentity(&m);
  MtxRotateAbout(&m, 1000, 2500, 3500);  // a thousandth of a degree: points barely move
  for (auto _ : state) {
    MtxTransformPointsEx(pts.data(), &m, int(pts.size()), true);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(pts.size()));
}
BENCHMARK(BM_TransformPoints);

}  // namespace

BENCHMARK_MAIN();
