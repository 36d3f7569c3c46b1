// Painting a colour through masks: codes that change nothing, the image's and the caller's
// transparency records and mask images, paletted images, 1-bit masks with a transparency
// percentage, mask images placed at an offset, and span painters.
#include "raster/painting/paint_region.h"

#include <gtest/gtest.h>

#include "raster/kernels/merge_codes.h"
#include "raster/kernels/paint_tables.h"
#include "raster/painting/painter.h"
#include "raster/painting/span_painter.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/std_palettes.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/painting/paint_fixture.h"

namespace painting_test {
namespace {

// Each test starts from a new context made in SetUp, so an opacity one test leaves behind, such as
// 100 or 0, does not reach the next.
class PaintRegion : public PaintTest {};

// What one kernel of the grey table makes of a pixel of `under`.
uint8_t GrayKernel(int variant, uint8_t under, const ColorRec& color, const uint8_t* row0,
                   uint8_t constant, int code = MERGE_NORMAL) {
  // The kernel runs on the local copy of `under`, over a single pixel, so callers get an expected
  // value without touching an image. Expected levels thus come from the kernel table itself: the
  // tests that use this check which pixels are painted and which coverage variant is taken, not
  // the blending arithmetic.
  PaintArgs args = {nullptr, 0, color};
  const KernelCoverage cov = {row0, nullptr, constant};
  ImgPaintTable(IMG_GRAY8, 8, code)[variant](&args, 1, &under, &cov);
  return under;
}

TEST_F(PaintRegion, CodesThatChangeNothingSucceedAndPaintNothing) {
  const int32_t types[] = {IMG_GRAY8, IMG_RGB24, IMG_CMYK32, IMG_LAB24, IMG_BITS1};
  for (int32_t type : types) {
    // The loop runs one past the last code on purpose. At MERGE_CODES there is no table row, so
    // `row` stays null, and painting with that code must still return 1 and leave the pixels
    // alone.
    for (int32_t code = 0; code <= MERGE_CODES; ++code) {
      const int32_t bits = type == IMG_BITS1 ? 1 : ImgBytesPerPixel(type) * 8;
      const PaintKernel* row = code < MERGE_CODES ? ImgPaintTable(type, bits, code) : nullptr;
      bool noOp = row != nullptr;
      // A code counts as doing nothing when every coverage variant of its row is the no-op kernel;
      // one real kernel is enough to make the loop skip it.
      for (int v = 0; row && v < COV_VARIANTS; ++v) noOp = noOp && row[v] == PaintKernelNoOp;
      if (row && !noOp) continue;
      auto grid = Grid(type, 20, 6, 8, 4);
      // 0x5A has both set and clear bits, so a stray write of all zeros or all ones would show in
      // the comparison.
      FillBytes(grid->image(), 0x5A);
      const auto before = Bytes(grid->image());
      const ColorRec red = Rgb(255, 0, 0);
      if (noOp) {
        Painter painter = {};
        int flag = 0;
        // Setup reports a code without effect through the flag while still returning 1, and leaves
        // the painter without an image. A caller has to look at the flag before using the painter.
        ASSERT_EQ(ImgPainterSetup(&painter, grid->image(), &red, uint32_t(code), &flag), 1);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(painter.image, nullptr);
      }
      CtxSetOpacity(ctx_, 100);
      EXPECT_EQ(ImgPaintRegion(ctx_, grid->image(), 0, 0, 20, 6, nullptr, nullptr, nullptr,
                               nullptr, &red, uint32_t(code)),
                1)
          << "type " << type << " code " << code;
      EXPECT_EQ(Bytes(grid->image()), before) << "type " << type << " code " << code;
    }
  }
}

TEST_F(PaintRegion, ThroughTheImagesAndTheCallersItems) {
  const ColorRec color = Gray(200);
  auto maskGrid = Grid(IMG_MASK8, 6, 6, 4, 4);
  for (int32_t y = 0; y < 6; ++y) {
    // The columns hold 0, 51, 102, 153, 204 and 255, so one row of the mask covers no coverage,
    // partial coverage and full coverage.
    for (int32_t x = 0; x < 6; ++x) *Px(maskGrid->image(), x, y) = uint8_t(x * 51);
  }
  const RectL maskAt = {6, 7, 11, 2};  // the extra mask image's pixel (0, 0) lies on (6, 2)
  for (bool ignoreOwn : {false, true}) {
    auto grid = Grid(IMG_GRAY8, 16, 8, 8, 4);
    ImageHeader* image = grid->image();
    RecordPtr record(MaskRecCreate(8, 4));
    ImgSetTransparency(image, record.get());
    // The rect is x0, top, x1, bottom, both ends included: columns 4 to 11 and rows 2 to 5, which
    // matches the 8 by 4 record. The record is entirely set, so its rect alone limits the paint.
    const RectL recordAt = {4, 5, 11, 2};
    ImgSetTransparencyRect(nullptr, image, &recordAt);
    // The record spans all the columns of the extra mask, so the two rounds differ just in rows 6
    // and 7: those stay 0 while the record counts and are painted once it is ignored.
    const uint32_t flags = PAINT_EXTRA_MASK | (ignoreOwn ? uint32_t(PAINT_IGNORE_TRANSPARENCY) : 0u);
    ASSERT_EQ(ImgPaintRegion(ctx_, image, 0, 0, 16, 8, nullptr, nullptr, maskGrid->image(),
                             &maskAt, &color, flags),
              1);
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        const bool inRecord = ignoreOwn || (x >= 4 && x <= 11 && y >= 2 && y <= 5);
        const bool inMask = x >= 6 && x <= 11 && y >= 2 && y <= 7;
        const uint8_t level = inMask ? uint8_t((x - 6) * 51) : 0;
        // Full coverage is expected from the kernel without coverage, partial coverage from the
        // row kernel, and level 0 leaves the pixel as it was. At x = 8 the mask column is 2, the
        // level 102, and the row kernel applies; at x = 11 the level is 255.
        const uint8_t expected =
            inRecord && level ? GrayKernel(level == 255 ? COV_NONE : COV_ROW, 0, color, &level, 255)
                              : 0;
        EXPECT_EQ(*Px(image, x, y), expected) << x << "," << y << " ignore " << ignoreOwn;
      }
    }
    // `record` is declared after `grid` and so is destroyed first; detaching it keeps the image
    // from pointing at a freed record.
    ImgSetTransparency(image, nullptr);
  }
}

TEST_F(PaintRegion, AnExtraItemWithoutItsRectPaintsNothing) {
  auto grid = Grid(IMG_GRAY8, 8, 4, 8, 4);
  auto mask = Grid(IMG_MASK8, 8, 4, 8, 4);
  const ColorRec color = Gray(200);
  EXPECT_EQ(ImgPaintRegion(ctx_, grid->image(), 0, 0, 8, 4, nullptr, nullptr, mask->image(),
                           nullptr, &color, PAINT_EXTRA_MASK),
            1);
  EXPECT_EQ(Bytes(grid->image()), std::vector<uint8_t>(32, 0));
}

TEST_F(PaintRegion, PalettedImagesPaintIndicesDirectlyAndConvertUnderAnAlphaImage) {
  PaletteRec* palette = PalCreate(PAL_STD236, 0);
  ImageHeader* header = ImgWrapBufferPaletted(palette, 8, 4, 8, 1, 0, 0, nullptr);
  GridImage grid(header, 8, 4);
  const ColorRec orange = Rgb(255, 102, 0);
  Painter painter = {};
  int noOp;
  ASSERT_EQ(ImgPainterSetup(&painter, header, &orange, 0, &noOp), 1);
  // Without an alpha image the colour is turned into a palette index once, in setup, and the
  // pixels are written as indices with no conversion.
  EXPECT_EQ(painter.convert, 0);
  EXPECT_EQ(painter.args.color.model, CLR_PALETTE_INDEX);
  EXPECT_EQ(painter.args.color.comp[0], PalStdIndex(255, 102, 0));
  ASSERT_EQ(ImgPaintRegion(ctx_, header, 0, 0, 8, 4, nullptr, nullptr, nullptr, nullptr, &orange,
                           0),
            1);
  EXPECT_EQ(*Px(header, 3, 2), PalStdIndex(255, 102, 0));

  auto alpha = Grid(IMG_MASK8, 8, 4, 8, 4);
  Painter withAlpha = {};
  // This has to be set before setup runs, since setup picks the working format from it: with an
  // alpha image the painter works in RGB24 and keeps the colour as RGB instead of an index.
  withAlpha.alphaImage = alpha->image();
  ASSERT_EQ(ImgPainterSetup(&withAlpha, header, &orange, 0, &noOp), 1);
  EXPECT_EQ(withAlpha.convert, 1);
  EXPECT_EQ(withAlpha.workType, IMG_RGB24);
  EXPECT_EQ(withAlpha.args.color.model, CLR_RGB);
  PalFree(palette);
}

TEST_F(PaintRegion, BitMaskAtHalfTransparencyPaintsAtOpacity127) {
  auto grid = Grid(IMG_GRAY8, 8, 4, 4, 4);
  auto bits = Grid(IMG_BITS1, 16, 8, 16, 8);
  // Bits set in columns 2..5 of the bit image's rows 1..4.
  for (int32_t y = 1; y <= 4; ++y) {
    for (int32_t x = 2; x <= 5; ++x) {
      TileRec* t = ImgTileAt(bits->image(), x, y);
      // Image coordinates serve directly as tile coordinates here because one 16 by 8 tile holds
      // the whole image. The shift stays within the first byte as x is at most 5.
      t->data[int64_t{y} * t->rowBytes] |= uint8_t(0x80 >> x);
    }
  }
  const ColorRec color = Gray(255);
  // Mask pixel (1, 1) lies on image pixel (0, 0), so mask columns 2 to 5 land on 1 to 4 and mask
  // rows 1 to 4 on all four image rows. Half of opacity 255 is 127.5, which is cut to 127.
  ASSERT_EQ(ImgPaintBitMask(ctx_, grid->image(), 0, 0, 8, 4, bits->image(), 1, 1, &color, 50), 1);
  EXPECT_EQ(CtxGetOpacity(ctx_), 255);  // restored
  const uint8_t half = GrayKernel(COV_CONST, 0, color, nullptr, 127);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      EXPECT_EQ(*Px(grid->image(), x, y), x >= 1 && x <= 4 ? half : 0) << x << "," << y;
    }
  }
  // A transparency of 100 percent is refused with 0, and so, on the next line, is a mask that is
  // not a 1-bit image.
  EXPECT_EQ(ImgPaintBitMask(ctx_, grid->image(), 0, 0, 8, 4, bits->image(), 0, 0, &color, 100), 0);
  EXPECT_EQ(ImgPaintBitMask(ctx_, grid->image(), 0, 0, 8, 4, grid->image(), 0, 0, &color, 0), 0);
  // Nothing left of the opacity: nothing to do, which is success.
  CtxSetOpacity(ctx_, 0);
  EXPECT_EQ(ImgPaintBitMask(ctx_, grid->image(), 0, 0, 8, 4, bits->image(), 0, 0, &color, 50), 1);
}

TEST_F(PaintRegion, ColorMaskedPaintsOnlyWhereTheMaskLies) {
  auto grid = Grid(IMG_GRAY8, 12, 8, 8, 4);
  auto mask = Grid(IMG_MASK8, 3, 2, 4, 4);
  FillBytes(mask->image(), 255);
  const ColorRec color = Gray(90);
  // Mask pixel (1, 1) on (5, 4): the mask covers columns 4..6 of rows 3..4.
  ASSERT_EQ(ImgPaintColorMasked(ctx_, grid->image(), 5, 4, 6, 3, mask->image(), 1, 1, &color), 1);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      // The call takes a corner and a size: columns 5 to 10, rows 4 to 6. Cut with the mask's
      // columns 4 to 6 and rows 3 to 4, that leaves columns 5 and 6 of row 4.
      const bool inside = x >= 5 && x <= 6 && y >= 4 && y <= 4;
      EXPECT_EQ(*Px(grid->image(), x, y), inside ? 90 : 0) << x << "," << y;
    }
  }
  // A null context is a failure here, unlike in ImgPaintBox, which returns 1 and paints nothing.
  EXPECT_EQ(ImgPaintColorMasked(nullptr, grid->image(), 0, 0, 1, 1, mask->image(), 0, 0, &color),
            0);
}

TEST_F(PaintRegion, BitImagesPaintExactlyTheirBitsAcrossTiles) {
  auto grid = Grid(IMG_BITS1, 20, 3, 8, 3);
  ImageHeader* image = grid->image();
  RecordPtr record(MaskRecCreate(20, 3));  // entirely set: runs row by row
  ImgSetTransparency(image, record.get());
  const ColorRec white = {CLR_BW, CLR_KIND_PLAIN, nullptr, {1, 0, 0, 0}};
  // Columns 3 to 12 cross the tile edge at 8 and both start and end inside a byte, so the
  // neighbouring bits of those bytes must stay clear.
  ASSERT_EQ(ImgPaintRegion(ctx_, image, 3, 1, 10, 1, nullptr, nullptr, nullptr, nullptr, &white,
                           MERGE_NORMAL),
            1);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      EXPECT_EQ(Bit(image, x, y), y == 1 && x >= 3 && x <= 12) << x << "," << y;
    }
  }
  ImgSetTransparency(image, nullptr);
}

TEST_F(PaintRegion, RecordRectsRebuildFromBitImages) {
  auto bits = Grid(IMG_BITS1, 16, 4, 16, 4);
  ImgTileAt(bits->image(), 0, 2)->data[2 * 4] = 0x0F;  // pixels 4..7 of row 2
  RecordPtr record(MaskRecCreate(6, 3));
  const RectL part = {1, 2, 4, 1};  // record pixels 1..4 of rows 1..2 from image (3, 1) on
  MaskRecFromImageRect(record.get(), &part, bits->image(), 3, 1);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      const bool inPart = x >= 1 && x <= 4 && y >= 1 && y <= 2;
      // Record pixel (1, 1) takes image pixel (3, 1), so x shifts by 2 and y not at all. Image
      // pixels 4 to 7 of row 2 set record pixels 2 to 4 there; the rest of the part is cleared,
      // and pixels outside it stay set.
      const bool set = inPart ? (y == 2 && x + 2 >= 4 && x + 2 <= 7) : true;
      EXPECT_EQ(CovIsSet(record->runs, x, y), set) << x << "," << y;
    }
  }
  // Refused: a negative position, or a part that runs past the image.
  RecordPtr kept(MaskRecCreate(6, 3));
  MaskRecFromImageRect(kept.get(), nullptr, bits->image(), -1, 0);
  // With no part given the whole 6 by 3 record is meant: from column 11 it would end at 16, one
  // past the last column, and from row 2 in the next call at row 4, one past the last row.
  MaskRecFromImageRect(kept.get(), nullptr, bits->image(), 11, 0);
  MaskRecFromImageRect(kept.get(), nullptr, bits->image(), 0, 2);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 6; ++x) EXPECT_TRUE(CovIsSet(kept->runs, x, y));
  }
}

TEST_F(PaintRegion, SpanPainters) {
  auto grid = Grid(IMG_GRAY8, 20, 6, 8, 4);
  ImageHeader* image = grid->image();
  RecordPtr record(MaskRecCreate(20, 6));
  MaskRecInvert(record.get());  // entirely clear
  ImgSetTransparency(image, record.get());
  const ColorRec color = Gray(77);
  SpanPainter* kept = ImgSpanPainterCreate(ctx_, image, 20, &color, 0);
  // The flag 0x40000 makes this painter paint across the image's own record, which the other one
  // obeys.
  SpanPainter* across = ImgSpanPainterCreate(ctx_, image, 20, &color, 0x40000);
  ASSERT_TRUE(kept && across);
  EXPECT_EQ(ImgSpanPainterRun(kept, ctx_, 0, 1, 20), 1);
  EXPECT_EQ(Bytes(image), std::vector<uint8_t>(120, 0));  // the record covers nothing
  // The span covers -3 to 26, beyond both sides of the image and longer than the 20 given at
  // creation, and is cut to columns 0 to 19.
  EXPECT_EQ(ImgSpanPainterRun(across, ctx_, -3, 2, 30), 1);
  for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(*Px(image, x, 2), 77) << x;

  // Spans of no length and spans outside the clip paint nothing and succeed.
  const auto before = Bytes(image);
  const RectL clip = {2, 4, 17, 1};
  // The clip is set after the painters were created and still holds for them, so it takes effect
  // at each run.
  ImgSetClipRect(nullptr, image, &clip);
  EXPECT_EQ(ImgSpanPainterRun(across, ctx_, 3, 3, 0), 1);
  EXPECT_EQ(ImgSpanPainterRun(across, ctx_, 0, 5, 20), 1);
  // The span starts at 18, just past the clip's last column 17; the one before lies in row 5,
  // above the clip's top row 4.
  EXPECT_EQ(ImgSpanPainterRun(across, ctx_, 18, 3, 5), 1);
  EXPECT_EQ(Bytes(image), before);
  EXPECT_EQ(ImgSpanPainterRun(across, ctx_, 0, 3, 20), 1);
  for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(*Px(image, x, 3), x >= 2 && x <= 17 ? 77 : 0) << x;
  ImgSpanPainterFree(kept);
  ImgSpanPainterFree(across);
  ImgSetTransparency(image, nullptr);
}

}  // namespace
}  // namespace painting_test
