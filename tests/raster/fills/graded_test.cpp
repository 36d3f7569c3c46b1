// Graded fill rendering: the set-up's angle, centre and step rules, pixels written straight from
// the ramp or merged by the kernels, working formats for paletted, 1-bit, CMYK and Lab images,
// the masks, and the context's fill restored on every way out.
#include "raster/fills/graded.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/fills/fill_rect.h"
#include "raster/kernels/convert_rows.h"
#include "raster/kernels/merge_codes.h"
#include "raster/kernels/merge_tables.h"
#include "raster/palettes/palette.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/fills/fills_fixture.h"

namespace fills_test {
namespace {

// The tests build the expected image themselves: the geometry's indices are looked up in the ramp,
// and where the fill is not plain the merge kernel is applied to a copy of the old pixels. The
// rendered image must then match byte for byte.
class GradedRender : public PaintTest {};

RectL Whole(const ImageHeader* image) {
  RectL whole;
  RectOfImage(&whole, image);
  return whole;
}

// The ramp pixels the geometry gives every pixel of a strip image, row by row from the bottom,
// in the record's working format.
std::vector<uint8_t> RampPixels(DrawContext* ctx, ImageHeader* image) {
  Graded g(ctx, image, Whole(image), Whole(image));
  // EXPECT and an early return, since gtest's ASSERT macros cannot be used in a function that
  // returns a value. On failure the caller gets an empty vector.
  EXPECT_EQ(g.ok(), 1);
  std::vector<uint8_t> out;
  if (!g.ok()) return out;
  const auto* ramp = reinterpret_cast<const uint8_t*>(g->ramp);
  for (int32_t y = 0; y < image->height; ++y) {
    for (uint16_t index : g.Row(y)) {
      // Ramp cells stand four bytes apart whatever the format, but only bytesPerPixel of them are
      // copied: for a 3-byte format index 5 gives bytes 20 to 22.
      out.insert(out.end(), ramp + 4 * index, ramp + 4 * index + g->bytesPerPixel);
    }
  }
  return out;
}

// Packs the pixels without row padding, in the same order as RampPixels, so the two vectors can be
// compared directly.
std::vector<uint8_t> PixelBytes(const ImageHeader* image) {
  const int n = ImgBytesPerPixel(image->type);
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      out.insert(out.end(), Px(image, x, y), Px(image, x, y) + n);
    }
  }
  return out;
}

void FillPattern(ImageHeader* image) {
  const int n = ImgBytesPerPixel(image->type);
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      // Every channel gets its own value, wrapping at 256: channel 1 of pixel (2, 1) is 14 + 13 +
      // 50 = 77. Uneven old pixels make a wrong row, column or channel show up in a merge.
      for (int k = 0; k < n; ++k) Px(image, x, y)[k] = uint8_t(x * 7 + y * 13 + k * 50);
    }
  }
}

// The image's pixels after the kernel of the variant merged the ramp pixels into them, each
// row read into and written back from the working format when converters are given.
std::vector<uint8_t> Merged(DrawContext* ctx, ImageHeader* image, int32_t kernelType,
                            int32_t kernelBits, CoverageVariant variant,
                            ConvertRow read = nullptr, ConvertRow write = nullptr,
                            int32_t workBytes = 0) {
  // Works on a copy, so the image keeps its old pixels. Call it before the fill it is to predict,
  // with the merge mode and opacity already set in the context, because the kernel choice and the
  // ramp are taken from there.
  std::vector<uint8_t> pixels = PixelBytes(image);
  const std::vector<uint8_t> ramp = RampPixels(ctx, image);
  const MergeKernel kernel =
      ImgKernelTable(kernelType, kernelBits, CtxGetMergeMode(ctx))[variant];
  const MergeArgs args = {};
  const KernelCoverage coverage = {nullptr, nullptr, uint8_t(CtxGetOpacity(ctx))};
  const int32_t w = image->width, n = ImgBytesPerPixel(image->type);
  // Bytes per pixel of both the row buffer and the ramp. With converters it must equal the
  // record's bytesPerPixel, or the ramp offsets below drift from row to row.
  const int32_t work = read ? workBytes : n;
  std::vector<uint8_t> row(size_t(w) * work);
  ConvertRowArgs convert = {0, image->palette, 0, image->palette};
  for (int32_t y = 0; y < image->height; ++y) {
    uint8_t* at = pixels.data() + size_t(y) * w * n;
    // With converters the old pixels are first brought into the row buffer, merged there and then
    // written back; without them the kernel merges straight into the copy.
    if (read) read(&convert, w, row.data(), at);
    uint8_t* target = read ? row.data() : at;
    kernel(&args, uint32_t(w), target, ramp.data() + size_t(y) * w * work, &coverage);
    if (write) write(&convert, w, at, row.data());
  }
  return pixels;
}

TEST_F(GradedRender, AnglesAreReducedToATurn) {
  ImagePtr image = Strip(IMG_GRAY8, 40, 30);
  // Negative angles are the delicate case: C++'s remainder keeps the sign, so -90 % 360 is -90 and
  // needs another 360 to become 270.
  const int32_t cases[][2] = {{-90, 270}, {450, 90}, {-720, 0}, {359, 359}, {-1, 359}};
  for (const auto& c : cases) {
    SetBlackToWhite(ctx_, FILL_LINEAR, 256, 100, c[0]);
    {
      // The inner scope ends this record before ImgFillWhole runs its own set-up on the same
      // context.
      Graded g(ctx_, image.get(), Whole(image.get()), Whole(image.get()));
      ASSERT_EQ(g.ok(), 1);
      EXPECT_EQ(g->angle, c[1]) << c[0];
    }
    ASSERT_EQ(ImgFillWhole(ctx_, image.get()), 1);
    const std::vector<uint8_t> given = Bytes(image.get());
    SetBlackToWhite(ctx_, FILL_LINEAR, 256, 100, c[1]);
    ASSERT_EQ(ImgFillWhole(ctx_, image.get()), 1);
    EXPECT_EQ(Bytes(image.get()), given) << c[0];
  }
}

TEST_F(GradedRender, CentreOffsetsPlaceTheCentreOnTheBox) {
  ImagePtr image = Strip(IMG_GRAY8, 300, 300);
  const RectL box = {10, 109, 109, 10};  // 100 x 100
  // Pairs of offset in percent and centre relative to the box. Most are 50 plus the offset, as 33
  // gives 83, but 50 gives 99, the box's last pixel, and 100 gives 149, one less than the sum.
  const int32_t cases[][2] = {{50, 99},   {-50, 0}, {0, 50},   {100, 149},
                              {-100, -50}, {33, 83}, {-33, 17}, {99, 149}};
  for (const auto& c : cases) {
    SetFill(ctx_, FILL_RADIAL, 16, {Gray(0), Gray(255)}, {}, 0, c[0], c[0]);
    Graded g(ctx_, image.get(), box, box);
    ASSERT_EQ(g.ok(), 1);
    // The offset is relative to the box, not the image: the box starts at 10 on both axes, so
    // offset 33 puts the centre at 93.
    EXPECT_EQ(g->centerX, 10 + c[1]) << c[0];
    EXPECT_EQ(g->centerY, 10 + c[1]) << c[0];
  }
  // An odd size: -100 gives -n div 2, 100 gives n - 1 + n div 2.
  const RectL odd = {0, 100, 100, 0};
  SetFill(ctx_, FILL_RADIAL, 16, {Gray(0), Gray(255)}, {}, 0, -100, 100);
  Graded g(ctx_, image.get(), odd, odd);
  ASSERT_EQ(g.ok(), 1);
  EXPECT_EQ(g->centerX, -50);
  EXPECT_EQ(g->centerY, 150);
}

TEST_F(GradedRender, FailuresLeaveTheImageAndGiveTheFillBack) {
  ImagePtr image = Strip(IMG_GRAY8, 30, 20);
  FillPattern(image.get());
  const std::vector<uint8_t> before = Bytes(image.get());
  // No steps, with an edge pad that the set-up lays on before it finds out.
  FillRec* fill = SetBlackToWhite(ctx_, FILL_LINEAR, 0);
  fill->edgePad = 20;
  EXPECT_EQ(ImgFillWhole(ctx_, image.get()), 0);
  // The same record and its two stops must be back even though the set-up failed after padding; a
  // caller's fill must not keep the extra stops.
  EXPECT_EQ(CtxGetFill(ctx_), fill);
  EXPECT_EQ(fill->stopCount, 2u);
  EXPECT_EQ(Bytes(image.get()), before);

  // A kind without a geometry, a type without kernels for the merge code.
  fill->steps = 100;
  fill->kind = 0;
  EXPECT_EQ(ImgFillWhole(ctx_, image.get()), 0);
  fill->kind = FILL_RADIAL;
  // Grey images have no kernels for this merge code, so the fill fails before a pixel is touched.
  CtxSetMergeMode(ctx_, MERGE_HUE);
  EXPECT_EQ(ImgFillWhole(ctx_, image.get()), 0);

  // Nothing to do: a code above 24, a box beside the image.
  CtxSetMergeMode(ctx_, 30);
  // Returns 1, not 0: a request that paints nothing counts as success, and the image is compared
  // afterwards.
  EXPECT_EQ(ImgFillWhole(ctx_, image.get()), 1);
  CtxSetMergeMode(ctx_, MERGE_NORMAL);
  EXPECT_EQ(ImgFillRectKind(ctx_, image.get(), 40, 0, 10, 10), 1);
  EXPECT_EQ(Bytes(image.get()), before);

  // A cancel stops the walk, with the rows already done kept.
  ctx_->progress = [](uint32_t, uint32_t, void*) { return 0; };
  // The image is not compared here, since part of it may have been painted. edgePad is still 20,
  // so this way out has to undo the padding as well.
  EXPECT_EQ(ImgFillWhole(ctx_, image.get()), 0);
  ctx_->progress = nullptr;
  EXPECT_EQ(CtxGetFill(ctx_), fill);
  EXPECT_EQ(fill->stopCount, 2u);
  // The last stop is back at 100 percent, so the positions are restored along with the count.
  EXPECT_EQ(fill->positions[1], 100u);
}

TEST_F(GradedRender, PlainFillsWriteTheRampAndOthersMergeIt) {
  ImagePtr image = Strip(IMG_RGB24, 50, 20);
  SetFill(ctx_, FILL_LINEAR, 500, {Rgb(200, 0, 30), Rgb(0, 255, 0), Rgb(10, 20, 250)},
          {0, 40, 100}, 30);
  FillPattern(image.get());
  ASSERT_EQ(ImgFillWhole(ctx_, image.get()), 1);
  // At full opacity in normal mode the old pattern leaves no trace: the result is the bare ramp.
  EXPECT_EQ(PixelBytes(image.get()), RampPixels(ctx_, image.get()));

  FillPattern(image.get());
  CtxSetOpacity(ctx_, 128);
  // The expected pixels are worked out before the fill, while the image still holds the pattern. A
  // constant opacity below 255 selects the COV_CONST kernel.
  std::vector<uint8_t> expected = Merged(ctx_, image.get(), IMG_RGB24, 24, COV_CONST);
  ASSERT_EQ(ImgFillWhole(ctx_, image.get()), 1);
  EXPECT_EQ(PixelBytes(image.get()), expected);

  FillPattern(image.get());
  CtxSetOpacity(ctx_, 255);
  CtxSetMergeMode(ctx_, MERGE_MULTIPLY);
  // Full opacity needs no coverage, hence COV_NONE, but a merge mode other than normal still goes
  // through a kernel.
  expected = Merged(ctx_, image.get(), IMG_RGB24, 24, COV_NONE);
  ASSERT_EQ(ImgFillWhole(ctx_, image.get()), 1);
  EXPECT_EQ(PixelBytes(image.get()), expected);
}

TEST_F(GradedRender, PalettedImagesGoThroughRgbAndOneBitImagesThroughBytes) {
  SetBlackToWhite(ctx_, FILL_LINEAR, 256, 100, 0);
  ImagePtr grey = Strip(IMG_GRAY8, 60, 3);
  ASSERT_EQ(ImgFillWhole(ctx_, grey.get()), 1);

  PalettePtr ramp(PalCreate(PAL_GRAY_RAMP, 256));
  ImagePtr paletted(ImgCreatePaletted(ramp.get(), 60, 3, 8, 1, 0, 0, IMG_STORE_STRIP, nullptr,
                                      nullptr));
  ASSERT_NE(paletted, nullptr);
  ASSERT_EQ(ImgFillWhole(ctx_, paletted.get()), 1);
  // The palette is a grey ramp whose entries equal their indices, so going through RGB and back to
  // an index must give the same bytes as the grey image.
  EXPECT_EQ(Bytes(paletted.get()), Bytes(grey.get()));

  // A 1-bit image: a bit set where the grey reaches 128, inside the paint rect alone.
  ImagePtr bits = Strip(IMG_BITS1, 60, 3);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 60; ++x) SetBit(bits.get(), x, y, (x + y) % 2);
  }
  // The paint rect covers columns 5 to 44 of rows 1 and 2. Both ends fall inside a byte, so
  // neighbouring bits in those bytes must survive. The box stays the whole image, which keeps the
  // gradient in step with the grey reference.
  const RectL box = Whole(bits.get()), paint = {5, 2, 44, 1};
  ASSERT_EQ(ImgFillGradedRect(ctx_, bits.get(), &box, &paint, nullptr, nullptr, nullptr,
                              nullptr),
            1);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 60; ++x) {
      const bool inside = x >= 5 && x <= 44 && y >= 1;
      const bool expected = inside ? *Px(grey.get(), x, y) >= 128 : (x + y) % 2 == 1;
      ASSERT_EQ(Bit(bits.get(), x, y), expected) << x << "," << y;
    }
  }

  // Paletted images of fewer bits have no rows for the graded fill.
  PalettePtr sixteen(PalCreate(PAL_STD16, 16));
  ImagePtr nibbles(ImgCreatePaletted(sixteen.get(), 60, 3, 4, 1, 0, 0, IMG_STORE_STRIP, nullptr,
                                     nullptr));
  ASSERT_NE(nibbles, nullptr);
  // The call reports failure and the pixels stay at 0.
  EXPECT_EQ(ImgFillWhole(ctx_, nibbles.get()), 0);
  EXPECT_EQ(*Px(nibbles.get(), 0, 0), 0);
}

TEST_F(GradedRender, CmykAndLabMergeThroughRgbWhereTheirKernelsAreMissing) {
  SetFill(ctx_, FILL_RADIAL, 300, {Rgb(250, 10, 10), Rgb(10, 10, 250)}, {0, 100});
  ImagePtr cmyk = Strip(IMG_CMYK32, 40, 12);
  FillPattern(cmyk.get());
  ASSERT_EQ(ImgFillWhole(ctx_, cmyk.get()), 1);
  EXPECT_EQ(PixelBytes(cmyk.get()), RampPixels(ctx_, cmyk.get()));  // C, M, Y, K ramp cells

  FillPattern(cmyk.get());
  CtxSetMergeMode(ctx_, MERGE_HUE);
  {
    // CMYK has no hue kernel, so the record switches to an RGB ramp and a converter that reads the
    // old pixels as RGB; this is checked before the pixels themselves are.
    Graded g(ctx_, cmyk.get(), Whole(cmyk.get()), Whole(cmyk.get()));
    ASSERT_EQ(g.ok(), 1);
    EXPECT_EQ(g->rampFormat, CLR_RGB);
    EXPECT_EQ(g->readConvert, RowAdaptCmykToRgb);
  }
  // The prediction takes the same detour: the RGB kernel with three working bytes per pixel, then
  // back to CMYK.
  const std::vector<uint8_t> expected = Merged(ctx_, cmyk.get(), IMG_RGB24, 24, COV_NONE,
                                               RowAdaptCmykToRgb, RowAdaptRgbToCmyk, 3);
  ASSERT_EQ(ImgFillWhole(ctx_, cmyk.get()), 1);
  EXPECT_EQ(PixelBytes(cmyk.get()), expected);

  ImagePtr lab = Strip(IMG_LAB24, 40, 12);
  FillPattern(lab.get());
  CtxSetMergeMode(ctx_, MERGE_SATURATION);
  const std::vector<uint8_t> labExpected = Merged(ctx_, lab.get(), IMG_RGB24, 24, COV_NONE,
                                                  RowAdaptLabToRgb, RowAdaptRgbToLab, 3);
  ASSERT_EQ(ImgFillWhole(ctx_, lab.get()), 1);
  EXPECT_EQ(PixelBytes(lab.get()), labExpected);
}

TEST_F(GradedRender, TheImagesTransparencyAndMaskHoldTheFill) {
  SetFill(ctx_, FILL_CONICAL, 200, {Gray(0), Gray(255)}, {}, 40, 10, -20);
  auto grid = Grid(IMG_GRAY8, 40, 24, 16, 8);
  ImageHeader* image = grid->image();
  ASSERT_EQ(ImgFillWhole(ctx_, image), 1);
  // The unmasked result in a tiled image, used as reference for both parts below.
  const std::vector<uint8_t> full = Bytes(image);

  // A transparency record of scattered pixels.
  ImagePtr bits = Strip(IMG_BITS1, 40, 24);
  for (int32_t y = 0; y < 24; ++y) {
    // In row 0 the bits 0, 3, 6, 7, 10 ... are set, so the runs are one or two pixels long and
    // also meet the tile borders.
    for (int32_t x = 0; x < 40; ++x) SetBit(bits.get(), x, y, (x * 5 + y * 3) % 7 < 3);
  }
  RecordPtr record(MaskRecFromBitImage(bits.get()));
  ASSERT_NE(record, nullptr);
  FillBytes(image, 9);
  ImgSetTransparency(image, record.get());
  ASSERT_EQ(ImgFillWhole(ctx_, image), 1);
  // Taken off again so that in the next part the mask image alone limits the fill.
  ImgSetTransparency(image, nullptr);
  std::vector<uint8_t> now = Bytes(image);
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const size_t i = size_t(y) * 40 + x;
      ASSERT_EQ(now[i], Bit(bits.get(), x, y) ? full[i] : 9) << x << "," << y;
    }
  }

  // A mask image of 0, 255 and 128: kept, the fill, between the two.
  ImagePtr mask = Strip(IMG_MASK8, 40, 24);
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      *Px(mask.get(), x, y) = uint8_t(x < 10 ? 0 : x < 25 ? 255 : 128);
    }
  }
  FillBytes(image, 9);
  ImgSetMask(nullptr, nullptr, image, mask.get(), nullptr);
  ASSERT_EQ(ImgFillWhole(ctx_, image), 1);
  ImgSetMask(nullptr, nullptr, image, nullptr, nullptr);
  now = Bytes(image);
  const MergeKernel blend = ImgKernelTable(IMG_GRAY8, 8, MERGE_NORMAL)[COV_ROW];
  const MergeArgs args = {};
  const uint8_t half = 128;
  // The coverage row holds a single byte, so this kernel may only be called with a count of 1, as
  // it is below.
  const KernelCoverage coverage = {&half, nullptr, 255};
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const size_t i = size_t(y) * 40 + x;
      uint8_t expected = x < 10 ? 9 : full[i];
      if (x >= 25) {
        expected = 9;
        blend(&args, 1, &expected, &full[i], &coverage);
        // Makes sure that blending changes the pixel at all; otherwise a fill that skipped the
        // half-covered columns would pass unnoticed.
        ASSERT_NE(expected, 9);
      }
      ASSERT_EQ(now[i], expected) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace fills_test
