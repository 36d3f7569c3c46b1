// B minus A and A united with B against the Clipper library's even-odd results, on random
// orthogonal paths whose crossings are all proper (A on even, B on odd coordinates).
#include <clipper.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/kernel/combine.h"
#include "geometry/kernel/edge_boolean.h"
#include "tests/geometry/kernel/orthogonal_paths.h"

namespace {

// One to three subpaths, each nested in the one before or apart from it.
TestPath RandomPath(std::mt19937& rng, int parity) {
  TestPath p;
  const int subpaths = 1 + int(rng() % 3);
  int vertices = 4 + int(rng() % 37);
  int64_t lo = 0, range = int64_t(1) << 20;
  for (int s = 0; s < subpaths; ++s) {
    // The last subpath takes all that remains, the others an even share of at least 4. With 40
    // vertices and three subpaths that is 13, 13 and 14.
    const int v = s + 1 == subpaths ? vertices : std::max(4, vertices / (subpaths - s));
    vertices = std::max(4, vertices - v);
    AddOrthogonalSubpath(p, rng, v, lo, range, parity);
    if (rng() % 2) {
      // The next window is the middle half of this one: 0 to 1048576 becomes 262144 to 786432.
      lo += range / 4;
      range /= 2;
    } else {
      // The next window starts 1000 beyond the end of this one. Both branches keep lo even, so the
      // parity argument alone separates A's coordinates from B's.
      lo += range + 1000;
    }
  }
  return p;
}

ClipperLib::Paths ToClipper(const TestPath& p) {
  ClipperLib::Paths out;
  for (int i = 0; i < p.Count(); ++i) {
    // A move opens a new polygon, so the first node has to be one: out.back() below needs an
    // entry.
    if (NodeRole(p.types[i]) == NODE_MOVE) out.emplace_back();
    // The closing node repeats the start; Clipper closes its paths itself.
    if (i + 1 < p.Count() && NodeRole(p.types[i + 1]) == NODE_MOVE) continue;
    if (i + 1 == p.Count()) continue;
    out.back().push_back({p.pts[size_t(i)].x, p.pts[size_t(i)].y});
  }
  return out;
}

double ClipperArea(const ClipperLib::Paths& paths) {
  TestPath p;
  for (const auto& poly : paths) {
    // Runs one index past the end, where the modulo gives the first vertex again as the closing
    // node. Four vertices become five nodes.
    for (size_t k = 0; k <= poly.size(); ++k) {
      const auto& q = poly[k % poly.size()];
      p.pts.push_back({int32_t(q.X), int32_t(q.Y)});
      p.types.push_back(k == 0 ? M | CL : k == poly.size() ? L | CL : L);
    }
  }
  // Clipper's output is measured by the same even-odd function as the tested code's, so holes are
  // subtracted whichever way they are wound.
  return EvenOddArea(p.pts.data(), p.types.data(), p.Count());
}

double Clip(const TestPath& subject, const TestPath& clip, ClipperLib::ClipType op) {
  ClipperLib::Clipper c;
  c.AddPaths(ToClipper(subject), ClipperLib::ptSubject, true);
  c.AddPaths(ToClipper(clip), ClipperLib::ptClip, true);
  ClipperLib::Paths out;
  // Even-odd filling for both operands matches the rule used to measure the areas. For a
  // difference the clip path is taken from the subject, so the argument order matters.
  c.Execute(op, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  return ClipperArea(out);
}

TEST(PathCombineClipper, AreasMatchOnRandomOrthogonalPairs) {
  std::mt19937 rng(2026);
  const int room = TRACE_MAX_NODES;
  std::vector<GeoPoint> aPts(room), outPts(room);
  std::vector<uint8_t> aTypes(room), outTypes(room);
  for (int round = 0; round < 500; ++round) {
    // The two initializers run in order, so A draws from the generator before B and the fixed seed
    // repeats the same pairs.
    const TestPath a = RandomPath(rng, 0), b = RandomPath(rng, 1);
    std::copy(a.pts.begin(), a.pts.end(), aPts.begin());
    std::copy(a.types.begin(), a.types.end(), aTypes.begin());
    // A is passed as a copy with spare capacity because the call replaces it with the union; the
    // original a is still needed for Clipper below.
    PathCountRec aCount{a.Count(), room}, outCount{0, room};
    ASSERT_EQ(PathCombine(aPts.data(), aTypes.data(), &aCount, b.pts.data(), b.types.data(), b.Count(),
                          outPts.data(), outTypes.data(), &outCount, 1, 1),
              1)
        << round;
    const double difference = EvenOddArea(outPts.data(), outTypes.data(), outCount.count);
    const double united = EvenOddArea(aPts.data(), aTypes.data(), aCount.count);
    const double wantDifference = Clip(b, a, ClipperLib::ctDifference);
    const double wantUnion = Clip(a, b, ClipperLib::ctUnion);
    // The tolerance is relative, with a floor of 1e-9 for areas below 1. An area of 10^12 may
    // differ by 1000.
    EXPECT_LE(std::fabs(difference - wantDifference), 1e-9 * std::max(1.0, wantDifference)) << round;
    EXPECT_LE(std::fabs(united - wantUnion), 1e-9 * std::max(1.0, wantUnion)) << round;
  }
}

}  // namespace

namespace {

// A and B as two groups of one path.
struct Groups {
  TestPath path;
  int32_t bounds[3];
  Groups(const TestPath& a, const TestPath& b) : path(a) {
    path.pts.insert(path.pts.end(), b.pts.begin(), b.pts.end());
    path.types.insert(path.types.end(), b.types.begin(), b.types.end());
    // Group 1 runs from bounds[0] up to but not including bounds[1], group 2 from there to
    // bounds[2]. Two rectangles of five nodes give 0, 5, 10.
    bounds[0] = 0;
    bounds[1] = a.Count();
    bounds[2] = path.Count();
  }
};

TEST(EdgeGraphClipper, AreasMatchOnRandomOrthogonalPairs) {
  std::mt19937 rng(127);
  std::vector<GeoPoint> outPts(GRAPH_OUT_LIMIT);
  std::vector<uint8_t> outTypes(GRAPH_OUT_LIMIT);
  auto near = [](double got, double want) { return std::fabs(got - want) <= 1e-9 * std::max(1.0, want); };
  for (int round = 0; round < 500; ++round) {
    const TestPath a = RandomPath(rng, 0), b = RandomPath(rng, 1);
    const Groups g(a, b);
    // Indexed by op: 0 unites, 1 intersects, 2 takes B from A and 3 takes A from B. The last two
    // share one Clipper operation and differ in the operand order chosen below.
    const ClipperLib::ClipType want[4] = {ClipperLib::ctUnion, ClipperLib::ctIntersection,
                                          ClipperLib::ctDifference, ClipperLib::ctDifference};
    for (int op = 0; op < 4; ++op) {
      int count = 0, success = 0;
      if (op < 2) {
        PathCombineGroups(g.path.pts.data(), g.path.types.data(), g.path.Count(), g.bounds, op,
                          outPts.data(), outTypes.data(), &count, &success);
      } else {
        // Differences go through the graphs directly, one built from each group, with groups
        // counted from 1. Both graphs are rebuilt for each operation and freed once the output has
        // been written.
        EdgeGraph ga, gb;
        ASSERT_EQ(EdgeGraphFromGroup(g.path.pts.data(), g.path.types.data(), g.bounds, 1, &ga), 1);
        ASSERT_EQ(EdgeGraphFromGroup(g.path.pts.data(), g.path.types.data(), g.bounds, 2, &gb), 1);
        ASSERT_EQ(EdgeGraphCombine(&ga, &gb, op, outPts.data(), outTypes.data(), &count, nullptr), 1);
        EdgeGraphFree(&ga);
        EdgeGraphFree(&gb);
      }
      const double got = EvenOddArea(outPts.data(), outTypes.data(), count);
      const double expected = op == 3 ? Clip(b, a, want[op]) : Clip(a, b, want[op]);
      EXPECT_TRUE(near(got, expected)) << "round " << round << " op " << op << ": " << got << " vs " << expected;
    }
  }
}

}  // namespace
