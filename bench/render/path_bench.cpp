// PathToPolygons on 10 000 random cubics in closed subpaths at flatness levels 1, 2 and 4, and
// cairo_copy_path_flat on the same path with a tolerance of one device unit. Points a second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "render/device_geometry.h"

#ifdef LIMNER_PEER_CAIRO
#include <cairo.h>
#endif

namespace {

// With 50 cubics to a subpath this makes 200 subpaths and 200 + 3 * 10000 = 30200 points.
constexpr int kCurves = 10000;
constexpr int kPerSubpath = 50;

// Closed subpaths of kPerSubpath cubics each, every point within a 4000-unit square.
struct RandomPath {
  std::vector<PointL> points;
  // Parallel to points: entry i gives the kind of point i, so both grow by the same number at each
  // step.
  std::vector<uint8_t> types;
  RandomPath() {
    // The fixed seed gives every run of one build the same path.
    std::mt19937 random(22127);
    std::uniform_int_distribution<int32_t> coord(0, 4000);
    for (int c = 0; c < kCurves; ++c) {
      if (c % kPerSubpath == 0) {
        points.push_back({coord(random), coord(random)});
        // The closed flag sits on the opening node; no copy of the start point is appended to the
        // subpath.
        types.push_back(NODE_MOVE | NODE_CLOSED);
      }
      for (int k = 0; k < 3; ++k) points.push_back({coord(random), coord(random)});
      types.insert(types.end(), {NODE_CONTROL, NODE_CONTROL, NODE_CURVE_END});
    }
  }
};

// Built on the first call and then shared, so callers fetch it before their timed loop to keep its
// construction out of the figures.
const RandomPath& Path() {
  static const RandomPath path;
  return path;
}

void BM_PathToPolygons(benchmark::State& state) {
  const RandomPath& path = Path();
  // Buffers that hold the whole result, so that every level is measured as asked.
  PolygonBuffers buffers = {};
  PolygonBuffersGrow(&buffers, 1 << 23);
  int64_t points = 0;
  for (auto _ : state) {
    int32_t count = 0, polygons = 0;
    PathToPolygons(nullptr, path.types.data(), path.points.data(),
                   int32_t(path.points.size()), int32_t(state.range(0)), &buffers, &count,
                   &polygons, nullptr);
    // Summed over all iterations, since the rate counter divides the total by the total time.
    points += count;
    benchmark::DoNotOptimize(buffers.points);
  }
  PolygonBuffersFree(&buffers);
  state.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PathToPolygons)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

#ifdef LIMNER_PEER_CAIRO
void BM_CairoCopyPathFlat(benchmark::State& state) {
  const RandomPath& path = Path();
  // One pixel is enough, because nothing is drawn: the context only holds the path.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, 1.0);
  for (size_t i = 0; i < path.points.size();) {
    if ((path.types[i] & NODE_KIND_MASK) == NODE_MOVE) {
      // A move closes the subpath before it; the first has none before it, and the last is closed
      // after the loop.
      if (i) cairo_close_path(cr);
      cairo_move_to(cr, path.points[i].x, path.points[i].y);
      ++i;
      continue;
    }
    cairo_curve_to(cr, path.points[i].x, path.points[i].y, path.points[i + 1].x,
                   path.points[i + 1].y, path.points[i + 2].x, path.points[i + 2].y);
    // A subpath takes 1 + 3 * 50 = 151 entries, so steps of three from index 1 land exactly on the
    // next move at 151.
    i += 3;
  }
  cairo_close_path(cr);
  int64_t points = 0;
  for (auto _ : state) {
    // Copying leaves the context's current path in place, so each iteration flattens the same
    // curves.
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    // The header's length counts the header itself as well as its points: 2 for a move or line, 1
    // for a close, which adds no point.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length)
      points += flat->data[i].header.type == CAIRO_PATH_CLOSE_PATH ? 0 : 1;
    cairo_path_destroy(flat);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CairoCopyPathFlat)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
