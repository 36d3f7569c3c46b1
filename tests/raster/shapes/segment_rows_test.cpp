// Walking a segment's rows from any row gives the rows that the segment's own row lookup gives.
#include "raster/shapes/segment_rows.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Draws random segments and steps through each one's rows from a random start, asking the direct
// lookup for the same row each time; both must agree on whether the row has pixels and on its two
// ends.
TEST(SegmentRows, WalksFromAnyRowAsTheLookupAnswers) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> coord(-300, 300), skip(0, 2);
  for (int trial = 0; trial < 2000; ++trial) {
    const POINT p = {coord(rng), coord(rng)}, q = {coord(rng), coord(rng)};
    SegmentPixels seg;
    if (!SegPixelsInit(&seg, &p, &q, skip(rng), skip(rng))) continue;
    const int32_t bottom = std::min(p.y, q.y), top = std::max(p.y, q.y);
    // The remainder less 1 spans bottom - 1 to top + 1: rows 10 to 14 give 9 to 15, and 9 is then
    // raised to 10.
    const int32_t from = bottom + int32_t(rng() % uint32_t(top - bottom + 3)) - 1;
    SegRows rows;
    SegRowsBegin(&rows, &seg, std::max(from, bottom));
    for (int32_t y = std::max(from, bottom); y <= top + 1; ++y) {
      int32_t xa = 0, xb = 0, ya = 0, yb = 0;
      const bool walked = SegRowsNext(&rows, &xa, &xb);
      const bool looked = SegPixelsRow(&seg, y, &ya, &yb);
      ASSERT_EQ(walked, looked) << p.x << "," << p.y << " " << q.x << "," << q.y << " row " << y;
      if (looked) {
        ASSERT_EQ(xa, ya) << p.x << "," << p.y << " " << q.x << "," << q.y << " row " << y;
        ASSERT_EQ(xb, yb);
      }
    }
  }
}

}  // namespace
