// The path kernel against the Clipper library, one thread: union and difference of two stars of
// n vertices, a window cut out of a 100,000-vertex star, and an 8,000-vertex star cut into
// pieces of at most 1,500 nodes against Clipper intersecting it with the same bands; a star of
// n vertices offset by +-10 with mitred corners (merged after growing at n = 10 and 1,000); union
// and intersection of two stars through edge graphs, the window cut out of the 100,000-vertex
// star by a clip region, and 10,000 small stars clipped by one prepared rectangle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/kernel/bands.h"
#include "geometry/kernel/clip_region.h"
#include "geometry/kernel/combine.h"
#include "geometry/kernel/edge_boolean.h"
#include "geometry/kernel/trace.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/offset.h"
#include "geometry/plane.h"

#ifdef LIMNER_PEER_CLIPPER
#include <clipper.hpp>
#endif

namespace {

// Stars have this radius, 1,048,576 units, before their 5 % wave. A star shifted by 0.8 kR reaches
// at most 1.85 kR, about 1,940,000, so rounded coordinates stay far inside int32_t.
constexpr double kR = 1 << 20;

// Points and type bytes are parallel arrays: node i is pts[i] with types[i]. Count() looks at the
// types alone, so whoever adds a node must push to both.
struct Path {
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
  int Count() const { return int(types.size()); }
};

// A star of n vertices at radius R(1 + 0.05 sin(lobes θ)), its centre at (dx, 0).
Path Star(int n, int lobes, double dx) {
  Path p;
  // The loop runs to n inclusive, so a star of 10 vertices has 11 nodes. The remainder i % n gives
  // the last node the angle of the first, and with it exactly the same rounded point, which closes
  // the contour without a gap.
  for (int i = 0; i <= n; ++i) {
    const double th = 2 * M_PI * (i % n) / n, r = kR * (1 + 0.05 * std::sin(lobes * th));
    p.pts.push_back({int32_t(std::lround(dx + r * std::cos(th))), int32_t(std::lround(r * std::sin(th)))});
    // Both the first node and the repeated last one carry NODE_CLOSED; the last alone goes without
    // NODE_MARKED.
    p.types.push_back(i == 0 ? NODE_MOVE | NODE_CLOSED | NODE_MARKED
                      : i == n ? NODE_LINE | NODE_CLOSED : NODE_LINE | NODE_MARKED);
  }
  return p;
}

// Five nodes, the last repeating the first. Nodes 0 and 2 are opposite corners, which RectRegion
// relies on, so the corner order must stay as it is.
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
  // PathCombine leaves the union in A's own arrays, so these get TRACE_MAX_NODES more than A
  // needs. The same number is passed as the capacity in aCount.
  const int aRoom = a.Count() + TRACE_MAX_NODES;
  std::vector<GeoPoint> aPts(static_cast<size_t>(aRoom)), outPts(TRACE_MAX_NODES);
  std::vector<uint8_t> aTypes(static_cast<size_t>(aRoom)), outTypes(TRACE_MAX_NODES);
  int nodes = 0;
  for (auto _ : state) {
    // This copy lies inside the timed loop and counts towards the result: for the 100,000-vertex
    // star it moves 100,001 points and as many type bytes in each run.
    std::memcpy(aPts.data(), a.pts.data(), sizeof(GeoPoint) * a.pts.size());
    std::memcpy(aTypes.data(), a.types.data(), a.types.size());
    // Each record pairs a node count with a capacity. They are built anew in each run, since the
    // counts are read back below as results and must not carry over.
    PathCountRec aCount{a.Count(), aRoom}, outCount{0, TRACE_MAX_NODES};
    if (!PathCombine(aPts.data(), aTypes.data(), &aCount, b.pts.data(), b.types.data(), b.Count(),
                     outPts.data(), outTypes.data(), &outCount, add, 1)) {
      state.SkipWithError("combination failed");
      return;
    }
    // With the add flag the union's size is reported, from A's record; without it the size of B
    // minus A, from the separate output.
    nodes = add ? aCount.count : outCount.count;
  }
  state.counters["nodes"] = nodes;
}

void BM_KernelUnion(benchmark::State& state) {
  const int n = int(state.range(0));
  // The centres lie 0.8 kR apart while both radii stay near kR, so the stars overlap in part and
  // their outlines cross. The differing lobe counts keep the two shapes from being shifted copies.
  RunCombine(state, Star(n, 7, 0), Star(n, 5, 0.8 * kR), 1);
}
BENCHMARK(BM_KernelUnion)->Arg(10)->Arg(1000);

void BM_KernelDifference(benchmark::State& state) {
  const int n = int(state.range(0));
  RunCombine(state, Star(n, 7, 0), Star(n, 5, 0.8 * kR), 0);
}
BENCHMARK(BM_KernelDifference)->Arg(10)->Arg(1000);

// The star's outline crosses the x axis at kR, between the window's sides at 0.9 and 1.2 kR, so
// the window lies partly inside the star and partly outside. The casts drop fractions: the corners
// are (943718, -104857) and (1258291, 104857).
Path Window() { return Rect(int32_t(0.9 * kR), int32_t(-0.1 * kR), int32_t(1.2 * kR), int32_t(0.1 * kR)); }

void BM_KernelWindowDifference(benchmark::State& state) {
  // The window is B here, so the result is the part of the window that the star does not cover.
  RunCombine(state, Star(100000, 7, 0), Window(), 0);
}
BENCHMARK(BM_KernelWindowDifference)->Unit(benchmark::kMillisecond);

// Adds up the piece sizes and leaves points and types unread. `user` must point to an int.
int32_t CountPiece(const GeoPoint*, const uint8_t*, int32_t n, void* user) {
  *static_cast<int*>(user) += n;
  return 1;
}

void BM_KernelBands(benchmark::State& state) {
  const Path star = Star(8000, 7, 0);
  int nodes = 0;
  for (auto _ : state) {
    // The callback only adds, so the total restarts in each run; otherwise the counter would grow
    // with the number of iterations.
    nodes = 0;
    if (!PathEnumSubpaths(star.pts.data(), star.types.data(), star.Count(), 1500, CountPiece, &nodes)) {
      state.SkipWithError("cut failed");
      return;
    }
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_KernelBands)->Unit(benchmark::kMicrosecond);

// Arguments: vertices, operation. Past GRAPH_OUT_LIMIT the answer is 0, and its time is shown.
void BM_KernelGroups(benchmark::State& state) {
  const int n = int(state.range(0));
  const Path a = Star(n, 7, 0), b = Star(n, 5, 0.8 * kR);
  Path both = a;
  both.pts.insert(both.pts.end(), b.pts.begin(), b.pts.end());
  both.types.insert(both.types.end(), b.types.begin(), b.types.end());
  // Group k covers the nodes from bounds[k] up to, but not including, bounds[k + 1]. For n = 10
  // the bounds are 0, 11 and 22, each star having 11 nodes.
  const int32_t bounds[3] = {0, a.Count(), both.Count()};
  std::vector<GeoPoint> outPts(GRAPH_OUT_LIMIT);
  std::vector<uint8_t> outTypes(GRAPH_OUT_LIMIT);
  int nodes = 0, success = 0;
  for (auto _ : state) {
    // Operation 0 is set against Clipper's union and 1 against its intersection in
    // BM_ClipperGroups. A failure does not end the case; it shows in the success counter, which
    // has to be read together with the time.
    PathCombineGroups(both.pts.data(), both.types.data(), both.Count(), bounds, int(state.range(1)),
                      outPts.data(), outTypes.data(), &nodes, &success);
  }
  state.counters["nodes"] = nodes;
  state.counters["success"] = success;
}
BENCHMARK(BM_KernelGroups)
    ->Args({10, 0})->Args({1000, 0})->Args({100000, 0})
    ->Args({10, 1})->Args({1000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

int32_t CountNodes(const GeoPoint*, const uint8_t*, int32_t n, void* user) {
  *static_cast<int*>(user) += n;
  return 1;
}

ClipRegionRec RectRegion(const Path& r) {
  // All fields start at zero. BM_KernelWindowClip hands the region to ClipRegionRelease even when
  // it was never prepared, so no field may hold a stray value.
  ClipRegionRec region{};
  region.kind = CLIP_REGION_RECT;
  // The order is left, larger y, right, smaller y, which holds only for a Rect built from its
  // lower left corner. Window() gives {943718, 104857, 1258291, -104857}.
  region.rect = {r.pts[0].x, r.pts[2].y, r.pts[2].x, r.pts[0].y};
  return region;
}

// Argument: 1 for a prepared region.
void BM_KernelWindowClip(benchmark::State& state) {
  const Path star = Star(100000, 7, 0);
  ClipRegionRec region = RectRegion(Window());
  // Done before the loop, so the time of preparing is not part of the result.
  if (state.range(0)) ClipRegionPrepare(&region);
  int nodes = 0;
  for (auto _ : state) {
    nodes = 0;
    PathClipToRegion(star.pts.data(), star.types.data(), star.Count(), &region, CountNodes, &nodes);
  }
  ClipRegionRelease(&region);
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_KernelWindowClip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 10,000 stars of 32 vertices in a grid, half of them crossing the rectangle's edges.
std::vector<Path> SmallStars() {
  std::vector<Path> stars;
  for (int k = 0; k < 10000; ++k) {
    Path s = Star(32, 5, 0);
    for (GeoPoint& p : s.pts) {
      // Dividing by 64 brings the radius to about 16,384, so neighbours on the 20,000 grid
      // overlap. The index gives column and row: star 250 is centred at (1000000, 40000).
      p.x = p.x / 64 + (k % 100) * 20000;
      p.y = p.y / 64 + (k / 100) * 20000;
    }
    stars.push_back(s);
  }
  return stars;
}

// The grid's centres run from 0 to 1,980,000 both ways. Columns and rows 25 to 75 have theirs
// inside the window or on its border, 51 x 51 = 2,601 of the 10,000 stars.
Path StarsWindow() { return Rect(500000, 500000, 1500000, 1500000); }

void BM_KernelStarsClip(benchmark::State& state) {
  const std::vector<Path> stars = SmallStars();
  ClipRegionRec region = RectRegion(StarsWindow());
  ClipRegionPrepare(&region);
  int nodes = 0;
  for (auto _ : state) {
    nodes = 0;
    for (const Path& s : stars) {
      PathClipToRegion(s.pts.data(), s.types.data(), s.Count(), &region, CountNodes, &nodes);
    }
  }
  ClipRegionRelease(&region);
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_KernelStarsClip)->Unit(benchmark::kMillisecond);

// Arguments: vertices, distance, untangling.
void BM_KernelOffset(benchmark::State& state) {
  const Path star = Star(int(state.range(0)), 7, 0);
  // The room follows the input for large stars: 100,001 nodes ask for at least 100,017. Both
  // buffers have this size, and PathOffset is told the same number.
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
  // The loop stops before the last node, which repeats the first, because Clipper joins the ends
  // of a closed path itself: 11 nodes become 10 points. Type bytes are dropped, so only a single
  // closed contour of straight lines converts correctly.
  for (int i = 0; i + 1 < p.Count(); ++i) out.push_back({p.pts[size_t(i)].x, p.pts[size_t(i)].y});
  return out;
}

void RunClipper(benchmark::State& state, const Path& subject, const Path& clip, ClipperLib::ClipType op) {
  const ClipperLib::Path s = ToClipper(subject), c = ToClipper(clip);
  size_t points = 0;
  for (auto _ : state) {
    // A new Clipper object in each run puts the adding of both paths into the measured time, while
    // the conversion above stays outside it.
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
  // Subject and clip are swapped against the union, because RunCombine computes B minus A: the
  // shifted star is what remains here too.
  RunClipper(state, Star(n, 5, 0.8 * kR), Star(n, 7, 0), ClipperLib::ctDifference);
}
BENCHMARK(BM_ClipperDifference)->Arg(10)->Arg(1000);

void BM_ClipperWindowDifference(benchmark::State& state) {
  RunClipper(state, Window(), Star(100000, 7, 0), ClipperLib::ctDifference);
}
BENCHMARK(BM_ClipperWindowDifference)->Unit(benchmark::kMillisecond);

void BM_ClipperGroups(benchmark::State& state) {
  const int n = int(state.range(0));
  RunClipper(state, Star(n, 7, 0), Star(n, 5, 0.8 * kR),
             state.range(1) ? ClipperLib::ctIntersection : ClipperLib::ctUnion);
}
BENCHMARK(BM_ClipperGroups)
    ->Args({10, 0})->Args({1000, 0})->Args({100000, 0})
    ->Args({10, 1})->Args({1000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ClipperWindowClip(benchmark::State& state) {
  RunClipper(state, Star(100000, 7, 0), Window(), ClipperLib::ctIntersection);
}
BENCHMARK(BM_ClipperWindowClip)->Unit(benchmark::kMillisecond);

void BM_ClipperStarsClip(benchmark::State& state) {
  const std::vector<Path> stars = SmallStars();
  std::vector<ClipperLib::Path> paths;
  for (const Path& s : stars) paths.push_back(ToClipper(s));
  const ClipperLib::Path window = ToClipper(StarsWindow());
  size_t points = 0;
  for (auto _ : state) {
    points = 0;
    for (const ClipperLib::Path& s : paths) {
      // Each star gets its own Clipper object. Added together, the overlapping stars would cancel
      // out where they cover each other under the even-odd rule, and the work would no longer
      // match one clip call per star.
      ClipperLib::Clipper clipper;
      clipper.AddPath(s, ClipperLib::ptSubject, true);
      clipper.AddPath(window, ClipperLib::ptClip, true);
      ClipperLib::Paths out;
      clipper.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
      for (const auto& poly : out) points += poly.size();
    }
  }
  state.counters["nodes"] = double(points);
}
BENCHMARK(BM_ClipperStarsClip)->Unit(benchmark::kMillisecond);

void BM_ClipperOffset(benchmark::State& state) {
  const ClipperLib::Path s = ToClipper(Star(int(state.range(0)), 7, 0));
  size_t points = 0;
  for (auto _ : state) {
    // The argument is the mitre limit, as a multiple of the distance. At a value this large the
    // corners keep their mitres instead of being squared off.
    ClipperLib::ClipperOffset offset(1e9);
    offset.AddPath(s, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, double(state.range(1)));
    points = 0;
    for (const auto& poly : out) points += poly.size();
  }
  state.counters["nodes"] = double(points);
}
// The third argument is not read here; it keeps the case names the same as those of
// BM_KernelOffset.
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
  // The kernel's cut runs once, untimed, just to supply the boxes; the loop measures Clipper's
  // work alone.
  PathEnumSubpaths(star.pts.data(), star.types.data(), star.Count(), 1500, CollectBox, &bands);
  const ClipperLib::Path s = ToClipper(star);
  size_t points = 0;
  for (auto _ : state) {
    points = 0;
    for (const GeoRect& r : bands) {
      ClipperLib::Clipper clipper;
      clipper.AddPath(s, ClipperLib::ptSubject, true);
      // Passing bottom before top makes the box start at its lower left corner, as the other
      // rectangles do. Its conversion is timed, but covers only four points a box.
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
