// Pixel sets of one-pixel segments: the run slices of known segments, and every row of many
// small segments against a literal run-by-run walk.
#include "raster/painting/segment_pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int32_t, int32_t>>;  // (y, x)

Pixels RowsOf(const SegmentPixels& seg) {
  Pixels out;
  RectL b;
  SegPixelsBounds(&seg, &b);
  for (int32_t y = b.bottom - 2; y <= b.top + 2; ++y) {
    int32_t xa, xb;
    if (!SegPixelsRow(&seg, y, &xa, &xb)) continue;
    EXPECT_LE(xa, xb);
    EXPECT_TRUE(xa >= b.x0 && xb <= b.x1 && y >= b.bottom && y <= b.top);
    for (int32_t x = xa; x <= xb; ++x) out.insert({y, x});
  }
  return out;
}

Pixels Segment(POINT p, POINT q, int32_t sp, int32_t sq) {
  SegmentPixels seg;
  if (!SegPixelsInit(&seg, &p, &q, sp, sq)) return {};
  return RowsOf(seg);
}

Pixels Row(int32_t y, int32_t xa, int32_t xb) {
  Pixels out;
  for (int32_t x = xa; x <= xb; ++x) out.insert({y, x});
  return out;
}

Pixels Join(std::initializer_list<Pixels> parts) {
  Pixels out;
  for (const auto& p : parts) out.insert(p.begin(), p.end());
  return out;
}

TEST(SegmentPixels, KnownSegments) {
  EXPECT_EQ(Segment({0, 0}, {10, 0}, 0, 1), Row(0, 0, 9));
  EXPECT_EQ(Segment({0, 0}, {10, 0}, 1, 1), Row(0, 1, 9));
  EXPECT_EQ(Segment({10, 0}, {0, 0}, 2, 0), Row(0, 0, 8));  // leftwards: skips from x0 down
  EXPECT_EQ(Segment({0, 0}, {0, 0}, 0, 0), Row(0, 0, 0));
  EXPECT_TRUE(Segment({0, 0}, {0, 0}, 1, 0).empty());
  EXPECT_TRUE(Segment({0, 0}, {0, 0}, 0, 1).empty());
  EXPECT_EQ(Segment({4, 2}, {4, 6}, 1, 2), Join({Row(3, 4, 4), Row(4, 4, 4)}));
  EXPECT_EQ(Segment({0, 0}, {-3, 3}, 1, 0), Join({Row(1, -1, -1), Row(2, -2, -2), Row(3, -3, -3)}));

  const Pixels slices = Join({Row(0, 0, 1), Row(1, 2, 4), Row(2, 5, 8), Row(3, 9, 10)});
  EXPECT_EQ(Segment({0, 0}, {10, 3}, 0, 0), slices);
  EXPECT_EQ(Segment({10, 3}, {0, 0}, 0, 0), slices);
  // The skips go with their ends when the ends are exchanged.
  EXPECT_EQ(Segment({10, 3}, {0, 0}, 1, 0), Join({Row(0, 0, 1), Row(1, 2, 4), Row(2, 5, 8),
                                                  Row(3, 9, 9)}));
  // A start skip longer than the first run removes that run only.
  EXPECT_EQ(Segment({0, 0}, {10, 3}, 5, 0), Join({Row(1, 2, 4), Row(2, 5, 8), Row(3, 9, 10)}));
  // The mostly vertical form: one run per column.
  EXPECT_EQ(Segment({0, 0}, {3, 10}, 0, 0),
            Join({Row(0, 0, 0), Row(1, 0, 0), Row(2, 1, 1), Row(3, 1, 1), Row(4, 1, 1),
                  Row(5, 2, 2), Row(6, 2, 2), Row(7, 2, 2), Row(8, 2, 2), Row(9, 3, 3),
                  Row(10, 3, 3)}));
}

// The text's walk: run lengths one after another, laid out along the major axis, with the skips
// taken off the first and the last run.
Pixels Literal(POINT p, POINT q, int32_t sp, int32_t sq) {
  if (q.y < p.y) {
    std::swap(p, q);
    std::swap(sp, sq);
  }
  const int32_t dx = q.x - p.x, dy = q.y - p.y, adx = std::abs(dx), sx = dx < 0 ? -1 : 1;
  Pixels out;
  if (dy == 0 || dx == 0 || adx == dy) {
    const int32_t n = std::max(adx, dy);
    for (int32_t k = sp; k <= n - sq; ++k) {
      out.insert({p.y + (dy ? k : 0), p.x + (dx ? sx * k : 0)});
    }
    return out;
  }
  const int32_t big = std::max(adx, dy), m = std::min(adx, dy);
  const int32_t whole = big / m, up = 2 * (big % m), down = 2 * m;
  int32_t error = big % m - 2 * m + (whole % 2 ? m : 0);
  std::vector<int32_t> runs;
  runs.push_back(whole / 2 + 1 - (up == 0 && whole % 2 == 0 ? 1 : 0));
  for (int32_t i = 1; i < m; ++i) {
    error += up;
    int32_t len = whole;
    if (error > 0) {
      ++len;
      error -= down;
    }
    runs.push_back(len);
  }
  runs.push_back(whole / 2 + 1);
  int32_t t = 0, total = 0;
  for (int32_t len : runs) total += len;
  EXPECT_EQ(total, big + 1);
  for (int32_t k = 0; k <= m; ++k) {
    int32_t from = t, to = t + runs[k] - 1;
    if (k == 0) from += sp;
    if (k == m) to -= sq;
    for (int32_t u = from; u <= to; ++u) {
      if (adx > dy) {
        out.insert({p.y + k, p.x + sx * u});
      } else {
        out.insert({p.y + u, p.x + sx * k});
      }
    }
    t += runs[k];
  }
  return out;
}

TEST(SegmentPixels, AgreesWithRunByRunWalk) {
  srand(5);
  for (int i = 0; i < 6000; ++i) {
    const POINT p = {rand() % 41 - 20, rand() % 41 - 20};
    const POINT q = {rand() % 41 - 20, rand() % 41 - 20};
    const int32_t sp = rand() % 4 ? rand() % 3 : rand() % 30;
    const int32_t sq = rand() % 4 ? rand() % 3 : rand() % 30;
    ASSERT_EQ(Segment(p, q, sp, sq), Literal(p, q, sp, sq))
        << p.x << "," << p.y << " " << q.x << "," << q.y << " skips " << sp << "," << sq;
  }
}

TEST(SegmentPixels, FarSegmentsAnswerRowsDirectly) {
  // Rows near the far end of a segment three billion pixels long.
  const POINT p = {-1500000000, -7}, q = {1500000000, 2};
  SegmentPixels seg;
  ASSERT_TRUE(SegPixelsInit(&seg, &p, &q, 0, 0));
  int32_t xa, xb;
  ASSERT_TRUE(SegPixelsRow(&seg, 2, &xa, &xb));
  EXPECT_EQ(xb, 1500000000);
  ASSERT_TRUE(SegPixelsRow(&seg, -7, &xa, &xb));
  EXPECT_EQ(xa, -1500000000);
  int64_t covered = 0;
  int32_t previous = xa - 1;
  for (int32_t y = -7; y <= 2; ++y) {
    ASSERT_TRUE(SegPixelsRow(&seg, y, &xa, &xb));
    EXPECT_EQ(xa, previous + 1);  // each run starts one column beyond the last
    covered += int64_t{xb} - xa + 1;
    previous = xb;
  }
  EXPECT_EQ(covered, 3000000001LL);
}

}  // namespace
