// Freehand tracks and their fit: stored and interpolated points, corner values, and the shapes
// the fitter makes of straight, curved, cornered and closed tracks.
#include "geometry/paths/freehand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/paths/node_types.h"
#include "tests/geometry/path_fixture.h"

namespace {

struct Fit {
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
  int n = 0;
};

Fit FitTrack(const FreehandTrack* t, bool closed = false) {
  Fit f;
  const int room = FreehandNodeCount(t) + 4;
  f.pts.resize(room);
  f.types.resize(room);
  f.n = closed ? FreehandFitClosed(t, f.pts.data(), f.types.data(), room, 1, 1, 5)
               : FreehandFit(t, f.pts.data(), f.types.data(), room, 1, 1, 5);
  return f;
}

FreehandTrack* TrackOf(const std::vector<GeoPoint>& pts) {
  FreehandTrack* t = FreehandCreate(4, 16);
  for (const auto& p : pts) EXPECT_EQ(FreehandAppend(t, p.x, p.y), 1);
  return t;
}

TEST(Freehand, StoresEachPointOnceAndFillsGaps) {
  FreehandTrack* t = FreehandCreate(2, 0);
  EXPECT_EQ(FreehandAppend(t, 0, 0), 1);
  EXPECT_EQ(FreehandAppend(t, 0, 0), 1);
  EXPECT_EQ(t->count, 1);
  EXPECT_EQ(FreehandAppend(t, 5, 0), 1);
  EXPECT_EQ(FreehandAppend(t, 9, 0), 0);  // full, no growth
  EXPECT_EQ(t->count, 2);
  FreehandFree(t);

  // A 35-unit gap at step 10 gets three evenly spaced points.
  t = FreehandCreate(1, 8);
  FreehandAppend(t, 0, 0);
  EXPECT_EQ(FreehandAppendSpaced(t, 35, 0, 10), 1);
  ASSERT_EQ(t->count, 5);
  EXPECT_EQ(t->points[1], (GeoPoint{8, 0}));
  EXPECT_EQ(t->points[3], (GeoPoint{26, 0}));
  EXPECT_EQ(t->points[4], (GeoPoint{35, 0}));
  GeoPoint last;
  EXPECT_EQ(FreehandLastPoint(t, &last), 1);
  EXPECT_EQ(last, (GeoPoint{35, 0}));
  FreehandFree(t);
  EXPECT_EQ(FreehandAppend(nullptr, 1, 1), 0);
  EXPECT_EQ(FreehandNodeCount(nullptr), -1);
}

TEST(Freehand, RingOfFourIsAllCorners) {
  const GeoPoint tri[] = {{0, 0}, {100, 0}, {0, 100}};
  FreehandTrack* t = FreehandFromPoints(tri, 3, 0, 0, 1);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t->corners[i], 250);
  EXPECT_GT(250, 8 * 5 + 20);
  FreehandFree(t);
  // Too few points to close.
  EXPECT_EQ(FreehandFromPoints(tri, 2, 0, 0, 1), nullptr);
}

TEST(Freehand, StraightTrackIsOneLine) {
  std::vector<GeoPoint> pts;
  for (int i = 0; i <= 100; ++i) pts.push_back({3 * i, i});
  FreehandTrack* t = TrackOf(pts);
  for (int i = 0; i < t->count; ++i) EXPECT_EQ(t->corners[i], 0) << i;
  Fit f = FitTrack(t);
  ASSERT_EQ(f.n, 2);
  EXPECT_EQ(f.types[0], NODE_MOVE | NODE_MARKED);
  EXPECT_EQ(f.types[1], NODE_LINE | NODE_MARKED);
  EXPECT_EQ(f.pts[1], (GeoPoint{300, 100}));
  FreehandFree(t);
}

TEST(Freehand, ThreePointsGiveOneCurveWithThirdLengthHandles) {
  FreehandTrack* t = TrackOf({{0, 0}, {10, 10}, {20, 0}});
  Fit f = FitTrack(t);
  ASSERT_EQ(f.n, 4);
  EXPECT_EQ(NodeRole(f.types[3]), NODE_CURVE);
  EXPECT_EQ(f.types[1], NODE_CONTROL);
  const double third = 2 * std::sqrt(200.0) / 3;
  EXPECT_NEAR(std::hypot(f.pts[1].x - 0.0, f.pts[1].y - 0.0), third, 1.0);
  EXPECT_NEAR(std::hypot(f.pts[2].x - 20.0, f.pts[2].y - 0.0), third, 1.0);
  EXPECT_EQ(PathRuleBroken(f.types.data(), f.n), "");
  FreehandFree(t);
}

TEST(Freehand, SharpTurnSplitsAtACusp) {
  std::vector<GeoPoint> pts;
  for (int i = 0; i <= 20; ++i) pts.push_back({i, i});
  for (int i = 1; i <= 20; ++i) pts.push_back({20 + i, 20 - i});
  FreehandTrack* t = TrackOf(pts);
  EXPECT_GT(t->corners[20], 60);
  EXPECT_EQ(FreehandNextCorner(t->corners, 0, t->count, 5), 20);
  Fit f = FitTrack(t);
  ASSERT_EQ(f.n, 3);
  EXPECT_EQ(f.pts[1], (GeoPoint{20, 20}));
  EXPECT_EQ(NodeKind(f.types[1]), NODE_CUSP);
  EXPECT_EQ(NodeKind(f.types[2]), NODE_CUSP);
  FreehandFree(t);
}

TEST(Freehand, ClosedFitMarksTheRing) {
  // A circle traced as an outline polygon.
  std::vector<GeoPoint> ring;
  for (int k = 0; k < 64; ++k) {
    const double a = k * 2 * M_PI / 64;
    ring.push_back({static_cast<int32_t>(200 * std::cos(a)), static_cast<int32_t>(200 * std::sin(a))});
  }
  FreehandTrack* t = FreehandFromPoints(ring.data(), 64, 10, 0, 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->points[0], t->points[t->count - 1]);
  Fit f = FitTrack(t, true);
  ASSERT_GT(f.n, 3);
  EXPECT_TRUE(f.types[0] & NODE_CLOSED);
  EXPECT_TRUE(f.types[f.n - 1] & NODE_CLOSED);
  EXPECT_FALSE(f.types[f.n - 1] & NODE_MARKED);
  EXPECT_EQ(f.pts[0], f.pts[f.n - 1]);
  EXPECT_EQ(PathRuleBroken(f.types.data(), f.n), "");
  // Smooth: curves, far fewer nodes than points.
  EXPECT_LT(f.n, t->count);
  FreehandFree(t);
}

TEST(Freehand, CapacityStopsTheFit) {
  std::vector<GeoPoint> pts;
  for (int i = 0; i <= 20; ++i) pts.push_back({i, i});
  for (int i = 1; i <= 20; ++i) pts.push_back({20 + i, 20 - i});
  FreehandTrack* t = TrackOf(pts);
  std::vector<GeoPoint> out(2);
  std::vector<uint8_t> types(2);
  EXPECT_EQ(FreehandFit(t, out.data(), types.data(), 2, 1, 1, 5), 2);
  EXPECT_EQ(FreehandFit(t, nullptr, types.data(), 2, 1, 1, 5), -1);
  FreehandFree(t);
}

// Every curve the driver writes is the one-iteration least-squares cubic of its span with the
// span's tangents, however many shorter spans it tried from that start before.
TEST(Freehand, EachCurveIsTheFitOfItsSpan) {
  std::vector<GeoPoint> ring;
  for (int k = 0; k < 1500; ++k) {
    const double a = k * 2 * M_PI / 1500;
    const double r = 600 + 40 * std::sin(7 * a) + (k * 7919 % 5);
    ring.push_back({static_cast<int32_t>(r * std::cos(a)), static_cast<int32_t>(r * std::sin(a))});
  }
  FreehandTrack* t = FreehandFromPoints(ring.data(), int(ring.size()), 10, 0, 1);
  ASSERT_NE(t, nullptr);
  const Fit f = FitTrack(t, true);
  int s = 0, curves = 0;
  for (int i = 1; i < f.n; ++i) {
    if (NodeIsControl(f.types[i])) continue;
    int h = s + 1;
    while (h < t->count && !(t->points[h] == f.pts[i])) ++h;
    ASSERT_LT(h, t->count) << i;
    if (NodeRole(f.types[i]) == NODE_CURVE) {
      BezCubic c;
      BezFitPoints(h - s + 1, 0, 0, t->points + s, &c,
                   FreehandTangent(s, 1, t->count, t->points, t->corners, 5),
                   FreehandTangent(h, 2, t->count, t->points, t->corners, 5), 1);
      EXPECT_EQ(c.p[1], f.pts[i - 2]) << s << ".." << h;
      EXPECT_EQ(c.p[2], f.pts[i - 1]) << s << ".." << h;
      ++curves;
    }
    s = h;
  }
  EXPECT_EQ(s, t->count - 1);
  EXPECT_GT(curves, 10);
  FreehandFree(t);
}

// The blocked split search answers as FreehandSplitIndex for every span: ties (the last of
// equal values wins), no positive value at all, and spans that start or end inside a block.
TEST(Freehand, BlockedSplitSearchAnswersAsThePlainOne) {
  using Pattern = int32_t (*)(int);
  const Pattern patterns[] = {
      [](int k) { return (k * 7919) % 13 - 3; },                // ties, zeros and negatives
      [](int k) { return k % 23 == 0 ? 50 : (k * 31) % 17; },  // sparse peaks
      [](int k) { return (75 - k) / 4; },                       // falling, in steps of ties
      [](int k) { return k / 9; },                              // rising, in steps of ties
      [](int k) { return k % 2 ? 2147483647 : -(k % 5); },      // capped values
      [](int) { return 0; },                                    // nothing positive
  };
  for (size_t p = 0; p < std::size(patterns); ++p) {
    std::vector<int32_t> v;
    for (int k = 0; k < 75; ++k) v.push_back(patterns[p](k));
    FreehandCornerBlocks blocks;
    FreehandBlocksBuild(&blocks, v.data(), int(v.size()));
    for (int start = 0; start < int(v.size()); ++start) {
      for (int end = start; end < int(v.size()); ++end) {
        ASSERT_EQ(FreehandBlocksSplit(blocks, start, end), FreehandSplitIndex(v.data(), start, end))
            << "pattern " << p << " span " << start << ".." << end;
      }
    }
  }
}

TEST(BezFit, SingularSystemAndIncrementalSums) {
  const GeoPoint line[] = {{0, 0}, {10, 3}, {20, 9}, {30, 9}, {40, 3}, {50, 0}, {60, -5}};
  BezCubic c;
  EXPECT_EQ(BezFitPoints(5, 0, 1, line, &c, GeoPoint{0, 0}, GeoPoint{0, 0}, 1), BEZ_FIT_FAILED);
  EXPECT_EQ(BezFitPoints(2, 0, 1, line, &c, GeoPoint{1, 0}, GeoPoint{-1, 0}, 1), 0);
  EXPECT_EQ(c.p[1], line[0]);
  EXPECT_EQ(c.p[2], line[1]);

  // Extending a fit by one sample, reusing the sums, equals a fresh fit of the longer run.
  const GeoPoint t0{10, 3}, t1{-10, 5};
  BezFitPoints(7, 0, 5, line, &c, t0, t1, 1);
  BezCubic grown, fresh;
  const double e1 = BezFitPoints(6, 5, 6, line, &grown, t0, t1, 1);
  const double e2 = BezFitPoints(6, 0, 6, line, &fresh, t0, t1, 1);
  EXPECT_NEAR(e1, e2, 1e-9);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(grown.p[k], fresh.p[k]) << k;
}

// The caller's record holds junk before every fit: a fit that fails leaves the cubic straight,
// never the handles the record held (a node deletion puts them into the path).
TEST(BezFit, AFailedFitLeavesAStraightCubic) {
  const GeoPoint line[] = {{0, 0}, {10, 3}, {20, 9}, {30, 9}, {40, 3}};
  const GeoPoint same[] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}};
  struct Case {
    const GeoPoint* samples;
    GeoPoint t0, t1;
  } cases[] = {
      {line, {0, 0}, {0, 0}},    // no tangents: singular
      {line, {0, 0}, {-1, 0}},   // no start tangent
      {same, {1, 0}, {-1, 0}},   // the samples in one point: no chord length
  };
  for (const Case& c : cases) {
    BezCubic cubic = {{{-99, 12345}, {31337, -4242}, {77, 66}, {-5, 555}}};
    EXPECT_EQ(BezFitPoints(5, 0, 1, c.samples, &cubic, c.t0, c.t1, 3), BEZ_FIT_FAILED)
        << c.t0.x << " " << c.samples[1].x;
    EXPECT_EQ(cubic.p[0], c.samples[0]);
    EXPECT_EQ(cubic.p[1], c.samples[0]);
    EXPECT_EQ(cubic.p[2], c.samples[4]);
    EXPECT_EQ(cubic.p[3], c.samples[4]);
  }
}

}  // namespace
