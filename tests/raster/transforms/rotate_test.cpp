// Rotation by any angle and straightening: sizes, backgrounds, fitting destinations, refused
// types, palettes that outlive their source, and failures that leave nothing behind.
#include "raster/transforms/rotate.h"

#include <gtest/gtest.h>

#include "raster/kernels/engine.h"
#include "raster/transforms/straighten.h"
#include "tests/foundation/memory/memory_ceiling.h"
#include "tests/raster/transforms/xform_test_util.h"

namespace {

using namespace xform_test;

using XformRotate = XformTest;

ImagePtr Gray(int32_t w, int32_t h, uint8_t value) {
  ImagePtr image(ImgCreate(IMG_GRAY8, w, h, 72, 72, IMG_STORE_STRIP, nullptr, nullptr));
  FillConstant(image.get(), value);
  return image;
}

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);

TEST_F(XformRotate, SizesAndBackgrounds) {
  ImagePtr src = Gray(10, 6, 200);
  ImagePtr turned(ImgRotate(ctx_.get(), src.get(), 90, 0));
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->width, 6);
  EXPECT_EQ(turned->height, 10);
  EXPECT_EQ(Snapshot(turned.get()), Bytes(60, 200));  // every pixel reached
  int64_t w, h;
  ImgRotatedSize(&w, &h, 10, 6, -270, 0);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 10);

  ImagePtr big = Gray(40, 30, 200);
  ImagePtr kept(ImgRotateFill(ctx_.get(), big.get(), 30, 1, &kWhite));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->width, 40);
  EXPECT_EQ(kept->height, 30);
  for (const POINT p : {POINT{0, 0}, POINT{39, 0}, POINT{0, 29}, POINT{39, 29}}) {
    EXPECT_EQ(*Px(kept.get(), p.x, p.y), 255) << p.x << "," << p.y;
  }
  EXPECT_EQ(*Px(kept.get(), 20, 15), 200);
  // Without a colour the background is level 0.
  ImagePtr zero(ImgRotate(ctx_.get(), big.get(), 30, 1));
  ASSERT_TRUE(zero);
  EXPECT_EQ(*Px(zero.get(), 0, 0), 0);
}

TEST_F(XformRotate, IntoChecksTheDestination) {
  ImagePtr src = Gray(10, 6, 200);
  ImagePtr fits = Gray(6, 10, 7), narrow = Gray(5, 10, 7), low = Gray(6, 9, 7);
  EXPECT_EQ(ImgRotateInto(ctx_.get(), narrow.get(), src.get(), 90, 0, &kWhite), 0);
  EXPECT_EQ(ImgRotateInto(ctx_.get(), low.get(), src.get(), 90, 0, &kWhite), 0);
  EXPECT_EQ(Snapshot(narrow.get()), Bytes(50, 7));
  EXPECT_EQ(Snapshot(low.get()), Bytes(54, 7));
  EXPECT_EQ(ImgRotateInto(ctx_.get(), fits.get(), src.get(), 90, 0, &kWhite), 1);
  EXPECT_EQ(Snapshot(fits.get()), Bytes(60, 200));

  // A header of type 9 is refused by every entry point.
  ImagePtr nine = Gray(10, 6, 1);
  nine->type = IMG_PAL4_STD;
  EXPECT_EQ(ImgRotate(ctx_.get(), nine.get(), 90, 0), nullptr);
  EXPECT_EQ(ImgRotateFill(ctx_.get(), nine.get(), 90, 0, &kWhite), nullptr);
  EXPECT_EQ(ImgRotateInto(ctx_.get(), fits.get(), nine.get(), 90, 0, nullptr), 0);
  nine->type = IMG_GRAY8;
}

// A result owns a copy of its source's palette, also where the source only carries one.
TEST_F(XformRotate, ResultsOwnTheirPalette) {
  std::mt19937 rng(8);
  for (const bool paletted : {false, true}) {
    PaletteRec* palette = RandomPalette(200, &rng, false);
    ImageHeader* src =
        paletted
            ? ImgCreatePaletted(palette, 12, 9, 8, 1, 72, 72, IMG_STORE_STRIP, nullptr, nullptr)
            : ImgCreate(IMG_GRAY8, 12, 9, 72, 72, IMG_STORE_STRIP, nullptr, nullptr);
    ASSERT_TRUE(src);
    if (!paletted) {
      src->palette = palette;
      src->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
    }
    FillRandom(src, &rng, 200);
    int red, green, blue, r2, g2, b2;
    PalGetEntry(palette, &red, &green, &blue, 150);
    ImagePtr turned(ImgRotate(ctx_.get(), src, 30, 0));
    ASSERT_TRUE(turned);
    ImgFree(src);
    PalFree(palette);
    ASSERT_TRUE(turned->palette);
    EXPECT_FALSE(turned->flags & IMG_FLAG_PALETTE_NOT_OWNED);
    ASSERT_EQ(PalGetEntry(turned->palette, &r2, &g2, &b2, 150), 1);
    EXPECT_EQ(r2, red);
    EXPECT_EQ(g2, green);
    EXPECT_EQ(b2, blue);
  }
}

// A dark picture turned by a small angle on white comes back upright from its corner.
TEST_F(XformRotate, StraighteningTurnsThePictureUpright) {
  ImagePtr picture = Gray(30, 20, 40);
  ImagePtr tilted(ImgRotateFill(ctx_.get(), picture.get(), 4, 0, &kWhite));
  ASSERT_TRUE(tilted);
  ImagePtr upright(ImgCropToContent(ctx_.get(), tilted.get(), &kWhite, &kWhite));
  ASSERT_TRUE(upright);
  EXPECT_NEAR(upright->width, 30, 2);
  EXPECT_NEAR(upright->height, 20, 2);
  EXPECT_EQ(*Px(upright.get(), 0, 0), 40);  // its bottom-left corner
  int content = 0;
  for (uint8_t b : Snapshot(upright.get())) content += b == 40;
  EXPECT_GT(content, upright->width * upright->height * 9 / 10);

  // Tilted the other way.
  ImagePtr other(ImgRotateFill(ctx_.get(), picture.get(), -4, 0, &kWhite));
  ImagePtr back(ImgCropToContent(ctx_.get(), other.get(), &kWhite, &kWhite));
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->width, 30, 2);
  EXPECT_EQ(*Px(back.get(), 0, 0), 40);

  // A paletted picture: the background colours are matched to the palette's nearest entries.
  PalettePtr palette(PalCreate(2, 2));
  PalSetEntry(palette.get(), 0, 250, 250, 250);
  PalSetEntry(palette.get(), 1, 10, 20, 30);
  ImagePtr indexed(ImgCreatePaletted(palette.get(), tilted->width, tilted->height, 8, 1, 72, 72,
                                     IMG_STORE_STRIP, nullptr, nullptr));
  ASSERT_TRUE(indexed);
  for (int32_t y = 0; y < tilted->height; ++y)
    for (int32_t x = 0; x < tilted->width; ++x)
      *Px(indexed.get(), x, y) = *Px(tilted.get(), x, y) == 40;
  ImagePtr straight(ImgCropToContent(ctx_.get(), indexed.get(), &kWhite, &kWhite));
  ASSERT_TRUE(straight);
  EXPECT_EQ(straight->type, IMG_PALETTED);
  EXPECT_NEAR(straight->width, 30, 2);
  EXPECT_EQ(*Px(straight.get(), 0, 0), 1);
  EXPECT_NE(straight->palette, palette.get());

  // All background, and a content whose corners P and Q share a row, give null.
  ImagePtr white = Gray(20, 20, 255);
  EXPECT_EQ(ImgCropToContent(ctx_.get(), white.get(), &kWhite, &kWhite), nullptr);
  for (int32_t x = 3; x < 15; ++x) *Px(white.get(), x, 7) = 0;
  EXPECT_EQ(ImgCropToContent(ctx_.get(), white.get(), &kWhite, &kWhite), nullptr);
  ImagePtr hsbLike = Gray(4, 4, 0);
  hsbLike->type = IMG_PAL4_STD;
  EXPECT_EQ(ImgCropToContent(ctx_.get(), hsbLike.get(), &kWhite, &kWhite), nullptr);
  hsbLike->type = IMG_GRAY8;
}

// A transform that fails, cancelled or out of memory, leaves no result (and nothing leaks).
TEST_F(XformRotate, FailuresGiveNull) {
  ImagePtr picture = Gray(30, 20, 40);
  ImagePtr tilted(ImgRotateFill(ctx_.get(), picture.get(), 4, 0, &kWhite));
  ASSERT_TRUE(tilted);
  ctx_->progress = [](uint32_t, uint32_t, void*) { return 0; };
  EXPECT_EQ(ImgRotate(ctx_.get(), picture.get(), 30, 0), nullptr);
  EXPECT_EQ(ImgCropToContent(ctx_.get(), tilted.get(), &kWhite, &kWhite), nullptr);
  ctx_->progress = nullptr;

  ImagePtr large = Gray(3000, 2000, 40);
  const Bytes before = Snapshot(large.get());
  ImageHeader* turned;
  {
    MemoryCeiling ceiling;
    turned = ImgRotate(ctx_.get(), large.get(), 30, 0);
  }
  EXPECT_EQ(turned, nullptr);
  ImgFree(turned);
  EXPECT_EQ(Snapshot(large.get()), before);
  // A turned size beyond 32 bits.
  ImagePtr huge(ImgWrapBuffer(IMG_GRAY8, 2000000000, 2000000000, 0, 0, nullptr));
  ASSERT_TRUE(huge);
  EXPECT_EQ(ImgRotate(ctx_.get(), huge.get(), 45, 0), nullptr);
}

}  // namespace
