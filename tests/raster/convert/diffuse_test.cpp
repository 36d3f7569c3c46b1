// Error diffusion: the whole-rect routines to 1 bit and to a palette (checkerboards, extremes,
// no seams across tiles, serpentine rows) and the per-tile rows (priming, nibble offsets).
#include "raster/kernels/diffuse.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/memory/memory.h"
#include "raster/convert/convert.h"
#include "raster/convert/diffuse_rows.h"
#include "raster/convert/dither.h"
#include "raster/palettes/std_palettes.h"
#include "tests/raster/convert/convert_fixture.h"

namespace {

using ErrorDiffusion = ConvertTest;

ImagePtr Level(int32_t w, int32_t h, int level, int32_t storage = IMG_STORE_STRIP) {
  ImagePtr grey(ImgCreate(IMG_GRAY8, w, h, 0, 0, storage, nullptr, nullptr));
  Fill(grey.get(), [level](int32_t, int32_t, int) { return level; });
  return grey;
}

TEST_F(ErrorDiffusion, GreyToBitsCheckerboardsAndExtremes) {
  ImagePtr mid = Level(8, 3, 128);
  ImagePtr bits = Strip(IMG_BITS1, 8, 3);
  ASSERT_EQ(ImgDiffuseRectGrayToBits(nullptr, bits.get(), 0, 0, 8, 3, mid.get(), 0, 0), 1);
  EXPECT_EQ(RowValues(bits.get(), 0), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(RowValues(bits.get(), 1), (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
  for (int level : {0, 255}) {
    ImagePtr flat = Level(8, 3, level);
    ASSERT_EQ(ImgDiffuseRectGrayToBits(nullptr, bits.get(), 0, 0, 8, 3, flat.get(), 0, 0), 1);
    const std::vector<int> v = Values(bits.get());
    EXPECT_EQ(std::count(v.begin(), v.end(), level ? 1 : 0), 24) << level;
  }
}

TEST_F(ErrorDiffusion, OnePixelWideColumnSeesNoErrorBeyondIt) {
  // Each row's value: 16 x 128 plus 5 times the error above, nothing from the zero entries
  // either side: 128 (set, -127), 88 (clear, 88), 155 (set, -100), 96 (clear), 158 (set).
  ImagePtr column = Level(1, 5, 128);
  ImagePtr bits = Strip(IMG_BITS1, 1, 5);
  ASSERT_EQ(ImgDiffuseRectGrayToBits(nullptr, bits.get(), 0, 0, 1, 5, column.get(), 0, 0), 1);
  EXPECT_EQ(Values(bits.get()), (std::vector<int>{1, 0, 1, 0, 1}));
}

TEST_F(ErrorDiffusion, WholeRectsHaveNoSeamAtTileEdges) {
  // A gradient over two tile columns, converted once through the tiles and once as strips.
  auto gradient = [](int32_t x, int32_t y, int k) { return (x * 3 + y * 5 + k * 40) % 256; };
  for (int32_t from : {IMG_GRAY8, IMG_RGB24}) {
    ImagePtr tiled = Tiled(from, 300, 140);
    ImagePtr strip = Strip(from, 300, 140);
    Fill(tiled.get(), gradient);
    Fill(strip.get(), gradient);
    ASSERT_GT(tiled->tilesAcross, 1);
    CtxPtr ctx = Context(2);
    ImagePtr bitsTiled = Tiled(IMG_BITS1, 1000, 300);
    ImagePtr bitsStrip = Strip(IMG_BITS1, 300, 140);
    ASSERT_EQ(ImgConvert(ctx.get(), bitsTiled.get(), 700, 100, tiled.get(), 0, 0, 300, 140), 1);
    ASSERT_EQ(ImgConvert(ctx.get(), bitsStrip.get(), 0, 0, strip.get(), 0, 0, 300, 140), 1);
    const std::vector<int> a = Values(bitsTiled.get()), b = Values(bitsStrip.get());
    for (int32_t y = 0; y < 140; ++y) {
      for (int32_t x = 0; x < 300; ++x) {
        ASSERT_EQ(a[size_t(y + 100) * 1000 + x + 700], b[size_t(y) * 300 + x]) << x << " " << y;
      }
    }
    PalettePtr palette(PalCreate(PAL_STD236, 0));
    ImagePtr pal = PalettedImage(palette.get(), 8, 300, 140);
    ImagePtr palStrip = PalettedImage(palette.get(), 8, 300, 140, IMG_STORE_STRIP);
    ASSERT_GT(pal->tilesAcross, 1);
    ASSERT_EQ(ImgConvert(ctx.get(), pal.get(), 0, 0, tiled.get(), 0, 0, 300, 140), 1);
    ASSERT_EQ(ImgConvert(ctx.get(), palStrip.get(), 0, 0, strip.get(), 0, 0, 300, 140), 1);
    EXPECT_EQ(Values(pal.get()), Values(palStrip.get())) << from;
  }
}

TEST_F(ErrorDiffusion, PaletteRectsRunTheirSecondRowRightToLeft) {
  // Row 0 black leaves no error; row 1 of 100, 100, 0 from the right gives 1, 0, 0 (from the
  // left it would give 0, 1, 0).
  PalettePtr two(PalCreate(PAL_GRAYS, 2));
  PalSetEntry(two.get(), 0, 0, 0, 0);
  PalSetEntry(two.get(), 1, 255, 255, 255);
  ImagePtr grey = Strip(IMG_GRAY8, 3, 2);
  Fill(grey.get(), [](int32_t x, int32_t y, int) { return y == 1 && x < 2 ? 100 : 0; });
  ImagePtr out = PalettedImage(two.get(), 8, 3, 2, IMG_STORE_STRIP);
  ASSERT_EQ(ImgDiffuseRectGrayToPal(nullptr, out.get(), 0, 0, 3, 2, grey.get(), 0, 0), 1);
  EXPECT_EQ(RowValues(out.get(), 1), (std::vector<int>{1, 0, 0}));
  EXPECT_NE(two->invMap, nullptr);  // the map stays attached
}

TEST_F(ErrorDiffusion, StandardPaletteRowsPrimeEachCall) {
  PalettePtr std236(PalCreate(PAL_STD236, 0));
  DitherRec* dither = ImgDitherCreate(2, std236.get(), DITHER_KIND_PALETTE);
  int16_t* errors = ImgErrorRowAlloc(16);
  uint8_t rgb[16 * 3];
  for (int i = 0; i < 48; ++i) rgb[i] = uint8_t(i * 37 % 256);
  uint8_t first[16], second[16];
  ASSERT_EQ(DitherRowRgbToStdDiffuse(nullptr, dither, errors, 16, 1, first, 16, std236.get(), 0,
                                     rgb, 48, nullptr, 0, 0),
            1);
  // The buffer now holds this row's errors; the second call primes afresh all the same.
  ASSERT_EQ(DitherRowRgbToStdDiffuse(nullptr, dither, errors, 16, 1, second, 16, std236.get(), 0,
                                     rgb, 48, nullptr, 0, 0),
            1);
  EXPECT_EQ(std::vector<uint8_t>(first, first + 16), std::vector<uint8_t>(second, second + 16));
  for (uint8_t index : first) EXPECT_LT(index, 236);
  MemFree(errors);
  ImgDitherFree(dither);
}

TEST_F(ErrorDiffusion, SixteenColourAreaAtAnOddPixelStartsLow) {
  PalettePtr std16(PalCreate(PAL_STD16, 0));
  int16_t* errors = ImgErrorRowAlloc(3);
  const uint8_t white[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
  uint8_t out[2] = {0x55, 0x55};
  ASSERT_EQ(DitherRowRgbTo16Diffuse(nullptr, nullptr, errors, 3, 1, out, 2, std16.get(), 4, white,
                                    9, nullptr, 1, 0),
            1);
  EXPECT_EQ(out[0], 0x5F);
  EXPECT_EQ(out[1], 0xFF);
  MemFree(errors);
}

TEST_F(ErrorDiffusion, TileRowsCarryTheErrorOnlyWithinTheirCall) {
  // Per-tile rows restart at every call: two calls of half a row differ from one whole call
  // exactly where the error would have crossed.
  uint8_t grey[8];
  for (int i = 0; i < 8; ++i) grey[i] = 100;
  int16_t* errors = ImgErrorRowAlloc(8);
  uint8_t whole = 0, halves = 0;
  ASSERT_EQ(DitherRowGrayToBitsDiffuse(nullptr, nullptr, errors, 8, 1, &whole, 1, nullptr, 0, grey,
                                       8, nullptr, 0, 0),
            1);
  for (int half : {0, 4}) {
    int16_t* fresh = ImgErrorRowAlloc(4);
    ASSERT_EQ(DitherRowGrayToBitsDiffuse(nullptr, nullptr, fresh, 4, 1, &halves, 1, nullptr, half,
                                         grey, 4, nullptr, half, 0),
              1);
    MemFree(fresh);
  }
  // 100 from the left: 0, 1, 0, 0, 1, 0, 0, 1 whole; each half 0, 1, 0, 0.
  EXPECT_EQ(whole, 0x49);
  EXPECT_EQ(halves, 0x44);
  MemFree(errors);
}

}  // namespace
