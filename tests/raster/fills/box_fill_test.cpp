// Box fills: outlines, uniform boxes, graded and texture rects, and the kinds that fill nothing.
#include "raster/fills/box_fill.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/palettes/palette.h"
#include "tests/raster/fills/fills_fixture.h"

namespace fills_test {
namespace {

// Paints boxes and rects on small images and compares single pixels or all bytes afterwards.
// ImgFillBox takes a corner with a width and a height and chooses its way of painting by the kind
// of the context's fill. ImgOutlineRect and ImgFillRectGraded take inclusive rects, written left,
// top, right, bottom with rows counted upwards, so top is the larger y. Colour, opacity and merge
// mode come from the context and must be set before the call.
class BoxFill : public PaintTest {};

TEST_F(BoxFill, KindOneOutlinesTheBoxInTheForeColour) {
  ImagePtr image = Strip(IMG_GRAY8, 12, 10);
  FillBytes(image.get(), 30);
  SetFill(ctx_, FILL_NONE, 1, {Gray(99)});
  const ColorRec fore = Gray(220);
  CtxSetForeColor(nullptr, ctx_, &fore);
  const POINT at = {2, 1};
  // A 7 x 5 box at 2,1 ends at column 2 + 7 - 1 = 8 and row 1 + 5 - 1 = 5. The fill's own grey 99
  // must not show up anywhere.
  ASSERT_EQ(ImgFillBox(ctx_, image.get(), &at, 7, 5), 1);
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      const bool inBox = x >= 2 && x <= 8 && y >= 1 && y <= 5;
      const bool edge = inBox && (x == 2 || x == 8 || y == 1 || y == 5);
      ASSERT_EQ(*Px(image.get(), x, y), edge ? 220 : 30) << x << "," << y;
    }
  }
}

TEST_F(BoxFill, OutlinesPaintEachPixelOnce) {
  ImagePtr image = Strip(IMG_GRAY8, 6, 6);
  const ColorRec fore = Gray(200);
  CtxSetForeColor(nullptr, ctx_, &fore);
  // Half opacity makes repeated painting visible: a pixel blended twice over 0 ends up lighter
  // than one blended once.
  CtxSetOpacity(ctx_, 128);
  // A square, a single row, a single column and a single pixel. In the last three, opposite edges
  // fall on the same pixels, and in the square the corners belong to two edges.
  const RectL cases[] = {{1, 4, 4, 1}, {1, 1, 4, 1}, {2, 4, 2, 0}, {3, 3, 3, 3}};
  for (const RectL& rect : cases) {
    FillBytes(image.get(), 0);
    ASSERT_EQ(ImgOutlineRect(ctx_, image.get(), &rect), 1);
    std::vector<uint8_t> levels;
    for (uint8_t v : Bytes(image.get())) {
      if (v) levels.push_back(v);
    }
    ASSERT_FALSE(levels.empty());
    for (uint8_t v : levels) EXPECT_EQ(v, levels[0]) << rect.x0 << "," << rect.bottom;
  }
}

TEST_F(BoxFill, OutlinesLeaveAFourBitImageAlone) {
  // The painter has no kernels for 4-bit images: rows and columns alike paint nothing quietly.
  PalettePtr palette(PalCreate(PAL_STD16, 16));
  ImagePtr image(ImgCreatePaletted(palette.get(), 8, 8, 4, 1, 0, 0, IMG_STORE_STRIP, nullptr,
                                   nullptr));
  const RectL rect = {1, 6, 5, 1};
  EXPECT_EQ(ImgOutlineRect(ctx_, image.get(), &rect), 1);
  EXPECT_EQ(Bytes(image.get()), std::vector<uint8_t>(Bytes(image.get()).size(), 0));
}

TEST_F(BoxFill, KindsPaintByTheirOwnRules) {
  ImagePtr image = Strip(IMG_GRAY8, 10, 4);
  const POINT at = {1, 0};
  SetFill(ctx_, FILL_UNIFORM, 1, {Gray(77)});
  ASSERT_EQ(ImgFillBox(ctx_, image.get(), &at, 3, 2), 1);
  EXPECT_EQ(*Px(image.get(), 1, 0), 77);
  EXPECT_EQ(*Px(image.get(), 3, 1), 77);
  EXPECT_EQ(*Px(image.get(), 4, 1), 0);

  // A graded box: the box is the gradient's extent.
  SetBlackToWhite(ctx_, FILL_LINEAR, 4, 100, 0);
  // Four steps over the four columns 1..4 put pure black on the first and pure white on the last.
  ASSERT_EQ(ImgFillBox(ctx_, image.get(), &at, 4, 1), 1);
  EXPECT_EQ(*Px(image.get(), 1, 0), 0);
  EXPECT_EQ(*Px(image.get(), 4, 0), 255);

  // Kinds outside 1..9 paint nothing and fail; empty boxes do nothing.
  const std::vector<uint8_t> before = Bytes(image.get());
  for (uint32_t kind : {0u, 10u, 1000u}) {
    CtxGetFill(ctx_)->kind = kind;
    EXPECT_EQ(ImgFillBox(ctx_, image.get(), &at, 3, 3), 0) << kind;
  }
  // A working kind is put back so that the next results depend on the arguments alone: a width of
  // 0 succeeds, a missing corner fails.
  CtxGetFill(ctx_)->kind = FILL_UNIFORM;
  EXPECT_EQ(ImgFillBox(ctx_, image.get(), &at, 0, 3), 1);
  EXPECT_EQ(ImgFillBox(ctx_, image.get(), nullptr, 3, 3), 0);
  EXPECT_EQ(Bytes(image.get()), before);
}

// Texture procedure whose level depends on the column, so a pixel tells which texture column it
// came from. The new image is handed over to the caller.
ImageHeader* Stripes(intptr_t, DrawContext*, ImageHeader*, int32_t width, int32_t height) {
  ImageHeader* texture = ImgCreate(IMG_GRAY8, width, height, 0, 0, IMG_STORE_STRIP, nullptr,
                                   nullptr);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) *Px(texture, x, y) = uint8_t(50 + x);
  }
  return texture;
}

TEST_F(BoxFill, APartialTextureIsMadeForItsRectAndMerged) {
  ImagePtr image = Strip(IMG_GRAY8, 10, 6);
  FillBytes(image.get(), 200);
  FillRec* fill = SetFill(ctx_, FILL_TEXTURE, 1, {});
  fill->textureProc = Stripes;
  CtxSetMergeMode(ctx_, 9);  // multiply
  const RectL rect = {3, 4, 6, 2};
  ASSERT_EQ(ImgFillRectGraded(ctx_, image.get(), &rect), 1);
  EXPECT_EQ(CtxGetMergeMode(ctx_), 9);
  EXPECT_EQ(CtxGetOpacity(ctx_), 255);
  EXPECT_EQ(*Px(image.get(), 2, 3), 200);
  // The texture starts at the rect's corner, so image column 3 gets texture column 0: (50 * 200 +
  // 127) / 255 = 39. Column 6 gets level 53, which gives 42.
  EXPECT_EQ(*Px(image.get(), 3, 3), (50 * 200 + 127) / 255);
  EXPECT_EQ(*Px(image.get(), 6, 4), (53 * 200 + 127) / 255);
  EXPECT_EQ(*Px(image.get(), 7, 4), 200);
  const RectL outside = {20, 30, 25, 20};
  EXPECT_EQ(ImgFillRectGraded(ctx_, image.get(), &outside), 1);
}

}  // namespace
}  // namespace fills_test
