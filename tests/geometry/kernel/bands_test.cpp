#include "geometry/kernel/bands.h"
#include "geometry/kernel/primitives.h"
#include "geometry/kernel/trace.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/geometry/kernel/orthogonal_paths.h"
#include "tests/geometry/path_fixture.h"

namespace {

struct Piece {
  const GeoPoint* given;
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
};

int32_t Collect(const GeoPoint* p, const uint8_t* t, int32_t n, void* user) {
  static_cast<std::vector<Piece>*>(user)->push_back({p, {p, p + n}, {t, t + n}});
  return 1;
}

int Enum(const TestPath& p, int n, std::vector<Piece>* pieces) {
  return PathEnumSubpaths(p.pts.data(), p.types.data(), p.Count(), n, Collect, pieces);
}

double PiecesArea(const std::vector<Piece>& pieces) {
  double area = 0;
  for (const auto& q : pieces) area += EvenOddArea(q.pts.data(), q.types.data(), int(q.types.size()));
  return area;
}

// An 8-node square: move, seven lines, the two vertices (10, 5) and (0, 5) on its middle.
TestPath Square8() {
  return {{M | CL, 0, 0}, {L, 10, 0}, {L, 10, 5}, {L, 10, 10}, {L, 5, 10}, {L, 0, 10}, {L, 0, 5}, {L | CL, 0, 0}};
}

TEST(PathBands, SmallPathPassesWhole) {
  const TestPath p = Square8();
  std::vector<Piece> pieces;
  ASSERT_EQ(Enum(p, 8, &pieces), 1);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].given, p.pts.data());
  EXPECT_EQ(pieces[0].types, p.types);
}

TEST(PathBands, SquareCutIntoTwoRectangles) {
  // Cut across its middle: the lower half is a rectangle of five nodes, the upper one keeps the
  // vertex (5, 10) of the top edge.
  std::vector<Piece> pieces;
  ASSERT_EQ(Enum(Square8(), 6, &pieces), 1);
  ASSERT_EQ(pieces.size(), 2u);
  const TestPath lower{{M | CL, 0, 5}, {L, 0, 0}, {L, 10, 0}, {L, 10, 5}, {NODE_LINE | CL, 0, 5}};
  EXPECT_EQ(pieces[0].types, lower.types);
  EXPECT_EQ(pieces[0].pts, lower.pts);
  EXPECT_EQ(pieces[1].types.size(), 6u);
  for (const auto& q : pieces) {
    EXPECT_EQ(PathRuleBroken(q.types.data(), int(q.types.size())), "");
    EXPECT_EQ(EvenOddArea(q.pts.data(), q.types.data(), int(q.types.size())), 50);
  }
}

TEST(PathBands, LineCrossingsAtVerticesAndEdges) {
  struct Case {
    const char* what;
    TestPath p;
    int crossings;
  };
  const Case cases[] = {
      {"a vertex touching the line from below", {{M | CL, 0, 0}, {L, 10, 0}, {L, 5, 5}, {L | CL, 0, 0}}, 0},
      {"an edge on the line, the path turning back", {{M | CL, 0, 0}, {L, 10, 0}, {L, 10, 5}, {L, 0, 5}, {L | CL, 0, 0}}, 0},
      {"an edge on the line, the path going on", {{M | CL, 0, 0}, {L, 10, 0}, {L, 10, 5}, {L, 20, 5}, {L, 20, 10}, {L, 0, 10}, {L | CL, 0, 0}}, 2},
      {"a start on the line, passing through", {{M | CL, 0, 5}, {L, 10, 0}, {L, 10, 10}, {L | CL, 0, 5}}, 2},
      {"a start on the line, touching", {{M | CL, 0, 5}, {L, 10, 0}, {L, 10, 5}, {L | CL, 0, 5}}, 0},
      {"an open subpath is not searched", {{M, 0, 0}, {L, 10, 10}, {L, 0, 10}}, 0},
  };
  for (const auto& c : cases) {
    BandCrossRec recs[8];
    int n = -1;
    ASSERT_EQ(PathLineCrossings(5, c.p.pts.data(), c.p.types.data(), c.p.Count(), recs, 8, &n), 1) << c.what;
    EXPECT_EQ(n, c.crossings) << c.what;
    for (int i = 0; i < n; ++i) EXPECT_NE(recs[i].startIn, recs[i].endIn) << c.what;
  }
}

TEST(PathBands, CutCurvesStayCurves) {
  // Two curves, each symmetric about y = 100, so the cut meets them at t = 0.5.
  const TestPath p{{M | CL, 50, 0},  {K, -10, 60},  {K, -10, 140}, {C, 50, 200},
                   {K, 110, 140},    {K, 110, 60},  {C | CL, 50, 0}};
  GeoPoint first[4], second[4];
  BezSplitAtT(p.pts.data(), 0.5, first, second);
  ASSERT_EQ(first[3], (GeoPoint{5, 100}));
  for (const BandRec band : {BandRec{0, 100, 1}, BandRec{100, 200, 1}}) {
    std::vector<GeoPoint> pts(TRACE_MAX_NODES);
    std::vector<uint8_t> types(TRACE_MAX_NODES);
    int n = 0;
    ASSERT_EQ(PathClipToBand(p.pts.data(), p.types.data(), p.Count(), &band, pts.data(), types.data(), &n), 1);
    ASSERT_EQ(n, 8);  // move, two half curves, the line along the cut
    EXPECT_EQ(PathRuleBroken(types.data(), n), "");
    EXPECT_EQ(NodeRole(types[3]), NODE_CURVE);
    EXPECT_EQ(NodeRole(types[6]), NODE_CURVE);
    EXPECT_EQ(NodeRole(types[7]), NODE_LINE);
    // Each half curve has one end on the cut line, at the split points of t = 0.5.
    for (int i : {3, 6}) {
      EXPECT_TRUE(pts[i - 3].y == 100 || pts[i].y == 100) << i;
      const GeoPoint right{95, 100};
      EXPECT_TRUE(pts[i - 3] == first[3] || pts[i] == first[3] || pts[i - 3] == right || pts[i] == right);
    }
  }
}

TEST(PathBands, SubpathSpanningTheBandIsKept) {
  // Every corner lies on one of the band's lines and no edge crosses them.
  const TestPath p{{M | CL, 0, 0}, {L, 10, 0}, {L, 10, 10}, {L, 0, 10}, {L | CL, 0, 0}};
  const BandRec band{0, 10, 1};
  std::vector<GeoPoint> pts(TRACE_MAX_NODES);
  std::vector<uint8_t> types(TRACE_MAX_NODES);
  int n = 0;
  ASSERT_EQ(PathClipToBand(p.pts.data(), p.types.data(), p.Count(), &band, pts.data(), types.data(), &n), 1);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(EvenOddArea(pts.data(), types.data(), n), 100);
}

TEST(PathBands, LimitsGiveZero) {
  std::vector<Piece> pieces;
  // More than 8191 nodes to cut.
  TestPath big;
  big.pts.push_back({0, 0});
  big.types.push_back(M | CL);
  for (int i = 1; i < 8200; ++i) {
    big.pts.push_back({i, i % 2 ? 1000 : 0});
    big.types.push_back(L);
  }
  big.pts.push_back({0, 0});
  big.types.push_back(L | CL);
  EXPECT_EQ(Enum(big, 100, &pieces), 0);
  // More than 1024 crossings on one line: a comb whose 600 teeth cross its middle twice each.
  TestPath comb;
  comb.pts.push_back({0, 0});
  comb.types.push_back(M | CL);
  for (int i = 0; i < 600; ++i) {
    comb.pts.push_back({4 * i, 3000});
    comb.pts.push_back({4 * i + 2, 3000});
    comb.pts.push_back({4 * i + 2, 0});
    comb.pts.push_back({4 * i + 4, 0});
    for (int k = 0; k < 4; ++k) comb.types.push_back(L);
  }
  comb.pts.push_back({0, 0});
  comb.types.push_back(L | CL);
  pieces.clear();
  EXPECT_EQ(Enum(comb, 100, &pieces), 0);
  // A narrow zigzag a billion units tall: every cut along y crosses all its teeth, so both
  // halves keep its nodes and the pieces double at each cut until the cuts run out.
  TestPath zigzag;
  zigzag.pts.push_back({0, 0});
  zigzag.types.push_back(M | CL);
  for (int i = 1; i < 40; ++i) {
    zigzag.pts.push_back({i, i % 2 ? 1 << 30 : 0});
    zigzag.types.push_back(L);
  }
  zigzag.pts.push_back({0, 0});
  zigzag.types.push_back(L | CL);
  pieces.clear();
  EXPECT_EQ(Enum(zigzag, 20, &pieces), 0);
  EXPECT_LT(pieces.size(), 10000u);
  // Boxes no cut can shrink: 1 x 1, 1 x 0 and 0 x 0, with more nodes than allowed.
  const TestPath unit{{M | CL, 0, 0}, {L, 1, 0}, {L, 1, 1}, {L, 0, 1}, {L, 1, 1}, {L, 0, 0}, {L | CL, 0, 0}};
  const TestPath flat{{M | CL, 0, 0}, {L, 1, 0}, {L, 0, 0}, {L, 1, 0}, {L, 0, 0}, {L, 1, 0}, {L | CL, 0, 0}};
  const TestPath point{{M | CL, 3, 3}, {L, 3, 3}, {L, 3, 3}, {L, 3, 3}, {L, 3, 3}, {L, 3, 3}, {L | CL, 3, 3}};
  for (const TestPath* p : {&unit, &flat, &point}) {
    pieces.clear();
    EXPECT_EQ(Enum(*p, 4, &pieces), 0);
    EXPECT_TRUE(pieces.empty());
  }
}

TEST(PathBands, ManyCrossingFreeSubpathsAllComeOut) {
  // 130 small squares in a row and one far above; the cut falls between them.
  TestPath p;
  auto square = [&](int32_t x, int32_t y) {
    const GeoPoint c[5] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}};
    for (int k = 0; k < 5; ++k) {
      p.pts.push_back(c[k]);
      p.types.push_back(k == 0 ? M | CL : k == 4 ? L | CL : L);
    }
  };
  for (int i = 0; i < 130; ++i) square(20 * i, 0);
  square(0, 3000);
  std::vector<Piece> pieces;
  ASSERT_EQ(Enum(p, p.Count() - 1, &pieces), 1);
  int subpaths = 0;
  for (const auto& q : pieces) subpaths += TypesCountMoves(q.types.data(), int(q.types.size()));
  EXPECT_EQ(subpaths, 131);
  EXPECT_EQ(PiecesArea(pieces), 131 * 100);
}

TEST(PathBands, OpenPathsAreFilledWhenCut) {
  TestPath open = Square8();
  open.types[0] = M;
  open.types.back() = L;
  open.pts.pop_back();
  open.types.pop_back();  // seven nodes, no closing line
  std::vector<Piece> pieces;
  ASSERT_EQ(Enum(open, 6, &pieces), 1);
  EXPECT_EQ(PiecesArea(pieces), 100);
}

TEST(PathBands, RandomOrthogonalPiecesAddUp) {
  std::mt19937 rng(123);
  for (int round = 0; round < 200; ++round) {
    TestPath p;
    const int subpaths = 1 + round % 3;
    for (int s = 0; s < subpaths; ++s) AddOrthogonalSubpath(p, rng, 4 + int(rng() % 30), 0, 64, 0);
    std::vector<Piece> pieces;
    const int n = 24 + int(rng() % 20);
    ASSERT_EQ(Enum(p, n, &pieces), 1) << round;
    for (const auto& q : pieces) {
      ASSERT_LE(int(q.types.size()), n);
      EXPECT_EQ(PathRuleBroken(q.types.data(), int(q.types.size())), "") << round;
    }
    EXPECT_EQ(PiecesArea(pieces), EvenOddArea(p.pts.data(), p.types.data(), p.Count())) << round;
  }
}

}  // namespace
