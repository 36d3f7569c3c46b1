// Mask records from levels, the pixel test, rect merges (an image into itself included) and bits
// written into a record's rect.
#include "raster/masks/mask_utils.h"

#include <gtest/gtest.h>

#include "raster/image_duplicate.h"
#include "raster/kernels/engine.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_bounds.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;

class MaskUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ImgEngineStart(), 1);
    ASSERT_TRUE(cache_.Start("mask-utils"));
  }
  void TearDown() override {
    cache_.Stop();
    ImgEngineStop();
  }
  ScratchTileCache cache_;
};

TEST_F(MaskUtilsTest, PixelTestLevels) {
  ImagePtr mask = Mask(4, 1, IMG_STORE_STRIP);
  SetLevels(mask.get(), [](int32_t x, int32_t) {
    return x == 0 ? 0 : x == 1 ? 1 : x == 2 ? 128 : 255;
  });
  struct Case {
    int level;
    int expected[4];
  };
  const Case cases[] = {
      {0, {0, 1, 1, 1}},    // any non-zero pixel
      {127, {0, 0, 1, 1}},  // above the level
      {128, {0, 0, 0, 1}},  // not at it
      {255, {0, 0, 0, 0}},  // always 0
      {256, {0, 0, 0, 0}},  // nothing passes, never the low byte's 0
      {511, {0, 0, 0, 0}},  // nor above
  };
  for (const Case& c : cases) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(ImgMaskTest(mask.get(), x, 0, c.level), c.expected[x]) << c.level << " at " << x;
    }
  }
  EXPECT_EQ(ImgMaskTest(mask.get(), -1, 0, 0), 0);
  EXPECT_EQ(ImgMaskTest(mask.get(), 4, 0, 0), 0);
  EXPECT_EQ(ImgMaskTest(mask.get(), 1, 1, 0), 0);
}

TEST_F(MaskUtilsTest, RecordFromLevels) {
  ImagePtr mask = Mask(20, 10, IMG_STORE_STRIP);
  SetLevels(mask.get(), [](int32_t x, int32_t y) { return x >= 5 && y >= 2 ? 200 : 100; });
  RecordPtr whole(MaskRecFromGray(mask.get(), nullptr, 150));
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->width, 20);
  EXPECT_EQ(whole->height, 10);
  RectL r;
  ASSERT_EQ(MaskRecBounds(&r, whole.get()), 1);
  EXPECT_EQ(r.x0, 5);
  EXPECT_EQ(r.bottom, 2);

  // A rect is cut to the image and the record takes its size, its row 0 the rect's bottom.
  const RectL part = {3, 40, 30, 1};
  RecordPtr cut(MaskRecFromGray(mask.get(), &part, 150));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->width, 17);
  EXPECT_EQ(cut->height, 9);
  EXPECT_FALSE(CovIsSet(cut->runs, 1, 0));
  EXPECT_FALSE(CovIsSet(cut->runs, 2, 0));
  EXPECT_TRUE(CovIsSet(cut->runs, 2, 1));

  const RectL outside = {30, 5, 40, 0};
  EXPECT_EQ(MaskRecFromGray(mask.get(), &outside, 1), nullptr);
  ImagePtr grey(ImgCreate(IMG_GRAY8, 4, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  EXPECT_EQ(MaskRecFromGray(grey.get(), nullptr, 1), nullptr) << "type 99 only";
}

TEST_F(MaskUtilsTest, MergeMultipliesInsideBothImages) {
  ImagePtr dst = Mask(8, 8, IMG_STORE_STRIP), src = Mask(4, 4, IMG_STORE_STRIP);
  SetLevels(dst.get(), [](int32_t, int32_t) { return 200; });
  SetLevels(src.get(), [](int32_t, int32_t) { return 51; });
  ASSERT_EQ(ImgAllocCoverage(dst.get()), 1);
  ASSERT_EQ(ImgUpdateCoverageRect(dst.get(), nullptr), 1);

  // Outside either image: 0, and the runs are left alone.
  CoverageRuns* runs = dst->coverage;
  const int32_t before = runs->row[0].count;
  EXPECT_EQ(ImgMergeRect(nullptr, dst.get(), 8, 0, src.get(), 0, 0, 4, 4, 0), 0);
  EXPECT_EQ(ImgMergeRect(nullptr, dst.get(), 0, 0, src.get(), 4, 0, 4, 4, 0), 0);
  EXPECT_EQ(ImgMergeRect(nullptr, dst.get(), -4, -4, src.get(), 0, 0, 4, 4, 0), 0);
  EXPECT_EQ(ImgMergeRect(nullptr, nullptr, 0, 0, src.get(), 0, 0, 4, 4, 0), 0);
  EXPECT_EQ(dst->coverage, runs);
  EXPECT_EQ(runs->row[0].count, before);
  EXPECT_EQ(Levels(dst.get())[0], 200);

  // Partly outside: the overlap (2 x 2 at the top right) is merged, by the levels' product and
  // by the product with the source's inverse.
  EXPECT_EQ(ImgMergeRect(nullptr, dst.get(), 6, 6, src.get(), 0, 0, 4, 4, 0), 1);
  EXPECT_EQ(ImgMergeRect(nullptr, dst.get(), 0, 6, src.get(), 0, 0, 2, 4, 1), 1);
  const std::vector<uint8_t> levels = Levels(dst.get());
  EXPECT_EQ(levels[7 * 8 + 7], 40);  // 200 x 51 / 255
  EXPECT_EQ(levels[6 * 8 + 6], 40);
  EXPECT_EQ(levels[5 * 8 + 7], 200);
  EXPECT_EQ(levels[7 * 8 + 0], 160);  // 200 x 204 / 255
  EXPECT_EQ(levels[7 * 8 + 2], 200);
  EXPECT_EQ(dst->coverage->row[7].count, 3) << "the runs follow the partial levels";

  // The context's opacity weighs the merge.
  ImagePtr soft = Mask(1, 1, IMG_STORE_STRIP);
  SetLevels(soft.get(), [](int32_t, int32_t) { return 255; });
  CtxPtr ctx(CtxCreate());
  CtxSetOpacity(ctx.get(), 128);
  EXPECT_EQ(ImgMergeRect(ctx.get(), soft.get(), 0, 0, src.get(), 0, 0, 1, 1, 1), 1);
  EXPECT_NEAR(Levels(soft.get())[0], 229, 1);  // half way from 255 to 255 x 204 / 255
}

// An image merged or composited into itself at a shift, across tile edges, gives what the same
// merge from an untouched copy gives.
TEST_F(MaskUtilsTest, MergeIntoItselfEqualsMergeFromCopy) {
  const POINT shifts[] = {{1, 1}, {-3, 0}, {0, 70}};
  for (const POINT& shift : shifts) {
    for (int composite = 0; composite < 2; ++composite) {
      ImagePtr self = Mask(520, 300), other = Mask(520, 300);
      ASSERT_EQ(self->storage, IMG_STORE_TILES);
      auto pattern = [](int32_t x, int32_t y) { return (x * 7 + y * 13) % 251 + 3; };
      SetLevels(self.get(), pattern);
      SetLevels(other.get(), pattern);
      ImagePtr copy(ImgDuplicate(other.get()));
      ASSERT_NE(copy, nullptr);
      const int32_t w = 520 - 20, h = 300 - 80;
      const int32_t sx = 10, sy = 5, dx = sx + shift.x, dy = sy + shift.y;
      if (composite) {
        EXPECT_EQ(ImgComposite(nullptr, self.get(), dx, dy, w, h, nullptr, self.get(), sx, sy, w, h,
                               nullptr, MERGE_ADD),
                  1);
        EXPECT_EQ(ImgComposite(nullptr, other.get(), dx, dy, w, h, nullptr, copy.get(), sx, sy, w,
                               h, nullptr, MERGE_ADD),
                  1);
      } else {
        EXPECT_EQ(ImgMergeRect(nullptr, self.get(), dx, dy, self.get(), sx, sy, w, h, 1), 1);
        EXPECT_EQ(ImgMergeRect(nullptr, other.get(), dx, dy, copy.get(), sx, sy, w, h, 1), 1);
      }
      EXPECT_EQ(Levels(self.get()), Levels(other.get()))
          << "shift (" << shift.x << ", " << shift.y << ")"
          << (composite ? " composite" : " merge");
    }
  }
}

TEST_F(MaskUtilsTest, BitsIntoRecordRect) {
  // A 16 x 4 image with one set column, at x 9.
  ImagePtr bits(ImgCreate(IMG_BITS1, 16, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  const uint8_t rows[16] = {0, 0x40, 0, 0, 0, 0x40, 0, 0, 0, 0x40, 0, 0, 0, 0x40, 0, 0};
  ASSERT_EQ(ImgWriteRect(bits.get(), 0, 0, 16, 4, 4, rows, COMP_PLAIN), 1);
  RecordPtr record(MaskRecCreate(10, 10));  // entirely set
  const RectL at = {2, 5, 5, 2};            // 4 x 4 at (2, 2)
  EXPECT_EQ(MaskRecToImageRect(record.get(), &at, bits.get(), 7, 0), 1);
  // Record columns 2..5 take image columns 7..10: only column 4 (image 9) is set there.
  for (int32_t x = 0; x < 10; ++x) {
    const bool inside = x >= 2 && x <= 5;
    EXPECT_EQ(CovIsSet(record->runs, x, 3), !inside || x == 4) << x;
  }
  EXPECT_TRUE(CovIsSet(record->runs, 3, 1)) << "rows outside the rect keep their runs";
  EXPECT_EQ(MaskRecToImageRect(nullptr, &at, bits.get(), 0, 0), 0);
}

}  // namespace
