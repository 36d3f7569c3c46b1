// Outlines grown and shrunk: mitred corners, holes moving against their outer boundaries,
// vanished pieces, nesting groups, the output's capacity, merging after growth, and the exact
// vertices of the Clipper library's mitred offset.
#include "geometry/paths/offset.h"

#include <clipper.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "geometry/kernel/trace.h"
#include "tests/geometry/kernel/orthogonal_paths.h"
#include "tests/geometry/path_fixture.h"

namespace {

// A closed polygon through the corners, in their order.
void AddPolygon(TestPath& p, const std::vector<GeoPoint>& corners, uint8_t extra = 0) {
  // The loop runs one step past the last corner, where the modulo wraps to corner 0, so the
  // closing node repeats the start. Four corners give five nodes, and both the first and the last
  // carry CL.
  for (size_t k = 0; k <= corners.size(); ++k) {
    p.pts.push_back(corners[k % corners.size()]);
    p.types.push_back(k == 0 ? uint8_t(M | CL | extra) : k == corners.size() ? L | CL : L);
  }
}

// Reversing everything after the first corner flips the direction but keeps the start at (x0, y0).
std::vector<GeoPoint> Square(int32_t x0, int32_t y0, int32_t side, bool counterClockwise) {
  std::vector<GeoPoint> c{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
  if (!counterClockwise) std::reverse(c.begin() + 1, c.end());
  return c;
}

// Runs PathOffset once in its constructor and keeps the result. The buffers hold TRACE_MAX_NODES
// whatever capacity is passed, so a test can announce a small capacity without giving up memory.
struct Offset {
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
  int count = 0;
  int result = 0;

  Offset(const TestPath& p, int a, int untangle, int capacity = TRACE_MAX_NODES)
      : pts(TRACE_MAX_NODES), types(TRACE_MAX_NODES) {
    result = PathOffset(p.pts.data(), p.types.data(), p.Count(), pts.data(), types.data(), &count,
                        capacity, a, untangle);
  }
  // The corners of every subpath, the closing repetition left out.
  std::vector<std::vector<GeoPoint>> Rings() const {
    // Each NODE_MOVE opens a new ring, so the output has to begin with one: rings.back() on an
    // empty list is undefined. A node is the closing one when it is the last of all or the next
    // node is a move.
    std::vector<std::vector<GeoPoint>> rings;
    for (int i = 0; i < count; ++i) {
      if (NodeRole(types[size_t(i)]) == NODE_MOVE) rings.emplace_back();
      const bool closing = i + 1 == count || NodeRole(types[size_t(i) + 1]) == NODE_MOVE;
      if (!closing) rings.back().push_back(pts[size_t(i)]);
    }
    return rings;
  }
};

// Sets drop order and repeats, so comparisons do not depend on a ring's start node or direction.
std::set<std::pair<int32_t, int32_t>> AsSet(const std::vector<GeoPoint>& v) {
  std::set<std::pair<int32_t, int32_t>> s;
  for (const GeoPoint& p : v) s.insert({p.x, p.y});
  return s;
}

std::set<std::pair<int32_t, int32_t>> SquareSet(int32_t x0, int32_t y0, int32_t side) {
  return AsSet(Square(x0, y0, side, true));
}

TEST(PathOffset, SquaresAndHolesMoveByTheirNesting) {
  struct Case {
    bool outerCcw, holeCcw;
  };
  // The expected outlines are the same for all four direction pairs: nesting decides which way a
  // boundary moves, not the direction it was drawn in.
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    TestPath square;
    AddPolygon(square, Square(0, 0, 100, c.outerCcw));
    // The square spans 0 to 100. Growing by 10 gives -10 to 110, side 120; shrinking gives 10 to
    // 90, side 80.
    const Offset grown(square, 10, 0), shrunk(square, -10, 0);
    ASSERT_EQ(grown.result, 1);
    ASSERT_EQ(grown.Rings().size(), 1u);
    EXPECT_EQ(AsSet(grown.Rings()[0]), SquareSet(-10, -10, 120));
    EXPECT_EQ(grown.count, 5);
    EXPECT_EQ(grown.types[0], M | CL);
    EXPECT_EQ(grown.types[4], NODE_LINE | CL);
    ASSERT_EQ(shrunk.Rings().size(), 1u);
    EXPECT_EQ(AsSet(shrunk.Rings()[0]), SquareSet(10, 10, 80));

    TestPath holed = square;
    AddPolygon(holed, Square(30, 30, 40, c.holeCcw));
    // While the outer boundary grows, the hole from 30 to 70 closes in to 40 to 60, side 20.
    const Offset h(holed, 10, 0);
    ASSERT_EQ(h.result, 1);
    const auto rings = h.Rings();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(AsSet(rings[0]), SquareSet(-10, -10, 120));
    EXPECT_EQ(AsSet(rings[1]), SquareSet(40, 40, 20));
  }
}

TEST(PathOffset, NarrowPiecesVanishAndGroupsLimitNesting) {
  TestPath small;
  AddPolygon(small, Square(0, 0, 8, true));
  // Taking 10 off both sides of a width of 8 leaves nothing. That counts as success with an empty
  // output, unlike the result 0 of a real failure.
  const Offset gone(small, -10, 0);
  EXPECT_EQ(gone.result, 1);
  EXPECT_EQ(gone.count, 0);

  // The inner square starts a group of its own: it is no hole there and grows too.
  TestPath grouped;
  AddPolygon(grouped, Square(0, 0, 100, true));
  AddPolygon(grouped, Square(30, 30, 40, true), NODE_GROUP_START);
  const Offset g(grouped, 10, 0);
  ASSERT_EQ(g.Rings().size(), 2u);
  EXPECT_EQ(AsSet(g.Rings()[1]), SquareSet(20, 20, 60));
}

TEST(PathOffset, FullOutputFails) {
  TestPath square;
  AddPolygon(square, Square(0, 0, 100, true));
  // The grown square needs four corners and the closing repetition, so a capacity of 5 is just
  // enough and 4 is one short.
  EXPECT_EQ(Offset(square, 10, 0, 5).result, 1);
  EXPECT_EQ(Offset(square, 10, 0, 4).result, 0);
  // This path opens with a line node instead of a move, and PathOffset must refuse it.
  const TestPath broken{{L, 0, 0}, {L, 5, 5}};
  EXPECT_EQ(Offset(broken, 10, 0).result, 0);
}

// A skyline: columns of random widths and heights over a flat base, every edge and every gap at
// least 30 units, so that no edge vanishes at a distance of 10.
std::vector<GeoPoint> Skyline(std::mt19937& rng, int32_t x0) {
  std::uniform_int_distribution<int> width(30, 200), step(1, 6);
  const int columns = 1 + int(rng() % 12);
  std::vector<GeoPoint> c{{x0, 0}};
  int32_t x = x0, height = 0;
  for (int k = 0; k < columns; ++k) {
    int32_t h;
    // Draws again until the height changes; equal neighbours would give a riser of no length.
    // Heights are multiples of 30, so each riser is at least 30 long and keeps at least 10 when
    // both its ends move in by 10.
    do h = 30 * step(rng);
    while (h == height);
    c.push_back({x, h});
    x += width(rng);
    c.push_back({x, h});
    height = h;
  }
  c.push_back({x, 0});
  if (rng() % 2) std::reverse(c.begin() + 1, c.end());
  return c;
}

ClipperLib::Paths ClipperOffsetOf(const std::vector<std::vector<GeoPoint>>& polys, double delta) {
  // The huge miter limit keeps every join mitred, where a low one would let Clipper square corners
  // off. All polygons go into one object, so Execute also unites those that overlap after growth.
  ClipperLib::ClipperOffset co(1e9);
  for (const auto& poly : polys) {
    ClipperLib::Path path;
    for (const GeoPoint& p : poly) path.push_back({p.x, p.y});
    co.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  }
  ClipperLib::Paths out;
  co.Execute(out, delta);
  return out;
}

TEST(PathOffset, VerticesMatchClipperOnOrthogonalPolygons) {
  // The fixed seed repeats the same polygons on every run, so the round in a failure message leads
  // back to its polygon.
  std::mt19937 rng(115);
  for (int round = 0; round < 300; ++round) {
    const auto poly = Skyline(rng, 0);
    TestPath p;
    AddPolygon(p, poly);
    for (int a : {10, -10}) {
      const Offset ours(p, a, 0);
      ASSERT_EQ(ours.result, 1) << round;
      std::set<std::pair<int32_t, int32_t>> got, want;
      for (const auto& ring : ours.Rings()) {
        const auto s = AsSet(ring);
        got.insert(s.begin(), s.end());
      }
      for (const auto& ring : ClipperOffsetOf({poly}, a)) {
        for (const auto& q : ring) want.insert({int32_t(q.X), int32_t(q.Y)});
      }
      EXPECT_EQ(got, want) << round << " a " << a;
    }
  }
}

TEST(PathOffset, UntanglingMergesWhatGrowsTogether) {
  // Two squares 15 apart overlap once grown by 10; two octagons likewise.
  const std::vector<GeoPoint> octagon{{30, 0}, {70, 0}, {100, 30}, {100, 70},
                                      {70, 100}, {30, 100}, {0, 70}, {0, 30}};
  std::vector<GeoPoint> octagon2;
  // The octagons end at x = 100 and begin at x = 112. Growth by 10 on each side closes that gap of
  // 12 and overlaps them by 8.
  for (const GeoPoint& q : octagon) octagon2.push_back({q.x + 112, q.y + 3});
  const std::vector<std::pair<std::vector<GeoPoint>, std::vector<GeoPoint>>> pairs{
      {Square(0, 0, 100, true), Square(115, 20, 100, true)}, {octagon, octagon2}};
  for (const auto& [one, two] : pairs) {
    TestPath p;
    AddPolygon(p, one);
    AddPolygon(p, two);
    const Offset merged(p, 10, 1);
    ASSERT_EQ(merged.result, 1);
    EXPECT_EQ(merged.Rings().size(), 1u);
    const Offset apart(p, 10, 0);
    EXPECT_EQ(apart.Rings().size(), 2u);
  }
  TestPath squares;
  AddPolygon(squares, Square(0, 0, 100, true));
  AddPolygon(squares, Square(115, 20, 100, true));
  const Offset merged(squares, 10, 1);
  TestPath want;
  // Areas are compared here, not vertices. Each grown square covers 120 by 120 and they share 5 by
  // 100, so the union covers 28800 - 500 = 28300. Left unmerged, the shared part would cancel
  // under the even-odd rule and give 27800.
  for (const auto& ring : ClipperOffsetOf({Square(0, 0, 100, true), Square(115, 20, 100, true)}, 10)) {
    std::vector<GeoPoint> pts;
    for (const auto& q : ring) pts.push_back({int32_t(q.X), int32_t(q.Y)});
    AddPolygon(want, pts);
  }
  EXPECT_EQ(EvenOddArea(merged.pts.data(), merged.types.data(), merged.count),
            EvenOddArea(want.pts.data(), want.types.data(), want.Count()));
}

}  // namespace

namespace {

// Each segment's ends must lie strictly on opposite sides of the other. A touch or a collinear
// overlap makes a product zero and does not count as a crossing.
bool ProperCross(GeoPointD a, GeoPointD b, GeoPointD c, GeoPointD d) {
  auto side = [](GeoPointD p, GeoPointD q, GeoPointD r) {
    return GeoTurnSign(GeoVector(p, q), GeoVector(p, r));
  };
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// No two edges that do not share a vertex cross.
bool RingIsSimple(const std::vector<GeoPointD>& v) {
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 2; j < n; ++j) {
      // Starting j at i + 2 skips the following edge; this skips the last edge, which shares
      // vertex 0 with the first.
      if (i == 0 && j == n - 1) continue;
      if (ProperCross(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) return false;
    }
  }
  return true;
}

std::vector<GeoPointD> RingPoints(const OffsetRing& ring) {
  std::vector<GeoPointD> v;
  const OffsetNode* node = ring.head;
  for (int i = 0; i < ring.count; ++i, node = node->next) v.push_back({node->x, node->y});
  return v;
}

TEST(PathOffset, CollapseCodesAllResolveToSimpleRings) {
  // The corner at C = (100, 0) turns left (the critical sense for shrinking); the vertex beyond
  // the collapsing edge takes each place the side codes tell apart.
  struct Case {
    // The codes are octal literals, one digit for each of three parts, so the leading zero
    // matters. A failure prints them in decimal: 0111 shows as 73.
    int code;
    GeoPointD beyond;
  };
  const Case cases[] = {{0111, {80, 20}},  {0112, {50, 50}},   {0114, {20, 80}},  {0121, {50, 0}},
                        {0122, {0, 0}},    {0124, {-50, 0}},   {0141, {50, -50}}, {0142, {-50, -50}},
                        {0214, {100, 150}}, {0241, {100, -50}}, {0411, {150, 50}}, {0412, {150, 150}},
                        {0414, {150, 200}}, {0421, {150, 0}},   {0441, {150, -50}}};
  const double h = -10;
  std::set<int> reached;
  for (const Case& c : cases) {
    for (int edge = 0; edge < 2; ++edge) {
      // P, C, N and the vertex beyond the edge, closed through one more vertex placed where the
      // ring stays simple.
      const GeoPointD p{0, 0}, cc{100, 0}, n{100, 100};
      std::vector<GeoPointD> ring;
      bool found = false;
      // The digits of k in base 20 pick the four coordinates of x1 and x2, which makes 20^4 =
      // 160000 tries. For k = 8421 every digit is 1: x1 = (-263, -259) and x2 = (-267, -259).
      for (int k = 0; k < 160000 && !found; ++k) {
        const GeoPointD x1{-300.0 + 37 * (k % 20), -300.0 + 41 * (k / 20 % 20)};
        const GeoPointD x2{-310.0 + 43 * (k / 400 % 20), -290.0 + 31 * (k / 8000)};
        ring = edge == 1 ? std::vector<GeoPointD>{p, cc, n, c.beyond, x1, x2}
                         : std::vector<GeoPointD>{c.beyond, p, cc, n, x1, x2};
        found = RingIsSimple(ring);
        // Also rejects edges of no length and three vertices in a line, where the turn sign is
        // zero.
        for (size_t i = 0; found && i < ring.size(); ++i) {
          const GeoPointD a = ring[i], b = ring[(i + 1) % ring.size()], d = ring[(i + 2) % ring.size()];
          found = !(a.x == b.x && a.y == b.y) && GeoTurnSign(GeoVector(a, b), GeoVector(b, d)) != 0;
        }
      }
      // Some places cannot work for both edges: with edge 0, a beyond of (0, 0) falls on P and
      // makes an edge of no length. The count of reached codes at the end catches a code skipped
      // for both.
      if (!found) continue;
      // The nodes point at each other inside this vector, so it gets its full size first and must
      // not be resized while the ring is in use.
      std::vector<OffsetNode> nodes(ring.size());
      for (size_t i = 0; i < ring.size(); ++i) {
        nodes[i] = {ring[i].x, ring[i].y, &nodes[(i + 1) % ring.size()],
                    &nodes[(i + ring.size() - 1) % ring.size()]};
      }
      // This is C in either order: index 1 when the ring starts at P, index 2 when the vertex
      // beyond comes first.
      OffsetNode* at = &nodes[edge == 1 ? 1 : 2];
      OffsetRing r{at, int(ring.size())};
      auto line = [&](const OffsetNode* a, const OffsetNode* b) {
        return GeoLineOffset(GeoLineThrough({a->x, a->y}, {b->x, b->y}), h);
      };
      // The lines follow the ring's order, and lines[1] and lines[2] meet at C. They are taken
      // before the collapse, which changes the ring.
      const GeoLineD lines[4] = {line(at->prev->prev, at->prev), line(at->prev, at),
                                 line(at, at->next), line(at->next, at->next->next)};
      const int code = PathOffsetCollapse(&r, lines, edge, 1, h);
      EXPECT_EQ(code, c.code) << c.beyond.x << "," << c.beyond.y << " edge " << edge;
      reached.insert(code);
      EXPECT_LT(r.count, int(ring.size()));
      EXPECT_TRUE(RingIsSimple(RingPoints(r))) << c.code << " edge " << edge;
    }
  }
  // The set counts a code once even if both edges reach it, so 15 means that every row of the
  // table was exercised.
  EXPECT_EQ(reached.size(), 15u);
}

}  // namespace
