// The path kernel against the Clipper library, one thread: union and difference of two stars of
// n vertices, a window cut out of a 100,000-vertex star, and an 8,000-vertex star cut into
// pieces of at most 1,500 nodes against Clipper intersecting it with the same bands; a star of
// n vertices offset by +-10 with mitred corners (merged after growing at n = 10 and 1,000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/kernel/bands.h"
#include "geometry/kernel/combine.h"
#include "geometry/kernel/trace.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/offset.h"
#include "geometry/plane.h"

#ifdef LIMNER_PEER_CLIPPER
#include <clipper.hpp>
#endif

namespace {

constexpr double kR = 1 << 20;

struct Path {
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
  int Count() const { return int(types.size()); }
};

// A star of n vertices at radius R(1 + 0.05 sin(lobes θ)), its centre at (dx, 0).
Path Star(int n, int lobes, double dx) {
  Path p;
  for (int i = 0; i <= n; ++i) {
    const double th = 2 * M_PI * (i % n) / n, r = kR * (1 + 0.05 * std::sin(lobes * th));
    p.pts.push_back({int32_t(std::lround(dx + r * std::cos(th))), int32_t(std::lround(r * std::sin(th)))});
    p.types.push_back(i == 0 ? NODE_MOVE | NODE_CLOSED | NODE_MARKED
                      : i == n ? NODE_LINE | NODE_CLOSED : NODE_LINE | NODE_MARKED);
  }
  return p;
}

Path Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  Path p;
  const GeoPoint c[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  for (int k = 0; k < 5; ++k) {
    p.pts.push_back(c[k]);
    p.types.push_back(k == 0 ? NODE_MOVE | NODE_CLOSED | NODE_MARKED : k == 4 ? NODE_LINE | NODE_CLOSED : NODE_LINE);
  }
  return p;
}

// B minus A, with the add flag also A united with B; A is restored for every run.
void RunCombine(benchmark::State& state, const Path& a, const Path& b, int add) {
  const int aRoom = a.Count() + TRACE_MAX_NODES;
  std::vector<GeoPoint> aPts(static_cast<size_t>(aRoom)), outPts(TRACE_MAX_NODES);
  std::vector<uint8_t> aTypes(static_cast<size_t>(aRoom)), outTypes(TRACE_MAX_NODES);
  int nodes = 0;
  for (auto _ : state) {
    std::memcpy(aPts.data(), a.pts.data(), sizeof(GeoPoint) * a.pts.size());
    std::memcpy(aTypes.data(), a.types.data(), a.types.size());
    PathCountRec aCount{a.Count(), aRoom}, outCount{0, TRACE_MAX_NODES};
    if (!PathCombine(aPts.data(), aTypes.data(), &aCount, b.pts.data(), b.types.data(), b.Count(),
                     outPts.data(), outTypes.data(), &outCount, add, 1)) {
      state.SkipWithError("combination failed");
      return;
    }
    nodes = add ? aCount.count : outCount.count;
  }
  state.counters["nodes"] = nodes;
}

void BM_KernelUnion(benchmark::State& state) {
  const int n = int(state.range(0));
  RunCombine(state, Star(n, 7, 0), Star(n, 5, 0.8 * kR), 1);
}
BENCHMARK(BM_KernelUnion)->Arg(10)->Arg(1000);

void BM_KernelDifference(benchmark::State& state) {
  const int n = int(state.range(0));
  RunCombine(state, Star(n, 7, 0), Star(n, 5, 0.8 * kR), 0);
}
BENCHMARK(BM_KernelDifference)->Arg(10)->Arg(1000);

Path Window() { return Rect(int32_t(0.9 * kR), int32_t(-0.1 * kR), int32_t(1.2 * kR), int32_t(0.1 * kR)); }

void BM_KernelWindowDifference(benchmark::State& state) {
  RunCombine(state, Star(100000, 7, 0), Window(), 0);
}
BENCHMARK(BM_KernelWindowDifference)->Unit(benchmark::kMillisecond);

int32_t CountPiece(const GeoPoint*, const uint8_t*, int32_t n, void* user) {
  *static_cast<int*>(user) += n;
  return 1;
}

void BM_KernelBands(benchmark::State& state) {
  const Path star = Star(8000, 7, 0);
  int nodes = 0;
  for (auto _ : state) {
    nodes = 0;
    if (!PathEnumSubpaths(star.pts.data(), star.types.data(), star.Count(), 1500, CountPiece, &nodes)) {
      state.SkipWithError("cut failed");
      return;
    }
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_KernelBands)->Unit(benchmark::kMicrosecond);

// Arguments: vertices, distance, untangling.
void BM_KernelOffset(benchmark::State& state) {
  const Path star = Star(int(state.range(0)), 7, 0);
  const int room = std::max(star.Count() + 16, TRACE_MAX_NODES);
  std::vector<GeoPoint> outPts(static_cast<size_t>(room));
  std::vector<uint8_t> outTypes(static_cast<size_t>(room));
  int nodes = 0;
  for (auto _ : state) {
    if (!PathOffset(star.pts.data(), star.types.data(), star.Count(), outPts.data(), outTypes.data(),
                    &nodes, room, int(state.range(1)), int(state.range(2)))) {
      state.SkipWithError("offset failed");
      return;
    }
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_KernelOffset)
    ->Args({10, 10, 1})->Args({1000, 10, 1})->Args({100000, 10, 0})
    ->Args({10, -10, 1})->Args({1000, -10, 1})->Args({100000, -10, 0})
    ->Unit(benchmark::kMicrosecond);

#ifdef LIMNER_PEER_CLIPPER
ClipperLib::Path ToClipper(const Path& p) {
  ClipperLib::Path out;
  for (int i = 0; i + 1 < p.Count(); ++i) out.push_back({p.pts[size_t(i)].x, p.pts[size_t(i)].y});
  return out;
}

void RunClipper(benchmark::State& state, const Path& subject, const Path& clip, ClipperLib::ClipType op) {
  const ClipperLib::Path s = ToClipper(subject), c = ToClipper(clip);
  size_t points = 0;
  for (auto _ : state) {
    ClipperLib::Clipper clipper;
    clipper.AddPath(s, ClipperLib::ptSubject, true);
    clipper.AddPath(c, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(op, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    points = 0;
    for (const auto& poly : out) points += poly.size();
  }
  state.counters["nodes"] = double(points);
}

void BM_ClipperUnion(benchmark::State& state) {
  const int n = int(state.range(0));
  RunClipper(state, Star(n, 7, 0), Star(n, 5, 0.8 * kR), ClipperLib::ctUnion);
}
BENCHMARK(BM_ClipperUnion)->Arg(10)->Arg(1000);

void BM_ClipperDifference(benchmark::State& state) {
  const int n = int(state.range(0));
  RunClipper(state, Star(n, 5, 0.8 * kR), Star(n, 7, 0), ClipperLib::ctDifference);
}
BENCHMARK(BM_ClipperDifference)->Arg(10)->Arg(1000);

void BM_ClipperWindowDifference(benchmark::State& state) {
  RunClipper(state, Window(), Star(100000, 7, 0), ClipperLib::ctDifference);
}
BENCHMARK(BM_ClipperWindowDifference)->Unit(benchmark::kMillisecond);

void BM_ClipperOffset(benchmark::State& state) {
  const ClipperLib::Path s = ToClipper(Star(int(state.range(0)), 7, 0));
  size_t points = 0;
  for (auto _ : state) {
    ClipperLib::ClipperOffset offset(1e9);
    offset.AddPath(s, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, double(state.range(1)));
    points = 0;
    for (const auto& poly : out) points += poly.size();
  }
  state.counters["nodes"] = double(points);
}
BENCHMARK(BM_ClipperOffset)
    ->Args({10, 10, 1})->Args({1000, 10, 1})->Args({100000, 10, 0})
    ->Args({10, -10, 1})->Args({1000, -10, 1})->Args({100000, -10, 0})
    ->Unit(benchmark::kMicrosecond);

// The star intersected with each box of the pieces the kernel's cut gives.
int32_t CollectBox(const GeoPoint* p, const uint8_t*, int32_t n, void* user) {
  GeoRect r;
  GeoRectOfPoints(p, n, &r);
  static_cast<std::vector<GeoRect>*>(user)->push_back(r);
  return 1;
}

void BM_ClipperBands(benchmark::State& state) {
  const Path star = Star(8000, 7, 0);
  std::vector<GeoRect> bands;
  PathEnumSubpaths(star.pts.data(), star.types.data(), star.Count(), 1500, CollectBox, &bands);
  const ClipperLib::Path s = ToClipper(star);
  size_t points = 0;
  for (auto _ : state) {
    points = 0;
    for (const GeoRect& r : bands) {
      ClipperLib::Clipper clipper;
      clipper.AddPath(s, ClipperLib::ptSubject, true);
      clipper.AddPath(ToClipper(Rect(r.left, r.bottom, r.right, r.top)), ClipperLib::ptClip, true);
      ClipperLib::Paths out;
      clipper.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
      for (const auto& poly : out) points += poly.size();
    }
  }
  state.counters["nodes"] = double(points);
  state.counters["bands"] = double(bands.size());
}
BENCHMARK(BM_ClipperBands)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
