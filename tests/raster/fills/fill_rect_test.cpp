// Fills by kind: the kinds that fill nothing, uniform fills, tiled images and textures, the
// general graded form, and fills through 1-bit images and masks.
#include "raster/fills/fill_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/fill.h"
#include "raster/kernels/merge_codes.h"
#include "raster/kernels/merge_tables.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/fills/fills_fixture.h"

namespace fills_test {
namespace {

// Fills small images through ImgFillRectKind, which paints by the kind of the context's fill, and
// through the graded, bit-image and mask forms. Expected levels come from running the merge kernel
// on one pixel or from arithmetic on the coordinates. Fill and opacity stay in the context between
// calls, so a change made halfway through a test holds for the rest of it.
class FillRect : public PaintTest {
 protected:
  // The fill of the tile image, installed in the context.
  FillRec* SetImageFill(ImageHeader* tile) {
    FillRec* fill = SetFill(ctx_, FILL_IMAGE, 1, {});
    // The record only borrows the tile. The test's ImagePtr owns it and has to outlive every fill
    // that draws from it.
    fill->image = tile;
    return fill;
  }
};

// Level of the merge kernel of the code at the opacity for `value` over `old`.
uint8_t MergedLevel(int32_t code, uint8_t opacity, uint8_t old, uint8_t value) {
  // Full opacity takes the kernel without coverage, anything lower the one with a constant
  // coverage.
  const MergeKernel kernel =
      ImgKernelTable(IMG_GRAY8, 8, code)[opacity == 255 ? COV_NONE : COV_CONST];
  const MergeArgs args = {};
  const KernelCoverage coverage = {nullptr, nullptr, opacity};
  // The kernel writes its result over `old`, which is a by-value copy, so the caller's pixel isn't
  // touched.
  kernel(&args, 1, &old, &value, &coverage);
  return old;
}

TEST_F(FillRect, KindsWithoutAFillFail) {
  ImagePtr image = Strip(IMG_GRAY8, 8, 8);
  // FILL_NONE fails here, whereas ImgFillBox draws an outline for it.
  for (uint32_t kind : {uint32_t{FILL_NONE}, 0u, 12u}) {
    SetFill(ctx_, kind, 10, {Gray(50)});
    EXPECT_EQ(ImgFillRectKind(ctx_, image.get(), 0, 0, 8, 8), 0) << kind;
  }
  EXPECT_EQ(Bytes(image.get()), std::vector<uint8_t>(64, 0));
  SetFill(ctx_, FILL_UNIFORM, 1, {});
  EXPECT_EQ(ImgFillUniformRect(ctx_, image.get(), 0, 0, 8, 8), 0);  // no stop to paint
  EXPECT_EQ(ImgFillRectKind(nullptr, image.get(), 0, 0, 8, 8), 0);
}

TEST_F(FillRect, UniformFillsPaintTheFirstStopUnderTheMergeCode) {
  ImagePtr image = Strip(IMG_GRAY8, 10, 6);
  FillBytes(image.get(), 100);
  // The second stop is there to be ignored: a uniform fill paints stop 0.
  SetFill(ctx_, FILL_UNIFORM, 1, {Gray(200), Gray(7)});
  CtxSetOpacity(ctx_, 128);
  ASSERT_EQ(ImgFillRectKind(ctx_, image.get(), 2, 1, 5, 3), 1);
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x <= 6 && y >= 1 && y <= 3;
      ASSERT_EQ(*Px(image.get(), x, y), inside ? MergedLevel(0, 128, 100, 200) : 100);
    }
  }
}

TEST_F(FillRect, TiledImagesRepeatFromTheRectsCornerAndCutTheLastColumnAndRow) {
  ImagePtr tile = Strip(IMG_GRAY8, 40, 40);
  for (int32_t y = 0; y < 40; ++y) {
    // Levels run from 1 to 1 + 39 + 78 = 118, so they fit a byte and never equal the untouched 0.
    for (int32_t x = 0; x < 40; ++x) *Px(tile.get(), x, y) = uint8_t(1 + x + 2 * y);
  }
  SetImageFill(tile.get());
  // The target's 32 x 16 tiles don't line up with the 40-pixel pattern, so copies have to cross
  // tile borders.
  auto target = Grid(IMG_GRAY8, 120, 40, 32, 16);
  ImageHeader* image = target->image();
  ASSERT_EQ(ImgFillRectKind(ctx_, image, 5, 3, 100, 30), 1);
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 120; ++x) {
      // At x = 45, y = 3 this gives tx = 40 and ty = 0: the second copy starts there, again with
      // level 1. The rows need no remainder because 30 is less than the tile's 40.
      const int32_t tx = x - 5, ty = y - 3;
      const bool inside = tx >= 0 && tx < 100 && ty >= 0 && ty < 30;
      // Columns of 40, 40 and 20 pixels, one row of 30.
      ASSERT_EQ(*Px(image, x, y), inside ? 1 + tx % 40 + 2 * ty : 0) << x << "," << y;
    }
  }

  // A tile of another type is converted first and keeps its transparency record.
  ImagePtr colour = Strip(IMG_RGB24, 3, 2);
  FillBytes(colour.get(), 90);
  ImagePtr bits = Strip(IMG_BITS1, 3, 2);
  SetBit(bits.get(), 1, 0, true);
  SetBit(bits.get(), 2, 1, true);
  RecordPtr record(MaskRecFromBitImage(bits.get()));
  ImgSetTransparency(colour.get(), record.get());
  SetImageFill(colour.get());
  FillBytes(image, 7);
  // Seven columns take copies of 3, 3 and 1. Pixels that the record leaves out must keep the
  // background 7.
  ASSERT_EQ(ImgFillRectKind(ctx_, image, 0, 0, 7, 4), 1);
  // The record has an owner of its own in `record`, so it is taken off the tile before either of
  // them is destroyed.
  ImgSetTransparency(colour.get(), nullptr);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 7; ++x) {
      ASSERT_EQ(*Px(image, x, y), Bit(bits.get(), x % 3, y % 2) ? 90 : 7) << x << "," << y;
    }
  }
  // An image fill without an image fails.
  SetImageFill(nullptr);
  EXPECT_EQ(ImgFillRectKind(ctx_, image, 0, 0, 7, 4), 0);
}

TEST_F(FillRect, TilingStopsAtTheFirstFailingTile) {
  ImagePtr tile = Strip(IMG_GRAY8, 4, 4);
  FillBytes(tile.get(), 60);
  SetImageFill(tile.get());
  ImagePtr image = Strip(IMG_GRAY8, 40, 4);
  // A lambda used as a plain function pointer can't capture, but it can reach a static. The
  // separate reset lets a repeated run start from 0.
  static int calls;
  calls = 0;
  // The first report cancels, the others go on.
  ctx_->progress = [](uint32_t, uint32_t, void*) { return ++calls == 1 ? 0 : 1; };
  EXPECT_EQ(ImgFillRectKind(ctx_, image.get(), 0, 0, 40, 4), 0);
  // Later reports would let the work go on, so an empty last column shows that the loop gave up at
  // the first failure and didn't merely skip one of the ten tiles.
  EXPECT_EQ(*Px(image.get(), 39, 0), 0);
}

// Reached by the procedure through the fill's textureData. `intoTarget` is set by the test to
// steer the procedure; the other fields record what it was called with.
struct TextureCall {
  int calls = 0;
  int32_t width = 0, height = 0;
  ImageHeader* target = nullptr;
  bool intoTarget = false;
};

ImageHeader* MakeTexture(intptr_t data, DrawContext*, ImageHeader* target, int32_t width,
                         int32_t height) {
  auto* call = reinterpret_cast<TextureCall*>(data);
  ++call->calls;
  call->width = width;
  call->height = height;
  call->target = target;
  // Returning the target says that the drawing is already done. The caller must not free it, since
  // it is the image being filled.
  if (call->intoTarget) return target;
  ImageHeader* texture = ImgCreate(IMG_GRAY8, 2, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 2; ++x) *Px(texture, x, y) = uint8_t(10 + x + 2 * y);
  }
  return texture;
}

TEST_F(FillRect, TexturesAreMadeForTheRectAndTiled) {
  ImagePtr image = Strip(IMG_GRAY8, 9, 5);
  FillRec* fill = SetFill(ctx_, FILL_TEXTURE, 1, {});
  EXPECT_EQ(ImgFillRectKind(ctx_, image.get(), 0, 0, 9, 5), 0);  // no procedure
  TextureCall call;
  fill->textureProc = MakeTexture;
  fill->textureData = reinterpret_cast<intptr_t>(&call);
  ASSERT_EQ(ImgFillRectKind(ctx_, image.get(), 1, 1, 5, 3), 1);
  // One call serves the whole rect, although the 2 x 2 result is then repeated to cover 5 x 3
  // pixels.
  EXPECT_EQ(call.calls, 1);
  EXPECT_EQ(call.width, 5);
  EXPECT_EQ(call.height, 3);
  EXPECT_EQ(call.target, image.get());
  EXPECT_EQ(fill->kind, FILL_TEXTURE);
  // The texture made for this call isn't left behind in the fill, which stays a texture fill
  // without an image.
  EXPECT_EQ(fill->image, nullptr);
  EXPECT_EQ(*Px(image.get(), 1, 1), 10);
  // Pixel 4,2 lies 3,1 from the rect's corner. 3 % 2 = 1, so the level is 10 + 1 + 2 * 1 = 13.
  EXPECT_EQ(*Px(image.get(), 4, 2), 13);
  EXPECT_EQ(*Px(image.get(), 0, 0), 0);

  // A procedure that drew into the target: nothing is composited.
  FillBytes(image.get(), 3);
  call.intoTarget = true;
  EXPECT_EQ(ImgFillRectKind(ctx_, image.get(), 0, 0, 9, 5), 1);
  EXPECT_EQ(Bytes(image.get()), std::vector<uint8_t>(45, 3));
}

TEST_F(FillRect, TheGradedFormTakesBothRadiiOrNone) {
  ImagePtr image = Strip(IMG_GRAY8, 30, 30);
  SetBlackToWhite(ctx_, FILL_RADIAL, 64);
  const double r1 = 8.0, r2 = 4.0, turn = 90.0;
  EXPECT_EQ(ImgFillGradedRect(ctx_, image.get(), nullptr, nullptr, nullptr, &r1, nullptr,
                              nullptr),
            0);
  EXPECT_EQ(ImgFillGradedRect(ctx_, image.get(), nullptr, nullptr, nullptr, nullptr, &r2,
                              nullptr),
            0);
  EXPECT_EQ(Bytes(image.get()), std::vector<uint8_t>(900, 0));
  const POINT centre = {10, 12};
  ASSERT_EQ(ImgFillGradedRect(ctx_, image.get(), nullptr, nullptr, &centre, &r1, &r2, &turn), 1);
  // Turned a quarter: radius 8 upright, 4 across.
  EXPECT_EQ(*Px(image.get(), 10, 12), 255);
  // Column 15 is 5 from the centre and outside the radius of 4. Row 17 is also 5 away but inside
  // the 8, and row 21, at 9, is outside again.
  EXPECT_EQ(*Px(image.get(), 15, 12), 0);
  EXPECT_GT(*Px(image.get(), 10, 17), 0);
  EXPECT_EQ(*Px(image.get(), 10, 21), 0);

  // Uniform fills fill the paint rect.
  SetFill(ctx_, FILL_UNIFORM, 1, {Gray(44)});
  // Inclusive: columns 2..3 and rows 4..5.
  const RectL paint = {2, 5, 3, 4};
  ASSERT_EQ(ImgFillGradedRect(ctx_, image.get(), nullptr, &paint, nullptr, nullptr, nullptr,
                              nullptr),
            1);
  EXPECT_EQ(*Px(image.get(), 3, 5), 44);
  EXPECT_EQ(*Px(image.get(), 4, 5), 0);
}

TEST_F(FillRect, ThroughBitsAndMasksTheMergeAppliesOnce) {
  ImagePtr image = Strip(IMG_GRAY8, 12, 8);
  FillBytes(image.get(), 100);
  ImagePtr bits = Strip(IMG_BITS1, 6, 4);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) SetBit(bits.get(), x, y, (x + y) % 3 == 0);
  }
  SetFill(ctx_, FILL_UNIFORM, 1, {Gray(200)});
  CtxSetOpacity(ctx_, 128);
  const RectL size = {0, 3, 5, 0};
  const POINT at = {-2, 5};  // partly off the image
  ASSERT_EQ(ImgFillThroughImage(ctx_, image.get(), bits.get(), &at, &size), 1);
  EXPECT_EQ(CtxGetOpacity(ctx_), 128);
  // Applying the opacity a second time, say to an intermediate result, would give another level
  // than this single merge.
  const uint8_t once = MergedLevel(0, 128, 100, 200);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      // Image column 0 shows bit column 2, as the first two fall off the left edge. `bx` is
      // therefore at least 2 and needs only the upper check. Bit row 3 would land on row 8, above
      // the image.
      const int32_t bx = x + 2, by = y - 5;
      const bool set = bx < 6 && by >= 0 && by < 4 && Bit(bits.get(), bx, by);
      ASSERT_EQ(*Px(image.get(), x, y), set ? once : 100) << x << "," << y;
    }
  }

  // Through a mask image: its levels weigh the fill.
  FillBytes(image.get(), 100);
  // Full opacity again, so that the mask's levels alone weigh the fill.
  CtxSetOpacity(ctx_, 255);
  ImagePtr mask = Strip(IMG_MASK8, 4, 1);
  const uint8_t levels[4] = {0, 255, 128, 255};
  for (int32_t x = 0; x < 4; ++x) *Px(mask.get(), x, 0) = levels[x];
  const RectL maskSize = {0, 0, 3, 0};
  const POINT origin = {1, 1};
  ASSERT_EQ(ImgFillThroughMasks(ctx_, image.get(), nullptr, mask.get(), &origin, &maskSize), 1);
  EXPECT_EQ(*Px(image.get(), 1, 1), 100);
  EXPECT_EQ(*Px(image.get(), 2, 1), 200);
  EXPECT_GT(*Px(image.get(), 3, 1), 100);
  EXPECT_LT(*Px(image.get(), 3, 1), 200);
  // The mask's four pixels cover columns 1..4, so column 5 is the first one past it.
  EXPECT_EQ(*Px(image.get(), 5, 1), 100);
  // With neither mask given the call fails and doesn't fall back to a plain fill.
  EXPECT_EQ(ImgFillThroughMasks(ctx_, image.get(), nullptr, nullptr, &origin, &maskSize), 0);
}

}  // namespace
}  // namespace fills_test
