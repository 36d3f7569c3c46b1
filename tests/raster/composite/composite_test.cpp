// Image compositing: the no-ops, conversion between types, coverage from opacity, masks and
// records, channel selection, palettes, block merges across tiles, scaling by point sampling
// and weighted resampling, mapping rects, clipping and the flip and mirror operations.
#include "raster/composite/composite.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "raster/composite/channel_copy.h"
#include "raster/draw_context.h"
#include "raster/kernels/merge_codes.h"
#include "raster/palettes/palette.h"
#include "raster/progress.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/composite/comp_test_util.h"
#include "tests/raster/grid_image.h"

namespace {

using CompositeTest = EngineTest;

// The vector must match the pixel size of the type: all its bytes are copied at each pixel, so a
// longer one would run into the next pixel and, at the last, beyond the row.
ImagePtr Filled(int32_t type, int32_t w, int32_t h, std::vector<uint8_t> pixel) {
  ImagePtr image = MakeImage(type, w, h);
  FillImage(image.get(), [&](int, int, uint8_t* p) {
    std::memcpy(p, pixel.data(), pixel.size());
  });
  return image;
}

// Grey pixels of a row of an image.
std::vector<int> Row(const ImageHeader* image, int y) {
  // One byte is read per pixel, which suits grey and mask images; for an 8-bit paletted image the
  // values are indices, not colours.
  std::vector<int> out;
  for (int x = 0; x < image->width; ++x) out.push_back(*Px(image, x, y));
  return out;
}

// The calls differ from a working composite in one respect each: the flags word in the first two,
// then an opacity of 0, a width of 0, and a start at (9, 9) beyond a 4 x 4 image. A request that
// draws nothing counts as success. The bytes are compared once at the end, so a failure there does
// not tell which call wrote.
TEST_F(CompositeTest, NoOpsReturnOneAndChangeNoByte) {
  ImagePtr dst = Filled(IMG_GRAY8, 4, 4, {77});
  ImagePtr src = Filled(IMG_GRAY8, 4, 4, {9});
  CtxPtr clear(CtxCreate());
  CtxSetOpacity(clear.get(), 0);
  const std::vector<uint8_t> before = BytesOf(dst.get());
  EXPECT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 4, 4, nullptr, src.get(), 0, 0, 4, 4, nullptr,
                         MERGE_CODES),
            1);
  EXPECT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 4, 4, nullptr, src.get(), 0, 0, 4, 4, nullptr,
                         COMP_PLAIN | 0xFFFF),
            1);
  EXPECT_EQ(ImgComposite(clear.get(), dst.get(), 0, 0, 4, 4, nullptr, src.get(), 0, 0, 4, 4,
                         nullptr, 0),
            1);
  EXPECT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 0, 4, nullptr, src.get(), 0, 0, 4, 4, nullptr,
                         0),
            1);
  EXPECT_EQ(ImgComposite(nullptr, dst.get(), 9, 9, 4, 4, nullptr, src.get(), 0, 0, 4, 4, nullptr,
                         0),
            1);  // outside the destination
  EXPECT_EQ(BytesOf(dst.get()), before);
}

// Zero is the answer for a pair, code or channel that cannot be merged, in contrast to the 1
// returned when there is simply nothing to draw. Callers can tell the two apart by that value
// alone.
TEST_F(CompositeTest, PairsThatCannotMergeAnswerZero) {
  PaletteRec* palette = PalCreate(PAL_STD16, 0);
  ImagePtr four(ImgCreatePaletted(palette, 4, 4, 4, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  ImagePtr grey = Filled(IMG_GRAY8, 4, 4, {9});
  EXPECT_EQ(ImgComposite(nullptr, grey.get(), 0, 0, 4, 4, nullptr, four.get(), 0, 0, 4, 4,
                         nullptr, 0),
            0);
  // Grey pixels have no hue: the code has no kernels there.
  EXPECT_EQ(ImgComposite(nullptr, grey.get(), 0, 0, 4, 4, nullptr, grey.get(), 0, 0, 4, 4,
                         nullptr, MERGE_HUE),
            0);
  // A channel outside the destination's pixel.
  EXPECT_EQ(ImgComposite(nullptr, grey.get(), 0, 0, 4, 4, nullptr, grey.get(), 0, 0, 4, 4,
                         nullptr, CompChannelWord(0, 1)),
            0);
  EXPECT_EQ(*Px(grey.get(), 2, 2), 9);
  PalFree(palette);
}

// Reads and writes the first pixel of any image as bytes (a bit as 0 or 255).
void PutPixel(ImageHeader* image, std::vector<uint8_t> v) {
  // All pixels get the value, so a test may read back any position. A bit has no byte of its own,
  // so it is set through SetBit from the first value; copying a byte there would change its
  // neighbours too.
  FillImage(image, [&](int x, int y, uint8_t* p) {
    if (image->type == IMG_BITS1) {
      SetBit(image, x, y, v[0] != 0);
    } else {
      std::memcpy(p, v.data(), v.size());
    }
  });
}

// A bit is widened to 0 or 255 so that the expected values of the conversion table can be byte
// vectors for every type.
std::vector<uint8_t> GetPixel(const ImageHeader* image, int x, int y) {
  if (image->type == IMG_BITS1) return {uint8_t(Bit(image, x, y) ? 255 : 0)};
  const uint8_t* p = Px(image, x, y);
  return std::vector<uint8_t>(p, p + ImgBytesPerPixel(image->type));
}

TEST_F(CompositeTest, ConversionsBetweenTypes) {
  // Palette entries (blue, green, red): black, a red-brown, white.
  PaletteRec* palette = PalCreate(PAL_COLORS, 3);
  PalSetEntry(palette, 0, 0, 0, 0);
  PalSetEntry(palette, 1, 200, 100, 50);
  PalSetEntry(palette, 2, 255, 255, 255);
  struct Case {
    int32_t srcType;
    std::vector<uint8_t> src;
    int32_t dstType;
    std::vector<uint8_t> expected;
  };
  // CMYK takes black from the brightest channel: for B, G, R of 10, 20, 30 it is 255 - 30 = 225,
  // and the other inks are the distances from 30, giving 0, 10, 20. The bit threshold is tested on
  // the undivided sum: 3 * 128 + 6 * 127 + 129 = 1275 sets the bit, whereas dividing by 10 first
  // would cut it to 127, which the grey case shows as clear.
  const Case cases[] = {
      {IMG_RGB24, {10, 20, 30}, IMG_GRAY8, {22}},  // (3R + 6G + B) / 10
      {IMG_GRAY8, {100}, IMG_RGB24, {100, 100, 100}},
      {IMG_RGB24, {10, 20, 30}, IMG_CMYK32, {0, 10, 20, 225}},
      {IMG_CMYK32, {0, 10, 20, 225}, IMG_RGB24, {10, 20, 30}},
      {IMG_CMYK32, {0, 0, 0, 255}, IMG_GRAY8, {0}},
      {IMG_MASK8, {77}, IMG_GRAY8, {77}},
      {IMG_GRAY8, {128}, IMG_BITS1, {255}},
      {IMG_GRAY8, {127}, IMG_BITS1, {0}},
      {IMG_RGB24, {129, 127, 128}, IMG_BITS1, {255}},  // 3R + 6G + B = 1275
      {IMG_BITS1, {255}, IMG_GRAY8, {255}},
      {IMG_BITS1, {255}, IMG_CMYK32, {0, 0, 0, 0}},
      {IMG_PALETTED, {1}, IMG_RGB24, {50, 100, 200}},
      {IMG_RGB24, {60, 90, 190}, IMG_PALETTED, {1}},  // the nearest entry
      {IMG_PALETTED, {2}, IMG_BITS1, {255}},
  };
  for (const Case& c : cases) {
    // Paletted images need a palette when they are made, so they take their own route; a paletted
    // source and destination here would share one.
    auto make = [&](int32_t type) {
      return type == IMG_PALETTED ? ImagePtr(ImgCreatePaletted(palette, 5, 3, 8, 1, 0, 0,
                                                               IMG_STORE_STRIP, nullptr, nullptr))
                                  : MakeImage(type, 5, 3);
    };
    ImagePtr src = make(c.srcType), dst = make(c.dstType);
    PutPixel(src.get(), c.src);
    ASSERT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 5, 3, nullptr, src.get(), 0, 0, 5, 3,
                           nullptr, COMP_PLAIN),
              1);
    // The last column of the last row is read, so a composite that stopped short of the full 5 x 3
    // rect would fail.
    EXPECT_EQ(GetPixel(dst.get(), 4, 2), c.expected) << c.srcType << " -> " << c.dstType;
  }
  PalFree(palette);
}

// Three sources of coverage are taken in turn: the context's opacity, a mask image on the
// destination, and a transparency record. The last part works on the pixels the second part left,
// so the order of the blocks matters to the expected rows.
TEST_F(CompositeTest, CoverageFromOpacityMasksAndRecords) {
  // The exact blend of 200 toward 100 at 128 (the table set would give 150).
  ImagePtr src = Filled(IMG_GRAY8, 6, 2, {100});
  ImagePtr dst = Filled(IMG_GRAY8, 6, 2, {200});
  CtxPtr half(CtxCreate());
  CtxSetOpacity(half.get(), 128);
  ASSERT_EQ(ImgComposite(half.get(), dst.get(), 0, 0, 6, 2, nullptr, src.get(), 0, 0, 6, 2,
                         nullptr, COMP_PLAIN),
            1);
  // (200 * 127 + 100 * 128) / 255 is 149.8, and the fraction is dropped.
  EXPECT_EQ(Row(dst.get(), 1), (std::vector<int>(6, 149)));

  // The destination's mask image: 0, 128 and 255 columns.
  dst = Filled(IMG_GRAY8, 6, 2, {200});
  // The mask is released from its ImagePtr before ImgSetMask attaches it to the image; keeping it
  // in the pointer as well would leave two holders of one mask.
  ImageHeader* mask = MakeImage(IMG_MASK8, 6, 2).release();
  FillImage(mask, [](int x, int, uint8_t* p) { *p = x < 2 ? 0 : x < 4 ? 128 : 255; });
  ImgSetMask(nullptr, nullptr, dst.get(), mask, nullptr);
  ASSERT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 6, 2, nullptr, src.get(), 0, 0, 6, 2, nullptr,
                         0),
            1);
  EXPECT_EQ(Row(dst.get(), 0), (std::vector<int>{200, 200, 149, 149, 100, 100}));

  // Leaving the mask out, and taking a transparency record set on the left half only.
  ImagePtr bits = MakeImage(IMG_BITS1, 6, 2);
  FillImage(bits.get(), [&](int x, int y, uint8_t*) { SetBit(bits.get(), x, y, x < 3); });
  MaskRec* record = MaskRecAlloc(6, 2);
  ASSERT_EQ(MaskRecFromBits(record, bits.get(), nullptr), 1);
  ImgSetTransparency(dst.get(), record);
  ImagePtr black = Filled(IMG_GRAY8, 6, 2, {0});
  ASSERT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 6, 2, nullptr, black.get(), 0, 0, 6, 2,
                         nullptr, COMP_IGNORE_MASK),
            1);
  // Columns 0 and 1 turn black although the mask is 0 there, which shows that the mask is left
  // out. Columns 3 to 5 lie outside the record's set half and keep 149, 100 and 100 from the
  // composite before.
  EXPECT_EQ(Row(dst.get(), 1), (std::vector<int>{0, 0, 0, 149, 100, 100}));
}

// The digits in the flags word are channel numbers plus one, while ImgGrayIntoChannel and
// ImgChannelIntoGray take plain numbers counted from 0. Each step reads or changes what the
// previous ones left, so the calls cannot be reordered without new expected values.
TEST_F(CompositeTest, ChannelWordsSelectChannels) {
  ImagePtr rgb = Filled(IMG_RGB24, 3, 2, {10, 20, 30});
  ImagePtr other = Filled(IMG_RGB24, 3, 2, {1, 2, 3});
  // Top nibble 2, next 1: source channel 1 into destination channel 0.
  ASSERT_EQ(ImgComposite(nullptr, rgb.get(), 0, 0, 3, 2, nullptr, other.get(), 0, 0, 3, 2,
                         nullptr, COMP_PLAIN | 0x21000000),
            1);
  EXPECT_EQ(GetPixel(rgb.get(), 2, 1), (std::vector<uint8_t>{2, 20, 30}));

  ImagePtr grey = Filled(IMG_GRAY8, 3, 2, {99});
  // Channel 2 is red in the B, G, R order, so 99 lands in the third byte and the 2 written above
  // stays in the first.
  ASSERT_EQ(ImgGrayIntoChannel(nullptr, rgb.get(), 0, 0, 3, 2, grey.get(), 0, 0, 2, 0), 1);
  EXPECT_EQ(GetPixel(rgb.get(), 0, 0), (std::vector<uint8_t>{2, 20, 99}));
  ASSERT_EQ(ImgChannelIntoGray(nullptr, grey.get(), 0, 0, 3, 2, rgb.get(), 0, 0, 1, 0), 1);
  EXPECT_EQ(*Px(grey.get(), 1, 1), 20);

  // Ink into light and back.
  ImagePtr cmyk = Filled(IMG_CMYK32, 3, 2, {0, 40, 0, 0});
  // The final argument of 1 inverts the value on the way. Ink 40 becomes light 255 - 40 = 215, and
  // the next call turns 215 back into ink 40, this time in channel 3.
  ASSERT_EQ(ImgChannelIntoGray(nullptr, grey.get(), 0, 0, 3, 2, cmyk.get(), 0, 0, 1, 1), 1);
  EXPECT_EQ(*Px(grey.get(), 0, 1), 215);
  ASSERT_EQ(ImgGrayIntoChannel(nullptr, cmyk.get(), 0, 0, 3, 2, grey.get(), 0, 0, 3, 1), 1);
  EXPECT_EQ(GetPixel(cmyk.get(), 2, 0), (std::vector<uint8_t>{0, 40, 0, 40}));
}

// Whether an index is translated depends on the palettes of the two images. Between different
// palettes the colour is looked up, so red goes from index 1 to index 2; within one palette the
// index itself is copied.
TEST_F(CompositeTest, PalettesDecideBetweenIndicesAndColours) {
  // The same colours in another order: red is index 1 of the first, 2 of the second.
  PaletteRec* a = PalCreate(PAL_COLORS, 3);
  PaletteRec* b = PalCreate(PAL_COLORS, 3);
  PalSetEntry(a, 0, 0, 0, 0), PalSetEntry(a, 1, 255, 0, 0), PalSetEntry(a, 2, 0, 255, 0);
  PalSetEntry(b, 0, 0, 255, 0), PalSetEntry(b, 1, 0, 0, 0), PalSetEntry(b, 2, 255, 0, 0);
  auto make = [](PaletteRec* p, uint8_t index) {
    ImagePtr image(ImgCreatePaletted(p, 4, 1, 8, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
    FillImage(image.get(), [&](int, int, uint8_t* px) { *px = index; });
    return image;
  };
  ImagePtr src = make(a, 1), dst = make(b, 0);
  ASSERT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 4, 1, nullptr, src.get(), 0, 0, 4, 1, nullptr,
                         COMP_PLAIN),
            1);
  EXPECT_EQ(Row(dst.get(), 0), (std::vector<int>(4, 2)));
  ImagePtr same = make(a, 0);
  ASSERT_EQ(ImgComposite(nullptr, same.get(), 0, 0, 4, 1, nullptr, src.get(), 0, 0, 4, 1,
                         nullptr, COMP_PLAIN),
            1);
  EXPECT_EQ(Row(same.get(), 0), (std::vector<int>(4, 1)));
  // Indices are never averaged: weighted resampling of paletted images samples points.
  ImagePtr wide(ImgCreatePaletted(a, 8, 1, 8, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  *Px(src.get(), 0, 0) = 2;
  CtxPtr smooth(CtxCreate());
  CtxSetResampleMode(smooth.get(), 2);
  ASSERT_EQ(ImgComposite(smooth.get(), wide.get(), 0, 0, 8, 1, nullptr, src.get(), 0, 0, 4, 1,
                         nullptr, COMP_PLAIN),
            1);
  // The source now holds 2, 1, 1, 1 and each index appears twice, although resampling mode 2 was
  // asked for. A mean of two indices would name an unrelated colour.
  EXPECT_EQ(Row(wide.get(), 0), (std::vector<int>{2, 2, 1, 1, 1, 1, 1, 1}));
  PalFree(a);
  PalFree(b);
}

// An index must survive a fully covered composite exactly, even where a search by colour would
// pick another entry. Only uncovered and fully covered columns are compared, since a half-covered
// pixel is a blend and need not give back either index.
TEST_F(CompositeTest, CoveredPixelsOfOnePaletteKeepTheSourceIndex) {
  // Every entry of the standard 236-colour palette, among them the cube's greys (204 is index
  // 172, nearer by its grey rule to 201 of the extra greys) and the extra greys' black and white.
  PaletteRec* palette = PalCreate(PAL_STD236, 0);
  auto make = [&](auto index) {
    ImagePtr image(ImgCreatePaletted(palette, 300, 3, 8, 1, 0, 0, IMG_STORE_TILES, nullptr,
                                     nullptr));
    FillImage(image.get(), [&](int x, int y, uint8_t* p) { *p = uint8_t(index(x, y)); });
    return image;
  };
  // Columns 24 to 299 are 276 consecutive steps, more than the 236 entries, so each row alone
  // takes every entry through full coverage. Row 1 starts at 300 % 236 = 64, which puts the
  // entries at other columns than in row 0.
  auto entries = [](int x, int y) { return (x + 300 * y) % 236; };
  ImagePtr src = make(entries);
  // The mask: 0 in the first 20 columns, 128 in the next 4, 255 in the rest.
  auto masked = [&](ImageHeader* image) {
    ImageHeader* mask = MakeImage(IMG_MASK8, 300, 3).release();
    FillImage(mask, [](int x, int, uint8_t* p) { *p = x < 20 ? 0 : x < 24 ? 128 : 255; });
    ImgSetMask(nullptr, nullptr, image, mask, nullptr);
  };
  // The same mask is tried on the destination first and then, with COMP_SOURCE_MASK, on the
  // source. Both must give the same result.
  for (const uint32_t flags : {uint32_t{0}, COMP_PLAIN | COMP_SOURCE_MASK}) {
    ImagePtr dst = make([](int, int) { return 220; });
    masked(flags & COMP_SOURCE_MASK ? src.get() : dst.get());
    ASSERT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 300, 3, nullptr, src.get(), 0, 0, 300, 3,
                           nullptr, flags),
              1);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 300; ++x) {
        if (x < 20 || x >= 24) {
          ASSERT_EQ(*Px(dst.get(), x, y), x < 20 ? 220 : entries(x, y)) << flags << " " << x;
        }
      }
    }
    // Setting a null mask with an out pointer detaches the one the source held, and the test then
    // frees it. The destination is made anew in each pass, but the source is shared by both.
    ImageHeader* taken = nullptr;
    ImgSetMask(&taken, nullptr, src.get(), nullptr, nullptr);
    ImgFree(taken);
  }
  PalFree(palette);
}

// The tile sizes of the images differ and the rects are offset against each other, so tile borders
// of source and destination fall in different places and the merge has to be cut at both.
TEST_F(CompositeTest, MergesAcrossTilesWithOffsetsAndClips) {
  // Tiles of 5 RGB pixels have 16 row bytes: whole-tile regions merge row by row.
  GridImage src(ImgWrapBuffer(IMG_RGB24, 23, 11, 0, 0, nullptr), 5, 3);
  GridImage dst(ImgWrapBuffer(IMG_RGB24, 20, 13, 0, 0, nullptr), 5, 4);
  // Source values run up to 199 and destination values from 60 to 209, so some sums pass 255 and
  // the clamping of ADD is exercised along with plain sums.
  auto s = [](int x, int y, int c) { return uint8_t((x * 7 + y * 13 + c * 50) % 200); };
  auto d = [](int x, int y, int c) { return uint8_t((x * 3 + y * 5 + c * 30) % 150 + 60); };
  FillImage(src.image(), [&](int x, int y, uint8_t* p) {
    for (int c = 0; c < 3; ++c) p[c] = s(x, y, c);
  });
  FillImage(dst.image(), [&](int x, int y, uint8_t* p) {
    for (int c = 0; c < 3; ++c) p[c] = d(x, y, c);
  });
  // The fields are given as x0, y1, x1, y0 and both ends are inclusive, so this allows columns 1
  // to 18 and rows 0 to 11.
  const RectL clip = {1, 11, 18, 0};
  ImgSetClipRect(nullptr, dst.image(), &clip);
  // ADD of the source rect (3, 2, 17, 9) onto (2, 4).
  ASSERT_EQ(ImgComposite(nullptr, dst.image(), 2, 4, 17, 9, nullptr, src.image(), 3, 2, 17, 9,
                         nullptr, MERGE_ADD),
            1);
  for (int y = 0; y < 13; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Unclipped, the rect would cover columns 2 to 18 and rows 4 to 12. The clip therefore takes
      // away just row 12, which must keep its old bytes. The offsets turn destination (x, y) into
      // source (x + 1, y - 2).
      const bool inside = x >= 2 && x <= 18 && y >= 4 && y <= 11 && x - 2 + 3 < 23;
      for (int c = 0; c < 3; ++c) {
        const int want = inside ? std::min(255, d(x, y, c) + s(x + 1, y - 2, c)) : d(x, y, c);
        ASSERT_EQ(Px(dst.image(), x, y)[c], want) << x << "," << y << " channel " << c;
      }
    }
  }

  // Converted on the way: the grey of each source pixel.
  GridImage grey(ImgWrapBuffer(IMG_GRAY8, 20, 13, 0, 0, nullptr), 6, 5);
  ASSERT_EQ(ImgComposite(nullptr, grey.image(), 0, 0, 20, 11, nullptr, src.image(), 1, 0, 20, 11,
                         nullptr, COMP_PLAIN),
            1);
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 20; ++x) {
      // At (0, 0) the source pixel is column 1 with channels 7, 57 and 107, so the grey is (3 *
      // 107 + 6 * 57 + 7) / 10 = 67.
      const int want = (3 * s(x + 1, y, 2) + 6 * s(x + 1, y, 1) + s(x + 1, y, 0)) / 10;
      ASSERT_EQ(*Px(grey.image(), x, y), want) << x << "," << y;
    }
  }
}

// The callback's result steers the run: 1 lets it go on, and 0 makes ImgComposite stop and return
// 0. A successful run must end with done equal to total.
TEST_F(CompositeTest, ProgressRisesOverTheTilesAndCancels) {
  GridImage src(ImgWrapBuffer(IMG_GRAY8, 40, 40, 0, 0, nullptr), 8, 8);
  GridImage dst(ImgWrapBuffer(IMG_GRAY8, 40, 40, 0, 0, nullptr), 16, 16);
  CtxPtr ctx(CtxCreate());
  std::vector<std::pair<uint32_t, uint32_t>> reports;
  // The callback is a plain function pointer, so its lambda can capture nothing and reaches the
  // vector through the data pointer. The vector must outlive the composite.
  ctx->progressData = &reports;
  ctx->progress = [](uint32_t done, uint32_t total, void* data) {
    static_cast<std::vector<std::pair<uint32_t, uint32_t>>*>(data)->push_back({done, total});
    return 1;
  };
  ASSERT_EQ(ImgComposite(ctx.get(), dst.image(), 0, 0, 40, 40, nullptr, src.image(), 0, 0, 40, 40,
                         nullptr, MERGE_ADD),
            1);
  ASSERT_FALSE(reports.empty());
  for (size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].first, reports[i - 1].first);
    EXPECT_LE(reports[i].first, reports[i].second);
  }
  EXPECT_EQ(reports.back().first, reports.back().second);
  // The context has its own callback back.
  EXPECT_NE(ctx->progress, &ImgProgressSubCallback);
  // The composite may put a callback of its own into the context while it works, so both the
  // function and the data pointer are checked for having been restored.
  EXPECT_EQ(ctx->progressData, &reports);

  ctx->progress = [](uint32_t, uint32_t, void*) { return 0; };
  EXPECT_EQ(ImgComposite(ctx.get(), dst.image(), 0, 0, 40, 40, nullptr, src.image(), 0, 0, 40, 40,
                         nullptr, MERGE_ADD),
            0);
}

TEST_F(CompositeTest, MaskImageOntoItselfWithInvertedSource) {
  // With a null source and an empty source rect, the mask image supplies its own pixels. At (4, 2)
  // that is 4 * 30 + 2 = 122, inverted to 133.
  ImagePtr mask = MakeImage(IMG_MASK8, 7, 3);
  FillImage(mask.get(), [](int x, int y, uint8_t* p) { *p = uint8_t(x * 30 + y); });
  ASSERT_EQ(ImgComposite(nullptr, mask.get(), 0, 0, 7, 3, nullptr, nullptr, 0, 0, 0, 0, nullptr,
                         COMP_PLAIN | MERGE_INVERTED_SOURCE),
            1);
  EXPECT_EQ(*Px(mask.get(), 4, 2), 255 - 122);
}

// A grey row of the values given, one pixel high.
ImagePtr GreyRow(std::vector<uint8_t> values) {
  ImagePtr image = MakeImage(IMG_GRAY8, int32_t(values.size()), 1);
  for (size_t i = 0; i < values.size(); ++i) *Px(image.get(), int32_t(i), 0) = values[i];
  return image;
}

// Composites the whole row onto a new grey row of `width` pixels (1 row) with the mode.
std::vector<int> Scaled(const ImageHeader* src, int32_t width, int32_t mode) {
  // EXPECT is used in this helper because ASSERT needs a function returning void. After a failed
  // composite the row is still returned, so the caller's comparison fails as well.
  ImagePtr dst = MakeImage(IMG_GRAY8, width, 1);
  CtxPtr ctx(CtxCreate());
  CtxSetResampleMode(ctx.get(), mode);
  EXPECT_EQ(ImgComposite(ctx.get(), dst.get(), 0, 0, width, 1, nullptr,
                         const_cast<ImageHeader*>(src), 0, 0, src->width, 1, nullptr, COMP_PLAIN),
            1);
  return Row(dst.get(), 0);
}

// Mode 1 picks one source pixel for each destination pixel; mode 2 takes means when shrinking and
// interpolates when growing. A row copied at its own width comes through unchanged.
TEST_F(CompositeTest, ResamplingRows) {
  ImagePtr ramp = GreyRow({0, 10, 20, 30, 40, 50, 60, 70});
  EXPECT_EQ(Scaled(ramp.get(), 4, 1), (std::vector<int>{10, 30, 50, 70}));  // column 2X + 1
  ImagePtr three = GreyRow({0, 1, 2});
  EXPECT_EQ(Scaled(three.get(), 6, 1), (std::vector<int>{0, 0, 1, 1, 2, 2}));
  EXPECT_EQ(Scaled(three.get(), 3, 1), (std::vector<int>{0, 1, 2}));

  ImagePtr four = GreyRow({10, 20, 30, 40});
  EXPECT_EQ(Scaled(four.get(), 2, 2), (std::vector<int>{15, 35}));
  EXPECT_EQ(Scaled(four.get(), 1, 2), (std::vector<int>{25}));
  ImagePtr two = GreyRow({0, 200});
  // The values follow from the source position X * 2 / 8 - 1/2, held to the ends of the row.
  // Column 3 lies at 0.25 and gives 50, column 4 at 0.5 gives 100, and columns 0 to 2 lie at or
  // before the first pixel and stay 0.
  EXPECT_EQ(Scaled(two.get(), 8, 2), (std::vector<int>{0, 0, 0, 50, 100, 150, 200, 200}));
  EXPECT_EQ(Scaled(two.get(), 4, 2), (std::vector<int>{0, 0, 100, 200}));

  // Bits sample points only, also when weighted resampling is asked for.
  ImagePtr bits = MakeImage(IMG_BITS1, 5, 1), wide = MakeImage(IMG_BITS1, 10, 1);
  for (int x = 0; x < 5; ++x) SetBit(bits.get(), x, 0, x == 1 || x == 4);
  CtxPtr smooth(CtxCreate());
  CtxSetResampleMode(smooth.get(), 2);
  ASSERT_EQ(ImgComposite(smooth.get(), wide.get(), 0, 0, 10, 1, nullptr, bits.get(), 0, 0, 5, 1,
                         nullptr, COMP_PLAIN),
            1);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Bit(wide.get(), x, 0), x / 2 == 1 || x / 2 == 4) << x;

  // Rows: three rows 0, 100, 200 (rows 2 to 4 of the source) grown to six.
  ImagePtr column = MakeImage(IMG_GRAY8, 1, 5);
  // Rows 0 and 1 are 255 and lie outside the source rect, so a resampler that reached below row 2
  // for its first output would show a value above 0.
  for (int y = 0; y < 5; ++y) *Px(column.get(), 0, y) = uint8_t(y < 2 ? 255 : 100 * (y - 2));
  ImagePtr tall = MakeImage(IMG_GRAY8, 1, 6);
  CtxPtr ctx(CtxCreate());
  CtxSetResampleMode(ctx.get(), 2);
  ASSERT_EQ(ImgComposite(ctx.get(), tall.get(), 0, 0, 1, 6, nullptr, column.get(), 0, 2, 1, 3,
                         nullptr, COMP_PLAIN),
            1);
  std::vector<int> rows;
  for (int y = 0; y < 6; ++y) rows.push_back(*Px(tall.get(), 0, y));
  EXPECT_EQ(rows, (std::vector<int>{0, 0, 50, 100, 150, 200}));
}

// A masked-out source pixel must count neither in the mean nor in the coverage. The first
// destination pixel gathers two such pixels and keeps 99; the second gets (30 + 40) / 2 = 35.
TEST_F(CompositeTest, WeightedShrinkCountsOnlyTheSourceMask) {
  ImagePtr src = GreyRow({10, 20, 30, 40});
  ImageHeader* mask = GreyRow({0, 0, 255, 255}).release();
  // Grey and mask pixels are both one byte, so a grey row becomes a mask by changing its type
  // alone.
  mask->type = IMG_MASK8;
  ImgSetMask(nullptr, nullptr, src.get(), mask, nullptr);
  ImagePtr dst = GreyRow({99, 99});
  CtxPtr ctx(CtxCreate());
  CtxSetResampleMode(ctx.get(), 2);
  ASSERT_EQ(ImgComposite(ctx.get(), dst.get(), 0, 0, 2, 1, nullptr, src.get(), 0, 0, 4, 1,
                         nullptr, COMP_PLAIN | COMP_SOURCE_MASK),
            1);
  EXPECT_EQ(Row(dst.get(), 0), (std::vector<int>{99, 35}));
}

TEST_F(CompositeTest, ScaledRowsLineUpInEveryDestinationTile) {
  // A grey row stretched to twice its width into B, G, R tiles 6 pixels wide: every tile's
  // region reads its own columns of the converted source line.
  ImagePtr src = GreyRow({5, 15, 25, 35, 45, 55, 65, 75, 85, 95});
  GridImage dst(ImgWrapBuffer(IMG_RGB24, 20, 3, 0, 0, nullptr), 6, 2);
  ASSERT_EQ(ImgComposite(nullptr, dst.image(), 0, 0, 20, 3, nullptr, src.get(), 0, 0, 10, 1,
                         nullptr, COMP_PLAIN),
            1);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Tiles start at columns 0, 6, 12 and 18. Column 13, in the third tile, must read source
      // column 6, which is 65; a region that began again at the start of the line would give 5
      // there.
      ASSERT_EQ(GetPixel(dst.image(), x, y), std::vector<uint8_t>(3, uint8_t(5 + 10 * (x / 2))))
          << x << "," << y;
    }
  }
}

TEST_F(CompositeTest, MappingRectsStretchTheWholeSource) {
  ImagePtr src = MakeImage(IMG_GRAY8, 4, 4);
  FillImage(src.get(), [](int x, int y, uint8_t* p) { *p = uint8_t(10 * x + 100 * y / 2 + 1); });
  ImagePtr dst = Filled(IMG_GRAY8, 8, 8, {7});
  const RectL dstMap = {0, 7, 7, 0}, srcMap = {0, 3, 3, 0};
  // The scale comes from the mapping rects, 8 columns onto 4, and not from the 3 x 2 destination
  // rect, which merely limits what is drawn. The source rect is left at zero size, yet the call
  // draws. Destination (3, 4) takes source (1, 2), which is 10 + 100 + 1 = 111.
  ASSERT_EQ(ImgComposite(nullptr, dst.get(), 2, 3, 3, 2, &dstMap, src.get(), 0, 0, 0, 0, &srcMap,
                         COMP_PLAIN),
            1);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x <= 4 && y >= 3 && y <= 4;
      EXPECT_EQ(*Px(dst.get(), x, y), inside ? *Px(src.get(), x / 2, y / 2) : 7) << x << "," << y;
    }
  }
}

TEST_F(CompositeTest, MappingBeyondTheSourceDrawsOnlyWhereTheSourceLands) {
  // A 2 x 2 source whose mapping rect is the 4 x 4 box around it, stretched over an 8 x 8
  // destination: the image lands on (2..5, 2..5), and the ring beyond it keeps its pixels.
  ImagePtr src = MakeImage(IMG_GRAY8, 2, 2);
  FillImage(src.get(), [](int x, int y, uint8_t* p) { *p = uint8_t(50 + 100 * x + 50 * y); });
  // Source columns -1 to 2 are spread over 8, two for each. Column 0 therefore lands on 2 and 3
  // and column 1 on 4 and 5; column -1 and column 2 have no pixels to draw.
  const RectL dstMap = {0, 7, 7, 0}, srcMap = {-1, 2, 2, -1};
  for (int mode : {CTX_RESAMPLE_POINT, CTX_RESAMPLE_SMOOTH}) {
    ImagePtr dst = Filled(IMG_GRAY8, 8, 8, {7});
    CtxPtr ctx(CtxCreate());
    CtxSetResampleMode(ctx.get(), mode);
    ASSERT_EQ(ImgComposite(ctx.get(), dst.get(), 0, 0, 8, 8, &dstMap, src.get(), 0, 0, 2, 2,
                           &srcMap, COMP_PLAIN),
              1);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool landed = x >= 2 && x <= 5 && y >= 2 && y <= 5;
        if (!landed) {
          EXPECT_EQ(*Px(dst.get(), x, y), 7) << mode << ": " << x << "," << y;
        }
      }
    }
    // Exact values are compared for point sampling alone; in the smooth mode the test holds just
    // the untouched ring.
    if (mode == CTX_RESAMPLE_POINT) {
      EXPECT_EQ(Row(dst.get(), 2), (std::vector<int>{7, 7, 50, 50, 150, 150, 7, 7}));
    }
  }
  // A mapping rect wholly beside the source draws nothing.
  ImagePtr dst = Filled(IMG_GRAY8, 8, 8, {7});
  const RectL beside = {4, 5, 7, 2};
  ASSERT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 8, 8, &dstMap, src.get(), 0, 0, 2, 2, &beside,
                         COMP_PLAIN),
            1);
  EXPECT_EQ(Row(dst.get(), 4), std::vector<int>(8, 7));
}

TEST_F(CompositeTest, ClipAndOperations) {
  RectL s, d;
  const RectL srcClip = {3, 9, 9, 0}, dstClip = {0, 99, 99, 0};
  ASSERT_TRUE(ImgCompositeClip(0, 0, 20, 10, &dstClip, 0, 0, 10, 10, &srcClip, &s, &d));
  // Ten source columns cover twenty, so cutting the source at column 3 moves the destination's
  // left edge to 6. Source column 9 still ends at 19.
  EXPECT_EQ(s.x0, 3);
  EXPECT_EQ(d.x0, 6);
  EXPECT_EQ(d.x1, 19);
  const RectL far = {50, 9, 60, 0};
  // The clip starts at column 50, past the ten source columns, and a false result reports that
  // nothing is left to draw.
  EXPECT_FALSE(ImgCompositeClip(0, 0, 20, 10, &dstClip, 0, 0, 10, 10, &far, &s, &d));

  ImagePtr image = MakeImage(IMG_GRAY8, 3, 3);
  FillImage(image.get(), [](int x, int y, uint8_t* p) { *p = uint8_t(10 * y + x); });
  ASSERT_EQ(ImgCompositeOp(nullptr, image.get(), 0, 0, 3, 3, nullptr, 0, 0, 0, 0,
                           COMP_PLAIN | COMP_OP_FLIP),
            1);
  // The flip swaps rows 0 and 2 in place, so the bottom row now holds 20, 21, 22. The mirror that
  // follows is given a rect of 2 x 1 and swaps the first two pixels, leaving 22 where it was.
  EXPECT_EQ(Row(image.get(), 0), (std::vector<int>{20, 21, 22}));
  ASSERT_EQ(ImgCompositeOp(nullptr, image.get(), 0, 0, 2, 1, nullptr, 0, 0, 0, 0, COMP_OP_MIRROR),
            1);
  EXPECT_EQ(Row(image.get(), 0), (std::vector<int>{21, 20, 22}));
}

}  // namespace
