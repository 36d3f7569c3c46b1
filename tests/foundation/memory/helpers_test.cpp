/*
 * Checks memory wrappers, a growing array of pointer pairs, and helpers that turn runs of points
 * into polylines, quads and polygon lists. Expected shapes are literal corner lists, compared with
 * the results after both become vectors of integer pairs. Helpers that may replace or free an
 * object take the address of the caller's pointer, so the tests look at that pointer as well as
 * the return code. Success is 0 for some helpers and 1 for others, so a return value cannot be
 * carried over from one to the next.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

#include "foundation/memory/mem_helpers.h"
#include "tests/foundation/memory/mem_test_util.h"

namespace {

// Copies n points into pairs, which gtest can compare with == and print, unlike POINT; p must hold
// at least n points.
std::vector<std::pair<int, int>> Points(const POINT* p, uint32_t n) {
  std::vector<std::pair<int, int>> v;
  for (uint32_t i = 0; i < n; i++) v.emplace_back(p[i].x, p[i].y);
  return v;
}

using PointList = std::vector<std::pair<int, int>>;

TEST(MemHelpers, WrappersZeroAndRelease) {
  auto* p = static_cast<uint8_t*>(MemAllocZero(300));
  for (int i = 0; i < 300; i++) ASSERT_EQ(p[i], 0);
  p = static_cast<uint8_t*>(MemResize(p, 5000));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MemZero(p, 5000), 1);
  EXPECT_EQ(MemZero(nullptr, 5), 0);
  void* var = p;
  // The variable's address is passed so that the call can null it after the release; a null
  // address is accepted with the same result, 0.
  EXPECT_EQ(MemReleasePtr(&var), 0);
  EXPECT_EQ(var, nullptr);
  EXPECT_EQ(MemReleasePtr(nullptr), 0);
  EXPECT_EQ(MemRelease(nullptr), 1);
  void* heap = ProcessHeapAlloc(64);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(MemProbe(heap, 64, 0), 0);  // the process heap is not the allocator's
  EXPECT_EQ(ProcessHeapFree(heap), 1);
}

TEST(MemHelpers, PairArraysGrowBy200) {
  PairArray* a = PtrArrayNew(200);
  ASSERT_NE(a, nullptr);
  // Only the addresses of these ints are stored and compared, so they need no values.
  int values[201];
  // The array's address is passed because growth may replace it: append 201 finds 200 of 200 used,
  // and capacity becomes 400.
  for (int i = 0; i < 201; i++) ASSERT_EQ(PtrArrayAppend(&a, &values[i], nullptr), 0);
  EXPECT_EQ(a->capacity, 400u);
  EXPECT_EQ(a->count, 201u);
  EXPECT_EQ(a->pairs[200].data, &values[200]);
  EXPECT_EQ(a->pairs[0].data, &values[0]);
  PairArray* none = nullptr;
  EXPECT_EQ(PtrArrayAppend(&none, nullptr, nullptr), 1);
  MemRelease(a);
}

TEST(MemHelpers, ShapesBecomePolylines) {
  POINT dot{10, 20};
  Polyline* line = PolylineFromShape(&dot, 1, 7);
  ASSERT_NE(line, nullptr);
  // A single point becomes a square reaching one unit each way: (10, 20) gives x from 9 to 11 and
  // y from 19 to 21.
  EXPECT_EQ(Points(line->points, line->count), (PointList{{9, 19}, {11, 19}, {11, 21}, {9, 21}}));
  EXPECT_EQ(line->value, 7);
  PolylineFree(&line);
  EXPECT_EQ(line, nullptr);

  POINT segment[2] = {{0, 0}, {5, 5}};
  line = PolylineFromShape(segment, 2, 0);
  // Two points are widened by a copy of the segment shifted by (1, -1) and walked backwards: (5,5)
  // gives (6,4), then (0,0) gives (1,-1). Three or more points are kept as they are.
  EXPECT_EQ(Points(line->points, line->count), (PointList{{0, 0}, {5, 5}, {6, 4}, {1, -1}}));
  PolylineFree(&line);
  POINT three[3] = {{1, 2}, {3, 4}, {5, 6}};
  line = PolylineFromShape(three, 3, 0);
  EXPECT_EQ(Points(line->points, line->count), Points(three, 3));
  PolylineFree(&line);
  EXPECT_EQ(PolylineFromShape(nullptr, 1, 0), nullptr);
  EXPECT_EQ(PolylineFromShape(three, 0, 0), nullptr);
}

TEST(MemHelpers, SegmentsBecomeOnePixelBands) {
  // Each quad is the segment, its shifted copy in reverse, then the first corner again to close
  // it, hence five points. The shift is (0,1) for horizontal, (1,0) for vertical or a point,
  // (1,-1) when x and y grow together, and (1,1) when they run opposite ways.
  const struct {
    int x0, y0, x1, y1;
    PointList quad;
  } cases[] = {
      {0, 0, 5, 0, {{0, 0}, {5, 0}, {5, 1}, {0, 1}, {0, 0}}},    // horizontal
      {0, 0, 0, 5, {{0, 0}, {0, 5}, {1, 5}, {1, 0}, {0, 0}}},    // vertical
      {3, 3, 3, 3, {{3, 3}, {3, 3}, {4, 3}, {4, 3}, {3, 3}}},    // a point
      {0, 0, 5, 5, {{0, 0}, {5, 5}, {6, 4}, {1, -1}, {0, 0}}},   // same senses
      {0, 5, 5, 0, {{0, 5}, {5, 0}, {6, 1}, {1, 6}, {0, 5}}},    // opposite senses
  };
  for (const auto& c : cases) {
    POINT out[5];
    EXPECT_EQ(SegmentToQuad(out, c.x0, c.y0, c.x1, c.y1), 1);
    EXPECT_EQ(Points(out, 5), c.quad) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
}

TEST(MemHelpers, PolyListsOwnTheirPoints) {
  // The default arena is shared with other code, so leaks show as a change from this count, not as
  // a count above zero.
  int64_t blocks = MemArenaBlockCount(MemDefaultArena());
  POINT run[5] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  const uint32_t bad[3] = {3, 0, 2};
  const int32_t values[3] = {1, 0, 1};
  // The zero count comes second, after a valid run of 3, so a failure midway must also give back
  // whatever the first entry took.
  EXPECT_EQ(PolyListNew(run, bad, values, 3), nullptr);
  EXPECT_EQ(MemArenaBlockCount(MemDefaultArena()), blocks);  // nothing left behind

  const uint32_t counts[2] = {3, 2};
  PolyList* list = PolyListNew(run, counts, values, 2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 2u);
  // Runs lie end to end in the source: counts {3, 2} make entry 1 start at run + 3.
  EXPECT_EQ(Points(list->entries[1].points, 2), Points(run + 3, 2));
  EXPECT_EQ(PolyListAppend(&list, run, 4, 9), 1);
  EXPECT_EQ(list->count, 3u);
  EXPECT_EQ(list->entries[2].value, 9);
  EXPECT_EQ(PolyListAppend(&list, run, 0, 9), 0);
  EXPECT_EQ(list->count, 3u);
  PolyListFree(&list);
  EXPECT_EQ(list, nullptr);

  PolyList* empty = PolyListNew(nullptr, nullptr, nullptr, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->count, 0u);
  PolyListFree(&empty);
  EXPECT_EQ(empty, nullptr);
  EXPECT_EQ(MemArenaBlockCount(MemDefaultArena()), blocks);
}

TEST(MemHelpers, BoundsAndOffsets) {
  POINT pts[2] = {{3, 7}, {-2, 9}};
  RECT r{};
  EXPECT_EQ(PolyBounds(pts, 2, &r), 0);
  EXPECT_EQ(r.left, -2);
  EXPECT_EQ(r.top, 7);
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(r.bottom, 9);
  RECT untouched{1, 2, 3, 4};
  // Null points give 1, while a count of zero gives 0; in the second case the rectangle keeps its
  // old contents.
  EXPECT_EQ(PolyBounds(nullptr, 2, &untouched), 1);
  EXPECT_EQ(PolyBounds(pts, 0, &untouched), 0);
  EXPECT_EQ(untouched.left, 1);
  EXPECT_EQ(PointsOffset(pts, 2, 10, -1), 1);
  EXPECT_EQ(Points(pts, 2), (PointList{{13, 6}, {8, 8}}));
  EXPECT_EQ(PointsOffset(nullptr, 2, 1, 1), 0);
}

TEST(MemHelpers, FloatingPointFaultsDoNotStopTheProgram) {
  feenableexcept(FE_DIVBYZERO);
  IgnoreFpSignal();
  // Volatile keeps the compiler from folding the division, so it runs with the divide-by-zero trap
  // enabled above.
  volatile double zero = 0.0;
  EXPECT_TRUE(std::isinf(1.0 / zero));
}

}  // namespace
