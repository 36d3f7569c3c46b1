// Boolean operations on edge graphs and clipping by clip regions: identical and disjoint
// squares, open paths cut to their inside parts, curves split at the hit, several groups, the
// output limit, the three pieces of operation 5, and every kind of clip region.
#include "geometry/kernel/edge_boolean.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/memory/memory.h"
#include "geometry/kernel/clip_region.h"
#include "tests/geometry/kernel/orthogonal_paths.h"
#include "tests/geometry/path_fixture.h"

namespace {

// Runs small paths through the boolean operations and the region clipper and checks the node
// counts, roles and even-odd areas that come back. Combined lays its paths end to end in one node
// array with a list of group bounds, makes one PathCombineGroups call in its constructor and keeps
// the outputs for the test to read. The clip tests get their output through a callback instead,
// which copies the nodes into a Received. The last test limits the default arena, which is shared,
// and so has to lift the limit again.
struct Combined {
  // The call is given no buffer size, so both arrays hold GRAPH_OUT_LIMIT nodes from the start.
  std::vector<GeoPoint> pts = std::vector<GeoPoint>(GRAPH_OUT_LIMIT);
  std::vector<uint8_t> types = std::vector<uint8_t>(GRAPH_OUT_LIMIT);
  int count = 0, success = -1, result = -1;

  // The paths as groups one after the other.
  Combined(const std::vector<TestPath>& groups, int op) {
    TestPath all;
    // Holds one more entry than there are groups: two squares of 5 nodes give {0, 5, 10}. No group
    // count is passed, and the last bound equals the node total that goes with it.
    std::vector<int32_t> bounds{0};
    for (const TestPath& g : groups) {
      all.pts.insert(all.pts.end(), g.pts.begin(), g.pts.end());
      all.types.insert(all.types.end(), g.types.begin(), g.types.end());
      bounds.push_back(all.Count());
    }
    result = PathCombineGroups(all.pts.data(), all.types.data(), all.Count(), bounds.data(), op,
                               pts.data(), types.data(), &count, &success);
  }
  double Area() const { return EvenOddArea(pts.data(), types.data(), count); }
};

TEST(PathCombineGroups, SquaresWithThemselvesAndApart) {
  const TestPath square = Rect(0, 0, 100, 100);
  for (int op : {BOOL_UNION, BOOL_INTERSECTION}) {
    const Combined same({square, square}, op);
    EXPECT_EQ(same.success, 1);
    ASSERT_EQ(same.count, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(same.pts[size_t(i)], square.pts[size_t(i)]);
    EXPECT_EQ(same.types[0], M | CL);
    EXPECT_EQ(same.types[4], NODE_LINE | CL);
  }
  // Nothing in common gives success 0 with no nodes. A result past the output limit also gives 0,
  // so the flag alone does not tell the two apart.
  const Combined apart({square, Rect(200, 0, 300, 100)}, BOOL_INTERSECTION);
  EXPECT_EQ(apart.success, 0);
  EXPECT_EQ(apart.count, 0);
  // One group: its subpaths united.
  TestPath one = square;
  // Both squares belong to one group, so the operation has no second group to work on. The raw
  // outlines would have an even-odd area of 15,000, since the overlap cancels; 17,500 shows that
  // they were united.
  AddRect(one, 50, 50, 150, 150);
  const Combined united({one}, BOOL_INTERSECTION);
  EXPECT_EQ(united.success, 1);
  EXPECT_EQ(united.Area(), 2 * 100.0 * 100 - 50 * 50);
  // Three groups: what all of them cover.
  const Combined three({square, Rect(50, 0, 150, 100), Rect(0, 25, 200, 75)}, BOOL_INTERSECTION);
  EXPECT_EQ(three.success, 1);
  EXPECT_EQ(three.Area(), 50.0 * 50);
}

TEST(PathCombineGroups, SharedOutlinesAreTracedOnce) {
  // Side by side, and a square inside touching the outer one's right edge.
  const TestPath square = Rect(0, 0, 100, 100);
  const Combined beside({square, Rect(100, 0, 200, 100)}, BOOL_UNION);
  EXPECT_EQ(beside.Area(), 200.0 * 100);
  EXPECT_EQ(beside.types[0] & NODE_CLOSED, NODE_CLOSED);
  // Were the inner outline kept as well, the even-odd area would drop by 50 * 50 to 7,500.
  const Combined inside({square, Rect(50, 25, 100, 75)}, BOOL_UNION);
  EXPECT_EQ(inside.Area(), 100.0 * 100);
  const Combined notch({square, Rect(50, 25, 100, 75)}, BOOL_A_MINUS_B);
  EXPECT_EQ(notch.Area(), 100.0 * 100 - 50 * 50);
  const Combined apart({square, Rect(100, 0, 200, 100)}, BOOL_A_MINUS_B);
  EXPECT_EQ(apart.Area(), 100.0 * 100);
}

TEST(PathCombineGroups, OpenPathsAndCurvesKeepTheirInsideParts) {
  const TestPath square = Rect(0, 0, 100, 100);
  const TestPath polyline{{M, -50, 50}, {L, 50, 50}, {L, 50, 200}};
  const Combined cut({polyline, square}, BOOL_INTERSECTION);
  ASSERT_EQ(cut.success, 1);
  // An open path comes back as a walk out and back: it enters at (0, 50), turns at (50, 50),
  // leaves the square at (50, 100) and returns the same way, which makes 5 nodes.
  const std::vector<GeoPoint> want{{0, 50}, {50, 50}, {50, 100}, {50, 50}, {0, 50}};
  ASSERT_EQ(cut.count, int(want.size()));
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(cut.pts[i], want[i]) << i;

  // A curve leaving the square through x = 100 at t = 0.5.
  const TestPath curve{{M, 50, 50}, {K, 50, 90}, {K, 150, 90}, {C, 150, 50}};
  // At t = 0.5 x is (50 + 3 * 50 + 3 * 150 + 150) / 8 = 100 and y is (50 + 3 * 90 + 3 * 90 + 50) /
  // 8 = 80, so the kept first half ends at (100, 80).
  const Combined kept({curve, square}, BOOL_INTERSECTION);
  ASSERT_EQ(kept.success, 1);
  ASSERT_GE(kept.count, 4);
  EXPECT_EQ(kept.pts[0], (GeoPoint{50, 50}));
  EXPECT_EQ(NodeRole(kept.types[1]), NODE_CONTROL);
  EXPECT_EQ(NodeRole(kept.types[3]), NODE_CURVE);
  EXPECT_EQ(kept.pts[3], (GeoPoint{100, 80}));
}

TEST(PathCombineGroups, OutputPastTheLimitFails) {
  // Two staircases of 6,003 nodes apart from each other: their union needs 12,006.
  auto stairs = [](int32_t x0) {
    TestPath p;
    std::vector<GeoPoint> c{{x0, 0}};
    for (int k = 0; k < 3000; ++k) {
      c.push_back({x0 + 10 * k + 10, 10 * k});
      c.push_back({x0 + 10 * k + 10, 10 * k + 10});
    }
    c.push_back({x0, 30000});
    // Runs one step past the last corner, where the modulo brings back the first one: 1 + 6,000 +
    // 1 corners give 6,003 nodes.
    for (size_t k = 0; k <= c.size(); ++k) {
      p.pts.push_back(c[k % c.size()]);
      p.types.push_back(k == 0 ? M | CL : k == c.size() ? L | CL : L);
    }
    return p;
  };
  const TestPath a = stairs(0), b = stairs(100000);
  EXPECT_EQ(Combined({a, b}, BOOL_UNION).success, 0);
  // With a 5-node square in place of the second staircase, 6,008 nodes go through, so it is the
  // size that makes the union above fail.
  EXPECT_EQ(Combined({a, Rect(100000, 0, 100010, 10)}, BOOL_UNION).success, 1);
}

TEST(EdgeGraphCombine, ThreePiecesAndIdenticalGraphs) {
  TestPath both = Rect(0, 0, 100, 100);
  // Groups are numbered from 1: group k takes the nodes from bounds[k - 1] up to bounds[k], so a
  // is the first square and b the second, which is appended below.
  const int32_t bounds[3] = {0, 5, 10};
  AddRect(both, 51, 1, 151, 101);
  EdgeGraph a, b;
  ASSERT_EQ(EdgeGraphFromGroup(both.pts.data(), both.types.data(), bounds, 1, &a), 1);
  ASSERT_EQ(EdgeGraphFromGroup(both.pts.data(), both.types.data(), bounds, 2, &b), 1);
  std::vector<GeoPoint> pts(GRAPH_OUT_LIMIT);
  std::vector<uint8_t> types(GRAPH_OUT_LIMIT);
  int count = 0, ends[4] = {-1, -1, -1, -1};
  ASSERT_EQ(EdgeGraphCombine(&a, &b, BOOL_SPLIT_THREE, pts.data(), types.data(), &count, ends), 1);
  EXPECT_EQ(ends[0], 0);
  EXPECT_EQ(ends[3], count);
  // The squares overlap from x = 51 to 100 and from y = 1 to 100, so the common piece has 4,851
  // and each difference 5,149. Piece k lies between ends[k] and ends[k + 1].
  const double areas[3] = {49.0 * 99, 100.0 * 100 - 49 * 99, 100.0 * 100 - 49 * 99};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(EvenOddArea(pts.data() + ends[k], types.data() + ends[k], ends[k + 1] - ends[k]), areas[k]) << k;
  }
  EdgeGraphFree(&a);
  EdgeGraphFree(&b);

  // A region with itself: its differences are empty.
  const TestPath square = Rect(0, 0, 100, 100);
  for (int op : {BOOL_A_MINUS_B, BOOL_B_MINUS_A}) EXPECT_EQ(Combined({square, square}, op).success, 0);
}

// The clipped paths that reach the callback.
struct Received {
  int calls = 0;
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;
  static int32_t Take(const GeoPoint* p, const uint8_t* t, int32_t n, void* user) {
    auto* r = static_cast<Received*>(user);
    ++r->calls;
    // Replaces what an earlier call left, so one Received can serve several clips but holds just
    // the last.
    r->pts.assign(p, p + n);
    r->types.assign(t, t + n);
    // PathClipToRegion hands this value on; 7 differs from the 0 and 1 it answers when it makes no
    // call.
    return 7;
  }
  double Area() const { return EvenOddArea(pts.data(), types.data(), int(types.size())); }
};

ClipRegionRec RectRegion(int32_t l, int32_t t, int32_t r, int32_t b) {
  ClipRegionRec region{};
  region.kind = CLIP_REGION_RECT;
  region.rect = {l, t, r, b};
  return region;
}

TEST(PathClipToRegion, EveryKindOfRegion) {
  const TestPath inner = Rect(10, 10, 40, 30);
  ClipRegionRec rect = RectRegion(0, 100, 100, 0);
  Received r;
  EXPECT_EQ(PathClipToRegion(inner.pts.data(), inner.types.data(), inner.Count(), &rect, Received::Take, &r), 7);
  EXPECT_EQ(r.Area(), 30.0 * 20);
  const TestPath outside = Rect(200, 10, 240, 30);
  // A clip that leaves nothing still calls back, with zero nodes.
  PathClipToRegion(outside.pts.data(), outside.types.data(), outside.Count(), &rect, Received::Take, &r);
  EXPECT_EQ(r.calls, 2);
  EXPECT_TRUE(r.pts.empty());

  // A strip keeps the width and clips the height.
  ClipRegionRec strip{};
  strip.kind = CLIP_REGION_INTERVAL;
  strip.interval = {20, 60, 1};
  GeoPoint sp[5];
  uint8_t st[5];
  IntervalToPath(&strip.interval, sp, st);
  EXPECT_EQ(sp[0], (GeoPoint{PATH_FAR_NEGATIVE, 60}));
  EXPECT_EQ(sp[2], (GeoPoint{PATH_FAR, 20}));
  const uint8_t bytes[5] = {0x08, 0x40, 0x40, 0x40, 0x48};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(st[k], bytes[k]);
  const TestPath tall = Rect(0, 0, 30, 500);
  PathClipToRegion(tall.pts.data(), tall.types.data(), tall.Count(), &strip, Received::Take, &r);
  EXPECT_EQ(r.Area(), 30.0 * 40);

  // A prepared region clips twice as the unprepared one does.
  const TestPath crossing = Rect(50, 50, 150, 150);
  PathClipToRegion(crossing.pts.data(), crossing.types.data(), crossing.Count(), &rect, Received::Take, &r);
  const std::vector<GeoPoint> unprepared = r.pts;
  ASSERT_EQ(ClipRegionPrepare(&rect), 1);
  EXPECT_EQ(rect.kind, CLIP_REGION_GRAPH);
  // Two rounds, because a clip that altered the prepared graph would show only in the second.
  for (int k = 0; k < 2; ++k) {
    PathClipToRegion(crossing.pts.data(), crossing.types.data(), crossing.Count(), &rect, Received::Take, &r);
    EXPECT_EQ(r.pts.size(), unprepared.size());
    EXPECT_EQ(r.Area(), 50.0 * 50);
  }
  EXPECT_EQ(ClipRegionRelease(&rect), 1);
  EXPECT_EQ(rect.kind, CLIP_REGION_EMPTY);
  EXPECT_EQ(ClipRegionRelease(&rect), 0);

  // A region path with an open subpath clips everything away.
  const TestPath open{{M, 0, 0}, {L, 100, 0}, {L, 100, 100}};
  ClipRegionRec path{};
  path.kind = CLIP_REGION_PATH;
  path.path = {open.pts.data(), open.types.data(), open.Count()};
  PathClipToRegion(inner.pts.data(), inner.types.data(), inner.Count(), &path, Received::Take, &r);
  EXPECT_TRUE(r.pts.empty());

  // No nodes: 1 without a call; an unknown kind: 0 without a call.
  const int calls = r.calls;
  EXPECT_EQ(PathClipToRegion(inner.pts.data(), inner.types.data(), 0, &path, Received::Take, &r), 1);
  ClipRegionRec empty{};
  EXPECT_EQ(PathClipToRegion(inner.pts.data(), inner.types.data(), inner.Count(), &empty, Received::Take, &r), 0);
  EXPECT_EQ(r.calls, calls);
}

int QuietHook(const MemErrorInfo*) { return 0; }

TEST(PathClipToRegion, FailedAllocationsAnswerZero) {
  const TestPath crossing = Rect(50, 50, 150, 150);
  MemArena* arena = MemDefaultArena();
  const MemErrorHook old = MemSetErrorHook(QuietHook);
  for (int prepared = 0; prepared < 2; ++prepared) {
    ClipRegionRec rect = RectRegion(0, 100, 100, 0);
    if (prepared) {
      // Prepared before any limit is set, so in this pass the shortage can hit only the clip
      // itself.
      ASSERT_EQ(ClipRegionPrepare(&rect), 1);
    }
    bool succeeded = false;
    int failures = 0;
    // Ever more room, until the clip goes through: every failure answers 0 without a call.
    for (int64_t room = 0; !succeeded && room < (int64_t(4) << 20); room += 4096) {
      Received r;
      MemArenaTrim(arena);
      // Trimming first makes the committed size the floor, so the limit leaves just this much room
      // to grow into.
      MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena) + room));
      const int result = PathClipToRegion(crossing.pts.data(), crossing.types.data(), crossing.Count(),
                                          &rect, Received::Take, &r);
      // Lifted before the checks, so that they do not run under the limit.
      MemArenaSetLimit(arena, ~0ull);
      succeeded = result == 7;
      if (succeeded) {
        EXPECT_EQ(r.Area(), 50.0 * 50);
      } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(r.calls, 0);
        ++failures;
      }
    }
    EXPECT_TRUE(succeeded);
    // Without a single failure the limit would never have taken effect and the loop would prove
    // nothing.
    EXPECT_GT(failures, 0);
    ClipRegionRelease(&rect);
  }
  MemSetErrorHook(old);
}

}  // namespace
