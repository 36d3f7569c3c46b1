// The bucket fill: nothing for FILL_NONE or an empty region, the grown region painted within the
// image's transparency record, which is the same record afterwards.
#include "raster/fills/bucket_fill.h"

#include <gtest/gtest.h>

#include "raster/cache/image_fill.h"
#include "raster/fill.h"
#include "raster/kernels/engine.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/masks/grow_test_util.h"

namespace {

using namespace grow_test;

class BucketFillTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ImgEngineStart(), 1); }
  void TearDown() override { ImgEngineStop(); }
};

// A context whose fill paints grey 200 with zero tolerance.
CtxPtr FillContext(uint32_t kind = FILL_UNIFORM) {
  CtxPtr ctx(CtxCreate());
  const ColorRec stop = ClrPlain(CLR_RGB, 200, 200, 200, 0);
  const ColorRec zero = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  ImgFillFree(CtxSetFill(ctx.get(), ImgFillCreate(kind, 1, 1, &stop, nullptr, &zero, &zero, 0, 0, 0,
                                                  0, nullptr, nullptr, 0)));
  return ctx;
}

// A 20 x 20 grey image of 50 with a record selecting the square 5..14.
ImagePtr SelectedSquare() {
  ImagePtr image = ImageOf(IMG_GRAY8, 20, 20, std::vector<uint8_t>(400, 50));
  ImagePtr bits = ImageOf(IMG_BITS1, 20, 20, {});
  for (int32_t y = 5; y < 15; ++y) {
    for (int32_t x = 5; x < 15; ++x) SetBit(bits.get(), x, y, true);
  }
  ImgSetTransparency(image.get(), MaskRecFromBitImage(bits.get()));
  return image;
}

TEST_F(BucketFillTest, NothingToFill) {
  ImagePtr image = ImageOf(IMG_GRAY8, 8, 8, std::vector<uint8_t>(64, 50));
  const POINT inside = {3, 3}, outside = {-4, 3};
  CtxPtr none = FillContext(FILL_NONE);
  EXPECT_EQ(ImgBucketFill(none.get(), image.get(), &inside), 1);
  CtxPtr ctx = FillContext();
  EXPECT_EQ(ImgBucketFill(ctx.get(), image.get(), &outside), 1);  // an empty region
  EXPECT_EQ(Pixels(image.get()), std::vector<uint8_t>(64, 50));
  EXPECT_EQ(ImgBucketFill(nullptr, image.get(), &inside), 0);
  EXPECT_EQ(ImgBucketFill(ctx.get(), nullptr, &inside), 0);
}

TEST_F(BucketFillTest, FillsTheConnectedSimilarArea) {
  // Two areas of 50 parted by a column of 90: only the seed's side is painted.
  std::vector<uint8_t> rows(100, 50);
  for (int32_t y = 0; y < 10; ++y) rows[size_t(y) * 10 + 4] = 90;
  ImagePtr image = ImageOf(IMG_GRAY8, 10, 10, rows);
  CtxPtr ctx = FillContext();
  const POINT seed = {7, 2};
  ASSERT_EQ(ImgBucketFill(ctx.get(), image.get(), &seed), 1);
  const auto got = Pixels(image.get());
  for (int32_t i = 0; i < 100; ++i)
    EXPECT_EQ(got[size_t(i)], i % 10 < 4 ? 50 : i % 10 == 4 ? 90 : 200) << i;
}

TEST_F(BucketFillTest, StaysInsideTheSelection) {
  CtxPtr ctx = FillContext();
  struct Case {
    POINT seed;
    bool paints;
  };
  for (const Case& c : {Case{{9, 9}, true}, Case{{2, 2}, false}, Case{{14, 5}, true}}) {
    ImagePtr image = SelectedSquare();
    MaskRec* record = image->transparency;
    const RectL rect = image->transparencyRect;
    ASSERT_EQ(ImgBucketFill(ctx.get(), image.get(), &c.seed), 1);
    EXPECT_EQ(image->transparency, record);
    EXPECT_TRUE(RectEqual(&image->transparencyRect, &rect));
    const auto got = Pixels(image.get());
    for (int32_t y = 0; y < 20; ++y) {
      for (int32_t x = 0; x < 20; ++x) {
        const bool selected = x >= 5 && x < 15 && y >= 5 && y < 15;
        ASSERT_EQ(got[size_t(y) * 20 + x], c.paints && selected ? 200 : 50)
            << c.seed.x << "," << c.seed.y << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
