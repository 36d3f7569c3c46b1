// Edge-keeping grow and shrink: soft hills keep their flanks, neighbouring hills keep apart, a
// shrink also leaves the border, and the bytes do not depend on the thread count.
#include "raster/masks/mask_hills.h"

#include <gtest/gtest.h>

#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;

class MaskHills : public TiledMaskTest {};

// A mask of `height` rows all equal to `row`, changed by the operation.
Levels8 Rows(const Levels8& row, int32_t height, bool grow, int32_t distance) {
  const int32_t w = int32_t(row.size());
  Levels8 levels;
  for (int32_t y = 0; y < height; ++y) levels.insert(levels.end(), row.begin(), row.end());
  ImagePtr mask = MaskOf(w, height, levels);
  const auto op = grow ? ImgMaskSpreadRows : ImgMaskShrinkRows;
  EXPECT_EQ(op(nullptr, mask.get(), distance), 1);
  return Levels(mask.get());
}

TEST_F(MaskHills, RowsOfHills) {
  struct Case {
    const char* what;
    Levels8 row;
    bool grow;
    int32_t distance;
    Levels8 expected;  // every row; for a shrink every row but `distance` at either end
  };
  const Case cases[] = {
      {"a soft hill's flanks move out and its peak widens",
       {0, 0, 0, 0, 100, 200, 100, 0, 0, 0, 0}, true, 2,
       {0, 0, 100, 200, 200, 200, 200, 200, 100, 0, 0}},
      {"the zero between two hills belongs to the left one",
       {0, 0, 0, 255, 0, 255, 0, 0, 0}, true, 2, {0, 255, 255, 255, 255, 255, 255, 255, 0}},
      {"a shrink keeps only the middle", {0, 0, 255, 255, 255, 255, 255, 0, 0}, false, 2,
       {0, 0, 0, 0, 255, 0, 0, 0, 0}},
      {"the freed pixels beside a shared valley take its level",
       {0, 255, 255, 255, 40, 40, 255, 255, 255, 0}, false, 1,
       {0, 0, 255, 40, 40, 40, 40, 255, 0, 0}},
      {"a line of zeros is left", {0, 0, 0, 0, 0}, true, 3, {0, 0, 0, 0, 0}},
  };
  const int32_t height = 9;
  for (const Case& c : cases) {
    const Levels8 got = Rows(c.row, height, c.grow, c.distance);
    const int32_t w = int32_t(c.row.size());
    for (int32_t y = 0; y < height; ++y) {
      const Levels8 row(got.begin() + y * w, got.begin() + (y + 1) * w);
      const bool cleared = !c.grow && (y < c.distance || y >= height - c.distance);
      EXPECT_EQ(row, cleared ? Levels8(size_t(w), 0) : c.expected) << c.what << ", row " << y;
    }
  }
}

TEST_F(MaskHills, ShrinkLeavesTheBorder) {
  const int32_t w = 12, h = 10;
  const Levels8 full(size_t(w) * h, 255);
  ImagePtr mask = MaskOf(w, h, full);
  ASSERT_EQ(ImgMaskShrinkRows(nullptr, mask.get(), 2), 1);
  const Levels8 got = Levels(mask.get());
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const bool inside = x >= 2 && x < w - 2 && y >= 2 && y < h - 2;
      ASSERT_EQ(got[size_t(y) * w + x], inside ? 255 : 0) << x << "," << y;
    }
  }
  // A mask one pixel high empties; distances of 0 or less change nothing.
  EXPECT_EQ(Rows(Levels8(7, 255), 1, false, 1), Levels8(7, 0));
  const Levels8 blobs = Blobs(30, 20, 4, 6, 4, 2);
  for (int32_t distance : {0, -3}) {
    for (const auto op : {ImgMaskSpreadRows, ImgMaskShrinkRows}) {
      mask = MaskOf(30, 20, blobs);
      EXPECT_EQ(op(nullptr, mask.get(), distance), 1);
      EXPECT_EQ(Levels(mask.get()), blobs);
    }
  }
  ImagePtr grey(ImgCreate(IMG_GRAY8, 4, 4, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  EXPECT_EQ(ImgMaskSpreadRows(nullptr, grey.get(), 2), 0);
}

TEST_F(MaskHills, ThreadCountsAndLongDistances) {
  const int32_t w = 560, h = 530;
  const Levels8 blobs = Blobs(w, h, 30, 50, 10, 6), noise = Noise(w, h, 7);
  for (const Levels8* levels : {&blobs, &noise}) {
    for (const auto op : {ImgMaskSpreadRows, ImgMaskShrinkRows}) {
      const Levels8 once =
          AtThreadCounts(w, h, *levels, [&](ImageHeader* m) { return op(nullptr, m, 9); });
      EXPECT_NE(once, *levels);
      // A distance past the mask's larger side acts as that side.
      const Levels8 far =
          AtThreadCounts(w, h, *levels, [&](ImageHeader* m) { return op(nullptr, m, INT32_MAX); });
      ImagePtr mask = MaskOf(w, h, *levels);
      ASSERT_EQ(op(nullptr, mask.get(), w), 1);
      EXPECT_TRUE(Levels(mask.get()) == far);
    }
  }
}

}  // namespace
