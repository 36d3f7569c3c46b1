// Mask records combined through 1-bit images, records merged from parts of others, mask images
// made from regions, and the overlap test of two mask images.
#include "raster/composite/mask_merge.h"

#include <gtest/gtest.h>

#include "raster/composite/composite.h"
#include "raster/kernels/merge_codes.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/composite/comp_test_util.h"

namespace {

using MaskMergeTest = EngineTest;

// A record of 16 x 4 set where fn(x, y).
template <typename Fn>
RecordPtr RecordWhere(Fn fn) {
  ImagePtr bits = MakeImage(IMG_BITS1, 16, 4);
  FillImage(bits.get(), [&](int x, int y, uint8_t*) { SetBit(bits.get(), x, y, fn(x, y)); });
  RecordPtr record(MaskRecAlloc(16, 4));
  EXPECT_EQ(MaskRecFromBits(record.get(), bits.get(), nullptr), 1);
  return record;
}

TEST_F(MaskMergeTest, RecordsCombineByMergeMode) {
  auto left = [](int x, int) { return x < 8; };
  auto top = [](int, int y) { return y >= 2; };
  struct Case {
    uint32_t mode;
    bool (*want)(bool d, bool s);
  };
  const Case cases[] = {
      {MERGE_AND, [](bool d, bool s) { return d && s; }},
      {MERGE_XOR, [](bool d, bool s) { return d != s; }},
      {MERGE_ADD, [](bool d, bool s) { return d || s; }},          // through grey: min(d + s)
      {MERGE_SUBTRACT_RAW, [](bool d, bool s) { return d && !s; }},  // d - s, or 0
  };
  for (const Case& c : cases) {
    RecordPtr dst = RecordWhere(left);
    RecordPtr src = RecordWhere(top);
    ASSERT_EQ(MaskRecCombine(dst.get(), 0, 0, 16, 4, src.get(), 0, 0, c.mode), 1);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(CovIsSet(dst->runs, x, y), c.want(left(x, y), top(x, y)))
            << "mode " << c.mode << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(MaskMergeTest, ClipMergeStretchesOrCopiesParts) {
  RecordPtr src = RecordWhere([](int x, int) { return x % 4 < 2; });
  // Unstretched: the part from column 2 of the source lands at the rect's left edge.
  RecordPtr copy(MaskRecAlloc(6, 2));
  const RectL rect = {0, 1, 5, 0}, from = {2, 1, 30, 0};
  ASSERT_EQ(MaskRecClipMerge(copy.get(), &rect, src.get(), &from, 0), 1);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(CovIsSet(copy->runs, x, 0), (x + 2) % 4 < 2) << x;
  // Stretched: eight source columns onto sixteen.
  RecordPtr wide(MaskRecAlloc(16, 2));
  const RectL to = {0, 1, 15, 0}, eight = {0, 1, 7, 0};
  ASSERT_EQ(MaskRecClipMerge(wide.get(), &to, src.get(), &eight, 1), 1);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(CovIsSet(wide->runs, x, 1), (x / 2) % 4 < 2) << x;
}

TEST_F(MaskMergeTest, MaskImagesFromRegionsAndTheirOverlap) {
  ImagePtr grey = MakeImage(IMG_GRAY8, 4, 2);
  FillImage(grey.get(), [](int x, int y, uint8_t* p) { *p = uint8_t(40 * x + y); });
  const RectL rect = {10, 21, 17, 20}, src = {0, 1, 3, 0};
  ImagePtr mask(ImgMaskFromRegion(&rect, grey.get(), &src, 1));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->type, IMG_MASK8);
  EXPECT_EQ(mask->width, 8);
  EXPECT_EQ(*Px(mask.get(), 5, 1), 81);
  EXPECT_EQ(ImgMaskFromRegion(&rect, nullptr, &src, 1), nullptr);

  // Two masks that touch only where one of them is 0 do not overlap.
  ImagePtr a = MakeImage(IMG_MASK8, 6, 1), b = MakeImage(IMG_MASK8, 6, 1);
  FillImage(a.get(), [](int x, int, uint8_t* p) { *p = x < 3 ? 200 : 0; });
  FillImage(b.get(), [](int x, int, uint8_t* p) { *p = x >= 3 ? 1 : 0; });
  const RectL area = {0, 0, 5, 0};
  EXPECT_EQ(ImgRegionsOverlap(a.get(), &area, b.get(), &area, &area), 0);
  *Px(b.get(), 2, 0) = 9;
  EXPECT_EQ(ImgRegionsOverlap(a.get(), &area, b.get(), &area, &area), 1);
}

}  // namespace
