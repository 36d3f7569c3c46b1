// An edge's walk gives, row by row from any row, the pixels the segment's own row lookup gives
// (the upper end's pixel left out unless the runs are level), held to the image's columns, with
// the crossing on every row below the upper end's.
#include "raster/shapes/edge_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "raster/painting/segment_pixels.h"

namespace {

constexpr int32_t kWidth = 200;

TEST(EdgeRows, WalkFromAnyRowAsTheSegmentsLookupAnswers) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> coord(-300, 300), far(-1000000000, 1000000000);
  for (int trial = 0; trial < 4000; ++trial) {
    POINT lower = {coord(rng), coord(rng)}, upper = {coord(rng), coord(rng)};
    // Upright, diagonal and level runs of every length, and ends far off.
    if (trial % 8 == 1) upper.x = lower.x;
    if (trial % 8 == 2) upper.x = lower.x + (upper.y - lower.y);
    if (trial % 8 == 3) upper.x = lower.x - 3 * (upper.y - lower.y);
    if (trial % 16 == 5) lower = {far(rng), far(rng)};
    if (lower.y > upper.y) std::swap(lower, upper);
    if (lower.y == upper.y) continue;
    const bool level = std::llabs(int64_t{upper.x} - lower.x) > int64_t{upper.y} - lower.y;
    SegmentPixels seg;
    ASSERT_TRUE(SegPixelsInit(&seg, &lower, &upper, 0, level ? 0 : 1));
    const int32_t last = level ? upper.y : upper.y - 1;
    // From the lower end, or from a row at most a few hundred rows below the last; a few
    // hundred rows.
    const int32_t from =
        trial % 3 == 0 ? lower.y : std::max(lower.y, last - int32_t(rng() % 400));
    const int32_t to = int32_t(std::min<int64_t>(last, int64_t{from} + 500));
    EdgeRows e;
    ASSERT_TRUE(EdgeRowsBegin(&e, lower, upper, trial % 2 ? 1 : -1, from, kWidth));
    ASSERT_EQ(e.last, last);
    for (int32_t y = from;; ++y) {
      int32_t xa, xb;
      ASSERT_TRUE(SegPixelsRow(&seg, y, &xa, &xb));
      const auto held = [](int32_t x) { return std::clamp(x, -1, kWidth); };
      int32_t walkedA, walkedB;
      EdgeRowsColumns(e, kWidth, &walkedA, &walkedB);
      ASSERT_EQ(walkedA, held(xa)) << lower.x << "," << lower.y << " " << upper.x << ","
                                   << upper.y << " row " << y;
      ASSERT_EQ(walkedB, held(xb)) << lower.x << "," << lower.y << " " << upper.x << ","
                                   << upper.y << " row " << y;
      ASSERT_EQ(e.winding, y < upper.y ? (trial % 2 ? 1 : -1) : 0);
      if (y == to) break;
      EdgeRowsNext(&e, y + 1);
    }
    EXPECT_FALSE(EdgeRowsBegin(&e, lower, upper, 1, last + 1, kWidth));
  }
}

TEST(EdgeRows, EveryShortEdgeFromEveryRow) {
  for (int32_t dy = 1; dy <= 24; ++dy) {
    for (int32_t dx = -60; dx <= 60; ++dx) {
      const POINT lower = {100, 7}, upper = {100 + dx, 7 + dy};
      const bool level = std::abs(dx) > dy;
      SegmentPixels seg;
      ASSERT_TRUE(SegPixelsInit(&seg, &lower, &upper, 0, level ? 0 : 1));
      const int32_t last = level ? upper.y : upper.y - 1;
      for (int32_t from = lower.y; from <= last; ++from) {
        EdgeRows e;
        ASSERT_TRUE(EdgeRowsBegin(&e, lower, upper, 1, from, kWidth));
        for (int32_t y = from;; ++y) {
          int32_t xa, xb, walkedA, walkedB;
          ASSERT_TRUE(SegPixelsRow(&seg, y, &xa, &xb));
          EdgeRowsColumns(e, kWidth, &walkedA, &walkedB);
          ASSERT_EQ(walkedA, xa) << dx << "," << dy << " from " << from << " row " << y;
          ASSERT_EQ(walkedB, xb) << dx << "," << dy << " from " << from << " row " << y;
          if (y == last) break;
          EdgeRowsNext(&e, y + 1);
        }
      }
    }
  }
}

}  // namespace
