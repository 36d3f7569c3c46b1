// Traced outlines fitted into closed curves: a 2000 x 2000 mask of 60 discs and 60 holes traced
// (OutlineTrace) and fitted (CPathCollection::SetFromOutline with tolerance 1 and smoothness 5),
// in milliseconds with the segments made and the largest distance of the traced boundary points
// from the curves; beside potrace with its default parameters on the same bitmap (the same
// counters). Also the fit of a 10,000-point noisy stroke (FreehandFit), in microseconds a point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "document/outline_trace.h"
#include "document/paths/path_collection.h"
#include "foundation/memory/mem_helpers.h"
#include "geometry/paths/bezier.h"
#include "geometry/paths/freehand.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/transfer.h"

#if LIMNER_PEER_POTRACE
#include <potracelib.h>
#endif

namespace {

// Measures turning a bitmap's outlines into curves, and how closely the curves follow the
// outlines. Both tracing benchmarks start from the same generated mask, flatten their curves into
// short chords and check them against a fresh OutlineTrace of that mask, so their counters compare
// directly. The freehand benchmark stands apart and fits one synthetic stroke.
constexpr int32_t kSide = 2000;

// Sets every pixel within r of the centre to level, comparing squared distances so that no root is
// needed. Parts outside the square are skipped, so a centre may lie on the very edge.
void Disc(std::vector<uint8_t>& pixels, int32_t cx, int32_t cy, int32_t r, uint8_t level) {
  for (int32_t y = cy - r; y <= cy + r; y++) {
    if (y < 0 || y >= kSide) continue;
    for (int32_t x = cx - r; x <= cx + r; x++) {
      if (x >= 0 && x < kSide && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
        pixels[size_t(y) * kSide + x] = level;
      }
    }
  }
}

const std::vector<uint8_t>& MaskPixels() {
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> p(size_t(kSide) * kSide, 0);
    std::mt19937 random(20261230);
    auto in = [&](int32_t lo, int32_t hi) {
      return std::uniform_int_distribution<int32_t>(lo, hi)(random);
    };
    // The discs must be drawn before the holes, or later discs would fill them again. A hole that
    // misses every disc changes nothing.
    for (int i = 0; i < 60; i++) Disc(p, in(0, kSide - 1), in(0, kSide - 1), in(20, 150), 255);
    for (int i = 0; i < 60; i++) Disc(p, in(0, kSide - 1), in(0, kSide - 1), in(5, 40), 0);
    return p;
  }();
  return pixels;
}

// A straight piece from a to b: a line of a path, or one chord of a flattened curve.
struct Seg {
  double ax, ay, bx, by;
};

double DistanceToSegments(double x, double y, const std::vector<Seg>& segs) {
  double best = 1e300;
  for (const Seg& s : segs) {
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double len = dx * dx + dy * dy;
    // The point is projected onto the segment and t clamped to its ends; a segment of no length
    // counts as its start point. For (0,0)-(10,0) and the point (13,4), t = 1.3 becomes 1 and the
    // distance is 5. Squares are compared, and the root is taken once at the end.
    double t = len > 0 ? ((x - s.ax) * dx + (y - s.ay) * dy) / len : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double ex = s.ax + t * dx - x, ey = s.ay + t * dy - y;
    best = std::min(best, ex * ex + ey * ey);
  }
  return std::sqrt(best);
}

// The largest distance of every 16th traced boundary point from the curves' chords.
double LargestDistance(const PolyList* trace, const std::vector<Seg>& segs) {
  double worst = 0;
  for (uint32_t i = 0; i < trace->count; i++) {
    const Polyline& line = trace->entries[i];
    // Only the way from trace to curves is measured, so a stray curve far from any outline would
    // not show here. The step of 16 limits the work, as each point is tested against every chord.
    for (uint32_t k = 0; k < line.count; k += 16) {
      worst = std::max(worst, DistanceToSegments(line.points[k].x, line.points[k].y, segs));
    }
  }
  return worst;
}

// Takes four points as x, y pairs (start, two controls, end) and adds 32 chords at even steps of
// t. Each chord starts where the last ended, and at k = 32 t is exactly 1, so the final chord ends
// on the curve's end point.
void AddCubic(std::vector<Seg>& segs, const double* p) {
  double px = p[0], py = p[1];
  for (int k = 1; k <= 32; ++k) {
    const double t = k / 32.0, s = 1 - t;
    const double x = s * s * s * p[0] + 3 * s * s * t * p[2] + 3 * s * t * t * p[4] + t * t * t * p[6];
    const double y = s * s * s * p[1] + 3 * s * s * t * p[3] + 3 * s * t * t * p[5] + t * t * t * p[7];
    segs.push_back({px, py, x, y});
    px = x;
    py = y;
  }
}

// The caller frees the image. The pixels are packed, so the row length passed equals the width.
ImageHeader* Mask() {
  ImageHeader* mask = ImgCreate(IMG_MASK8, kSide, kSide, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
  ImgWriteRect(mask, 0, 0, kSide, kSide, kSide, MaskPixels().data(), COMP_PLAIN);
  return mask;
}

void BM_TraceAndFit(benchmark::State& state) {
  ImageHeader* mask = Mask();
  uint64_t segments = 0, paths = 0;
  CPathCollection* kept = nullptr;
  for (auto _ : state) {
    PolyList* list = OutlineTrace(nullptr, mask, nullptr, nullptr, 0);
    auto* c = new CPathCollection;
    c->SetFromOutline(list, 1, 5);
    PolyListFree(&list);
    // Only the newest collection survives a pass; the last one is examined after the timing.
    delete kept;
    kept = c;
  }
  std::vector<Seg> segs;
  for (const CPathPoints* p = kept->paths; p; p = p->next) {
    ++paths;
    // A node's role tells what ends there. A line runs from the node before; a curve takes the
    // three nodes before it as its start and two controls, so a curve end at i = 3 reads nodes 0
    // to 3. Nodes of other roles add nothing by themselves.
    for (int i = 1; i < p->count; ++i) {
      const uint8_t role = NodeRole(p->types[i]);
      if (role == NODE_LINE) {
        segs.push_back({double(p->points[i - 1].x), double(p->points[i - 1].y),
                        double(p->points[i].x), double(p->points[i].y)});
        ++segments;
      } else if (role == NODE_CURVE) {
        double c[8];
        for (int k = 0; k < 4; ++k) c[2 * k] = p->points[i - 3 + k].x, c[2 * k + 1] = p->points[i - 3 + k].y;
        AddCubic(segs, c);
        ++segments;
      }
    }
  }
  // The lists made in the loop are already freed, so the mask is traced once more as the
  // reference.
  PolyList* trace = OutlineTrace(nullptr, mask, nullptr, nullptr, 0);
  state.counters["paths"] = double(paths);
  state.counters["segments"] = double(segments);
  state.counters["largest_distance"] = LargestDistance(trace, segs);
  PolyListFree(&trace);
  delete kept;
  ImgFree(mask);
}
BENCHMARK(BM_TraceAndFit)->Unit(benchmark::kMillisecond)->UseRealTime();

#if LIMNER_PEER_POTRACE
void BM_Potrace(benchmark::State& state) {
  // Rounds a row up to whole 64-bit words: 2063 / 64 = 32 words for 2000 pixels.
  const int words = (kSide + 63) / 64;
  std::vector<potrace_word> bits(size_t(words) * kSide, 0);
  const std::vector<uint8_t>& px = MaskPixels();
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      if (px[size_t(y) * kSide + x]) {
        // The leftmost pixel is the highest bit of its word, so x = 65 sets bit 62 of word 1. Rows
        // are not flipped, which keeps potrace's curves in the coordinates of the outline trace.
        bits[size_t(y) * words + x / 64] |= potrace_word(1) << (63 - x % 64);
      }
    }
  }
  potrace_bitmap_t bm{kSide, kSide, words, bits.data()};
  potrace_param_t* param = potrace_param_default();
  uint64_t segments = 0, paths = 0;
  std::vector<Seg> segs;
  for (auto _ : state) {
    potrace_state_t* st = potrace_trace(param, &bm);
    // Cleared in each pass so that the counters describe one trace and not the sum of all passes.
    segments = paths = 0;
    segs.clear();
    for (potrace_path_t* p = st->plist; p; p = p->next) {
      ++paths;
      const potrace_curve_t& c = p->curve;
      // A potrace curve is closed and stores no start point: it begins where its last segment
      // ends.
      potrace_dpoint_t from = c.c[c.n - 1][2];
      for (int i = 0; i < c.n; ++i) {
        ++segments;
        // A corner is two straight lines through the vertex c[1] to the end c[2], and its c[0] is
        // not used. A curve uses c[0] and c[1] as controls.
        if (c.tag[i] == POTRACE_CORNER) {
          segs.push_back({from.x, from.y, c.c[i][1].x, c.c[i][1].y});
          segs.push_back({c.c[i][1].x, c.c[i][1].y, c.c[i][2].x, c.c[i][2].y});
        } else {
          const double q[8] = {from.x, from.y, c.c[i][0].x, c.c[i][0].y,
                               c.c[i][1].x, c.c[i][1].y, c.c[i][2].x, c.c[i][2].y};
          AddCubic(segs, q);
        }
        from = c.c[i][2];
      }
    }
    potrace_state_free(st);
  }
  ImageHeader* mask = Mask();
  PolyList* trace = OutlineTrace(nullptr, mask, nullptr, nullptr, 0);
  state.counters["paths"] = double(paths);
  state.counters["segments"] = double(segments);
  state.counters["largest_distance"] = LargestDistance(trace, segs);
  PolyListFree(&trace);
  ImgFree(mask);
  potrace_param_free(param);
}
BENCHMARK(BM_Potrace)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_FreehandFitNoisyStroke(benchmark::State& state) {
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 0.7);
  FreehandTrack* track = FreehandCreate(10000, 1000);
  for (int i = 0; i < 10000; ++i) {
    // The angle runs to about 20 radians, a little over three turns, while x drifts by some 300
    // units, so the loops don't retrace each other.
    const double a = i * 0.002;
    FreehandAppend(track, int32_t(400 * std::cos(a) + 3 * i * 0.01 + noise(random)),
                   int32_t(400 * std::sin(a * 1.3) + noise(random)));
  }
  // Both output buffers get the room that FreehandNodeCount asks for, and the fit is told that
  // limit.
  const int room = FreehandNodeCount(track);
  std::vector<GeoPoint> pts(room);
  std::vector<uint8_t> types(room);
  int nodes = 0;
  for (auto _ : state) nodes = FreehandFit(track, pts.data(), types.data(), room, 1, 1, 5);
  state.counters["nodes"] = nodes;
  // The inverted rate gives time per point: with 10,000 points the value is 0.01, a pass of 5 ms
  // makes that a rate of 2, and its inverse is 0.5 microseconds.
  state.counters["us_per_point"] = benchmark::Counter(
      double(track->count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
  FreehandFree(track);
}
BENCHMARK(BM_FreehandFitNoisyStroke)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "paths-bench"); }
